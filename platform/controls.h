// Controls that live on a form: pictures, labels, edit boxes, buttons, timers.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "platform/types.h"

class TForm;

/// Anything a form owns.
class TComponent : public TObject {};

/// A control with a place on its form (in client pixels) and pointer events.
class TControl : public TComponent {
public:
    explicit TControl(TForm* Parent) : parent_(Parent) {}

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
    void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
    void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
    /// Moves and sizes the control; the areas it left and entered are repainted later.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    /// Left, Top, Left + Width, Top + Height (sides held in the 32-bit range).
    TRect BoundsRect() const;
    TForm* Parent() const { return parent_; }

    /// Marks the control's area for the next paint of its form.
    void Invalidate();
    /// Paints the control's area of its form now, dispatching no message.
    void Repaint();

    /// Left button pressed and released over the control.
    TNotifyEvent OnClick;
    /// Pointer moved over the control; X and Y relative to the control.
    TMouseMoveEvent OnMouseMove;

protected:
    TForm* parent_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
};

/// A control without a window of its own, painted by its form in the order of creation
/// (later controls lie above earlier ones and receive pointer input first).
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    /// Draws the control onto the form's canvas (form coordinates).
    virtual void Paint(TCanvas& Canvas) = 0;
    /// True when painting draws nothing at all.
    virtual bool PaintsNothing() const { return false; }
    /// True when painting sets every pixel of the control's bounds.
    virtual bool PaintsAllOfBounds() const { return false; }
};

/// Shows a picture; with Stretch it is drawn scaled to the control's bounds.
class TImage : public TGraphicControl {
public:
    explicit TImage(TForm* Parent);
    /// The picture shown; a change to it repaints the control later.
    TPicture* Picture() { return &picture_; }
    bool Stretch = false;
    void Paint(TCanvas& Canvas) override;
    bool PaintsNothing() const override { return picture_.Graphic() == nullptr; }
    bool PaintsAllOfBounds() const override { return Stretch && picture_.Graphic() != nullptr; }

private:
    TPicture picture_;
};

/// A line of text on the form.
class TLabel : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    String Caption;
    TFont Font;
    TColor Color = clWhite;  // background behind the text
    void Paint(TCanvas& Canvas) override;
    bool PaintsAllOfBounds() const override { return true; }
};

/// A control with a window of its own (an edit box, a button).
class TWinControl : public TControl {
public:
    explicit TWinControl(TForm* Parent);
    ~TWinControl() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    TFont Font;
    int TabOrder = 0;
    /// Gives the control the keyboard focus.
    void SetFocus();
    /// The control's window, made when the form's window is made (0 before).
    HWND Handle() const;

    struct Native;  // backend state: the child window

protected:
    /// Makes the child window; called by the form when it makes its own.
    friend class TForm;
    virtual void CreateHandle() = 0;
    std::unique_ptr<Native> native_;
};

/// A one-line edit box.
class TEdit : public TWinControl {
public:
    using TWinControl::TWinControl;
    /// The text now in the box, as the user left it.
    String Text() const;
    /// Shows Text in the box; reading it back gives exactly Text.
    void SetText(const String& Text);

protected:
    void CreateHandle() override;

private:
    String text_;  // before the window exists
};

/// A push button.
class TButton : public TWinControl {
public:
    using TWinControl::TWinControl;
    String Caption;

protected:
    void CreateHandle() override;
};

/// Calls OnTimer every Interval milliseconds from the message loop while Enabled.
class TTimer : public TComponent {
public:
    explicit TTimer(TForm* Owner);
    ~TTimer() override;
    std::uint32_t Interval() const { return interval_; }
    /// A value that differs from the current one restarts the period, an equal one changes
    /// nothing, 0 stops the timer. Periods above 0x7FFFFFFF ms are held at that maximum.
    void SetInterval(std::uint32_t Value);
    bool Enabled() const { return enabled_; }
    /// False stops the timer; True (from False) starts it anew, one full interval to the next
    /// event. Raises EOutOfResources "Not enough timers available" when it cannot start.
    void SetEnabled(bool Value);
    TNotifyEvent OnTimer;

    struct Native;  // backend state

private:
    void Update();  // starts or stops the backend's timer to match Interval and Enabled
    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
    std::unique_ptr<Native> native_;
};
