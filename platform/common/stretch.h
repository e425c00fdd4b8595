// The one rule by which every backend draws a picture scaled: each axis is
// averaged over the source pixels a destination pixel covers when reducing,
// interpolated bilinearly between the two nearest source pixel centres when
// enlarging, and copied at equal size; an axis with a negative extent is
// mirrored. Integer arithmetic only, so every compiler and CPU gives the same
// pixels. The units never include this header; they draw with
// TCanvas::StretchDraw or ask a graphic for its ScaledPixels.
#pragma once

#include <cstdint>
#include <functional>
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

/// Called for each band that ScaleInBands made: its rows [First, First + Count) of Area (counted
/// from Area's top) lie at the band's start.
using BandDone = std::function<void(int First, int Count)>;

/// Scale, BandRows rows at a time into Band (BandRows rows of Band.Stride pixels), each band
/// handed to Done before the next is made: the same pixels, with the weights worked out once.
void ScaleInBands(const PixelView& Source, const TRect& Rect, const TRect& Area, int BandRows,
                  PixelTarget Band, const BandDone& Done);

/// The pixels of View copied into Storage, rows packed (Stride equal to Width).
PixelView Packed(const PixelView& View, std::vector<std::uint32_t>& Storage);

/// Where a draw's pixels go: a backend sets View onto its surface with the view's top-left
/// pixel at (Left, Top).
using PutPixels = std::function<void(const PixelView& View, int Left, int Top)>;

/// Draws the part Area of Graphic scaled to Rect (Area as VisiblePart gives it) through Put,
/// by the rule above. A picture's first draw (not a bitmap's) is scaled band by band on
/// the way, so that its first pixels do not wait for the memory of a
/// whole scaled copy; that copy is made when the program next finds no message waiting
/// (CompleteDeferredScaling, called by the message loop) or at its next draw, whichever comes
/// first, and from then on a repaint of the unchanged picture is one copy. Put may be called once
/// or once per band.
void Draw(const TCanvas* Canvas, const TGraphic& Graphic, const TRect& Rect, const TRect& Area,
          const PutPixels& Put);

/// Makes Graphic's scaled copy now, for the rectangle and area of the last first draw of a
/// picture of its size, if there was one: a picture prepared while the program waits (the show's
/// next) is then drawn, or taken from block by block, at once.
void ScaleAhead(const TGraphic& Graphic);

/// How many scaled copies have been made so far (for the tests).
std::uint64_t CopiesScaled();

/// Whether blocks copied into a bitmap wait to be composed into its scaled pixels.
bool HasPendingBlocks();
/// Composes the blocks copied into bitmaps since their scaled pixels were last asked for, so
/// that their next draw is a copy. The backends' Sleep does it at a pause's start: the dissolve
/// pauses between its block copies and each repaint.
void ComposePendingBlocks();

/// Whether a first draw left its scaled copy to be made.
bool HasDeferredScaling();
/// Makes the scaled copies that first draws left to be made (of the graphics that still exist).
void CompleteDeferredScaling();

}  // namespace stretch
