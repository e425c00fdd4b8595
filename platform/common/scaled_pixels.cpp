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
#include <vector>

#include "platform/common/pixel_runs.h"
#include "platform/common/scaled_copy.h"

using scaled_copy::AtOwnSize;
using scaled_copy::Drawable;

TGraphic::ScaledCopy::~ScaledCopy() {
    if (listedForPause) {
        auto& listed = ScaledDrawing::ListedForPause();
        listed.erase(std::remove(listed.begin(), listed.end(), this), listed.end());
    }
    pixel_buffers::GiveBack(source);
    pixel_buffers::GiveBack(pixels);
}

std::vector<TGraphic::ScaledCopy*>& ScaledDrawing::ListedForPause() {
    // Never destroyed, as the list of first draws (platform/common/first_draw.cpp).
    static auto* listed = new std::vector<TGraphic::ScaledCopy*>();
    return *listed;
}

TGraphic::TGraphic() = default;

TGraphic::TGraphic(const TGraphic& Other) : TObject(Other) {}

namespace {

std::uint64_t copiesScaled = 0;

}  // namespace

TGraphic::~TGraphic() {
    ScaledDrawing::Forget(*this);
}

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
        scaled_.reset();
    if (!scaled_)
        scaled_ = std::make_shared<ScaledCopy>();
    ScaledCopy& copy = *scaled_;
    if (!copy.Covers(Rect, Area) || !copy.SourceIs(source)) {
        copy.StopTakingBlocks();
        ++copy.generation;
        copy.KeepSource(source);
        copy.rect = Rect;
        copy.area = Area;
        const int width = Area.Right - Area.Left;
        pixel_buffers::Resize(
                copy.pixels,
                static_cast<std::size_t>(width) * static_cast<std::size_t>(Area.Bottom - Area.Top));
        stretch::Scale(source, Rect, Area, {copy.pixels.data(), width});
        ++copiesScaled;
    }
    const int stride = copy.area.Right - copy.area.Left;
    PixelView view;
    view.Data = copy.pixels.data() + static_cast<std::int64_t>(Area.Top - copy.area.Top) * stride +
                (Area.Left - copy.area.Left);
    view.Width = Area.Right - Area.Left;
    view.Height = Area.Bottom - Area.Top;
    view.Stride = stride;
    return view;
}

void TGraphic::ShareScaledPixels(const TGraphic& Other) {
    if (&Other == this)
        return;
    // A picture drawn once and shared before the program was idle: its copy is made now, as
    // it would have been at the draw, so that blocks taken into the sharer can be composed.
    ScaledDrawing::MakeLeftCopy(Other);
    // One kept copy for both, even before either is scaled: whichever is drawn first scales
    // it, and the other finds it ready while its pixels are the same.
    if (!Other.scaled_)
        Other.scaled_ = std::make_shared<ScaledCopy>();
    scaled_ = Other.scaled_;
}

namespace {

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

void TGraphic::ComposeScaledBlock(const TGraphic& From, const TRect& Block) {
    ScaledDrawing::MakeLeftCopy(*this);
    if (!scaled_)
        return;
    ScaledCopy& copy = *scaled_;
    const PixelView mine = Pixels();
    const std::int64_t width = static_cast<std::int64_t>(copy.rect.Right) - copy.rect.Left;
    const std::int64_t height = static_cast<std::int64_t>(copy.rect.Bottom) - copy.rect.Top;
    const bool usable = &From != this && !copy.pixels.empty() && width > 0 && height > 0 &&
                        mine.Data != nullptr && mine.Width == copy.sourceWidth &&
                        mine.Height == copy.sourceHeight && From.Width() == mine.Width &&
                        From.Height() == mine.Height;
    if (!usable) {
        scaled_.reset();  // scaled anew at the next repaint
        return;
    }
    if (copy.blocksFrom != &From || copy.blocksFromScaled == nullptr ||
        copy.blocksFromScaled != From.scaled_) {
        if (!copy.ComposePendingBlocks()) {
            scaled_.reset();
            return;
        }
        copy.StopTakingBlocks();
        const bool scaled = From.ScaledPixels(copy.rect, copy.area).Data != nullptr;
        if (!scaled || From.scaled_ == scaled_ || From.scaled_->rect != copy.rect ||
            From.scaled_->area != copy.area) {
            scaled_.reset();
            return;
        }
        copy.blocksFrom = &From;
        copy.blocksFromScaled = From.scaled_;
        copy.pendingFromGeneration = From.scaled_->generation;
    }
    const TRect block =
            Rect(std::max(Block.Left, 0), std::max(Block.Top, 0), std::min(Block.Right, mine.Width),
                 std::min(Block.Bottom, mine.Height));
    if (block.Left >= block.Right || block.Top >= block.Bottom)
        return;
    copy.pendingBlocks.push_back(block);
    if (!copy.listedForPause) {
        copy.listedForPause = true;
        ScaledDrawing::ListedForPause().push_back(&copy);
    }
}

bool TGraphic::ScaledCopy::ComposePendingBlocks() {
    if (pendingBlocks.empty())
        return true;
    // Rect, area and sizes were checked to match when the blocks began to come; while the
    // generation holds, nothing of the copy they come from has changed since.
    const ScaledCopy& from = *blocksFromScaled;
    if (from.generation != pendingFromGeneration) {
        // Still a scaling of the source it keeps, which no longer has the blocks: the next
        // ask finds the graphic's pixels differ and scales anew.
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
    ++generation;
    return true;
}

namespace stretch {

std::uint64_t CopiesScaled() {
    return copiesScaled;
}

bool HasPendingBlocks() {
    // A listed copy may have had its blocks composed by a draw since.
    const auto& listed = ScaledDrawing::ListedForPause();
    return std::any_of(listed.begin(), listed.end(),
                       [](const auto* copy) { return !copy->pendingBlocks.empty(); });
}

void ComposePendingBlocks() {
    auto& listed = ScaledDrawing::ListedForPause();
    for (auto* copy : listed) {
        copy->listedForPause = false;
        copy->ComposePendingBlocks();
    }
    listed.clear();
}

}  // namespace stretch
