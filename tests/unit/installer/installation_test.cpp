// The installer: what it copies and registers, what it says, and how each
// failing step is reported without pointing the system at a missing file.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/program_test.h"

namespace {

const char* const kTarget = "C:\\Windows\\quorlix1.scr";
const char* const kSystemIni = "C:\\Windows\\system.ini";
const std::vector<std::uint8_t> kExecutable{'M', 'Z', 'o', 'u', 'r', 's'};

class Installation : public ProgramTest {
protected:
    void StartInstaller(const std::string& exePath = "C:\\Saver\\Install.exe") {
        StartAs(exePath, "Install.exe");
        machine.AddFile(exePath, kExecutable);
    }

    // Presses the window's OK button at `at`.
    void PressOkAt(std::uint64_t at) {
        machine.At(at, [this, at] {
            const auto windows = machine.TopLevelWindows();
            ASSERT_FALSE(windows.empty());
            const auto buttons = machine.ChildWindows(windows[0]);
            ASSERT_EQ(buttons.size(), 1u);
            const TRect r = machine.Window(buttons[0])->rect;
            machine.PostClick(at, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        });
    }

    bool Drew(const std::string& text) const {
        const auto& texts = machine.recorder().texts;
        return std::any_of(texts.begin(), texts.end(),
                           [&](const sim::TextRecord& t) { return t.text == text; });
    }

    bool SwitchedOn() const { return !machine.recorder().systemParameters.empty(); }
};

TEST_F(Installation, CopiesItselfRegistersAndConfirms) {
    StartInstaller();
    PressOkAt(1000);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(machine.Now(), 1000u);  // the OK button ended it
    EXPECT_EQ(machine.FileBytes(kTarget), kExecutable);
    EXPECT_EQ(machine.IniValue(kSystemIni, "boot", "SCRNSAVE.EXE"), "quorlix1.scr");
    ASSERT_EQ(machine.recorder().systemParameters.size(), 1u);
    const auto& call = machine.recorder().systemParameters[0];
    EXPECT_EQ(call.action, 17u);
    EXPECT_EQ(call.param, 1u);
    EXPECT_TRUE(call.dataWasNull);
    EXPECT_EQ(call.flags, 1u);  // recorded in the profile, no broadcast
    EXPECT_TRUE(machine.ScreenSaverActive());
    const auto entry = machine.GetRegistryValue("Control Panel\\Desktop", "SCRNSAVE.EXE");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->type, sim::kRegSz);
    EXPECT_EQ(std::string(entry->data.begin(), entry->data.end()), std::string(kTarget) + '\0');
    const auto& texts = machine.recorder().texts;
    const auto confirmation =
            std::find_if(texts.begin(), texts.end(), [](const sim::TextRecord& t) {
                return t.text == "Saver has been successfully installed";
            });
    ASSERT_NE(confirmation, texts.end());
    EXPECT_EQ(confirmation->x, 60);
    EXPECT_EQ(confirmation->y, 30);
}

TEST_F(Installation, CopiesTheRunningFileNotWhateverLiesInTheCurrentFolder) {
    StartInstaller("C:\\Downloads\\Install.exe");
    machine.AddFile("C:\\Saver\\Install.exe", {'o', 't', 'h', 'e', 'r'});  // the current folder
    PressOkAt(1000);
    RunProgram();
    EXPECT_EQ(machine.FileBytes(kTarget), kExecutable);
}

TEST_F(Installation, ReplacesAnEarlierSaver) {
    StartInstaller();
    machine.AddFile(kTarget, {'o', 'l', 'd'});
    PressOkAt(1000);
    RunProgram();
    EXPECT_EQ(machine.FileBytes(kTarget), kExecutable);
}

TEST_F(Installation, AFailedCopyIsReportedAndNothingPointsAtTheFile) {
    StartInstaller();
    machine.SetDirectoryReadOnly("C:\\Windows", true);
    machine.SetProcessElevated(true);  // rights would not help: nothing asks for them
    PressOkAt(1000);
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_FALSE(machine.FileExists(kTarget));
    EXPECT_FALSE(machine.IniValue(kSystemIni, "boot", "SCRNSAVE.EXE").has_value());
    EXPECT_FALSE(machine.GetRegistryValue("Control Panel\\Desktop", "SCRNSAVE.EXE").has_value());
    EXPECT_FALSE(SwitchedOn());
    EXPECT_FALSE(Drew("Saver has been successfully installed"));
    EXPECT_EQ(InstallFailureSaid(), "copying the saver failed: access is denied (error 5)");
}

TEST_F(Installation, ARefusedRegistryWriteIsReportedAndTheSaverIsNotSwitchedOn) {
    StartInstaller();
    machine.SetRegistryCannotCreateKeys(true);
    PressOkAt(1000);
    RunProgram();
    EXPECT_FALSE(SwitchedOn());
    EXPECT_EQ(InstallFailureSaid(), "the desktop settings cannot be opened");
}

TEST_F(Installation, AWindowsFolderAtADriveRootGivesADoubledSeparator) {
    sim::MachineConfig config;
    config.exePath = "C:\\Saver\\Install.exe";
    config.commandLine = "Install.exe";
    config.windowsDirectory = "C:\\";
    StartMachine(config);
    machine.AddFile(config.exePath, kExecutable);
    PressOkAt(1000);
    RunProgram();
    EXPECT_EQ(std::string(Installpas::WindowsDirectory), "C:\\");
    const auto entry = machine.GetRegistryValue("Control Panel\\Desktop", "SCRNSAVE.EXE");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(std::string(entry->data.begin(), entry->data.end()),
              std::string("C:\\\\quorlix1.scr") + '\0');
}

TEST_F(Installation, ClosingTheWindowEndsItLikeOk) {
    StartInstaller();
    machine.At(700, [this] { machine.PostClose(700, machine.TopLevelWindows().at(0)); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(machine.Now(), 700u);
}

TEST_F(Installation, ThePathWithBothSpellingsInstallsTwice) {
    StartInstaller("C:\\EXE\\Install.exe");
    PressOkAt(1000);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(machine.recorder().systemParameters.size(), 2u);
    EXPECT_EQ(machine.FileBytes(kTarget), kExecutable);
}

}  // namespace
