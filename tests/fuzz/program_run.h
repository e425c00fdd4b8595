// Runs the program on a fresh simulated machine, as a fuzz target hands it its inputs, with a
// stand-in user who ends whatever mode it is in; fails the input when the program does not end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sim/machine.h"

namespace fuzz {

/// A small screen, so that each run of the show draws little.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

/// Where the program can be started from: a name that runs the installer first, and the
/// installed saver.
const char* ExePath(std::uint8_t choice);

/// Replaces each "{host}" in the text with the host window's handle as a decimal number, so
/// that inputs can name a real window for "/p" and "/c:".
std::string WithHostHandle(std::string text, HWND host);

/// A fresh machine started as exePath with the command line, holding the program's pictures and
/// a visible host window (the display settings' preview box); prepare then sets the machine up
/// further. The program runs under a stand-in user who, every virtual second, closes its
/// windows and presses a key, and hides the host after five seconds. Aborts (a crash for
/// libFuzzer) unless the program ends its process before the machine's time limit.
void RunProgramToItsEnd(const std::string& exePath, const std::string& commandLine,
                        const std::function<void(sim::Machine&, HWND host)>& prepare);

/// The host window the next fresh machine gives RunProgramToItsEnd's inputs.
HWND HostHandle();

}  // namespace fuzz
