// The installation, run while the installer window is made: the running
// executable is copied into the Windows directory as the screen saver and
// entered in system.ini (the machine-wide steps), then entered in the current
// user's desktop settings and the system's screen saver is switched on (the
// per-user steps). Each step is checked; the first that fails stops the
// installation, so the system is never pointed at a file that was not copied,
// and the process's exit code says whether it succeeded.
//
// The machine-wide steps are first tried with this process's rights. Where
// the system refuses them for lack of rights (a standard user's process on
// current Windows), the installer asks once for administrator rights and runs
// just those steps in an elevated copy of itself.
#include <cstring>

#include "installer/elevation.h"
#include "installer/form2.h"
#include "installer/machine_steps.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/winapi.h"

namespace Installpas {

char WindowsDirectory[261] = {};
String InstallFailure;
const char* const SuccessText = "Saver has been successfully installed";

namespace {

// The copy and the system.ini entry; "" when they happened, else why not.
String InstallMachineWide(const String& target) {
    StepOutcome outcome = RunMachineSteps(target);
    if (outcome.error == ERROR_ACCESS_DENIED && !RunsElevated()) {
        const ElevatedRun elevated = RunMachineStepsElevated();
        if (!elevated.started)
            return DescribeNotStarted(elevated.startError);
        outcome = elevated.outcome;
    }
    return Describe(outcome);
}

// The current user's desktop settings name the installed file, and the screen saver is on.
String InstallForUser(const String& target) {
    TRegistry desktop;
    if (!desktop.OpenKey("Control Panel\\Desktop", true))
        return "the desktop settings cannot be opened";
    try {
        desktop.WriteString("SCRNSAVE.EXE", target);
    } catch (const ERegistryException&) {
        return "the desktop settings cannot be written";
    }
    if (!SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, SPIF_UPDATEINIFILE)) {
        return "the screen saver could not be switched on";
    }
    return String();
}

String Install() {
    const String target = SaverTarget();
    if (target.empty())
        return Describe(StepOutcome{MachineStep::WindowsFolder, GetLastError()});
    const String machineWide = InstallMachineWide(target);
    if (!machineWide.empty())
        return machineWide;
    return InstallForUser(target);
}

}  // namespace

void TForm2::FormCreate(TObject* /*Sender*/) {
    InstallFailure = Install();
    ExitCode = InstallFailure.empty() ? 0 : 1;
    if (!InstallFailure.empty())
        MakeRoomForFailure(*this);
}

void ResetState() {
    std::memset(WindowsDirectory, 0, sizeof WindowsDirectory);
    InstallFailure.clear();
    Form2 = nullptr;
}

}  // namespace Installpas
