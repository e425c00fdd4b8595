// user32 on the simulated machine: the desktop window, device contexts of
// windows and the screen, window visibility and rectangles, the pointer's
// display count, SystemParametersInfoA (SPI_SETSCREENSAVEACTIVE only) and
// waiting for the thread's messages (no kernel object is waited on).
// A null window or the desktop window gives a device context of the whole
// screen. A released device context draws and reads nothing.
#include "platform/sim/state.h"
#include "platform/winapi.h"

namespace {

constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorInvalidParameter = 87;

HDC NewWindowDc(HWND window, sim::DcKind kind) {
    auto& s = sim::State();
    sim::DeviceContext dc;
    dc.fromGetDC = true;
    if (window == nullptr || window == s.desktop) {
        dc.kind = sim::DcKind::Screen;
        dc.window = window;
        return sim::AddDc(dc);
    }
    if (sim::FindWindowState(window) == nullptr) {
        s.lastError = kErrorInvalidWindowHandle;
        return nullptr;
    }
    dc.kind = kind;
    dc.window = window;
    return sim::AddDc(dc);
}

}  // namespace

HWND GetDesktopWindow() {
    return sim::State().desktop;
}

HDC GetWindowDC(HWND window) {
    return NewWindowDc(window, sim::DcKind::Window);
}

HDC GetDC(HWND window) {
    return NewWindowDc(window, sim::DcKind::Client);
}

int ReleaseDC(HWND window, HDC dc) {
    auto& s = sim::State();
    sim::DeviceContext* context = sim::FindDc(dc);
    int result = 0;
    if (context != nullptr && context->fromGetDC && !context->released) {
        const bool screenOfDesktop =
                context->kind == sim::DcKind::Screen && (window == nullptr || window == s.desktop);
        if (context->window == window || screenOfDesktop) {
            context->released = true;
            result = 1;
        }
    }
    s.recorder.releasedDcs.push_back({s.now, window, dc, result});
    return result;
}

BOOL IsWindowVisible(HWND window) {
    const sim::WindowState* state = sim::FindWindowState(window);
    return state != nullptr && sim::IsShown(*state) ? 1 : 0;
}

LONG GetWindowLongA(HWND window, int index) {
    const sim::WindowState* state = sim::FindWindowState(window);
    if (state == nullptr) {
        sim::State().lastError = kErrorInvalidWindowHandle;
        return 0;
    }
    if (index != GWL_STYLE) {  // only the style is modelled, and of it only the visible flag
        sim::State().lastError = kErrorInvalidParameter;
        return 0;
    }
    return state->visible ? WS_VISIBLE : 0;
}

BOOL IsWindow(HWND window) {
    return sim::FindWindowState(window) != nullptr ? 1 : 0;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    const sim::WindowState* state = sim::FindWindowState(window);
    if (state == nullptr || rect == nullptr) {
        sim::State().lastError = kErrorInvalidWindowHandle;
        return 0;
    }
    const TRect r = sim::WindowScreenRect(*state);
    rect->left = r.Left;
    rect->top = r.Top;
    rect->right = r.Right;
    rect->bottom = r.Bottom;
    return 1;
}

int ShowCursor(BOOL show) {
    auto& s = sim::State();
    s.cursorCount += show != 0 ? 1 : -1;
    s.recorder.cursor.push_back({s.now, show != 0, s.cursorCount});
    return s.cursorCount;
}

BOOL SystemParametersInfoA(UINT action, UINT param, PVOID data, UINT flags) {
    auto& s = sim::State();
    s.recorder.systemParameters.push_back({s.now, action, param, data == nullptr, flags});
    if (action != SPI_SETSCREENSAVEACTIVE) {
        s.lastError = kErrorInvalidParameter;
        return 0;
    }
    if (s.overTheShoulder)
        return 1;  // the administrator's own profile, which the machine does not model
    s.screenSaverActive = param != 0;
    if ((flags & SPIF_UPDATEINIFILE) != 0)
        s.screenSaverActiveSaved = s.screenSaverActive;
    return 1;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* /*handles*/, BOOL /*waitAll*/,
                                DWORD milliseconds, DWORD /*wakeMask*/) {
    auto& s = sim::State();
    if (count != 0) {  // no kernel object is ever signalled here: only messages are modelled
        s.lastError = kErrorInvalidParameter;
        return 0xFFFFFFFF;  // WAIT_FAILED
    }
    s.recorder.messageWaits.push_back({s.now, milliseconds});
    const std::uint64_t deadline = s.now + milliseconds;
    for (;;) {
        if (sim::MessageWaiting())
            return 0;  // WAIT_OBJECT_0 + count: a message is there
        std::uint64_t next = 0;
        if (!sim::NextEventTime(next) || next > deadline)
            next = deadline;
        if (next > s.timeLimit) {
            sim::AdvanceTo(s.timeLimit);
            sim::StopProgram(sim::RunEnd::TimeLimit);
        }
        sim::AdvanceTo(next);
        if (s.now >= deadline && !sim::MessageWaiting())
            return WAIT_TIMEOUT;
    }
}
