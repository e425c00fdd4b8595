// The scaled copy a graphic keeps of its pixels, and what the files that make
// and use it share: platform/common/scaled_pixels.cpp (the copy, its checks,
// the blocks composed into it) and platform/common/first_draw.cpp (a picture's
// first draw, scaled on the way, and its copy made later). Only those two
// include this header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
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
    std::vector<std::uint32_t> pixels;  // area's pixels, rows packed
    // Counts the changes of pixels and source, so that blocks taken from this copy are
    // composed only while it still holds what they were taken from.
    std::uint64_t generation = 0;
    // The scaled pixels of the graphic whose blocks come in, checked against its pixels
    // once and trusted while it keeps the same scaled copy.
    const TGraphic* blocksFrom = nullptr;
    std::shared_ptr<ScaledCopy> blocksFromScaled;
    // Blocks copied in and not yet composed (source coordinates, clipped), all taken from
    // blocksFromScaled at pendingFromGeneration.
    std::vector<TRect> pendingBlocks;
    std::uint64_t pendingFromGeneration = 0;
    // A draw has scaled the pixels on the way instead of keeping them here; the copy it left
    // to be made is of this rectangle and area.
    bool streamed = false;
    TRect streamedRect{};
    TRect streamedArea{};

    // Listed among the copies with blocks to compose at the next pause.
    bool listedForPause = false;

    ScaledCopy() = default;
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;
    ~ScaledCopy();

    bool SourceIs(const PixelView& view) const {
        if (view.Width != sourceWidth || view.Height != sourceHeight)
            return false;
        const auto rowBytes = static_cast<std::size_t>(view.Width) * sizeof(std::uint32_t);
        for (int y = 0; y < view.Height; ++y) {
            if (std::memcmp(source.data() + static_cast<std::size_t>(y) * view.Width,
                            view.Data + static_cast<std::int64_t>(y) * view.Stride, rowBytes) != 0)
                return false;
        }
        return true;
    }

    void KeepSource(const PixelView& view) {
        sourceWidth = view.Width;
        sourceHeight = view.Height;
        pixel_buffers::Resize(source, static_cast<std::size_t>(view.Width) * view.Height);
        for (int y = 0; y < view.Height; ++y) {
            const std::uint32_t* row = view.Data + static_cast<std::int64_t>(y) * view.Stride;
            std::copy(row, row + view.Width,
                      source.data() + static_cast<std::size_t>(y) * view.Width);
        }
    }

    void StopTakingBlocks() {
        blocksFrom = nullptr;
        blocksFromScaled.reset();
        pendingBlocks.clear();
    }

    /// Composes the pending blocks; false when they can no longer be (the graphic they came
    /// from was scaled anew since). They are dropped then, and the copy stays the scaling of
    /// the source it keeps, which no longer matches the graphic's pixels.
    bool ComposePendingBlocks();

    bool Covers(const TRect& wantedRect, const TRect& wantedArea) const {
        return !pixels.empty() && wantedRect == rect && wantedArea.Left >= area.Left &&
               wantedArea.Top >= area.Top && wantedArea.Right <= area.Right &&
               wantedArea.Bottom <= area.Bottom;
    }
};

/// What the scaled copies' files share of the graphics' private parts.
class ScaledDrawing {
public:
    /// Whether this draw is the graphic's first: none before it was scaled on the way, and it
    /// has no scaled copy for Rect and Area. Any later draw keeps a copy, also one that comes
    /// before the program was idle.
    static bool IsFirstDraw(const TGraphic& Graphic, const TRect& Rect, const TRect& Area);
    /// Makes the scaled copy that Graphic's first draw left for later, if it is still to be
    /// made.
    static void MakeLeftCopy(const TGraphic& Graphic);
    /// Graphic goes away: nothing is left to do for it.
    static void Forget(const TGraphic& Graphic);
    /// Copies with blocks that wait to be composed, for the next pause.
    static std::vector<TGraphic::ScaledCopy*>& ListedForPause();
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
