// The covers beside the primary monitor: what they lie over for a table of desktops, that the
// primary shows what it shows with one monitor, input on a cover, display changes, and that
// nothing is left when the show ends.
#include <gtest/gtest.h>

#include <optional>

#include "saver/covers.h"
#include "support/program_test.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;

struct Layout {
    const char* what;
    int pixelsPerInch;  // the primary's
    std::vector<sim::MonitorConfig> others;
};

// The primary is 1024 x 768 at 0, 0 in every layout.
const Layout kLayouts[] = {
        {"one monitor", 96, {}},
        {"a monitor left of the primary", 96, {{Rect(-800, 0, 0, 600), {}, 96}}},
        {"a monitor above the primary", 96, {{Rect(0, -600, 800, 0), {}, 96}}},
        {"three monitors of different sizes and resolutions",
         96,
         {{Rect(-1920, -200, 0, 880), Rect(-1920, -200, 0, 840), 144},
          {Rect(1024, 100, 1664, 580), {}, 120}}},
        {"a primary of 144 pixels per inch, one beside it of 96",
         144,
         {{Rect(1024, -300, 2304, 724), {}, 96}}},
};

class Covers : public ProgramTest {
protected:
    void StartShowOn(const Layout& layout, int delay = 3, int scaling = 100) {
        sim::MachineConfig config;
        config.pixelsPerInch = layout.pixelsPerInch;
        config.otherMonitors = layout.others;
        StartMachine(config);
        StoreSettings(delay, scaling);
    }

    /// The program's top-level windows other than the show's, which are the covers.
    std::vector<sim::WindowInfo> CoverWindows() const {
        std::vector<sim::WindowInfo> covers;
        for (HWND window : machine.TopLevelWindows()) {
            if (saver::Form1 == nullptr || window != saver::Form1->Handle())
                covers.push_back(*machine.Window(window));
        }
        return covers;
    }

    /// Problems with the covers over the monitors beside the primary: one visible window over
    /// each, the pixels under it black, the show's window still the active one.
    std::vector<std::string> CoverProblems(const std::vector<sim::MonitorConfig>& others) const {
        std::vector<std::string> problems;
        const std::vector<sim::WindowInfo> covers = CoverWindows();
        if (covers.size() != others.size())
            problems.push_back(std::to_string(covers.size()) + " covers for " +
                               std::to_string(others.size()) + " monitors");
        for (const sim::MonitorConfig& monitor : others) {
            const TRect& m = monitor.bounds;
            const bool covered = std::any_of(covers.begin(), covers.end(), [&](const auto& c) {
                return c.rect == m && c.clientRect == m && c.visible;
            });
            if (!covered)
                problems.push_back("no visible cover over " + testing::PrintToString(m));
            for (int y = m.Top; y < m.Bottom; y += 7) {
                for (int x = m.Left; x < m.Right; x += 7) {
                    if (machine.Pixel(x, y) != kBlack) {
                        problems.push_back("not black at " + std::to_string(x) + ", " +
                                           std::to_string(y));
                        return problems;
                    }
                }
            }
        }
        if (saver::Form1 == nullptr || machine.ActiveWindow() != saver::Form1->Handle())
            problems.push_back("the show's window is not the active window");
        return problems;
    }

    std::vector<std::uint32_t> PrimaryPixels() const {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x)
                pixels.push_back(machine.Pixel(x, y));
        }
        return pixels;
    }

    /// The primary's pixels at each time: after set-up, at a quarter of the first transition
    /// (the fan, from 3000), after it, during the second.
    std::vector<std::vector<std::uint32_t>> PrimaryPixelsOfTheShow(const Layout& layout) {
        StartShowOn(layout);
        std::vector<std::vector<std::uint32_t>> frames;
        for (std::uint64_t at : {1000u, 3130u, 5000u, 6200u})
            machine.At(at, [&] { frames.push_back(PrimaryPixels()); });
        machine.PostKeyDown(8000, 'Q');
        EXPECT_EQ(RunProgram(), 0);
        return frames;
    }
};

TEST_F(Covers, LieOverEveryMonitorBesideThePrimaryWhileTheShowRuns) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        StartShowOn(layout);
        std::vector<std::string> problems{"not looked at"};
        int cursorCount = 0;
        EXPECT_EQ(RunShowAndInspect(1000,
                                    [&] {
                                        problems = CoverProblems(layout.others);
                                        cursorCount = machine.CursorDisplayCount();
                                    }),
                  0);
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
        EXPECT_LT(cursorCount, 0);  // the pointer is hidden over every window of the show
    }
}

TEST_F(Covers, ThePrimaryShowsWhatItShowsWithOneMonitor) {
    const auto alone = PrimaryPixelsOfTheShow(kLayouts[0]);
    ASSERT_EQ(alone.size(), 4u);
    for (const Layout& layout : kLayouts) {
        if (layout.pixelsPerInch != 96)
            continue;  // the show's window is made for the primary's resolution
        SCOPED_TRACE(layout.what);
        const auto beside = PrimaryPixelsOfTheShow(layout);
        ASSERT_EQ(beside.size(), alone.size());
        for (std::size_t i = 0; i < alone.size(); ++i)
            EXPECT_TRUE(beside[i] == alone[i]) << "frame " << i;
    }
}

struct InputCase {
    const char* what;
    std::function<void(sim::Machine&)> post;
    std::optional<std::uint64_t> endsAt;  // none: the show goes on
};

TEST_F(Covers, InputOnACoverEndsTheShowByTheRulesOfThePrimary) {
    // Monitors left of and right of the primary; at scale 100 the picture covers the primary,
    // so its x counts from the screen's left edge as a cover's does.
    const Layout layout = {"left and right",
                           96,
                           {{Rect(-800, 0, 0, 600), {}, 96}, {Rect(1024, 0, 1664, 480), {}, 96}}};
    const InputCase cases[] = {
            {"a left click on a cover", [](sim::Machine& m) { m.PostClick(500, -400, 300); }, 500},
            {"a right click on a cover, then a key",
             [](sim::Machine& m) {
                 m.PostClick(500, -400, 300, sim::MouseButton::Right);
                 m.PostKeyDown(700, 'A');
             },
             700},
            {"a key with the pointer on a cover",
             [](sim::Machine& m) {
                 m.PostMouseMove(400, 1300, 200);
                 m.PostKeyDown(500, sim::kVkShift);
             },
             500},
            {"five pixels sideways on a cover keep, six end",
             [](sim::Machine& m) {
                 m.PostMouseMove(400, -400, 300);
                 m.PostMouseMove(500, -395, 100);
                 m.PostMouseMove(600, -405, 500);
                 m.PostMouseMove(700, -406, 500);
             },
             700},
            {"movement straight down a cover keeps",
             [](sim::Machine& m) {
                 m.PostMouseMove(400, 1300, 10);
                 m.PostMouseMove(500, 1300, 470);
             },
             std::nullopt},
            {"from the primary onto a cover by the real distance",
             [](sim::Machine& m) {
                 m.PostMouseMove(400, 2, 300);   // the first position seen
                 m.PostMouseMove(500, -3, 300);  // five pixels away
                 m.PostMouseMove(600, -4, 300);  // six
             },
             600},
            {"from one cover to the other across the primary",
             [](sim::Machine& m) {
                 m.PostMouseMove(400, -1, 300);
                 m.PostMouseMove(500, 1024, 300);
             },
             500},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartShowOn(layout, 60);
        c.post(machine);
        machine.SetTimeLimit(2000);
        const int exitCode = RunProgram();
        if (c.endsAt) {
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(machine.Now(), *c.endsAt);
        } else {
            EXPECT_TRUE(machine.StoppedByTimeLimit());
        }
    }
}

TEST_F(Covers, FollowTheMonitorsWhenTheDisplayChangesAndTheShowGoesOn) {
    // From each layout to each other, the change at 1000 during the show.
    for (const Layout& from : kLayouts) {
        for (const Layout& to : kLayouts) {
            if (&from == &to || from.pixelsPerInch != to.pixelsPerInch)
                continue;
            SCOPED_TRACE(std::string(from.what) + " to " + to.what);
            StartShowOn(from);
            machine.At(1000, [&] { machine.SetOtherMonitors(to.others); });
            std::vector<std::string> problems{"not looked at"};
            std::uint64_t timerEvents = 0;
            EXPECT_EQ(RunShowAndInspect(4000,
                                        [&] {
                                            problems = CoverProblems(to.others);
                                            for (const auto& t : machine.recorder().timers)
                                                timerEvents += t.action == sim::TimerAction::Event;
                                        }),
                      0);
            EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
            EXPECT_EQ(timerEvents, 1u);  // the step at 3000 came: the show went on
        }
    }
}

TEST_F(Covers, AreNeverMovedAWindowStaysWhereItsMonitorStays) {
    const sim::MonitorConfig left{Rect(-800, 0, 0, 600), {}, 96};
    const sim::MonitorConfig right{Rect(1024, 0, 1664, 480), {}, 96};
    const sim::MonitorConfig below{Rect(0, 768, 1024, 1536), {}, 144};
    StartShowOn({"left and right", 96, {left, right}});
    std::vector<sim::WindowInfo> before;
    std::vector<sim::WindowInfo> after;
    bool rightOneGone = false;
    std::vector<std::string> problems{"not looked at"};
    machine.At(1000, [&] {
        before = CoverWindows();
        machine.SetOtherMonitors({below, left});  // the right one goes, one comes below
    });
    EXPECT_EQ(RunShowAndInspect(2000,
                                [&] {
                                    problems = CoverProblems({below, left});
                                    after = CoverWindows();
                                    rightOneGone = before.size() == 2 &&
                                                   !machine.Window(before[1].handle).has_value();
                                }),
              0);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(before[0].rect, left.bounds);  // covers are made in the order of the monitors
    EXPECT_EQ(before[1].rect, right.bounds);
    EXPECT_EQ(after[0].handle, before[0].handle);  // the left one is still the same window
    EXPECT_EQ(after[1].rect, below.bounds);        // made anew, not moved
    EXPECT_TRUE(rightOneGone);
}

TEST_F(Covers, ClonedMonitorsShareOneCover) {
    const sim::MonitorConfig clone{Rect(1024, 0, 1824, 600), {}, 96};
    const sim::MonitorConfig left{Rect(-800, 0, 0, 600), {}, 96};
    StartShowOn(
            {"two clones right of the primary, one monitor left of it", 96, {clone, left, clone}});
    std::vector<std::string> problems{"not looked at"};
    std::vector<sim::WindowInfo> covers;
    EXPECT_EQ(RunShowAndInspect(1000,
                                [&] {
                                    problems = CoverProblems({clone, left});
                                    covers = CoverWindows();
                                }),
              0);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    ASSERT_EQ(covers.size(), 2u);
    EXPECT_EQ(covers[0].rect, clone.bounds);
    EXPECT_EQ(covers[1].rect, left.bounds);
}

// A cover has no frame to be dragged by: it stays over its monitor whatever resolution the
// system proposes for it, as the show's own window does.
TEST_F(Covers, KeepTheirMonitorsRectangleWhenTheResolutionChanges) {
    const Layout& layout = kLayouts[3];
    StartShowOn(layout);
    std::vector<std::string> problems{"not looked at"};
    std::vector<sim::WindowInfo> before;
    std::vector<sim::WindowInfo> after;
    std::vector<TRect> formBounds;
    machine.At(1000, [&] {
        before = CoverWindows();
        for (saver::TCoverForm* cover : saver::Covers) {
            // What the system might propose at 1.5 times the resolution: larger, elsewhere.
            const TRect proposed = Rect(cover->Left() + 40, cover->Top() + 30,
                                        cover->Left() + 40 + cover->Width() * 3 / 2,
                                        cover->Top() + 30 + cover->Height() * 3 / 2);
            TMessage message;
            message.Msg = sim::kWmDpiChanged;
            message.WParam = 144 << 16 | 144;
            message.LParam = reinterpret_cast<LPARAM>(&proposed);
            cover->Dispatch(message);
        }
    });
    EXPECT_EQ(RunShowAndInspect(1500,
                                [&] {
                                    problems = CoverProblems(layout.others);
                                    after = CoverWindows();
                                    for (saver::TCoverForm* cover : saver::Covers) {
                                        formBounds.push_back(Rect(cover->Left(), cover->Top(),
                                                                  cover->Left() + cover->Width(),
                                                                  cover->Top() + cover->Height()));
                                    }
                                }),
              0);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    ASSERT_EQ(before.size(), layout.others.size());
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(formBounds.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].handle, before[i].handle);
        EXPECT_EQ(after[i].rect, before[i].rect);
        EXPECT_EQ(formBounds[i], before[i].rect);
    }
}

struct EndCase {
    const char* what;
    std::function<void(sim::Machine&)> prepare;
};

TEST_F(Covers, NothingIsLeftWhenTheShowEnds) {
    const Layout& layout = kLayouts[3];
    const EndCase cases[] = {
            {"a key", [](sim::Machine& m) { m.PostKeyDown(2000, 'A'); }},
            {"a close request",
             [](sim::Machine& m) {
                 m.At(2000, [&m] { m.PostClose(2000, saver::Form1->Handle()); });
             }},
            {"a settings read that failed at set-up",
             [](sim::Machine& m) {
                 m.SetRegistryString("Software\\quorlix1", "delay", "3");
                 m.PostKeyDown(2000, 'A');
             }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartShowOn(layout);
        c.prepare(machine);
        std::size_t coversDuringTheShow = 0;
        machine.At(1000, [&] { coversDuringTheShow = CoverWindows().size(); });
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(coversDuringTheShow, layout.others.size());
        EXPECT_TRUE(machine.TopLevelWindows().empty());
        for (const sim::MonitorConfig& monitor : layout.others) {
            const TRect& m = monitor.bounds;
            EXPECT_EQ(machine.Pixel((m.Left + m.Right) / 2, (m.Top + m.Bottom) / 2),
                      sim::kDesktopColour);
        }
    }
}

struct RectsCase {
    const char* what;
    std::vector<TMonitor> monitors;
    std::vector<TRect> covers;
};

TMonitor Monitor(const TRect& bounds, bool primary = false) {
    return TMonitor{bounds, bounds, primary};
}

TEST(CoverRects, AreEachMonitorsPartOutsideThePrimary) {
    const TRect primary = Rect(0, 0, 1024, 768);
    const RectsCase cases[] = {
            {"one monitor", {Monitor(primary, true)}, {}},
            {"the primary listed after the others",
             {Monitor(Rect(-800, 0, 0, 600)), Monitor(primary, true)},
             {Rect(-800, 0, 0, 600)}},
            {"a copy of the primary", {Monitor(primary, true), Monitor(primary)}, {}},
            {"one reaching into the primary from the right",
             {Monitor(primary, true), Monitor(Rect(1000, 700, 1600, 1100))},
             {Rect(1000, 768, 1600, 1100), Rect(1024, 700, 1600, 768)}},
            {"one larger than the primary all round",
             {Monitor(primary, true), Monitor(Rect(-10, -20, 1034, 788))},
             {Rect(-10, -20, 1034, 0), Rect(-10, 768, 1034, 788), Rect(-10, 0, 0, 768),
              Rect(1024, 0, 1034, 768)}},
            {"an empty monitor", {Monitor(primary, true), Monitor(Rect(1024, 0, 1024, 768))}, {}},
            {"two clones beside the primary",
             {Monitor(primary, true), Monitor(Rect(1024, 0, 1824, 600)),
              Monitor(Rect(1024, 0, 1824, 600))},
             {Rect(1024, 0, 1824, 600)}},
            {"three clones, a monitor between them",
             {Monitor(Rect(-800, 0, 0, 600)), Monitor(primary, true),
              Monitor(Rect(1024, 0, 1824, 600)), Monitor(Rect(-800, 0, 0, 600)),
              Monitor(Rect(-800, 0, 0, 600))},
             {Rect(-800, 0, 0, 600), Rect(1024, 0, 1824, 600)}},
            {"two clones larger than the primary all round",
             {Monitor(primary, true), Monitor(Rect(-10, -20, 1034, 788)),
              Monitor(Rect(-10, -20, 1034, 788))},
             {Rect(-10, -20, 1034, 0), Rect(-10, 768, 1034, 788), Rect(-10, 0, 0, 768),
              Rect(1024, 0, 1034, 768)}},
    };
    for (const RectsCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saver::CoverRects(c.monitors), c.covers);
    }
}

}  // namespace
