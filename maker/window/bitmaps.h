// Pictures of the photo code drawn with GDI: into a thumbnail bitmap, and stretched into a
// rectangle with the halftone filter.
#pragma once

#include "fitting.h"
#include "platform/types.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace maker {

/// A device-dependent bitmap of the picture scaled to width x height (the caller owns it).
HBITMAP ThumbnailBitmap(HDC reference, const photoset::Picture& picture, int width, int height);
/// Draws the picture stretched into the rectangle.
void DrawPicture(HDC dc, const photoset::Picture& picture, const TRect& into);

}  // namespace maker
