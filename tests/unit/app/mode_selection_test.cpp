// Which mode a start runs, from the executable's path and the first parameter,
// and the single-instance marker.
#include <gtest/gtest.h>

#include "support/program_test.h"

namespace {

constexpr UINT kSetScreenSaverActive = 17;

class ModeSelection : public ProgramTest {
protected:
    int Installs() const {
        int count = 0;
        for (const auto& call : machine.recorder().systemParameters) {
            if (call.action == kSetScreenSaverActive)
                ++count;
        }
        return count;
    }
};

struct ModeCase {
    const char* exePath;
    const char* commandLine;
    int installs;
    bool show;
    bool settings;
};

TEST_F(ModeSelection, FollowsPathAndFirstParameterInTheFixedOrder) {
    const ModeCase cases[] = {
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /s", 0, true, false},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /S", 0, true, false},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /S:1", 0, false, false},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /SX", 0, false, false},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /s extra", 0, true, false},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /c", 0, false, true},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /C", 0, false, true},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /c:1234", 0, false, true},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr X/CX", 0, false, true},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /p/c", 0, false,
             true},  // "/C" is tested before "/P"
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr /P:1234", 0, false, false},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr", 0, false, false},
            {"C:\\Windows\\quorlix1.scr", "quorlix1.scr \"\"", 0, false, false},
            {"C:\\Apps\\Install.exe", "Install.exe", 1, false, false},
            {"C:\\APPS\\INSTALL.EXE", "INSTALL.EXE", 1, false, false},
            {"C:\\EXE\\Install.exe", "Install.exe", 2, false, false},
            {"C:\\exe\\quorlix1.scr", "quorlix1.scr /s", 1, true, false},
            {"C:\\Apps\\Install.exe", "Install.exe /c", 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exePath) + " | " + c.commandLine);
        StartAs(c.exePath, c.commandLine);
        CloseWindowsAsTheyShow();
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(machine.HowRunEnded(), sim::RunEnd::Exited);
        EXPECT_EQ(Installs(), c.installs);
        EXPECT_EQ(saver::Form1 != nullptr, c.show);
        EXPECT_EQ(Settings::Form3 != nullptr, c.settings);
    }
}

TEST_F(ModeSelection, StartsWithoutAModeEndAtOnceWithoutAWindow) {
    for (const char* commandLine : {"quorlix1.scr", "quorlix1.scr /S:1", "quorlix1.scr /SX"}) {
        StartAs("C:\\Windows\\quorlix1.scr", commandLine);
        EXPECT_EQ(RunProgram(), 0) << commandLine;
        EXPECT_EQ(machine.Now(), 0u) << commandLine;
        EXPECT_TRUE(machine.recorder().paints.empty()) << commandLine;
    }
}

TEST_F(ModeSelection, InstallerOnlyThenTheShowLoopEndsAfterItsFirstMessage) {
    StartAs("C:\\exe\\quorlix1.scr", "quorlix1.scr /s");
    CloseWindowsAsTheyShow();
    machine.SetTimeLimit(5000);
    EXPECT_EQ(RunProgram(), 0);
    // The installer's window was closed at 1 s; the show did not wait for its timer or input.
    EXPECT_EQ(machine.Now(), 1000u);
}

TEST_F(ModeSelection, ASecondInstanceEndsAtOnceAndGivesBackItsHandle) {
    for (const char* commandLine : {"quorlix1.scr /s", "quorlix1.scr /c", "quorlix1.scr /p 99"}) {
        StartAs("C:\\Windows\\quorlix1.scr", commandLine);
        machine.HoldSemaphoreElsewhere("SimpleSaverSemaphore");
        EXPECT_EQ(RunProgram(), 0) << commandLine;
        EXPECT_EQ(saver::Form1, nullptr) << commandLine;
        EXPECT_EQ(Settings::Form3, nullptr) << commandLine;
        EXPECT_EQ(machine.OpenKernelHandles(), 0) << commandLine;
        EXPECT_TRUE(machine.TopLevelWindows().empty()) << commandLine;
    }
}

TEST_F(ModeSelection, TheFirstInstanceHoldsTheMarkerWhileItRuns) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
    bool held = false;
    machine.At(500, [&] {
        held = machine.NamedObjectExists("SimpleSaverSemaphore") &&
               machine.OpenKernelHandles() == 1;
        machine.PostKeyDown(500, 'A');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(held);
}

TEST_F(ModeSelection, AMarkerThatCannotBeMadeCountsAsNoOtherInstance) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s");
    machine.SetSemaphoreCreationFails(true);
    machine.PostKeyDown(500, 'A');
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_NE(saver::Form1, nullptr);
}

TEST_F(ModeSelection, AnInstallerIsNotKeptOutByARunningShow) {
    StartAs("C:\\Apps\\Install.exe", "Install.exe");
    machine.HoldSemaphoreElsewhere("SimpleSaverSemaphore");
    CloseWindowsAsTheyShow();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Installs(), 1);
}

}  // namespace
