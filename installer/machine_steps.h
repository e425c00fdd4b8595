// The installation's machine-wide steps: the copy into the Windows folder and
// the system.ini entry. They need rights that a standard user's process lacks
// on current Windows; the installer then runs them in a copy of itself started
// with administrator rights, which reports their outcome in its exit code.
#pragma once

#include "platform/types.h"
#include "platform/wintypes.h"

namespace Installpas {

/// The first parameter with which the installer starts itself for the machine-wide steps alone.
extern const char* const MachineStepsSwitch;

/// The steps as the exit code names them; Unknown stands for an exit code that no outcome gives
/// (the elevated process ended some other way).
enum class MachineStep { None = 0, WindowsFolder = 1, Copy = 2, SystemIni = 3, Unknown = 4 };

/// The first machine-wide step that failed and its system error, or MachineStep::None.
struct StepOutcome {
    MachineStep failed = MachineStep::None;
    DWORD error = 0;
    bool Succeeded() const { return failed == MachineStep::None; }
};

/// The installed saver's full path: the Windows folder (read into WindowsDirectory), then the
/// file name; empty when the Windows folder is unknown.
String SaverTarget();
/// Copies the running executable to target and enters the saver in system.ini, with the rights
/// this process has; stops at the first step that fails.
StepOutcome RunMachineSteps(const String& target);
/// What the process started with MachineStepsSwitch does: the machine-wide steps, their outcome
/// as its exit code. It shows no window.
int MachineStepsExitCode();

/// The exit code that carries an outcome, and the outcome an exit code carries (an exit code that
/// no outcome gives comes back as MachineStep::Unknown with the code as its error).
DWORD ExitCodeOf(const StepOutcome& outcome);
StepOutcome OutcomeOf(DWORD exitCode);

/// Why the step failed, for the installer's window.
String Describe(const StepOutcome& outcome);
/// A system error in words, as the system's message table has them, and by number
/// ("access is denied (error 5)"); by number alone where the table has no text.
String Explain(DWORD error);
/// The system's text for an error, as part of a sentence: no full stop or line break at its
/// end, and its first letter in lower case where the second is; empty where there is none.
String SystemMessage(DWORD error);

}  // namespace Installpas
