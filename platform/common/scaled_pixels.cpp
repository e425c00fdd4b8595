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
// A graphic's first draw at a rectangle scales it band by band on the way to
// the surface and leaves its scaled copy for the program's next idle moment:
// the copy's memory, touched for the first time, costs more than the scaling
// itself, and a picture's first pixels (the show's start) should not wait for it.
// A picture prepared while the program waits can be scaled then, where the last
// picture of its size was first drawn: the show draws every picture of its set in
// one place.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/common/pixel_buffers.h"
#include "platform/common/pixel_runs.h"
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
    /// from was scaled anew since), and the copy is then no longer to be trusted.
    bool ComposePendingBlocks();

    bool Covers(const TRect& wantedRect, const TRect& wantedArea) const {
        return !pixels.empty() && wantedRect == rect && wantedArea.Left >= area.Left &&
               wantedArea.Top >= area.Top && wantedArea.Right <= area.Right &&
               wantedArea.Bottom <= area.Bottom;
    }
};

class ScaledDrawing {
public:
    /// Whether this draw is the graphic's first: none before it was scaled on the way, and it
    /// has no scaled copy for Rect and Area. Any later draw keeps a copy, also one that comes
    /// before the program was idle.
    static bool IsFirstDraw(const TGraphic& Graphic, const TRect& Rect, const TRect& Area) {
        if (!Graphic.scaled_)
            Graphic.scaled_ = std::make_shared<TGraphic::ScaledCopy>();
        TGraphic::ScaledCopy& copy = *Graphic.scaled_;
        if (copy.streamed || copy.Covers(Rect, Area))
            return false;
        copy.streamed = true;
        copy.streamedRect = Rect;
        copy.streamedArea = Area;
        return true;
    }

    /// Makes the scaled copy that Graphic's first draw left for later, if it is still to be
    /// made.
    static void MakeLeftCopy(const TGraphic& Graphic) {
        const TGraphic::ScaledCopy* copy = Graphic.scaled_.get();
        if (copy == nullptr || !copy->streamed || !copy->pixels.empty())
            return;
        const TRect rect = copy->streamedRect, area = copy->streamedArea;  // the copy may go
        Graphic.ScaledPixels(rect, area);
    }

    /// Copies with blocks that wait to be composed, for the next pause.
    static std::vector<TGraphic::ScaledCopy*>& ListedForPause() {
        // Never destroyed, as the list of first draws below.
        static auto* listed = new std::vector<TGraphic::ScaledCopy*>();
        return *listed;
    }
};

TGraphic::ScaledCopy::~ScaledCopy() {
    if (listedForPause) {
        auto& listed = ScaledDrawing::ListedForPause();
        listed.erase(std::remove(listed.begin(), listed.end(), this), listed.end());
    }
    pixel_buffers::GiveBack(source);
    pixel_buffers::GiveBack(pixels);
}

TGraphic::TGraphic() = default;

TGraphic::TGraphic(const TGraphic& Other) : TObject(Other) {}

namespace {

/// Graphics drawn band by band whose scaled copy is still to be made.
std::vector<const TGraphic*>& Deferred() {
    // Never destroyed: graphics held by the program's globals go away after every function's
    // statics, and each looks here as it goes.
    static auto* deferred = new std::vector<const TGraphic*>();
    return *deferred;
}

/// Where a picture of some size was last drawn for the first time: the next picture of that size
/// will likely be drawn there too. Later draws may be parts of it (a repaint of a region), and
/// bitmaps are surfaces drawn wherever they are needed.
struct Scaling {
    int sourceWidth = 0;
    int sourceHeight = 0;
    TRect rect{};
    TRect area{};
};
Scaling lastFirstDraw;
std::uint64_t copiesScaled = 0;

void NoteFirstDraw(const PixelView& Source, const TRect& Rect, const TRect& Area) {
    lastFirstDraw = {Source.Width, Source.Height, Rect, Area};
}

/// Whether Source has pixels and Area is a part of Rect's span: what there is to draw.
bool Drawable(const PixelView& Source, const TRect& Rect, const TRect& Area) {
    TRect part;
    return Source.Data != nullptr && Source.Width > 0 && Source.Height > 0 &&
           stretch::VisiblePart(Rect, Area, part) && part == Area;
}

/// Whether Rect is Source's own size: its pixels are then drawn as they are.
bool AtOwnSize(const PixelView& Source, const TRect& Rect) {
    return Rect.Right - static_cast<std::int64_t>(Rect.Left) == Source.Width &&
           Rect.Bottom - static_cast<std::int64_t>(Rect.Top) == Source.Height;
}

}  // namespace

TGraphic::~TGraphic() {
    auto& deferred = Deferred();
    deferred.erase(std::remove(deferred.begin(), deferred.end(), this), deferred.end());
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

namespace {

// Rows scaled at a time by a first draw: little memory, few calls to the surface.
constexpr int kBandRows = 32;

}  // namespace

void Draw(const TCanvas* Canvas, const TGraphic& Graphic, const TRect& Rect, const TRect& Area,
          const PutPixels& Put) {
    const PixelView source = Graphic.Pixels();
    if (!Drawable(source, Rect, Area))
        return;
    const auto* bitmap = dynamic_cast<const TBitmap*>(&Graphic);
    // Only a picture's first draw is scaled on the way. A bitmap is a surface that is drawn
    // again as it changes (the dissolve's repaints take blocks into a kept copy), so it keeps
    // its copy from the first draw.
    if (bitmap == nullptr && !AtOwnSize(source, Rect) &&
        ScaledDrawing::IsFirstDraw(Graphic, Rect, Area)) {
        const int width = Area.Right - Area.Left;
        pixel_buffers::Buffer band;
        pixel_buffers::Resize(band, static_cast<std::size_t>(width) *
                                            std::min(kBandRows, Area.Bottom - Area.Top));
        for (int top = Area.Top; top < Area.Bottom; top += kBandRows) {
            const int bottom = top + std::min(kBandRows, Area.Bottom - top);
            Scale(source, Rect, ::Rect(Area.Left, top, Area.Right, bottom), {band.data(), width});
            Put(PixelView{band.data(), width, bottom - top, width}, Area.Left, top);
        }
        pixel_buffers::GiveBack(band);
        Deferred().push_back(&Graphic);
        NoteFirstDraw(source, Rect, Area);
        return;
    }
    std::vector<std::uint32_t> storage;
    PixelView pixels = Graphic.ScaledPixels(Rect, Area);
    if (pixels.Data == nullptr)
        return;
    // A bitmap drawn onto its own canvas: its pixels would be overwritten while they are read.
    if (bitmap != nullptr && const_cast<TBitmap*>(bitmap)->Canvas() == Canvas)
        pixels = Packed(pixels, storage);
    Put(pixels, Area.Left, Area.Top);
}

void ScaleAhead(const TGraphic& Graphic) {
    const PixelView source = Graphic.Pixels();
    if (lastFirstDraw.sourceWidth == source.Width && lastFirstDraw.sourceHeight == source.Height)
        Graphic.ScaledPixels(lastFirstDraw.rect, lastFirstDraw.area);
}

std::uint64_t CopiesScaled() {
    return copiesScaled;
}

bool HasPendingBlocks() {
    return !ScaledDrawing::ListedForPause().empty();
}

void ComposePendingBlocks() {
    auto& listed = ScaledDrawing::ListedForPause();
    for (auto* copy : listed) {
        copy->listedForPause = false;
        copy->ComposePendingBlocks();
    }
    listed.clear();
}

bool HasDeferredScaling() {
    return !Deferred().empty();
}

void CompleteDeferredScaling() {
    // Taken out first: a graphic that goes away meanwhile removes itself from the list.
    const std::vector<const TGraphic*> deferred = std::move(Deferred());
    Deferred().clear();
    for (const TGraphic* graphic : deferred)
        ScaledDrawing::MakeLeftCopy(*graphic);
}

}  // namespace stretch
