// A graphic's pixels as last scaled, kept with the graphic so that repainting an
// unchanged picture is a copy. "Unchanged" is decided on the pixels themselves
// (a copy of the source is kept and compared), not on change notices: a bitmap
// also changes through system calls on its device context that nothing sees.
// A bitmap that takes another graphic's pixels shares its scaled pixels, and a
// block copied between two bitmaps carries its scaled block along (composed at
// screen size), so that the dissolve's 18 repaints are copies, not scalings.
// The blocks are composed at the program's next pause (Sleep) or when the scaled
// pixels are next asked for, whichever comes first, all together in the order of
// their rows: composed one by one in the order they come (the dissolve's is
// random), each would touch rows of memory far apart. The dissolve pauses
// between its block copies and each repaint, so its repaints find them composed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/common/pixel_runs.h"
#include "platform/common/scaled_copy.h"

using scaled_copy::AtOwnSize;
using scaled_copy::Drawable;
using ScaledCopy = ScaledDrawing::Copy;

namespace {

std::uint64_t copiesScaled = 0;

/// Copies with blocks to compose at the next pause.
std::vector<std::weak_ptr<ScaledCopy>> listedForPause;

/// The destination indices [first, end) that show source indices [from, to) of an axis
/// from start over extent destination pixels: each destination pixel j belongs to the
/// source pixel floor(j * sourceLength / extent), so the blocks tile the destination.
void DestinationRange(std::int64_t start, std::int64_t extent, int sourceLength, int from, int to,
                      std::int64_t& first, std::int64_t& end) {
    const auto begin = [&](int s) {
        return start + (s * extent + sourceLength - 1) / sourceLength;
    };
    first = begin(from);
    end = begin(to);
}

}  // namespace

ScaledCopy::~ScaledCopy() {
    pixel_buffers::GiveBack(source);
    pixel_buffers::GiveBack(pixels);
}

bool ScaledCopy::Covers(const TRect& Rect, const TRect& Area) const {
    return !pixels.empty() && Rect == rect && Area.Left >= area.Left && Area.Top >= area.Top &&
           Area.Right <= area.Right && Area.Bottom <= area.Bottom;
}

bool ScaledCopy::Holds(const PixelView& Source, const TRect& Rect, const TRect& Area) const {
    if (!Covers(Rect, Area) || Source.Width != sourceWidth || Source.Height != sourceHeight)
        return false;
    const auto rowBytes = static_cast<std::size_t>(Source.Width) * sizeof(std::uint32_t);
    for (int y = 0; y < Source.Height; ++y) {
        if (std::memcmp(source.data() + static_cast<std::size_t>(y) * Source.Width,
                        Source.Data + static_cast<std::int64_t>(y) * Source.Stride, rowBytes) != 0)
            return false;
    }
    return true;
}

void ScaledCopy::LeaveScaling(const PixelView& Source, const TRect& Rect, const TRect& Area) {
    blocksFrom.reset();
    pendingBlocks.clear();
    pixel_buffers::GiveBack(pixels);
    if (Source.Data != source.data()) {
        sourceWidth = Source.Width;
        sourceHeight = Source.Height;
        pixel_buffers::Resize(source, static_cast<std::size_t>(Source.Width) * Source.Height);
        for (int y = 0; y < Source.Height; ++y) {
            const std::uint32_t* row = Source.Data + static_cast<std::int64_t>(y) * Source.Stride;
            std::copy(row, row + Source.Width,
                      source.data() + static_cast<std::size_t>(y) * Source.Width);
        }
    }
    rect = Rect;
    area = Area;
}

void ScaledCopy::ScaleLeft() {
    if (!pixels.empty() || source.empty())
        return;
    const int width = area.Right - area.Left;
    pixel_buffers::Resize(pixels, static_cast<std::size_t>(width) *
                                          static_cast<std::size_t>(area.Bottom - area.Top));
    stretch::Scale({source.data(), sourceWidth, sourceHeight, sourceWidth}, rect, area,
                   {pixels.data(), width});
    ++copiesScaled;
}

void ScaledCopy::Scale(const PixelView& Source, const TRect& Rect, const TRect& Area) {
    LeaveScaling(Source, Rect, Area);
    ScaleLeft();
}

PixelView ScaledCopy::View(const TRect& Area) const {
    const int stride = area.Right - area.Left;
    PixelView view;
    view.Data = pixels.data() + static_cast<std::int64_t>(Area.Top - area.Top) * stride +
                (Area.Left - area.Left);
    view.Width = Area.Right - Area.Left;
    view.Height = Area.Bottom - Area.Top;
    view.Stride = stride;
    return view;
}

bool ScaledCopy::ComposePendingBlocks() {
    if (pendingBlocks.empty())
        return true;
    // The copy the blocks come from may have been scaled anew since they came: to other pixels
    // (composed, they leave a source that differs from the graphic's, which its next use finds)
    // or to another rectangle, which cannot be composed at all.
    const ScaledCopy& from = *blocksFrom;
    if (from.pixels.empty() || from.rect != rect || from.area != area ||
        from.sourceWidth != sourceWidth || from.sourceHeight != sourceHeight) {
        pendingBlocks.clear();
        return false;
    }
    std::sort(pendingBlocks.begin(), pendingBlocks.end(), [](const TRect& a, const TRect& b) {
        return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
    });
    const std::int64_t width = static_cast<std::int64_t>(rect.Right) - rect.Left;
    const std::int64_t height = static_cast<std::int64_t>(rect.Bottom) - rect.Top;
    const std::int64_t stride = area.Right - area.Left;
    for (const TRect& block : pendingBlocks) {
        // The source pixels as the block brought them, kept to recognise the picture later.
        for (int y = block.Top; y < block.Bottom; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * sourceWidth + block.Left;
            pixel_runs::Copy(from.source.data() + at, source.data() + at, block.Right - block.Left);
        }
        // The scaled block, from the scaled pixels of the graphic it came from.
        std::int64_t left = 0, right = 0, top = 0, bottom = 0;
        DestinationRange(rect.Left, width, sourceWidth, block.Left, block.Right, left, right);
        DestinationRange(rect.Top, height, sourceHeight, block.Top, block.Bottom, top, bottom);
        left = std::max<std::int64_t>(left, area.Left);
        right = std::min<std::int64_t>(right, area.Right);
        top = std::max<std::int64_t>(top, area.Top);
        bottom = std::min<std::int64_t>(bottom, area.Bottom);
        if (left >= right)
            continue;  // the block shows outside the area computed
        for (std::int64_t y = top; y < bottom; ++y) {
            const auto at = static_cast<std::size_t>((y - area.Top) * stride + (left - area.Left));
            pixel_runs::Copy(from.pixels.data() + at, pixels.data() + at, right - left);
        }
    }
    pendingBlocks.clear();
    return true;
}

TGraphic::TGraphic() = default;

TGraphic::TGraphic(const TGraphic& Other) : TObject(Other) {}

TGraphic::~TGraphic() = default;

PixelView TGraphic::ScaledPixels(const TRect& Rect, const TRect& Area) const {
    const PixelView source = Pixels();
    if (!Drawable(source, Rect, Area))
        return {};
    // At its own size the graphic's pixels are the result: nothing to scale or keep.
    if (AtOwnSize(source, Rect)) {
        PixelView view = source;
        view.Data += static_cast<std::int64_t>(Area.Top - Rect.Top) * source.Stride +
                     (Area.Left - Rect.Left);
        view.Width = Area.Right - Area.Left;
        view.Height = Area.Bottom - Area.Top;
        return view;
    }
    if (scaled_ && !scaled_->ComposePendingBlocks())
        scaled_.reset();  // no longer shared with whoever shares it: scaled anew for this one
    if (!scaled_)
        scaled_ = std::make_shared<ScaledCopy>();
    if (!scaled_->Holds(source, Rect, Area))
        scaled_->Scale(source, Rect, Area);
    return scaled_->View(Area);
}

void TGraphic::ShareScaledPixels(const TGraphic& Other) {
    if (&Other == this)
        return;
    // One kept copy for both, even before either is scaled: whichever is drawn first scales
    // it, and the other finds it ready while its pixels are the same. A scaling that Other's
    // first draw left is made now, so that blocks taken into this graphic can be composed.
    if (!Other.scaled_)
        Other.scaled_ = std::make_shared<ScaledCopy>();
    Other.scaled_->ScaleLeft();
    scaled_ = Other.scaled_;
}

void TGraphic::ComposeScaledBlock(const TGraphic& From, const TRect& Block) {
    if (!scaled_)
        return;
    ScaledCopy& copy = *scaled_;
    copy.ScaleLeft();
    const PixelView mine = Pixels();
    // Blocks are composed along axes that are not mirrored.
    const bool usable = &From != this && !copy.pixels.empty() && copy.rect.Right > copy.rect.Left &&
                        copy.rect.Bottom > copy.rect.Top && mine.Data != nullptr &&
                        mine.Width == copy.sourceWidth && mine.Height == copy.sourceHeight &&
                        From.Width() == mine.Width && From.Height() == mine.Height;
    if (!usable) {
        scaled_.reset();  // scaled anew at the next repaint
        return;
    }
    if (copy.blocksFrom == nullptr || copy.blocksFrom != From.scaled_) {
        if (!copy.ComposePendingBlocks()) {
            scaled_.reset();
            return;
        }
        // From is scaled once for the blocks that come from it, to this copy's rectangle.
        const bool scaled = From.ScaledPixels(copy.rect, copy.area).Data != nullptr;
        if (!scaled || From.scaled_ == scaled_ || From.scaled_->rect != copy.rect ||
            From.scaled_->area != copy.area) {
            scaled_.reset();
            return;
        }
        copy.blocksFrom = From.scaled_;
    }
    const TRect block =
            Rect(std::max(Block.Left, 0), std::max(Block.Top, 0), std::min(Block.Right, mine.Width),
                 std::min(Block.Bottom, mine.Height));
    if (block.Left >= block.Right || block.Top >= block.Bottom)
        return;
    copy.pendingBlocks.push_back(block);
    if (!copy.listedForPause) {
        copy.listedForPause = true;
        listedForPause.erase(std::remove_if(listedForPause.begin(), listedForPause.end(),
                                            [](const auto& listed) { return listed.expired(); }),
                             listedForPause.end());
        listedForPause.push_back(scaled_);
    }
}

namespace stretch {

std::uint64_t CopiesScaled() {
    return copiesScaled;
}

bool HasPendingBlocks() {
    // A listed copy may have had its blocks composed by a draw since, or gone.
    return std::any_of(listedForPause.begin(), listedForPause.end(), [](const auto& listed) {
        const auto copy = listed.lock();
        return copy && !copy->pendingBlocks.empty();
    });
}

void ComposePendingBlocks() {
    for (const auto& listed : listedForPause) {
        if (const auto copy = listed.lock()) {
            copy->listedForPause = false;
            copy->ComposePendingBlocks();
        }
    }
    listedForPause.clear();
}

}  // namespace stretch
