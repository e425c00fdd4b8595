// The scaled copies of graphics' pixels and the one store that owns them.
// platform/common/scaled_pixels.cpp asks the store for a graphic's copy and
// composes blocks into it; platform/common/first_draw.cpp draws through it and
// leaves a picture's first copy for later. Both include only this header.
//
// Ownership: the store owns every copy, and keeps at most MostKept of them:
// the picture on screen and the one prepared to replace it (a dissolve's two
// bitmaps). A graphic holds only the name its copy is kept under, shared with
// the graphics that have the same pixels (a picture's copies, a bitmap that took
// a picture's pixels); the store holds the names weakly. A copy whose graphics
// are all gone is neither made nor shown, and a new copy takes the memory of
// such a one, or else of the copy least recently used, instead of asking the
// system for more.
//
// A copy's one invariant: pixels, when not empty, are the scaling of source to
// rect for area (blocks composed in keep source and pixels together). A copy is
// used only while its source is the graphic's pixels, checked on every use, so
// a copy that fell behind its graphic is scaled anew, never shown.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/common/stretch.h"
#include "platform/graphics.h"

/// What a graphic's copy is kept under: nothing but its identity.
struct ScaledCopyName {};

/// Leaves the elements a vector grows by uninitialised: a copy writes every pixel before it reads
/// one, and zeroing its memory first, each time it is scaled anew, would cost a tenth of the
/// scaling.
template <class T>
struct LeftUninitialised : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = LeftUninitialised<U>;
    };
    LeftUninitialised() = default;
    template <class U>
    LeftUninitialised(const LeftUninitialised<U>&) noexcept {}
    template <class U>
    void construct(U* At) noexcept {
        ::new (static_cast<void*>(At)) U;
    }
    template <class U, class... Arguments>
    void construct(U* At, Arguments&&... Values) {
        ::new (static_cast<void*>(At)) U(std::forward<Arguments>(Values)...);
    }
};

/// Pixels kept by a copy, rows packed.
using KeptPixels = std::vector<std::uint32_t, LeftUninitialised<std::uint32_t>>;

struct ScaledCopy {
    int sourceWidth = 0;
    int sourceHeight = 0;
    KeptPixels source;  // the pixels scaled
    // A first draw's pixels when they never change, held instead of copied into source until
    // the scaling left for later is made: nothing of the copy's memory is touched before the
    // picture's first pixels show. held is set while heldOwner is.
    std::shared_ptr<const void> heldOwner;
    PixelView held;
    TRect rect{};
    TRect area{};           // the part of rect computed
    KeptPixels pixels;      // area's pixels; empty while left for later
    bool streamed = false;  // a first draw scaled the graphic on its way once
    // Blocks copied in and not yet composed (source coordinates, clipped), and the name of the
    // copy they came from, whose source and pixels give them when they are composed.
    std::weak_ptr<const ScaledCopyName> blocksFrom;
    std::vector<TRect> pendingBlocks;

    /// Whether the pixels are kept for Rect, for at least Area.
    bool Covers(const TRect& Rect, const TRect& Area) const;
    /// Whether the pixels are Source scaled to Rect, for at least Area.
    bool Holds(const PixelView& Source, const TRect& Rect, const TRect& Area) const;
    /// Keeps Source and scales it to Rect for Area.
    void Scale(const PixelView& Source, const TRect& Rect, const TRect& Area);
    /// Keeps Source and leaves its scaling to Rect for Area to ScaleLeft: a first draw. With
    /// an Owner that keeps Source's pixels unchanged, they are held, not copied, until then.
    void LeaveScaling(const PixelView& Source, const TRect& Rect, const TRect& Area,
                      std::shared_ptr<const void> Owner = nullptr);
    /// Copies Source's pixels into source, rows packed.
    void KeepSource(const PixelView& Source);
    /// Makes the scaling left by LeaveScaling, if it is still to be made.
    void ScaleLeft();
    /// Whether a first draw left a scaling to be made.
    bool HasScalingLeft() const {
        return pixels.empty() && (heldOwner != nullptr || !source.empty());
    }
    /// Composes the pending blocks from From, the copy they came from (null when the store no
    /// longer has it); false when they can no longer be (From was scaled to another rectangle
    /// since). They are dropped then, and the copy stays as it was before them.
    bool ComposePendingBlocks(const ScaledCopy* From);
    /// Area's part of the pixels (Area within the area computed).
    PixelView View(const TRect& Area) const;
    /// Forgets everything but the memory, for a copy of other pixels.
    void Forget();
};

class ScaledCopies {
public:
    /// The copies kept at most: the picture shown and the one prepared to replace it. A copy
    /// just asked for is never the one given up for another (ComposeScaledBlock holds its own
    /// copy while it asks for the other graphic's), so there must be room for two.
    static constexpr std::size_t MostKept = 2;
    static_assert(MostKept >= 2, "a block copy holds two copies at once");

    /// The process's store.
    static ScaledCopies& Process();

    /// Graphic's copy, or null when none is kept; the copy becomes the most recently used.
    ScaledCopy* Find(const TGraphic& Graphic);
    /// Graphic's copy, a new and empty one when none is kept; the copy becomes the most
    /// recently used. The reference stays valid while at most one other graphic's copy is
    /// asked for.
    ScaledCopy& For(const TGraphic& Graphic);
    /// Whether Copy's pending blocks come from Graphic's copy.
    static bool BlocksComeFrom(const ScaledCopy& Copy, const TGraphic& Graphic);
    /// Composes Copy's pending blocks from the copy they came from; false when they could not
    /// be (and were dropped).
    bool ComposePendingBlocks(ScaledCopy& Copy);

    /// Whether a copy that graphics still hold has blocks to compose.
    bool HasPendingBlocks() const;
    /// Composes the blocks of every copy that graphics still hold.
    void ComposeAllPendingBlocks();
    /// Whether a copy that graphics still hold has a first draw's scaling to be made.
    bool HasScalingLeft() const;
    /// Makes the scalings first draws left, of the copies that graphics still hold.
    void ScaleAllLeft();

private:
    struct Entry {
        std::weak_ptr<const ScaledCopyName> name;
        ScaledCopy copy;
    };

    /// The entry kept under Name (held strongly or weakly), or null.
    template <class Held>
    Entry* Lookup(const Held& Name);
    void MakeMostRecent(Entry* Used);

    std::vector<std::unique_ptr<Entry>> entries_;  // the least recently used first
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
