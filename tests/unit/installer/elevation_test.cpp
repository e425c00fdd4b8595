// Installing where the Windows folder needs administrator rights: the installer
// asks once, runs only the machine-wide steps elevated, keeps the per-user
// steps in the caller's own profile, and tells the truth in its window and its
// exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "installer/machine_steps.h"
#include "support/program_test.h"

namespace {

const char* const kInstaller = "C:\\Saver\\Install.exe";
const char* const kTarget = "C:\\Windows\\quorlix1.scr";
const char* const kSystemIni = "C:\\Windows\\system.ini";
// The content only has to reach the target unchanged; the simulated machine runs a function in its
// place.
const std::vector<std::uint8_t> kExecutable{'M', 'Z', 's', 'a', 'v', 'e', 'r'};

// Starts the installer without administrator rights; each test then sets who may write to the
// Windows folder and how the prompt is answered.
class Rights : public ProgramTest {
protected:
    void StartInstaller() {
        StartAs(kInstaller, "Install.exe");
        machine.AddFile(kInstaller, kExecutable);
        // The elevated copy does what the program does when started with the switch.
        machine.SetElevatedProgram(
                [] { return static_cast<DWORD>(Installpas::MachineStepsExitCode()); });
    }

    // The click has to be scheduled before the program runs, because RunProgram returns only when
    // the program has ended. At 1000 the callback takes the only window's first child as the
    // button and clicks its middle. A failed assertion in there leaves just the callback, so the
    // click is then not made. Returns the program's exit code.
    int RunAndPressOk() {
        machine.At(1000, [this] {
            const auto windows = machine.TopLevelWindows();
            ASSERT_EQ(windows.size(), 1u);
            const TRect r = machine.Window(machine.ChildWindows(windows[0]).at(0))->rect;
            machine.PostClick(1000, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        });
        return RunProgram();
    }

    // Looks through all the text drawn during the run and wants an exact match, so a sentence
    // broken into lines is not found as a whole.
    bool Drew(const std::string& text) const {
        const auto& texts = machine.recorder().texts;
        return std::any_of(texts.begin(), texts.end(),
                           [&](const sim::TextRecord& t) { return t.text == text; });
    }

    bool Registered() const {
        return machine.GetRegistryValue("Control Panel\\Desktop", "SCRNSAVE.EXE").has_value();
    }
};

// One arrangement of rights and what must come of it. The arrange function runs after
// StartInstaller, so it can replace the elevated program set there.
struct RightsCase {
    const char* name;
    std::function<void(sim::Machine&)> arrange;
    std::size_t prompts;  // requests for administrator rights
    bool installed;       // file, system.ini, desktop settings and the switch
    const char* failure;  // the second line of the window, or nullptr when it confirms
};

TEST_F(Rights, EachWayTheRightsGoGivesTheTruthInTheWindowAndTheExitCode) {
    const RightsCase cases[] = {
            {"rights at once (no User Account Control, as under Wine)", [](sim::Machine&) {}, 0,
             true, nullptr},
            {"refused, then granted by this administrator",
             [](sim::Machine& m) {
                 m.SetDirectoryAdminOnly("C:\\Windows", true);
                 m.SetElevationAnswer(sim::ElevationAnswer::Granted);
             },
             1, true, nullptr},
            {"refused, then granted by another account's administrator",
             [](sim::Machine& m) {
                 m.SetDirectoryAdminOnly("C:\\Windows", true);
                 m.SetElevationAnswer(sim::ElevationAnswer::GrantedByAnotherUser);
             },
             1, true, nullptr},
            {"refused, and the prompt declined",
             [](sim::Machine& m) {
                 m.SetDirectoryAdminOnly("C:\\Windows", true);
                 m.SetElevationAnswer(sim::ElevationAnswer::Declined);
             },
             1, false, "administrator rights were not granted"},
            {"granted, but the elevated copy fails too",
             [](sim::Machine& m) {
                 // The first setting brings up the prompt, and the second stops the elevated copy
                 // as well. Its exit code then has to carry the reason back to the window.
                 m.SetDirectoryAdminOnly("C:\\Windows", true);
                 m.SetDirectoryReadOnly("C:\\Windows", true);
                 m.SetElevationAnswer(sim::ElevationAnswer::Granted);
             },
             1, false, "copying the saver failed: access is denied (error 5)"},
            {"granted, but the elevated copy ends some other way",
             [](sim::Machine& m) {
                 m.SetDirectoryAdminOnly("C:\\Windows", true);
                 m.SetElevationAnswer(sim::ElevationAnswer::Granted);
                 // The upper half of this code, 0xC000, is no step's number, so the window can
                 // name neither a step nor a system message and gives the whole code in decimal,
                 // 3221225477.
                 m.SetElevatedProgram([] { return DWORD{0xC0000005}; });
             },
             1, false, "the part run with administrator rights failed: error 3221225477"},
            {"refused although already elevated: no prompt that could not help",
             [](sim::Machine& m) {
                 // The prompt would be granted if it were asked for, so the expected count of zero
                 // shows that the installer did not ask.
                 m.SetDirectoryReadOnly("C:\\Windows", true);
                 m.SetProcessElevated(true);
                 m.SetElevationAnswer(sim::ElevationAnswer::Granted);
             },
             0, false, "copying the saver failed: access is denied (error 5)"},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartInstaller();
        c.arrange(machine);
        const int exitCode = RunAndPressOk();

        EXPECT_EQ(machine.recorder().shellExecutes.size(), c.prompts);
        EXPECT_EQ(exitCode, c.installed ? 0 : 1);
        // The file, system.ini and the user's settings stand or fall together: after a failed
        // copy, a setting made all the same would name a saver that is not there.
        EXPECT_EQ(machine.FileBytes(kTarget).has_value(), c.installed);
        EXPECT_EQ(machine.IniValue(kSystemIni, "boot", "SCRNSAVE.EXE").has_value(), c.installed);
        EXPECT_EQ(Registered(), c.installed);
        EXPECT_EQ(machine.ScreenSaverActiveSaved(), c.installed);
        EXPECT_EQ(Drew("Saver has been successfully installed"), c.installed);
        EXPECT_EQ(InstallFailureSaid(), c.failure != nullptr ? c.failure : "");
    }
}

TEST_F(Rights, ThePromptStartsThisVeryFileHiddenWithTheSwitchOnly) {
    StartInstaller();
    machine.SetDirectoryAdminOnly("C:\\Windows", true);
    machine.SetElevationAnswer(sim::ElevationAnswer::Granted);
    RunAndPressOk();
    ASSERT_EQ(machine.recorder().shellExecutes.size(), 1u);
    const sim::ShellExecuteRecord& start = machine.recorder().shellExecutes[0];
    // This is the shell verb that makes Windows ask for administrator rights.
    EXPECT_EQ(start.verb, "runas");
    EXPECT_EQ(start.file, kInstaller);
    EXPECT_EQ(start.parameters, "/machine-steps");
    EXPECT_EQ(start.show, SW_HIDE);
    // Checked after the program has ended, so a process handle kept from waiting for the elevated
    // copy would still be counted.
    EXPECT_EQ(machine.OpenKernelHandles(), 0) << "the elevated process's handle was not closed";
}

TEST_F(Rights, PerUserStepsGoIntoTheCallersProfileEvenWhenAnotherAccountElevates) {
    StartInstaller();
    machine.SetDirectoryAdminOnly("C:\\Windows", true);
    machine.SetElevationAnswer(sim::ElevationAnswer::GrantedByAnotherUser);
    ASSERT_EQ(RunAndPressOk(), 0);
    const auto entry = machine.GetRegistryValue("Control Panel\\Desktop", "SCRNSAVE.EXE");
    ASSERT_TRUE(entry.has_value());
    // The stored string includes its terminating zero, so the expected text needs one as well.
    EXPECT_EQ(std::string(entry->data.begin(), entry->data.end()), std::string(kTarget) + '\0');
    EXPECT_TRUE(machine.ScreenSaverActiveSaved());
    // An elevated process under another account has that account's profile as its current user,
    // which is where the setting would land if the elevated part wrote it.
    EXPECT_FALSE(machine.AdministratorRegistryValue("Control Panel\\Desktop", "SCRNSAVE.EXE")
                         .has_value())
            << "the administrator's profile got the caller's screen saver";
}

TEST_F(Rights, ALongReasonIsBrokenIntoLinesThatStayInsideTheWindowAboveItsButton) {
    StartInstaller();
    machine.SetDirectoryAdminOnly("C:\\Windows", true);
    machine.SetElevationAnswer(sim::ElevationAnswer::Granted);
    machine.SetElevatedProgram([] { return DWORD{0x00020020}; });  // the copy: file in use
    // Looks at the window at 500, before RunAndPressOk's click at 1000 closes it.
    machine.At(500, [this] {
        const auto windows = machine.TopLevelWindows();
        ASSERT_EQ(windows.size(), 1u);
        const TRect client = machine.Window(windows[0])->clientRect;
        const TRect button = machine.Window(machine.ChildWindows(windows[0]).at(0))->rect;
        // Taller than the confirmation's 89 pixels by the button's height, the button moved down.
        EXPECT_EQ(client.Bottom - client.Top, 89 + 25);
        EXPECT_EQ(button.Top - client.Top, 56 + 25);
        int lines = 0;
        for (const sim::TextRecord& text : machine.recorder().texts) {
            // The heading is left out, so that only the lines of the reason are counted and
            // measured.
            if (text.text == "Saver could not be installed:")
                continue;
            ++lines;
            // The text boxes are in client coordinates, while the window and button rectangles are
            // on the screen, hence the subtractions. The reason must keep 16 pixels clear at
            // either side.
            EXPECT_GE(text.box.Left, 16) << text.text;
            EXPECT_LE(text.box.Right, client.Right - client.Left - 16) << text.text;
            EXPECT_LE(text.box.Bottom, button.Top - client.Top) << text.text;
        }
        // A single line would mean that the reason was never broken and this test had nothing to
        // measure.
        EXPECT_GE(lines, 2);
    });
    RunAndPressOk();
    EXPECT_EQ(InstallFailureSaid(),
              "copying the saver failed: the process cannot access the file because it is being "
              "used by another process (error 32)");
}

// The system's message loses its capital and its full stop to fit after a colon: "Access is
// denied." becomes "access is denied (error 5)". An error without a message gives the number
// alone.
TEST(Explain, GivesTheSystemsWordsAsPartOfASentenceAndTheNumber) {
    // There is no fixture here to start a machine, so the shared one is reset by hand.
    sim::machine().Reset();
    const std::pair<DWORD, const char*> cases[] = {
            {5, "access is denied (error 5)"},
            {123, "the filename, directory name, or volume label syntax is incorrect (error 123)"},
            {1223, "the operation was canceled by the user (error 1223)"},
            {0x2000, "error 8192"},  // no text in the system's table
    };
    for (const auto& [error, said] : cases)
        EXPECT_EQ(Installpas::Explain(error), said);
}

// The elevated copy as the program runs it: started with the switch, it runs the machine-wide
// steps and nothing else.
class ElevatedCopy : public ProgramTest {
protected:
    // Goes through the program's normal start with the switch on the command line, unlike the
    // Rights tests, where a function stands for the elevated copy.
    int RunCopy() {
        StartAs(kInstaller, "Install.exe /machine-steps");
        machine.AddFile(kInstaller, kExecutable);
        machine.SetProcessElevated(true);
        return RunProgram();
    }
};

TEST_F(ElevatedCopy, RunsTheMachineWideStepsWithoutAWindowOrTheUsersSettings) {
    EXPECT_EQ(RunCopy(), 0);
    EXPECT_EQ(Installpas::Form2, nullptr) << "the elevated copy made the installer window";
    EXPECT_TRUE(machine.TopLevelWindows().empty());
    EXPECT_TRUE(machine.recorder().paints.empty());
    // A copy that asked for rights itself could start further copies without end.
    EXPECT_TRUE(machine.recorder().shellExecutes.empty()) << "the elevated copy asked again";
    EXPECT_EQ(machine.FileBytes(kTarget), kExecutable);
    EXPECT_EQ(machine.IniValue(kSystemIni, "boot", "SCRNSAVE.EXE"), "quorlix1.scr");
    EXPECT_FALSE(machine.GetRegistryValue("Control Panel\\Desktop", "SCRNSAVE.EXE").has_value());
    // No system parameter may be set here, as the screen saver's on switch belongs to the caller's
    // own settings.
    EXPECT_TRUE(machine.recorder().systemParameters.empty());
    EXPECT_FALSE(machine.NamedObjectExists("SimpleSaverSemaphore"));
}

TEST_F(ElevatedCopy, EndsWithTheFailedStepAndItsErrorInTheExitCode) {
    StartAs(kInstaller, "Install.exe /machine-steps");
    machine.AddFile(kInstaller, kExecutable);
    // RunCopy does not fit here, since the folder has to become read-only between the start and
    // the run.
    machine.SetDirectoryReadOnly("C:\\Windows", true);
    const int exitCode = RunProgram();
    EXPECT_EQ(exitCode, 0x00020005);  // the copy, access denied
    EXPECT_FALSE(machine.FileExists(kTarget));
    EXPECT_TRUE(machine.TopLevelWindows().empty());
}

// The step goes into the upper sixteen bits and the error into the lower: Copy is 2, so Copy with
// error 32 is 0x00020020. A code whose upper half is no known step comes back as Unknown with the
// whole code as its error, and that turns into the same code again. Zero alone means that no step
// failed.
TEST(MachineStepExitCodes, CarryTheStepAndTheErrorBothWays) {
    using Installpas::MachineStep;
    struct Case {
        Installpas::StepOutcome outcome;
        DWORD exitCode;
    };
    const Case cases[] = {
            {{MachineStep::None, 0}, 0},
            {{MachineStep::WindowsFolder, 3}, 0x00010003},
            {{MachineStep::Copy, 5}, 0x00020005},
            {{MachineStep::Copy, 32}, 0x00020020},
            {{MachineStep::SystemIni, 5}, 0x00030005},
            {{MachineStep::Unknown, 1}, 1},                    // the last-resort handler's code
            {{MachineStep::Unknown, 0xC0000005}, 0xC0000005},  // a crash
            {{MachineStep::Unknown, 0x00040001}, 0x00040001},  // no step has this number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        EXPECT_EQ(Installpas::ExitCodeOf(c.outcome), c.exitCode);
        const Installpas::StepOutcome back = Installpas::OutcomeOf(c.exitCode);
        EXPECT_EQ(back.failed, c.outcome.failed);
        EXPECT_EQ(back.error, c.outcome.error);
    }
}

}  // namespace
