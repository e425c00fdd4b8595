// The cycle: four transitions in turn, the pictures in their fixed order, the
// wraps, the capture copy's rectangles and the error path of a failed dissolve.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/program_test.h"

namespace {

enum class Transition { None, Fan, Grid, Sweep, Dissolve };

class Cycle : public ShowTest {
protected:
    // Which transition ran in the last event, told by its pauses.
    Transition RanTransition() const {
        const auto& sleeps = machine.recorder().sleeps;
        if (sleeps.empty())
            return Transition::None;
        switch (sleeps.front().milliseconds) {
            case 10:
                return Transition::Fan;
            case 30:
                return Transition::Grid;
            case 7:
                return Transition::Sweep;
            case 20:
                return Transition::Dissolve;
            default:
                return Transition::None;
        }
    }

    // The first picture the event asked the resources for (a wipe's event then decodes the
    // next dissolve's picture ahead).
    std::string PictureBroughtIn() const {
        const auto& calls = machine.recorder().resources;
        for (const auto& call : calls) {
            if (call.call == "FindResourceA")
                return call.name;
        }
        return "";
    }
};

TEST_F(Cycle, SeventySixEventsBringEveryPictureByEveryTransition) {
    SetUpShow();
    machine.recorder().recordLines = false;
    machine.recorder().recordBitBlts = false;
    const Transition order[] = {Transition::Fan, Transition::Grid, Transition::Sweep,
                                Transition::Dissolve};
    for (int k = 1; k <= 76; ++k) {
        SCOPED_TRACE(testing::Message() << "event " << k);
        machine.recorder().Clear();
        Event();
        EXPECT_EQ(RanTransition(), order[(k - 1) % 4]);
        EXPECT_EQ(PictureBroughtIn(), std::string(1, static_cast<char>('a' + k % 19)));
        EXPECT_EQ(saver::PictureNumber, (k + 1) % 19);
        EXPECT_EQ(saver::Phase, k % 4);
        // Phases 1 to 3 start with the capture copy; a dissolve makes none.
        EXPECT_EQ(machine.recorder().copyRects.size(), k % 4 == 0 ? 0u : 1u);
        // The sweep's event reads the next dissolve's picture too, to decode it ahead.
        std::vector<std::string> asked;
        for (const auto& call : machine.recorder().resources) {
            if (call.call == "FindResourceA")
                asked.push_back(call.name);
        }
        std::vector<std::string> expected = {std::string(1, static_cast<char>('a' + k % 19))};
        if (k % 4 == 3)
            expected.push_back(std::string(1, static_cast<char>('a' + (k + 1) % 19)));
        EXPECT_EQ(asked, expected);
    }
    EXPECT_EQ(saver::PictureNumber, 1);  // as after set-up
    EXPECT_EQ(saver::Phase, 0);
}

TEST_F(Cycle, ADissolveLeavesTheWipeCountersAsTheyWere) {
    SetUpShow();
    for (int k = 1; k <= 3; ++k)
        Event();
    const int progress = saver::Progress, column = saver::GridColumn, row = saver::GridRow;
    Event();
    EXPECT_EQ(saver::Progress, progress);
    EXPECT_EQ(saver::GridColumn, column);
    EXPECT_EQ(saver::GridRow, row);
    EXPECT_EQ(saver::PictureNumber, 5);
    EXPECT_EQ(saver::Phase, 0);
}

struct CaptureCase {
    int width, height, scaling;
    TRect rect;
};

TEST_F(Cycle, TheCaptureCopyTakesItsRectanglesUnchanged) {
    const CaptureCase cases[] = {
            {1024, 768, 100, Rect(0, 768, 800, 600)},
            {1024, 768, 50, Rect(256, 384, 800, 600)},
            {800, 600, 100, Rect(0, 600, 800, 600)},
            {1280, 1024, 100, Rect(0, 1024, 800, 600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scaling);
        SetUpShow(c.width, c.height, c.scaling);
        Event();
        ASSERT_FALSE(machine.recorder().copyRects.empty());
        const auto& copy = machine.recorder().copyRects.front();
        EXPECT_EQ(copy.dest, c.rect);
        EXPECT_EQ(copy.source, c.rect);
        EXPECT_EQ(copy.destKind, sim::DcKind::Client);
        EXPECT_TRUE(copy.sourceKind == sim::DcKind::Window ||
                    copy.sourceKind == sim::DcKind::Screen);
        EXPECT_LE(copy.time, machine.recorder().sleeps.front().time);  // before the wipe
        EXPECT_EQ(saver::CaptureRect, c.rect);
    }
}

TEST_F(Cycle, AFailedDissolveLeavesThePhaseClimbingAndNothingRunsAfter) {
    SetUpShow();
    for (int k = 1; k <= 3; ++k)
        Event();
    machine.RemoveResource("E");  // the dissolve of event 4 cannot load "e"
    machine.recorder().Clear();
    EXPECT_THROW(Event(), Exception);
    EXPECT_EQ(saver::Phase, 4);
    EXPECT_EQ(saver::PictureNumber, 5);
    // The resolution raised for the failed dissolve is given back all the same.
    const auto& resolution = machine.recorder().timerResolution;
    ASSERT_EQ(resolution.size(), 2u);
    EXPECT_TRUE(resolution[0].raised);
    EXPECT_FALSE(resolution[1].raised);
    machine.recorder().Clear();
    for (int k = 5; k <= 8; ++k)
        Event();
    EXPECT_TRUE(machine.recorder().timerResolution.empty());  // no transition, no raise
    EXPECT_EQ(saver::Phase, 8);
    EXPECT_EQ(machine.recorder().lineCount, 0u);
    EXPECT_TRUE(machine.recorder().sleeps.empty());
    EXPECT_TRUE(machine.recorder().copyRects.empty());
}

TEST_F(Cycle, TheFirstEventComesOneIntervalAfterSetUpAndWipesToB) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
    StoreSettings(3, 100);
    machine.recorder().recordLines = false;
    std::string broughtIn;
    std::uint64_t firstSleep = 0;
    RunShowAndInspect(5000, [&] {
        firstSleep = machine.recorder().sleeps.empty() ? 0 : machine.recorder().sleeps.front().time;
        broughtIn = saver::PictureNumber == 2 ? "b" : "";
    });
    EXPECT_GE(firstSleep, 3000u);
    EXPECT_LT(firstSleep, 3100u);
    EXPECT_EQ(broughtIn, "b");
}

// A raised timer resolution costs the whole system power: the show holds 1 ms only while a
// transition runs, raised as its event starts and given back as it ends, never in between.
TEST_F(Cycle, TheTimerResolutionIsRaisedForEachTransitionAlone) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
    StoreSettings(3, 100);
    machine.recorder().recordLines = false;
    machine.recorder().recordBitBlts = false;
    EXPECT_EQ(RunShowAndInspect(20000, [] {}), 0);
    const auto& rec = machine.recorder();
    std::vector<std::uint64_t> events;
    for (const auto& timer : rec.timers) {
        if (timer.action == sim::TimerAction::Event)
            events.push_back(timer.time);
    }
    ASSERT_EQ(events.size(), 6u);  // fan, grid, sweep, dissolve, fan, grid
    ASSERT_EQ(rec.timerResolution.size(), 2 * events.size());
    std::size_t pausesInside = 0;
    for (std::size_t k = 0; k < events.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "event " << k + 1);
        const auto& raise = rec.timerResolution[2 * k];
        const auto& release = rec.timerResolution[2 * k + 1];
        EXPECT_TRUE(raise.raised);
        EXPECT_FALSE(release.raised);
        EXPECT_EQ(raise.period, 1u);
        EXPECT_EQ(release.period, 1u);
        EXPECT_EQ(raise.time, events[k]);
        // Every pause of the transition lies inside; the release comes right after the last.
        const auto inside =
                std::count_if(rec.sleeps.begin(), rec.sleeps.end(), [&](const sim::SleepRecord& s) {
                    return s.time >= raise.time && s.time + s.milliseconds <= release.time;
                });
        EXPECT_GT(inside, 0);
        pausesInside += static_cast<std::size_t>(inside);
        const auto last =
                std::find_if(rec.sleeps.rbegin(), rec.sleeps.rend(),
                             [&](const sim::SleepRecord& s) { return s.time < release.time; });
        ASSERT_NE(last, rec.sleeps.rend());
        EXPECT_EQ(last->time + last->milliseconds, release.time);
    }
    EXPECT_EQ(pausesInside, rec.sleeps.size());  // no pause anywhere else
}

TEST_F(Cycle, AnErrorInsideTheShowIsReportedAndTheShowGoesOnStanding) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
    StoreSettings(3, 100);
    machine.recorder().recordLines = false;
    machine.recorder().recordBitBlts = false;
    machine.RemoveResource("C");  // the second event cannot bring in "c"
    EXPECT_EQ(RunShowAndInspect(40000, [] {}), 0);
    ASSERT_EQ(machine.recorder().messageBoxes.size(), 1u);
    EXPECT_EQ(machine.recorder().messageBoxes[0].caption, "quorlix1");
}

}  // namespace
