// TCanvas on the simulated machine: drawing on whatever surface its device
// context names (a window, the screen, a bitmap), clipped to it, and recorded.
// The pen is always black, solid, one pixel wide, in copy mode.
// CopyRect has StretchBlt's semantics (nearest pixel; a negative extent
// covers [x + extent + 1, x + 1) and mirrors when the signs of source and
// destination differ; a zero extent copies nothing); source pixels outside the
// source surface leave the destination as it was. FillRect fills an inverted
// rectangle as PatBlt does, with the same rule for negative extents.
// StretchDraw draws by the common stretch rule (platform/common/stretch.h), as
// every backend does. TextOut draws character boxes (see DrawTextBoxes) and
// moves the pen to the end of the text, as the framework does.
#include "platform/common/stretch.h"
#include "platform/sim/state.h"

struct TCanvas::Native {
    Native() { ++sim::LiveDrawing().canvases; }
    ~Native() { --sim::LiveDrawing().canvases; }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    HDC dc = nullptr;
    int penX = 0;
    int penY = 0;
};

namespace {

constexpr std::uint32_t kPenColour = 0x000000;

HWND WindowOf(HDC dc) {
    const sim::DeviceContext* context = sim::FindDc(dc);
    return context != nullptr ? context->window : nullptr;
}

}  // namespace

TCanvas::TCanvas() : native_(std::make_unique<Native>()) {}

TCanvas::~TCanvas() {
    if (!sim::MachineAlive() || native_->dc == nullptr)
        return;
    const sim::DeviceContext* context = sim::FindDc(native_->dc);
    if (context != nullptr && context->owner == this)
        sim::RemoveDc(native_->dc);
}

HDC TCanvas::Handle() const {
    return native_->dc;
}

void TCanvas::SetHandle(HDC Value) {
    native_->dc = Value;
}

void TCanvas::MoveTo(int X, int Y) {
    native_->penX = X;
    native_->penY = Y;
}

void TCanvas::LineTo(int X, int Y) {
    auto& s = sim::State();
    auto& recorder = s.recorder;
    ++recorder.lineCount;
    if (recorder.recordLines) {
        recorder.lines.push_back({s.now, native_->dc, sim::KindOf(native_->dc),
                                  WindowOf(native_->dc), native_->penX, native_->penY, X, Y});
    }
    sim::DrawLine(sim::SurfaceOf(native_->dc), native_->penX, native_->penY, X, Y, kPenColour);
    native_->penX = X;
    native_->penY = Y;
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    auto& s = sim::State();
    const HDC source = Canvas != nullptr ? Canvas->Handle() : nullptr;
    s.recorder.copyRects.push_back({s.now, native_->dc, sim::KindOf(native_->dc), Dest, source,
                                    sim::KindOf(source), Source});
    sim::StretchCopy(sim::SurfaceOf(native_->dc), Dest, sim::SurfaceOf(source), Source);
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
    auto& s = sim::State();
    const std::uint32_t fontColour = sim::ColourToPixel(Font.Color);
    const std::uint32_t brushColour = sim::ColourToPixel(BrushColor);
    const TRect box = sim::DrawTextBoxes(sim::SurfaceOf(native_->dc), X, Y, Text, Font.Height,
                                         fontColour, brushColour);
    s.recorder.texts.push_back({s.now, native_->dc, X, Y, Text, box, fontColour, brushColour});
    native_->penX = box.Right;
    native_->penY = Y;
}

int TCanvas::TextWidth(const String& Text) {
    if (native_->dc == nullptr)
        return 0;
    return sim::TextCellWidth(Font.Height) * static_cast<int>(Text.size());
}

int TCanvas::TextHeight(const String& /*Text*/) {
    return native_->dc != nullptr ? sim::TextCellHeight(Font.Height) : 0;
}

void TCanvas::FillRect(const TRect& Rect) {
    sim::FillArea(sim::SurfaceOf(native_->dc), sim::GdiBlock(Rect), sim::ColourToPixel(BrushColor));
}

void TCanvas::StretchDraw(const TRect& Rect, const TGraphic* Graphic) {
    if (Graphic == nullptr)
        return;
    auto& s = sim::State();
    s.recorder.stretchDraws.push_back(
            {s.now, native_->dc, Rect, Graphic->Width(), Graphic->Height()});
    const sim::Surface surface = sim::SurfaceOf(native_->dc);
    TRect visible;
    if (!surface.Usable() || !stretch::VisiblePart(Rect, surface.clip, visible))
        return;
    stretch::Draw(this, *Graphic, Rect, visible, [&](const PixelView& pixels, int left, int top) {
        sim::CopyPixels(surface, left, top, pixels);
    });
}
