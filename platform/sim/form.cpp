// TForm on the simulated machine: the window (made on first use), its
// geometry, showing and hiding, painting and the standard handling of the
// messages the machine delivers.
//
// Bordered forms (bsSingle, bsSizeable) have a frame of kBorderThickness on
// every side and a caption bar of kCaptionHeight, so their window and client
// rectangles differ; bsNone windows are all client. A maximised window covers
// the screen (its frame, if any, lies just outside). A shown form becomes the
// active window unless another application is active; the activation comes
// through the queue. Painting, by WM_PAINT or at once, draws the background
// and graphic controls (PaintClient), then the child windows, then runs
// OnPaint, all clipped to the painted area.
#include <algorithm>

#include "platform/common/form_backend.h"
#include "platform/sim/state.h"

struct TForm::Native {
    HWND window = nullptr;
    std::unique_ptr<TCanvas> canvas = std::make_unique<TCanvas>();
};

namespace {

using sim::State;

int FrameWidthFor(bool framed) {
    return framed ? 2 * sim::kBorderThickness : 0;
}
int FrameHeightFor(bool framed) {
    return framed ? 2 * sim::kBorderThickness + sim::kCaptionHeight : 0;
}

TRect ClientInside(const TRect& window, bool framed) {
    if (!framed)
        return window;
    return Rect(window.Left + sim::kBorderThickness,
                window.Top + sim::kBorderThickness + sim::kCaptionHeight,
                window.Right - sim::kBorderThickness, window.Bottom - sim::kBorderThickness);
}

int ShortAt(LPARAM value, int shift) {
    return static_cast<std::int16_t>(
            static_cast<std::uint16_t>((static_cast<std::uintptr_t>(value) >> shift) & 0xFFFF));
}

/// Restores a device context's clip when a paint ends, also when it ends by an exception.
class ClipGuard {
public:
    ClipGuard(HDC dc, const TRect& area) : dc_(dc) {
        if (sim::DeviceContext* context = sim::FindDc(dc_)) {
            hadClip_ = context->hasClip;
            previous_ = context->clip;
            context->clip = context->hasClip ? sim::Intersect(context->clip, area) : area;
            context->hasClip = true;
        }
    }
    ~ClipGuard() {
        if (!sim::MachineAlive())
            return;
        if (sim::DeviceContext* context = sim::FindDc(dc_)) {
            context->hasClip = hadClip_;
            context->clip = previous_;
        }
    }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

private:
    HDC dc_;
    bool hadClip_ = false;
    TRect previous_;
};

void PaintForm(TForm& form, TCanvas& canvas, HWND window, const TRect& area, sim::PaintKind kind) {
    sim::WindowState* state = sim::FindWindowState(window);
    if (state == nullptr || !sim::IsShown(*state))
        return;
    const TRect client = Rect(0, 0, state->client.Right - state->client.Left,
                              state->client.Bottom - state->client.Top);
    const TRect part = sim::Intersect(area, client);
    if (sim::IsEmpty(part))
        return;
    auto& s = State();
    s.recorder.paints.push_back({s.now, window, part, kind});
    ClipGuard clip(canvas.Handle(), part);
    canvas.Font = form.Font;
    canvas.BrushColor = form.Color();
    FormBackend::PaintClient(form, canvas, part);
    if (const sim::WindowState* shown = sim::FindWindowState(window))
        sim::PaintChildren(*shown, part);
    FormBackend::RunOnPaint(form);
}

}  // namespace

TForm::TForm() : native_(std::make_unique<Native>()) {}

TForm::~TForm() {
    if (!sim::MachineAlive())
        return;
    if (native_->window != nullptr)
        sim::DestroyWindowTree(native_->window);
    native_->window = nullptr;
    native_->canvas.reset();
}

HWND TForm::Handle() {
    if (native_->window != nullptr && sim::FindWindowState(native_->window) != nullptr)
        return native_->window;
    const bool framed = BorderStyle != TBorderStyle::bsNone;
    SettleSizes();
    const int screenWidth = sim::PrimaryRect().Right;
    const int screenHeight = sim::PrimaryRect().Bottom;
    if (Position == TPosition::poScreenCenter) {
        left_ = (screenWidth - width_) / 2;
        top_ = (screenHeight - height_) / 2;
    }
    TRect rect = Rect(left_, top_, left_ + width_, top_ + height_);
    const bool maximized = WindowState == TWindowState::wsMaximized;
    if (maximized) {
        const int b = framed ? sim::kBorderThickness : 0;
        rect = Rect(-b, -b, screenWidth + b, screenHeight + b);
    }
    const TRect client = ClientInside(rect, framed);
    WindowPlaced(rect, client.Right - client.Left, client.Bottom - client.Top);

    sim::WindowState window;
    window.kind = sim::WindowKind::Form;
    window.form = this;
    window.rect = rect;
    window.client = client;
    window.framed = framed;
    window.maximized = maximized;
    window.topmost = FormStyle == TFormStyle::fsStayOnTop;
    window.text = Caption;
    native_->window = sim::AddWindow(window);

    if (!native_->canvas)
        native_->canvas = std::make_unique<TCanvas>();
    sim::DeviceContext dc;
    dc.kind = sim::DcKind::Client;
    dc.window = native_->window;
    dc.owner = native_->canvas.get();
    native_->canvas->SetHandle(sim::AddDc(dc));
    native_->canvas->Font = Font;
    native_->canvas->BrushColor = color_;

    for (const auto& component : components_) {
        if (auto* control = dynamic_cast<TWinControl*>(component.get()))
            control->CreateHandle();
    }
    return native_->window;
}

bool TForm::HandleAllocated() const {
    return native_->window != nullptr && sim::FindWindowState(native_->window) != nullptr;
}

namespace {

/// Moves a form's window, if it has one yet, to match its geometry fields.
void MoveFormWindow(HWND handle, int left, int top, int width, int height) {
    sim::WindowState* window = sim::FindWindowState(handle);
    if (window == nullptr)
        return;
    const TRect rect = Rect(left, top, left + width, top + height);
    sim::MoveWindowTo(handle, rect, ClientInside(rect, window->framed));
}

bool Framed(TBorderStyle style, HWND window) {
    if (const sim::WindowState* state = sim::FindWindowState(window))
        return state->framed;
    return style != TBorderStyle::bsNone;
}

}  // namespace

int TForm::FrameWidth() const {
    return FrameWidthFor(Framed(BorderStyle, native_->window));
}

int TForm::FrameHeight() const {
    return FrameHeightFor(Framed(BorderStyle, native_->window));
}

void TForm::PlaceWindow() {
    MoveFormWindow(native_->window, left_, top_, width_, height_);
}

void TForm::SetColor(TColor Value) {
    color_ = Value;
    if (native_->canvas)
        native_->canvas->BrushColor = Value;
    Invalidate();
}

void TForm::Show() {
    const HWND window = Handle();
    Visible = true;
    sim::WindowState* state = sim::FindWindowState(window);
    if (state == nullptr || state->visible)
        return;
    sim::SetWindowVisible(window, true);
    if (Activates && !State().otherApplicationActive)
        sim::Activate(window);
}

void TForm::Hide() {
    Visible = false;
    if (HandleAllocated())
        sim::SetWindowVisible(native_->window, false);
}

TCanvas* TForm::Canvas() {
    Handle();
    return native_->canvas.get();
}

void TForm::Invalidate() {
    InvalidateRect(Rect(0, 0, clientWidth_, clientHeight_));
}

void TForm::InvalidateRect(const TRect& Area) {
    if (!HandleAllocated())
        return;
    if (sim::WindowState* window = sim::FindWindowState(native_->window))
        sim::InvalidateClient(*window, Area);
}

void TForm::RepaintRect(const TRect& Area) {
    if (!HandleAllocated())
        return;
    PaintForm(*this, *native_->canvas, native_->window, Area, sim::PaintKind::Explicit);
}

void TForm::Repaint() {
    RepaintRect(Rect(0, 0, clientWidth_, clientHeight_));
}

void TForm::DestroyHandle() {
    if (native_->window == nullptr)
        return;
    if (sim::MachineAlive()) {
        for (const auto& component : components_) {
            auto* control = dynamic_cast<TWinControl*>(component.get());
            if (control == nullptr || control->native_->window == nullptr)
                continue;
            if (const sim::WindowState* child = sim::FindWindowState(control->native_->window)) {
                control->native_->savedText = child->text;
                control->native_->hasSavedText = true;
            }
            control->native_->window = nullptr;
        }
        sim::DestroyWindowTree(native_->window);
        if (native_->canvas) {
            sim::RemoveDc(native_->canvas->Handle());
            native_->canvas->SetHandle(nullptr);
        }
    }
    native_->window = nullptr;
}

void TForm::DefaultHandler(TMessage& Message) {
    Message.Result = 0;
    const HWND handle = native_->window;
    sim::WindowState* window = sim::FindWindowState(handle);
    if (window == nullptr)
        return;
    const int x = ShortAt(Message.LParam, 0);
    const int y = ShortAt(Message.LParam, 16);
    const TShiftState shift = State().currentShift;
    TRect newPlace;  // set by the messages that move the window
    switch (Message.Msg) {
        case sim::kWmPaint: {
            if (!window->hasInvalid)
                return;
            const TRect area = window->invalid;
            window->hasInvalid = false;
            PaintForm(*this, *native_->canvas, handle, area, sim::PaintKind::Message);
            return;
        }
        case sim::kWmActivate: {
            if ((Message.WParam & 0xFFFF) == 0)
                return;
            if (window->focus == nullptr) {
                TWinControl* first = nullptr;
                for (const auto& component : components_) {
                    auto* control = dynamic_cast<TWinControl*>(component.get());
                    if (control == nullptr || control->native_->window == nullptr)
                        continue;
                    if (control->native_->wantsFocus) {
                        first = control;
                        break;
                    }
                    if (first == nullptr || control->TabOrder < first->TabOrder)
                        first = control;
                }
                if (first != nullptr)
                    window->focus = first->native_->window;
            }
            Activated();
            return;
        }
        case sim::kWmMouseMove:
            MouseMovedTo(shift, x, y);
            return;
        case sim::kWmLButtonDown:
            LeftButtonWentDown(x, y);
            return;
        case sim::kWmLButtonUp:
            LeftButtonWentUp(x, y);
            return;
        case sim::kWmKeyDown:
            KeyWentDown(static_cast<WORD>(Message.WParam), shift);
            return;
        case sim::kWmSysKeyDown: {
            KeyWentDown(static_cast<WORD>(Message.WParam), shift);
            if (Message.WParam == sim::kVkF4 && (Message.LParam & (LPARAM(1) << 29)) != 0) {
                TMessage close;
                close.Msg = WM_SYSCOMMAND;
                close.WParam = SC_CLOSE;
                Dispatch(close);
            }
            return;
        }
        case WM_CLOSE:
            Close();
            return;
        case WM_SYSCOMMAND: {
            const WPARAM command = Message.WParam & 0xFFF0;
            if (command == SC_CLOSE) {
                TMessage close;
                close.Msg = WM_CLOSE;
                Dispatch(close);
            } else if (command == SC_SCREENSAVE) {
                State().recorder.screenSaverStarts.push_back(State().now);
            }
            return;
        }
        case sim::kWmDpiChanged:
            if (!ResolutionChanged(static_cast<int>((Message.WParam >> 16) & 0xFFFF)))
                return;
            newPlace = *reinterpret_cast<const TRect*>(Message.LParam);  // the proposed one
            break;
        case sim::kWmDisplayChange: {
            if (!window->maximized)
                return;
            const int b = window->framed ? sim::kBorderThickness : 0;
            newPlace = Rect(-b, -b, sim::PrimaryRect().Right + b, sim::PrimaryRect().Bottom + b);
            break;
        }
        default:
            return;
    }
    // The window moves to newPlace; the form's geometry follows.
    const TRect client = ClientInside(newPlace, window->framed);
    WindowPlaced(newPlace, client.Right - client.Left, client.Bottom - client.Top);
    sim::MoveWindowTo(handle, newPlace, client);
}
