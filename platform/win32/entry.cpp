// The process entry of the Windows build: the globals HInstance, Application
// and Screen, GDI without batching, the common controls, and the program
// run inside the last-resort handler (platform/common/entry.cpp). DPI awareness
// comes from the executable's manifest; the call below only stands in when a
// build has none.
#include <cstring>

#include "platform/common/entry.h"
#include "platform/program.h"
#include "platform/win32/native.h"

HINSTANCE HInstance = nullptr;
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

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

void BecomeDpiAware() {
    using SetContextFunction = BOOL(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    FARPROC address =
            user32 != nullptr ? GetProcAddress(user32, "SetProcessDpiAwarenessContext") : nullptr;
    if (address == nullptr)
        return;
    SetContextFunction setContext = nullptr;
    static_assert(sizeof setContext == sizeof address, "function pointers of one size");
    std::memcpy(&setContext, &address, sizeof setContext);
    // Per-monitor v2; refused (harmlessly) when the manifest already decided.
    setContext(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HInstance = GetModuleHandleA(nullptr);
    BecomeDpiAware();
    // Both live until the process ends: RunProgram never returns.
    TApplication application;
    TScreen screen;
    Application = &application;
    Screen = &screen;
    // GDI draws at once instead of batching calls: the bitmaps' pixels are also read and
    // written in memory (block copies, pictures), which must see every drawing made before.
    GdiSetBatchLimit(1);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RunProgram(GuardedProgramMain);
}
