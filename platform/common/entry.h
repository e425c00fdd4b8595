// The program's run inside the platform's last-resort handler, shared by the
// Windows entry and the simulation.
#pragma once

#include "platform/types.h"

/// The message with a full stop added when its last character sorts after ".".
String WithFullStop(const String& message);

/// Runs the entry; an Exception escaping it is shown in a box titled
/// "Application Error" and ends the process with exit code 1; a normal return
/// ends it through Halt(0).
[[noreturn]] void RunProgram(void (*entry)());
