// What the backend-independent parts of the platform ask of a backend.
// platform/win32/ implements these over Windows, platform/sim/ over the
// simulated machine; the units never include this header.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace backend {

/// The process's command line as the system passes it, the program name first.
String CommandLine();
/// The full path of the running module.
String ModuleFileName();
/// The current time of day in UTC, in milliseconds since midnight.
std::uint32_t UtcMillisecondsOfDay();
/// Whether a message is there for the thread (a window to paint counts).
bool MessageWaiting();
/// Waits until a message is there for the thread, then dispatches it.
void WaitAndDispatchOneMessage();
/// Dispatches every message waiting for the thread, then returns.
void DispatchWaitingMessages();
/// A modal message box with a stop icon and an OK button.
void ShowStopMessageBox(const String& text, const String& caption);
/// Ends the process with the exit code (the shutdown has run).
[[noreturn]] void EndProcess(int exitCode);

}  // namespace backend
