// Ending the show: the mouse rule, clicks, keys, the system's screen-saver
// command, the close request and input that arrives during a transition.
#include <gtest/gtest.h>

#include "support/program_test.h"

namespace {

// Tests of a single handler call it straight after SetUpShow. Tests of how input arrives post it
// to the machine first and then run the whole program, so the time at which the run stops tells
// which input ended it.
class Ending : public ShowTest {};

struct MouseCase {
    std::vector<int> moves;  // X values as reported to the handler
    bool ends;
};

// One move cannot end the show, as there is no earlier X to measure from. A distance of 5 stays
// and 6 ends, in either direction. The rows starting at 0 and -3 show that zero and negative
// positions count as real ones: were 0 taken for "no position yet", the 6 after it would not end
// the show.
TEST_F(Ending, SidewaysMovementOfMoreThanFivePixelsEnds) {
    const MouseCase cases[] = {
            {{100}, false},
            {{100, 105}, false},
            {{100, 95}, false},
            {{100, 106}, true},
            {{100, 94}, true},
            {{500}, false},
            {{100, 103, 105, 100, 95}, false},
            {{0, 6}, true},
            {{-3, 2}, false},
            {{-3, 3}, true},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh show; otherwise the last X of one row would be measured against
        // the first of the next, as 94 against 500.
        SetUpShow();
        for (int x : c.moves)
            saver::Form1->Image1MouseMove(saver::Form1->Image1, 0, x, 50);
        EXPECT_EQ(Application->Terminated(), c.ends) << testing::PrintToString(c.moves);
    }
}

TEST_F(Ending, VerticalMovementAloneNeverEnds) {
    SetUpShow();
    for (int y = 0; y < 768; y += 50)
        saver::Form1->Image1MouseMove(saver::Form1, 0, 200, y);
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(Ending, PositionsReportedOverTheBackgroundAndThePictureAreComparedAsReported) {
    // At scale 50 the picture lies at (256, 154); the first move over the background at
    // x = 255, then one pixel right onto the picture, reported there as X = 0.
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
    StoreSettings(10, 50);
    machine.PostMouseMove(200, 255, 300);
    // X falls from 255 to 0, a distance of 255, so the show ends at 300 ms although the pointer
    // moved by one pixel.
    machine.PostMouseMove(300, 256, 300);
    machine.SetTimeLimit(5000);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(machine.Now(), 300u);
}

struct InputCase {
    const char* description;
    std::function<void(sim::Machine&)> post;
    bool ends;
};

// Image2 swallows input: neither a click nor a 50-pixel move inside it ends the show. Alt and F10
// have rows of their own because Windows delivers them as system keys, apart from ordinary ones.
TEST_F(Ending, ClicksAndKeysThroughTheMessageLoop) {
    const InputCase cases[] = {
            {"left click on the picture", [](sim::Machine& m) { m.PostClick(500, 600, 500); },
             true},
            {"left click on the background", [](sim::Machine& m) { m.PostClick(500, 100, 100); },
             true},
            {"right click",
             [](sim::Machine& m) { m.PostClick(500, 600, 500, sim::MouseButton::Right); }, false},
            {"middle click",
             [](sim::Machine& m) { m.PostClick(500, 600, 500, sim::MouseButton::Middle); }, false},
            {"click inside Image2", [](sim::Machine& m) { m.PostClick(500, 150, 40); }, false},
            {"moves inside Image2",
             [](sim::Machine& m) {
                 m.PostMouseMove(500, 130, 40);
                 m.PostMouseMove(600, 180, 40);
             },
             false},
            {"a letter", [](sim::Machine& m) { m.PostKeyDown(500, 'A'); }, true},
            {"shift alone", [](sim::Machine& m) { m.PostKeyDown(500, sim::kVkShift); }, true},
            {"alt alone", [](sim::Machine& m) { m.PostKeyDown(500, sim::kVkMenu); }, true},
            {"F10", [](sim::Machine& m) { m.PostKeyDown(500, sim::kVkF10); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
        // The 60-second delay also keeps the first transition beyond the 2000 ms limit, so no
        // pause can shift the moment the input is handled.
        StoreSettings(60, 50);  // picture at (256, 154); Image2's rectangle lies on the background
        c.post(machine);
        machine.SetTimeLimit(2000);
        const int exitCode = RunProgram();
        if (c.ends) {
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(machine.Now(), 500u);
        } else {
            EXPECT_TRUE(machine.StoppedByTimeLimit());
        }
    }
}

TEST_F(Ending, InputDuringATransitionIsHandledAfterIt) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
    StoreSettings(3, 100);
    machine.PostKeyDown(3100, 'A');  // the fan runs from 3000 for over half a second
    EXPECT_EQ(RunProgram(), 0);
    // The full count of lines and pauses shows that the key did not cut the fan short. 51 pauses
    // of 10 ms make 510 ms, hence an end no earlier than 3510.
    EXPECT_EQ(machine.recorder().lineCount, 257u * 14);
    EXPECT_EQ(machine.recorder().sleeps.size(), 51u);
    EXPECT_GE(machine.Now(), 3510u);
}

TEST_F(Ending, TheScreenSaverCommandIsSwallowedAndOthersPassOn) {
    SetUpShow();
    const HWND window = saver::Form1->Handle();
    EXPECT_EQ(machine.SendSysCommand(window, SC_SCREENSAVE), 1);
    EXPECT_TRUE(machine.recorder().screenSaverStarts.empty());
    // SC_SCREENSAVE is 0xF140 and the command is compared whole, so 0xF141 passes on and is
    // recorded as a start.
    machine.SendSysCommand(window, 0xF141);  // a low bit set: not the same command
    EXPECT_EQ(machine.recorder().screenSaverStarts.size(), 1u);
    EXPECT_FALSE(Application->Terminated());
    machine.SendSysCommand(window, SC_CLOSE);  // passed on: becomes a close request
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Ending, ACloseRequestGivesBackWhatSetUpTook) {
    SetUpShow();
    const HDC desktop = saver::DesktopDC;
    saver::Form1->Close();
    const auto& released = machine.recorder().releasedDcs;
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].dc, desktop);
    EXPECT_EQ(saver::NextPicture, nullptr);
    EXPECT_EQ(saver::OldBitmap, nullptr);
    EXPECT_EQ(saver::NewBitmap, nullptr);
    // Set-up hid the cursor once, taking the count to -1; closing shows it once more.
    EXPECT_EQ(machine.CursorDisplayCount(), 0);
    EXPECT_TRUE(Application->Terminated());
}

// A key terminates the application without a close request, so the desktop's device context is not
// released on this path.
TEST_F(Ending, EndingByInputRunsNoCloseHandler) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
    machine.PostKeyDown(500, 'A');
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(machine.recorder().releasedDcs.empty());
}

}  // namespace
