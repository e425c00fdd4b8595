// The maker window's controls as designed at 96 dpi, and the same scaled to another resolution,
// so that the window code only places what this says and the tests can check it fits.
#pragma once

#include <vector>

#include "platform/types.h"

namespace maker {

enum class Control {
    List,
    AddPhotos,
    Remove,
    Up,
    Down,
    ListMessage,
    Preview,
    PreviewCaption,
    Fit,
    Fill,
    NameLabel,
    Name,
    NameMessage,
    InstallerNote,
    MakeSaver,
    Cancel,
    Progress,
    Status,
};

struct PlacedControl {
    Control Which;
    TRect Bounds;  // in the window's client area
};

struct WindowLayout {
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::vector<PlacedControl> Controls;
    int ThumbnailWidth = 0;  // the list's thumbnails
    int ThumbnailHeight = 0;
    int FontHeight = 0;  // a font's height in pixels (negative: the character height)
};

/// The layout at this many dots per inch: the design at 96, scaled and rounded half away
/// from zero.
WindowLayout LayOutWindow(int dpi);
/// The bounds of one control.
TRect BoundsOf(const WindowLayout& layout, Control which);

}  // namespace maker
