// The one rule by which every backend draws a picture scaled: each axis is
// averaged over the source pixels a destination pixel covers when reducing,
// interpolated bilinearly between the two nearest source pixel centres when
// enlarging, and copied at equal size; an axis with a negative extent is
// mirrored. Integer arithmetic only, so every compiler and CPU gives the same
// pixels. The units never include this header; they draw with
// TCanvas::StretchDraw or ask a graphic for its ScaledPixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace stretch {

/// Where scaled pixels go: rows Stride pixels apart, each 0x00RRGGBB.
struct PixelTarget {
    std::uint32_t* Data = nullptr;
    int Stride = 0;
};

/// The part of Rect (corners in any order, extents up to 2^32) that lies in Clip;
/// false when none does (or when Rect has no width or height).
bool VisiblePart(const TRect& Rect, const TRect& Clip, TRect& Visible);

/// Scales Source to Rect and writes the destination pixels of Area, a part of the
/// rectangle's normalised span, to Target (Area's top-left pixel at Target.Data).
/// Only Area is computed, so a huge Rect costs no more than Area.
void Scale(const PixelView& Source, const TRect& Rect, const TRect& Area, PixelTarget Target);

/// The pixels of View copied into Storage, rows packed (Stride equal to Width).
PixelView Packed(const PixelView& View, std::vector<std::uint32_t>& Storage);

/// What Canvas draws for Graphic->ScaledPixels(Rect, Area): those pixels, or a copy of them
/// in Storage when Graphic is a bitmap drawn at its own size onto its own canvas (its pixels
/// would be overwritten while they are read).
PixelView PixelsToDraw(const TCanvas* Canvas, const TGraphic& Graphic, const TRect& Rect,
                       const TRect& Area, std::vector<std::uint32_t>& Storage);

}  // namespace stretch
