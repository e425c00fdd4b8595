// The maker's window ("Make a saver"), which MakeSaver.exe opens when started without
// arguments.
#pragma once

/// Runs the window until it is closed; the process's exit code.
int RunMakerWindow();
