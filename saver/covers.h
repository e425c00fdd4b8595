// The covers: while the show runs, every part of the desktop outside the
// primary monitor lies under a black window of its own, on top of the others.
// The show itself stays on the primary monitor, in Form1.
#pragma once

#include <vector>

#include "platform/forms.h"

namespace saver {

/// A black borderless window over one part of the desktop outside the primary monitor, on top
/// of the other windows. It never becomes the active window, so keys keep going to Form1; its
/// clicks, keys and mouse moves go to Form1's handlers, the moves in screen coordinates (the
/// primary monitor's top-left corner, Form1's, is 0, 0).
class TCoverForm : public TForm {
public:
    TCoverForm();
};

/// What the covers lie over: the part of each monitor outside the primary monitor, as one
/// rectangle (a monitor beside the primary) or up to four (one that overlaps it); each
/// rectangle once, however many monitors share it.
std::vector<TRect> CoverRects(const std::vector<TMonitor>& Monitors);

/// Makes, moves and frees covers until they lie over CoverRects of the monitors there are now.
/// With one monitor there are none.
void LayOutCovers();

}  // namespace saver
