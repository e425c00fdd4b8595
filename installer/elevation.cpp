// The elevated run of the machine-wide steps. The copy is this very file,
// started with a switch that only the installer passes; it takes no path from
// its command line, shows no window and ends with the steps' outcome as its
// exit code. The per-user steps stay in the installer's own process, so they
// land in the profile of the user who started it even when another account's
// administrator granted the rights.
#include "installer/elevation.h"

#include "platform/forms.h"
#include "platform/winapi.h"

namespace Installpas {

bool RunsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{0};
    DWORD length = 0;
    const BOOL read =
            GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &length);
    CloseHandle(token);
    return read && elevation.TokenIsElevated != 0;
}

ElevatedRun RunMachineStepsElevated() {
    const String program = Application->ExeName();
    SHELLEXECUTEINFOA start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    start.lpVerb = "runas";
    start.lpFile = program.c_str();
    start.lpParameters = MachineStepsSwitch;
    start.nShow = SW_HIDE;

    ElevatedRun run;
    if (!ShellExecuteExA(&start) || start.hProcess == nullptr) {
        run.startError = GetLastError();
        return run;
    }
    run.started = true;
    DWORD exitCode = 0;
    if (WaitForSingleObject(start.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(start.hProcess, &exitCode)) {
        run.outcome = StepOutcome{MachineStep::Unknown, GetLastError()};
    } else {
        run.outcome = OutcomeOf(exitCode);
    }
    CloseHandle(start.hProcess);
    return run;
}

String DescribeNotStarted(DWORD startError) {
    if (startError == ERROR_CANCELLED)
        return "administrator rights were not granted";
    return "administrator rights could not be asked for: " + Explain(startError);
}

}  // namespace Installpas
