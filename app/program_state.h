// The program's state as at process start, for what runs the program more than
// once in one process (the unit tests and the README's strips on the simulation).
#pragma once

/// Brings every unit's variables, the preview's and the random generator's back to their state
/// at program start.
void ResetProgramState();
