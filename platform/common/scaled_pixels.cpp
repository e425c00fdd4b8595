// A graphic's pixels as last scaled, kept with the graphic so that repainting an
// unchanged picture is a copy. "Unchanged" is decided on the pixels themselves
// (a copy of the source is kept and compared), not on change notices: a bitmap
// also changes through system calls on its device context that nothing sees.
// A bitmap that takes another graphic's pixels shares its scaled pixels, and a
// block copied between two bitmaps carries its scaled block along (composed at
// screen size), so that the dissolve's 18 repaints are copies, not scalings.
// The blocks are composed when the scaled pixels are next asked for, all
// together in the order of their rows: composed one by one in the order they
// come (the dissolve's is random), each would touch rows of memory far apart.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/common/pixel_buffers.h"
#include "platform/common/stretch.h"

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

    ScaledCopy() = default;
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;
    ~ScaledCopy() {
        pixel_buffers::GiveBack(source);
        pixel_buffers::GiveBack(pixels);
    }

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
    /// from was scaled anew since), and the copy is then no longer to be trusted.
    bool ComposePendingBlocks();

    bool Covers(const TRect& wantedRect, const TRect& wantedArea) const {
        return !pixels.empty() && wantedRect == rect && wantedArea.Left >= area.Left &&
               wantedArea.Top >= area.Top && wantedArea.Right <= area.Right &&
               wantedArea.Bottom <= area.Bottom;
    }
};

TGraphic::TGraphic() = default;

TGraphic::TGraphic(const TGraphic& Other) : TObject(Other) {}

TGraphic::~TGraphic() = default;

PixelView TGraphic::ScaledPixels(const TRect& Rect, const TRect& Area) const {
    const PixelView source = Pixels();
    TRect part;
    if (source.Data == nullptr || source.Width <= 0 || source.Height <= 0 ||
        !stretch::VisiblePart(Rect, Area, part) || part != Area)
        return {};
    // At its own size the graphic's pixels are the result: nothing to scale or keep.
    if (Rect.Right - static_cast<std::int64_t>(Rect.Left) == source.Width &&
        Rect.Bottom - static_cast<std::int64_t>(Rect.Top) == source.Height) {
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
    if (block.Left < block.Right && block.Top < block.Bottom)
        copy.pendingBlocks.push_back(block);
}

bool TGraphic::ScaledCopy::ComposePendingBlocks() {
    if (pendingBlocks.empty())
        return true;
    // Rect, area and sizes were checked to match when the blocks began to come; while the
    // generation holds, nothing of the copy they come from has changed since.
    const ScaledCopy& from = *blocksFromScaled;
    if (from.generation != pendingFromGeneration) {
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
            std::copy(from.source.begin() + static_cast<std::ptrdiff_t>(at),
                      from.source.begin() + static_cast<std::ptrdiff_t>(at) +
                              (block.Right - block.Left),
                      source.begin() + static_cast<std::ptrdiff_t>(at));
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
            const auto at =
                    static_cast<std::ptrdiff_t>((y - area.Top) * stride + (left - area.Left));
            std::copy(from.pixels.begin() + at, from.pixels.begin() + at + (right - left),
                      pixels.begin() + at);
        }
    }
    pendingBlocks.clear();
    ++generation;
    return true;
}

namespace stretch {

PixelView PixelsToDraw(const TCanvas* Canvas, const TGraphic& Graphic, const TRect& Rect,
                       const TRect& Area, std::vector<std::uint32_t>& Storage) {
    PixelView pixels = Graphic.ScaledPixels(Rect, Area);
    const auto* bitmap = dynamic_cast<const TBitmap*>(&Graphic);
    if (pixels.Data == nullptr || bitmap == nullptr ||
        const_cast<TBitmap*>(bitmap)->Canvas() != Canvas)
        return pixels;
    return Packed(pixels, Storage);
}

}  // namespace stretch
