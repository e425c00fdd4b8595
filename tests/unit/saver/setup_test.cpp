// The show's set-up: the settings read with its defaults and failures, the
// timer's interval, the first picture, and what set-up leaves for the show.
#include <gtest/gtest.h>

#include "support/program_test.h"

namespace {

// Used directly by tests that store one value alone or a value of the wrong type, which
// StoreSettings with its two numbers cannot do.
const char* const kKey = "Software\\quorlix1";

class SetUp : public ProgramTest {
protected:
    // Starts the machine and sets the command line, but does not run the program yet. Settings
    // must be stored after this call and before RunShowAndInspect, which runs the set-up that
    // reads them.
    void StartShow(int width = 1024, int height = 768) {
        StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s", width, height);
    }
};

TEST_F(SetUp, WithoutAKeyUsesTheDefaultsAndWritesNothing) {
    StartShow();
    std::uint32_t interval = 0;
    TRect placed;
    EXPECT_EQ(RunShowAndInspect(100,
                                [&] {
                                    interval = saver::Form1->Timer1->Interval();
                                    placed = saver::Form1->Image1->BoundsRect();
                                }),
              0);
    EXPECT_EQ(interval, 10000u);
    EXPECT_EQ(saver::Delay, 10);
    EXPECT_EQ(saver::Scaling, 100);
    EXPECT_EQ(placed, Rect(0, 0, 1024, 768));
    // Reading the settings must not create the key as a side effect.
    EXPECT_FALSE(machine.RegistryKeyExists(kKey));
}

TEST_F(SetUp, StoredValuesSetTheIntervalAndTheScale) {
    StartShow();
    StoreSettings(3, 50);
    std::uint32_t interval = 0;
    TRect placed;
    RunShowAndInspect(100, [&] {
        interval = saver::Form1->Timer1->Interval();
        placed = saver::Form1->Image1->BoundsRect();
    });
    EXPECT_EQ(interval, 3000u);
    // Half of 1024x768 is 512x384 at (256, 154), so the right edge is 768 and the bottom edge 538.
    EXPECT_EQ(placed, Rect(256, 154, 768, 538));
}

TEST_F(SetUp, LeavesTheShowReadyOnAFirstPicture) {
    StartShow();
    bool black = false, cursorHidden = false;
    int pictureWidth = 0;
    RunShowAndInspect(100, [&] {
        black = saver::Form1->Color() == clBlack;
        // Windows hides the cursor while its display count is below zero.
        cursorHidden = machine.CursorDisplayCount() < 0;
        pictureWidth = saver::Form1->Image1->Picture()->Width();
    });
    EXPECT_TRUE(black);
    EXPECT_TRUE(cursorHidden);
    EXPECT_EQ(pictureWidth, 1024);
    // From here on the state is read after the run. The bitmaps and the next picture are still
    // there because the run does not end by a close request, which would have set them to null.
    EXPECT_EQ(saver::PictureNumber, 1);
    EXPECT_EQ(saver::RayStep, 256);
    EXPECT_EQ(saver::CellSize, 85);
    EXPECT_TRUE(saver::ShowPrepared);
    EXPECT_NE(saver::DesktopCanvas, nullptr);
    EXPECT_NE(saver::OldBitmap, nullptr);
    EXPECT_NE(saver::NewBitmap, nullptr);
    EXPECT_NE(saver::NextPicture, nullptr);
}

TEST_F(SetUp, ShowsPictureAOnABlackScreen) {
    StartShow();
    StoreSettings(10, 50);
    // Both start at the opposite of what is expected, so the test also fails if the inspection
    // never runs.
    std::uint32_t outside = 1, inside = 0;
    RunShowAndInspect(100, [&] {
        outside = machine.Pixel(100, 100);
        // The centre of the picture, which at scale 50 covers x 256 to 767 and y 154 to 537.
        inside = machine.Pixel(512, 346);
    });
    EXPECT_EQ(outside, 0u);
    EXPECT_NE(inside, 0u);
}

struct ReadFailureCase {
    const char* description;
    std::function<void(sim::Machine&)> store;
    const char* message;
    std::uint32_t interval;
};

// The delay is read and given to the timer before the scaling is read. A bad scaling therefore
// leaves the interval already set, 5000 for a delay of 5, while a bad delay leaves it at 0. The
// message depends on size before type: the text "7" takes two bytes with its terminator, fits a
// four-byte number and fails on its type, whereas "1000" takes five bytes and cannot be read at
// all.
TEST_F(SetUp, AFailedReadIsReportedAndTheShowStaysSafe) {
    const ReadFailureCase cases[] = {
            {"scaling missing", [](sim::Machine& m) { m.SetRegistryDword(kKey, "delay", 5); },
             "Failed to get data for 'scaling'", 5000},
            {"delay missing", [](sim::Machine& m) { m.SetRegistryDword(kKey, "scaling", 80); },
             "Failed to get data for 'delay'", 0},
            {"delay a short text",
             [](sim::Machine& m) {
                 m.SetRegistryString(kKey, "delay", "7");
                 m.SetRegistryDword(kKey, "scaling", 80);
             },
             "Invalid data type for 'delay'", 0},
            {"delay a long text",
             [](sim::Machine& m) {
                 m.SetRegistryString(kKey, "delay", "1000");
                 m.SetRegistryDword(kKey, "scaling", 80);
             },
             "Failed to get data for 'delay'", 0},
            {"scaling four binary bytes",
             [](sim::Machine& m) {
                 m.SetRegistryDword(kKey, "delay", 3);
                 m.SetRegistryValue(kKey, "scaling", sim::kRegBinary, {1, 2, 3, 4});
             },
             "Invalid data type for 'scaling'", 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        StartShow();
        c.store(machine);
        // No row expects 1, so a row expecting 0 cannot pass unless the inspection ran.
        std::uint32_t interval = 1;
        // Long enough for several timer periods: a show that was not prepared must not draw.
        EXPECT_EQ(RunShowAndInspect(20000, [&] { interval = saver::Form1->Timer1->Interval(); }),
                  0);
        ASSERT_EQ(machine.recorder().messageBoxes.size(), 1u);
        EXPECT_EQ(machine.recorder().messageBoxes[0].text,
                  c.message);  // ends in a quote: no full stop
        EXPECT_EQ(machine.recorder().messageBoxes[0].caption, "quorlix1");
        EXPECT_TRUE(machine.recorder().messageBoxes[0].stopIcon);
        EXPECT_EQ(interval, c.interval);
        // With a delay of 5 the timer still fires several times within the 20 seconds. The unset
        // flag goes with an event that draws no line and makes no capture copy.
        EXPECT_FALSE(saver::ShowPrepared);
        EXPECT_EQ(machine.recorder().lineCount, 0u);
        EXPECT_TRUE(machine.recorder().copyRects.empty());
    }
}

struct DelayCase {
    std::int32_t delay;     // as stored
    std::uint32_t product;  // delay x 1000 as a 32-bit product: Timer1's Interval
    std::uint32_t period;   // the period the timer runs with; 0 when it is stopped
};

// The stored delay is taken as it is: its product with 1000 wraps like a 32-bit one, 0 stops the
// timer, and the system holds a period between 10 ms and 2^31 - 1 ms (about 24.8 days).
TEST_F(SetUp, TheStoredDelayGivesTheTimerPeriod) {
    // 4294968 * 1000 is 704 more than 2^32, so the timer runs at 704 ms. 115964117 * 1000 wraps to
    // 8, which the system raises to 10. Negative delays wrap to large products and are held at the
    // upper bound, while 2^29 * 1000 is a whole multiple of 2^32 and so gives 0, a stopped timer.
    // The row 2147483 is the largest delay whose product stays below that bound.
    const DelayCase cases[] = {
            {3, 3000, 3000},
            {1, 1000, 1000},
            {0, 0, 0},
            {2147483, 2147483000u, 2147483000u},
            {2147484, 2147484000u, 0x7FFFFFFFu},
            {4294967, 4294967000u, 0x7FFFFFFFu},
            {4294968, 704, 704},
            {115964117, 8, 10},
            {-1, 4294966296u, 0x7FFFFFFFu},
            {-2147483, 2147484296u, 0x7FFFFFFFu},
            {536870912, 0, 0},
            {-2147483647 - 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay);
        StartShow();
        StoreSettings(c.delay, 100);
        std::uint32_t interval = 1;
        // Kept as a bare address to pick out Timer1's records after the run; it is compared, never
        // dereferenced.
        const void* timer = nullptr;
        RunShowAndInspect(5000, [&] {
            interval = saver::Form1->Timer1->Interval();
            timer = saver::Form1->Timer1;
        });
        EXPECT_EQ(interval, c.product);
        // The timer's records before the show ends at 5000 ms: the period it runs with after the
        // set-up, and its first step.
        std::uint32_t period = 0;
        std::uint64_t started = 0;
        std::optional<std::uint64_t> firstStep;
        for (const sim::TimerRecord& record : machine.recorder().timers) {
            // Skips other timers, and whatever the end of the show itself does to this one at 5000
            // ms.
            if (record.timer != timer || record.time >= 5000)
                continue;
            // Until the first step, the latest start or stop decides: a new start replaces the
            // period and the time counted from, and a stop sets the period back to 0. After the
            // first step nothing more is taken, since a transition may stop and restart the timer
            // itself.
            if (record.action == sim::TimerAction::Start && !firstStep) {
                period = record.interval;
                started = record.time;
            } else if (record.action == sim::TimerAction::Stop && !firstStep) {
                period = 0;
            } else if (record.action == sim::TimerAction::Event && !firstStep) {
                firstStep = record.time;
            }
        }
        EXPECT_EQ(period, c.period);
        // Periods of 5000 ms or more cannot produce a step before the show ends, so they are
        // checked by the absence of one.
        if (c.period != 0 && c.period < 5000) {
            ASSERT_TRUE(firstStep.has_value());
            EXPECT_EQ(*firstStep - started, c.period);
        } else {
            // The message is evaluated only when the check fails, which is when firstStep holds a
            // value, so the dereference is valid there.
            EXPECT_FALSE(firstStep.has_value()) << "a step at " << *firstStep;
            EXPECT_EQ(saver::PictureNumber, 1);  // still on picture "a"
        }
    }
}

TEST_F(SetUp, RunsOncePerShowWhateverTheActivations) {
    StartShow();
    // Takes the activation away and gives it back in mid-show, 200 ms before the inspection. A
    // set-up that ran again would hide the cursor a second time and leave the count at -2.
    machine.At(100, [&] {
        machine.DeactivateApplication();
        machine.ActivateWindow(machine.TopLevelWindows().at(0));
    });
    int cursorCount = 0;
    EXPECT_EQ(RunShowAndInspect(300, [&] { cursorCount = machine.CursorDisplayCount(); }), 0);
    EXPECT_EQ(cursorCount, -1);  // hidden once, not twice
    EXPECT_EQ(saver::PictureNumber, 1);
}

// Values far outside the bounds must neither crash, stall nor exhaust memory.
TEST_F(SetUp, StoredValuesFarOutsideTheBoundsAreSafe) {
    // Within 30 seconds the timer fires only for the delays 1 and 3, so those rows run transitions
    // at extreme scales. In the other rows the timer is stopped or its period is far longer than
    // the run, and they test the set-up and the layout alone.
    const std::int32_t extremes[][2] = {
            {-5, -50},
            {0, 0},
            {1, 1},
            {2147483647, 2147483647},
            {-2147483647 - 1, -2147483647 - 1},
            {3, 100000},
            {3, -100000},
            {100000, 50},
    };
    for (const auto& values : extremes) {
        SCOPED_TRACE(testing::Message() << "delay " << values[0] << ", scaling " << values[1]);
        StartShow();
        StoreSettings(values[0], values[1]);
        machine.recorder().recordLines = false;
        EXPECT_EQ(RunShowAndInspect(30000, [] {}), 0);
        // An arithmetic or memory error reported by the show would appear here as a message box.
        EXPECT_TRUE(machine.recorder().messageBoxes.empty());
    }
}

TEST_F(SetUp, TheShowKeepsItsLayoutWhenTheResolutionChanges) {
    StartShow();
    // Declared outside the inspection because the message carries its address. 1536x1152 is the
    // 1024x768 window enlarged by 144 / 96.
    const TRect proposed = Rect(0, 0, 1536, 1152);  // what the system might propose at 144
    TRect before1, before2, beforeWindow, after1, after2, afterWindow;
    EXPECT_EQ(RunShowAndInspect(100,
                                [&] {
                                    saver::TForm1* form = saver::Form1;
                                    before1 = form->Image1->BoundsRect();
                                    before2 = form->Image2->BoundsRect();
                                    beforeWindow = machine.Window(form->Handle())->rect;
                                    TMessage message;
                                    message.Msg = sim::kWmDpiChanged;
                                    // Both halves of the parameter carry the new resolution, one
                                    // for each axis.
                                    message.WParam = 144 << 16 | 144;
                                    message.LParam = reinterpret_cast<LPARAM>(&proposed);
                                    // Dispatch runs the form's handler before it returns, so the
                                    // rectangles read next show its effect.
                                    form->Dispatch(message);
                                    after1 = form->Image1->BoundsRect();
                                    after2 = form->Image2->BoundsRect();
                                    afterWindow = machine.Window(form->Handle())->rect;
                                }),
              0);
    EXPECT_EQ(after1, before1);
    EXPECT_EQ(after2, before2);
    EXPECT_EQ(afterWindow, beforeWindow);
    // Fixes the actual size as well; equality with the earlier rectangle alone would also hold for
    // a window that was wrong from the start.
    EXPECT_EQ(afterWindow, Rect(0, 0, 1024, 768));
}

}  // namespace
