// TScreen over the primary monitor's metrics. The size is asked of the system
// again once it is a few milliseconds old, and at once after a form window
// hears of a display change: under Wine every query of the screen's size is a
// round trip to the wine server (about 0.1 ms), and the wipes ask for the size
// for every segment they draw, thousands of times a second. The monitors are
// asked of the system at each call, in the process's physical pixels (it is
// per-monitor DPI aware); a monitor's resolution comes from shcore, loaded
// when a resolution is first read (systems before Windows 8.1 answer with the
// system's). The list is filled in EnumDisplayMonitors's callback, system code
// that no exception may cross: one raised there ends the enumeration and is
// raised again once the system has returned.
#include <exception>

#include "platform/common/system_callback.h"
#include "platform/win32/native.h"

namespace {

// How long a size asked of the system serves: far below any pause of the show, far above the
// time between two segments of a wipe.
constexpr ULONGLONG kLongestReuseMilliseconds = 20;

struct ScreenSize {
    int width = 0;
    int height = 0;
    ULONGLONG askedAt = 0;
    bool known = false;
};

ScreenSize& KnownSize() {
    static ScreenSize size;
    return size;
}

const ScreenSize& CurrentSize() {
    ScreenSize& size = KnownSize();
    const ULONGLONG now = GetTickCount64();
    if (!size.known || now - size.askedAt >= kLongestReuseMilliseconds) {
        size.width = GetSystemMetrics(SM_CXSCREEN);
        size.height = GetSystemMetrics(SM_CYSCREEN);
        size.askedAt = now;
        size.known = true;
    }
    return size;
}

}  // namespace

void win32::ForgetScreenSize() {
    KnownSize().known = false;
}

int TScreen::Width() const {
    return CurrentSize().width;
}

int TScreen::Height() const {
    return CurrentSize().height;
}

int TScreen::PixelsPerInch() const {
    return win32::SystemDpi();
}

int TMonitor::PixelsPerInch() const {
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (Handle != nullptr &&
        win32::GetDpiForMonitor(Handle, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY) == S_OK &&
        dpiY > 0)
        return static_cast<int>(dpiY);
    return win32::SystemDpi();
}

namespace {

TRect FromRECT(const RECT& rect) {
    return Rect(rect.left, rect.top, rect.right, rect.bottom);
}

struct MonitorList {
    std::vector<TMonitor> monitors;
    std::exception_ptr failure;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    auto& found = *reinterpret_cast<MonitorList*>(list);
    return CallbackBody(found.failure, [&] {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (GetMonitorInfoA(monitor, &info)) {
            found.monitors.push_back(TMonitor{FromRECT(info.rcMonitor), FromRECT(info.rcWork),
                                              (info.dwFlags & MONITORINFOF_PRIMARY) != 0, monitor});
        }
    });
}

}  // namespace

std::vector<TMonitor> TScreen::Monitors() const {
    MonitorList found;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&found));
    RaiseCaught(found.failure);
    return std::move(found.monitors);
}

TRect TScreen::DesktopRect() const {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return Rect(left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN));
}
