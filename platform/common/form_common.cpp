// The parts of a form that are the same in every backend: closing, painting
// order, routing of pointer and key input to controls, the click rule,
// activation, scaling. Outer and client sizes are form_geometry.cpp's.
#include <cmath>

#include "platform/forms.h"

// Decides what a form does with closing, painting, input and a new resolution, and passes the
// events on to the program's handlers through Application->CallHandler. The order of components_
// is the stacking order throughout: painting runs forwards, searches for the topmost control run
// backwards. A click is put together from a press, which records its target, and a release, which
// compares with it. Scaling rewrites sizes and fonts relative to DesignPixelsPerInch and then
// updates that value.
void TForm::Dispatch(TMessage& Message) {
    DefaultHandler(Message);
}

// The handler may change the action. caNone keeps the form open; with any other value the main
// form ends the application and another form is only hidden.
void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        Application->CallHandler([&] { OnClose(this, action); });
    if (action == TCloseAction::caNone)
        return;
    if (Application->MainForm() == this) {
        Application->Terminate();
    } else {
        Hide();
    }
}

namespace {

bool Intersects(const TRect& a, const TRect& b) {
    // Strict comparisons: rectangles that merely share an edge do not intersect.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Contains(const TRect& outer, const TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// The topmost graphic control that draws something in the area, or null.
TGraphicControl* TopPainterIn(const std::vector<std::unique_ptr<TComponent>>& components,
                              const TRect& area) {
    // Backwards, because the component painted last lies on top.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* control = dynamic_cast<TGraphicControl*>(it->get());
        if (control != nullptr && !control->PaintsNothing() &&
            Intersects(control->BoundsRect(), area)) {
            return control;
        }
    }
    return nullptr;
}

}  // namespace

bool TForm::AreaHasOneLayer(const TRect& Area) const {
    // The top painter must fill its whole bounds and those must contain the area; otherwise the
    // form's colour or a lower control could show through, and PaintClient has to paint all
    // layers.
    const TGraphicControl* top = TopPainterIn(components_, Area);
    return top != nullptr && top->PaintsAllOfBounds() && Contains(top->BoundsRect(), Area);
}

void TForm::PaintClient(TCanvas& Canvas, const TRect& Area) {
    if (AreaHasOneLayer(Area)) {
        // Only that control shows there (the dissolve repaints its picture 18 times).
        TopPainterIn(components_, Area)->Paint(Canvas);
        return;
    }
    Canvas.BrushColor = color_;
    Canvas.FillRect(Area);
    for (const auto& component : components_) {
        auto* control = dynamic_cast<TGraphicControl*>(component.get());
        if (control != nullptr && Intersects(control->BoundsRect(), Area))
            control->Paint(Canvas);
    }
}

void TForm::RunOnPaint() {
    if (!OnPaint)
        return;
    // A form's canvas draws in the form's font on the form's colour.
    Canvas()->Font = Font;
    Canvas()->BrushColor = color_;
    Application->CallHandler([&] { OnPaint(this); });
}

TGraphicControl* TForm::ControlAt(int X, int Y) const {
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        auto* control = dynamic_cast<TGraphicControl*>(it->get());
        if (control == nullptr)
            continue;
        const TRect r = control->BoundsRect();
        // The right and bottom edges are outside, so a point between two adjoining controls
        // belongs to just one of them.
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom)
            return control;
    }
    return nullptr;
}

void TForm::MouseMovedTo(TShiftState Shift, int X, int Y) {
    if (TGraphicControl* control = ControlAt(X, Y)) {
        if (control->OnMouseMove) {
            Application->CallHandler([&] {
                control->OnMouseMove(control, Shift, X - control->Left(), Y - control->Top());
            });
        }
        // A control without a handler still takes the move; the form's own handler does not get
        // it.
        return;
    }
    if (OnMouseMove)
        Application->CallHandler([&] { OnMouseMove(this, Shift, X, Y); });
}

void TForm::LeftButtonWentDown(int X, int Y) {
    leftButtonDown_ = true;
    TGraphicControl* control = ControlAt(X, Y);
    // Kept only to be compared on release, where a press on the bare form counts as the form
    // itself.
    pressedTarget_ = control != nullptr ? static_cast<const TObject*>(control) : this;
}

void TForm::LeftButtonWentUp(int X, int Y) {
    if (!leftButtonDown_)
        return;
    // Cleared before the tests below, so a release that makes no click still ends the press.
    leftButtonDown_ = false;
    if (X < 0 || Y < 0 || X >= clientWidth_ || Y >= clientHeight_)
        return;
    TGraphicControl* control = ControlAt(X, Y);
    const TObject* target = control != nullptr ? static_cast<const TObject*>(control) : this;
    if (target != pressedTarget_)
        return;
    if (control != nullptr) {
        if (control->OnClick)
            Application->CallHandler([&] { control->OnClick(control); });
        return;
    }
    if (OnClick)
        Application->CallHandler([&] { OnClick(this); });
}

void TForm::LeftButtonAbandoned() {
    // The next release is then ignored, so a press that was broken off makes no click.
    leftButtonDown_ = false;
}

void TForm::KeyWentDown(WORD Key, TShiftState Shift) {
    if (!OnKeyDown)
        return;
    // A handler's change to the key would end with this local copy, as nothing reads it
    // afterwards.
    WORD key = Key;
    Application->CallHandler([&] { OnKeyDown(this, key, Shift); });
}

void TForm::Activated() {
    if (Application->ActiveForm() == this)
        return;
    // Set before the handler runs, so that a nested call for the same form returns at the check
    // above.
    Application->SetActiveForm(this);
    if (OnActivate)
        Application->CallHandler([&] { OnActivate(this); });
}

bool TForm::ResolutionChanged(int PixelsPerInch) {
    // Only a form with a frame can be dragged onto another monitor; a borderless form covers
    // its screen with a layout made for that screen's pixels.
    if (BorderStyle == TBorderStyle::bsNone)
        return false;
    ScaleToResolution(PixelsPerInch);
    return true;
}

void TForm::ScaleToResolution(int PixelsPerInch) {
    if (PixelsPerInch <= 0 || PixelsPerInch == DesignPixelsPerInch)
        return;
    const auto scale = [&](int value) {
        // Halves round away from zero, alike for both signs: from 96 to 144 pixels per inch, 13
        // becomes 20 and a font height of -13 becomes -20. Multiplying as double avoids integer
        // overflow.
        return static_cast<int>(
                std::lround(static_cast<double>(value) * PixelsPerInch / DesignPixelsPerInch));
    };
    Font.Height = scale(Font.Height);
    // The size the description gave is the one scaled; the other follows from the frame.
    if (widthFromClient_) {
        // Goes through the setter for the size that was given, which keeps widthFromClient_ as it
        // is and works out the outer width from the frame.
        SetClientWidth(scale(clientWidth_));
    } else {
        SetWidth(scale(width_));
    }
    if (heightFromClient_) {
        SetClientHeight(scale(clientHeight_));
    } else {
        SetHeight(scale(height_));
    }
    for (const auto& component : components_) {
        auto* control = dynamic_cast<TControl*>(component.get());
        if (control == nullptr)
            continue;
        control->SetBounds(scale(control->Left()), scale(control->Top()), scale(control->Width()),
                           scale(control->Height()));
        if (auto* label = dynamic_cast<TLabel*>(control))
            label->Font.Height = scale(label->Font.Height);
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
            windowed->Font.Height = scale(windowed->Font.Height);
        }
    }
    // Must come last, since scale reads the old value through its reference. A second call with
    // the same resolution then changes nothing.
    DesignPixelsPerInch = PixelsPerInch;
}
