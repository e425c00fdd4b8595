// The Windows backend's start: the globals HInstance, Application and Screen, DPI awareness when
// the executable has no manifest that decided it, and GDI without batching. The common controls
// come with the first windowed control (on_demand.cpp).
// The program's entry (entry.cpp) and the contract tests' entry both start the platform here.
#include <cstring>

#include "platform/win32/native.h"

HINSTANCE HInstance = nullptr;
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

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

void win32::StartPlatform() {
    HInstance = GetModuleHandleA(nullptr);
    BecomeDpiAware();
    // Both live until the process ends.
    static TApplication application;
    static TScreen screen;
    Application = &application;
    Screen = &screen;
    // GDI draws at once instead of batching calls: the bitmaps' pixels are also read and written
    // in memory (block copies, pictures), which must see every drawing made before.
    GdiSetBatchLimit(1);
}
