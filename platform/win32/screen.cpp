// TScreen over the primary monitor's metrics. The size is asked of the system
// again once it is a few milliseconds old, and at once after a form window
// hears of a display change: under Wine every query of the screen's size is a
// round trip to the wine server (about 0.1 ms), and the wipes ask for the size
// for every segment they draw, thousands of times a second. No other
// monitors, no work area.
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
