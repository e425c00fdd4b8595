// The scaled copy a graphic keeps of its pixels. platform/common/scaled_pixels.cpp
// makes and checks it and composes blocks into it; platform/common/first_draw.cpp
// draws through it and leaves a picture's first copy for later. Only those two
// include this header, and the second only calls the first.
//
// Ownership: a copy belongs to the graphics that show the same pixels (a bitmap
// that took a picture's pixels, a JPEG picture's copies), through their
// shared_ptr, and to the copies that take blocks from it. The lists of copies
// with work left for later hold them weakly: a copy that goes away drops out of
// them by itself, and nothing else points at a copy.
//
// Its one invariant: pixels, when not empty, are the scaling of source to rect
// for area (blocks composed in keep source and pixels together). A copy is used
// only while its source is the graphic's pixels, checked on every use, so a
// copy that fell behind its graphic is scaled anew, never shown.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/common/pixel_buffers.h"
#include "platform/common/stretch.h"
#include "platform/graphics.h"

struct TGraphic::ScaledCopy {
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::vector<std::uint32_t> source;  // the pixels scaled, rows packed
    TRect rect{};
    TRect area{};                       // the part of rect computed
    std::vector<std::uint32_t> pixels;  // area's pixels, rows packed; empty while left for later
    bool streamed = false;              // a first draw scaled the graphic on its way once
    // Blocks copied in and not yet composed (source coordinates, clipped), and the copy of the
    // graphic they came from, whose source and pixels give them when they are composed.
    std::shared_ptr<const ScaledCopy> blocksFrom;
    std::vector<TRect> pendingBlocks;
    bool listedForPause = false;

    ScaledCopy() = default;
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;
    ~ScaledCopy();

    /// Whether the pixels are kept for Rect, for at least Area.
    bool Covers(const TRect& Rect, const TRect& Area) const;
    /// Whether the pixels are Source scaled to Rect, for at least Area.
    bool Holds(const PixelView& Source, const TRect& Rect, const TRect& Area) const;
    /// Keeps Source and scales it to Rect for Area.
    void Scale(const PixelView& Source, const TRect& Rect, const TRect& Area);
    /// Keeps Source and leaves its scaling to Rect for Area to ScaleLeft: a first draw.
    void LeaveScaling(const PixelView& Source, const TRect& Rect, const TRect& Area);
    /// Makes the scaling left by LeaveScaling, if it is still to be made.
    void ScaleLeft();
    /// Composes the pending blocks; false when they can no longer be (the copy they come from
    /// was scaled to another rectangle since). They are dropped then.
    bool ComposePendingBlocks();
    /// Area's part of the pixels (Area within the area computed).
    PixelView View(const TRect& Area) const;
};

/// The one door to a graphic's scaled copy for the files above.
class ScaledDrawing {
public:
    using Copy = TGraphic::ScaledCopy;
    static std::shared_ptr<Copy>& CopyOf(const TGraphic& Graphic) { return Graphic.scaled_; }
};

namespace scaled_copy {

/// Whether Source has pixels and Area is a part of Rect's span: what there is to draw.
inline bool Drawable(const PixelView& Source, const TRect& Rect, const TRect& Area) {
    TRect part;
    return Source.Data != nullptr && Source.Width > 0 && Source.Height > 0 &&
           stretch::VisiblePart(Rect, Area, part) && part == Area;
}

/// Whether Rect is Source's own size: its pixels are then drawn as they are.
inline bool AtOwnSize(const PixelView& Source, const TRect& Rect) {
    return Rect.Right - static_cast<std::int64_t>(Rect.Left) == Source.Width &&
           Rect.Bottom - static_cast<std::int64_t>(Rect.Top) == Source.Height;
}

}  // namespace scaled_copy
