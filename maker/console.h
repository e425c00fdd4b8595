// Where MakeSaver.exe's lines go: a GUI program has no console of its own, so it writes to the
// handles it was given (a pipe or a file when its output is redirected) or else to the console
// of the program that started it.
#pragma once

#include <string>

namespace maker {

/// Writes one line (UTF-8) to the error stream of whoever started the program, if anyone.
void WriteLine(const std::string& line);

}  // namespace maker
