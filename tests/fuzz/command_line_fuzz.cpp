// The program's command line on the simulated machine: mode selection, "/p"'s handle and
// "/c:HWND". The first byte picks the executable's path (ExePath); the rest, up to a zero byte
// (a command line ends there), is the whole command line, with "{host}" standing for the
// handle of a real host window.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t* end = std::find(data + 1, data + size, 0);
    const std::string commandLine(data + 1, end);
    fuzz::RunProgramToItsEnd(fuzz::ExePath(data[0]),
                             fuzz::WithHostHandle(commandLine, fuzz::HostHandle()),
                             [](sim::Machine&, HWND) {});
    return 0;
}
