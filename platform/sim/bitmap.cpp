// TBitmap on the simulated machine: 0x00RRGGBB pixels in memory and a memory
// device context over them, so that copies through its canvas land in the
// bitmap.
#include <algorithm>

#include "platform/sim/state.h"

struct TBitmap::Native {
    Native() { ++sim::LiveDrawing().bitmaps; }
    ~Native() { --sim::LiveDrawing().bitmaps; }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    std::shared_ptr<sim::PixelBuffer> pixels = std::make_shared<sim::PixelBuffer>();
    std::unique_ptr<TCanvas> canvas;
};

TBitmap::TBitmap() : native_(std::make_unique<Native>()) {}

TBitmap::~TBitmap() = default;

void TBitmap::Assign(const TGraphic* Source) {
    sim::PixelBuffer& pixels = *native_->pixels;
    if (Source == nullptr) {
        pixels.Reset(0, 0, 0);
        return;
    }
    const PixelView view = Source->Pixels();
    if (view.Data == pixels.pixels.data() && view.Data != nullptr)
        return;  // itself
    pixels.Reset(view.Width, view.Height, 0);
    for (int y = 0; y < view.Height; ++y) {
        const std::uint32_t* from = view.Data + static_cast<std::int64_t>(y) * view.Stride;
        std::copy(from, from + view.Width, pixels.Row(y));
    }
    ShareScaledPixels(*Source);
}

void TBitmap::SetSize(int Width, int Height) {
    sim::PixelBuffer& pixels = *native_->pixels;
    sim::PixelBuffer resized;
    resized.Reset(Width, Height, 0);
    const int keepWidth = std::min(resized.width, pixels.width);
    for (int y = 0; y < std::min(resized.height, pixels.height); ++y) {
        std::copy(pixels.Row(y), pixels.Row(y) + keepWidth, resized.Row(y));
    }
    pixels = std::move(resized);
}

TCanvas* TBitmap::Canvas() {
    if (!native_->canvas)
        native_->canvas = std::make_unique<TCanvas>();
    TCanvas* canvas = native_->canvas.get();
    // The device context is made on first use, and again after the machine was reset.
    const sim::DeviceContext* current = sim::FindDc(canvas->Handle());
    if (current == nullptr || current->owner != canvas) {
        sim::DeviceContext dc;
        dc.kind = sim::DcKind::Memory;
        dc.bitmap = native_->pixels;
        dc.owner = canvas;
        dc.graphic = this;
        canvas->SetHandle(sim::AddDc(dc));
    }
    return canvas;
}

int TBitmap::Width() const {
    return native_->pixels->width;
}

int TBitmap::Height() const {
    return native_->pixels->height;
}

PixelView TBitmap::Pixels() const {
    const sim::PixelBuffer& pixels = *native_->pixels;
    PixelView view;
    view.Data = pixels.pixels.data();
    view.Width = pixels.width;
    view.Height = pixels.height;
    view.Stride = pixels.width;
    return view;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
    auto copy = std::make_unique<TBitmap>();
    *copy->native_->pixels = *native_->pixels;
    return copy;
}
