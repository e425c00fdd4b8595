// Asking for administrator rights: the installer starts its own file again with
// MachineStepsSwitch through the shell's "runas" verb, which shows the system's
// elevation prompt, and waits for the copy's outcome.
#pragma once

#include "installer/machine_steps.h"

namespace Installpas {

/// Whether this process already runs with administrator rights (asking again would not help).
bool RunsElevated();

/// How the run with administrator rights went.
struct ElevatedRun {
    bool started = false;  // false: the copy never ran (declined, or the shell could not start it)
    DWORD startError = 0;  // when not started: ERROR_CANCELLED for a declined prompt
    StepOutcome outcome;   // when started: the machine-wide steps' outcome
};

/// Runs the machine-wide steps in an elevated copy of this program, after the prompt, and waits.
ElevatedRun RunMachineStepsElevated();

/// Why an elevated run did not happen, for the installer's window.
String DescribeNotStarted(DWORD startError);

}  // namespace Installpas
