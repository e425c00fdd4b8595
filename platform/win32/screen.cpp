// TScreen over the primary monitor's metrics, asked afresh at every call. No
// other monitors, no work area.
#include "platform/win32/native.h"

int TScreen::Width() const {
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() const {
    return GetSystemMetrics(SM_CYSCREEN);
}

int TScreen::PixelsPerInch() const {
    return win32::SystemDpi();
}
