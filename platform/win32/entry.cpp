// The process entry of the Windows build: the platform started (startup.cpp), then the program
// run inside the last-resort handler (platform/common/entry.cpp). DPI awareness comes from the
// executable's manifest.
#include "platform/common/entry.h"
#include "platform/program.h"
#include "platform/win32/native.h"

namespace {

/// The program, with any C++ error that is not an Exception turned into one, so that
/// the last-resort handler shows it too.
void GuardedProgramMain() {
    try {
        ProgramMain();
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& error) {
        throw Exception(error.what());
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win32::StartPlatform();
    RunProgram(GuardedProgramMain);
}
