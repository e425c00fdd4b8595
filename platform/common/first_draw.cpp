// A picture's first draw at a rectangle scales it band by band on the way to
// the surface and leaves its scaled copy for the program's next idle moment:
// the copy's memory, touched for the first time, costs more than the scaling
// itself, and a picture's first pixels (the show's start) should not wait for it.
// The copy keeps the picture's pixels from the draw, so it can be made later
// for any graphic that has them (a copy of the picture drawn). A picture
// prepared while the program waits can be scaled then, where the last picture
// of its size was first drawn: the show draws every picture of its set in one
// place.
#include <algorithm>
#include <vector>

#include "platform/common/scaled_copies.h"

using scaled_copy::AtOwnSize;
using scaled_copy::Drawable;

namespace {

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

/// Rows scaled at a time by a first draw: little memory, few calls to the surface.
constexpr int kBandRows = 32;

/// Whether this draw is the graphic's first: none before it was scaled on the way, and it has
/// no scaled copy for Rect and Area. Any later draw keeps a copy, also one that comes before
/// the program was idle.
bool IsFirstDraw(const TGraphic& Graphic, const PixelView& Source, const TRect& Rect,
                 const TRect& Area) {
    ScaledCopy& copy = ScaledCopies::Process().For(Graphic);
    if (copy.streamed || copy.Covers(Rect, Area))
        return false;
    copy.streamed = true;
    copy.LeaveScaling(Source, Rect, Area, Graphic.UnchangingPixels());
    lastFirstDraw = {Source.Width, Source.Height, Rect, Area};
    return true;
}

}  // namespace

namespace stretch {

void Draw(const TCanvas* Canvas, const TGraphic& Graphic, const TRect& Rect, const TRect& Area,
          const PutPixels& Put) {
    const PixelView source = Graphic.Pixels();
    if (!Drawable(source, Rect, Area))
        return;
    const auto* bitmap = dynamic_cast<const TBitmap*>(&Graphic);
    // Only a picture's first draw is scaled on the way. A bitmap is a surface that is drawn
    // again as it changes (the dissolve's repaints take blocks into a kept copy), so it keeps
    // its copy from the first draw.
    if (bitmap == nullptr && !AtOwnSize(source, Rect) && IsFirstDraw(Graphic, source, Rect, Area)) {
        const int width = Area.Right - Area.Left;
        std::vector<std::uint32_t> band(static_cast<std::size_t>(width) *
                                        std::min(kBandRows, Area.Bottom - Area.Top));
        ScaleInBands(
                source, Rect, Area, kBandRows, {band.data(), width}, [&](int first, int count) {
                    Put(PixelView{band.data(), width, count, width}, Area.Left, Area.Top + first);
                });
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

bool HasDeferredScaling() {
    return ScaledCopies::Process().HasScalingLeft();
}

void CompleteDeferredScaling() {
    ScaledCopies::Process().ScaleAllLeft();
}

}  // namespace stretch
