// A picture's first draw at a rectangle scales it band by band on the way to
// the surface and leaves its scaled copy for the program's next idle moment:
// the copy's memory, touched for the first time, costs more than the scaling
// itself, and a picture's first pixels (the show's start) should not wait for it.
// A picture prepared while the program waits can be scaled then, where the last
// picture of its size was first drawn: the show draws every picture of its set in
// one place.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/common/scaled_copy.h"

using scaled_copy::AtOwnSize;
using scaled_copy::Drawable;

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

void NoteFirstDraw(const PixelView& Source, const TRect& Rect, const TRect& Area) {
    lastFirstDraw = {Source.Width, Source.Height, Rect, Area};
}

}  // namespace

bool ScaledDrawing::IsFirstDraw(const TGraphic& Graphic, const TRect& Rect, const TRect& Area) {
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

void ScaledDrawing::MakeLeftCopy(const TGraphic& Graphic) {
    const TGraphic::ScaledCopy* copy = Graphic.scaled_.get();
    if (copy == nullptr || !copy->streamed || !copy->pixels.empty())
        return;
    const TRect rect = copy->streamedRect, area = copy->streamedArea;  // the copy may go
    Graphic.ScaledPixels(rect, area);
}

void ScaledDrawing::Forget(const TGraphic& Graphic) {
    auto& deferred = Deferred();
    deferred.erase(std::remove(deferred.begin(), deferred.end(), &Graphic), deferred.end());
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
