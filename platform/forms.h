// Forms, the application object and the screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/types.h"

enum class TBorderStyle { bsNone, bsSingle, bsSizeable };
enum class TWindowState { wsNormal, wsMaximized };
enum class TPosition { poDesigned, poScreenCenter };
enum class TFormStyle { fsNormal, fsStayOnTop };

/// A top-level window. A form's constructor is its description: it sets the
/// properties, adds the controls and binds the event handlers; sizes and
/// places are given at 96 pixels per inch and scaled to the screen's
/// resolution when the form is made (TApplication::CreateForm).
class TForm : public TComponent {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // --- Description (before the window exists) ---
    String Caption;
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    TWindowState WindowState = TWindowState::wsNormal;
    TPosition Position = TPosition::poDesigned;
    /// fsStayOnTop: the window stays above every window that is not itself on top.
    TFormStyle FormStyle = TFormStyle::fsNormal;
    /// False: showing or clicking the window never makes it the active window, so the keyboard
    /// focus stays where it was.
    bool Activates = true;
    TFont Font;
    bool Visible = false;  // shown when made
    int DesignPixelsPerInch = 96;

    /// Makes a component owned by the form; the form frees it.
    template <class T>
    T* Add() {
        auto component = std::make_unique<T>(this);
        T* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }

    // --- Geometry, in pixels ---
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetLeft(int Value);
    void SetTop(int Value);
    void SetWidth(int Value);
    void SetHeight(int Value);
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    /// Place and outer size at once: one move of the window.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TColor Color() const { return color_; }
    /// The background colour; the form repaints.
    void SetColor(TColor Value);

    // --- Window ---
    /// The form's window, made on first use.
    HWND Handle();
    bool HandleAllocated() const;
    void Show();
    void Hide();
    /// A close request: runs OnClose (Action starts as caHide); unless the handler sets
    /// caNone, closing the application's main form asks the application to terminate.
    void Close();
    /// The canvas of the form's client area.
    TCanvas* Canvas();
    /// Marks the whole client area for the next paint.
    void Invalidate();
    /// Marks a rectangle of the client area for the next paint.
    void InvalidateRect(const TRect& Area);
    /// Paints a rectangle of the client area now, dispatching no message.
    void RepaintRect(const TRect& Area);
    /// Paints the whole client area now.
    void Repaint();

    // --- Events ---
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnClick;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;
    TMouseMoveEvent OnMouseMove;

    /// Every message of the form's window passes here; the default hands it to
    /// DefaultHandler. A form overrides this to handle a message itself.
    virtual void Dispatch(TMessage& Message);
    /// The standard handling of a message (painting, input, closing, system commands).
    void DefaultHandler(TMessage& Message);

    struct Native;  // backend state: the window, its canvas

private:
    // The framework's rules for every backend (platform/common/form_*.cpp), and the hooks a
    // backend implements for them. Only the application object and the backends reach these,
    // through FormBackend (platform/common/form_backend.h); the units cannot.
    friend class TApplication;
    friend struct FormBackend;

    /// Paints the background, then every graphic control in order, onto Canvas (client
    /// coordinates; an off-screen buffer may stand for the window). Where one control
    /// covers the whole area (AreaHasOneLayer), only that control is painted.
    void PaintClient(TCanvas& Canvas, const TRect& Area);
    /// True when the topmost control that draws in Area sets every pixel of it, so that a
    /// paint of Area sets each pixel once and may go straight to the window.
    bool AreaHasOneLayer(const TRect& Area) const;
    /// Runs OnPaint; the backend calls it after the painted area reached the window,
    /// since the handler draws on Canvas(), straight onto the window.
    void RunOnPaint();
    /// The topmost graphic control at a client point, or null for the form itself.
    TGraphicControl* ControlAt(int X, int Y) const;
    /// Pointer moved: OnMouseMove of the control under it (relative coordinates) or of the form.
    void MouseMovedTo(TShiftState Shift, int X, int Y);
    /// The left button went down at a client point: a click may begin there.
    void LeftButtonWentDown(int X, int Y);
    /// The left button came up at a client point: a click, OnClick of the control or the form,
    /// when it went down on the same control (or on the form itself) and comes up inside the
    /// client area.
    void LeftButtonWentUp(int X, int Y);
    /// The window lost the pointer between press and release: no click comes of it.
    void LeftButtonAbandoned();
    /// A key went down (system keys included).
    void KeyWentDown(WORD Key, TShiftState Shift);
    /// The window became the active window: OnActivate when the form becomes the
    /// application's active form (not again when only another application was active).
    void Activated();
    /// Scales sizes, places and fonts from the design resolution to PixelsPerInch.
    void ScaleToResolution(int PixelsPerInch);
    /// The window went onto a monitor of another resolution: a framed form is laid out for it
    /// again and returns true (the backend then gives it the size the system proposes); a
    /// borderless form keeps its place, size and layout and returns false.
    bool ResolutionChanged(int PixelsPerInch);
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
    /// Destroys the window (its destroy handler runs before, in TApplication::DestroyForms).
    void DestroyHandle();

    // Outer and client sizes (form_geometry.cpp): the size given last of each pair is kept,
    // the other follows from the frame.
    /// Brings the derived sizes in line with the frame the window will have; the backend calls
    /// it when it makes the window.
    void SettleSizes();
    /// The window's place and sizes as the system left them; the backend reports every change.
    void WindowPlaced(const TRect& Outer, int ClientWidth, int ClientHeight);
    /// Backend: the frame's total width and height around the client area (0 without a frame),
    /// from the window when it exists, else for the window about to be made.
    int FrameWidth() const;
    int FrameHeight() const;
    /// Backend: moves and sizes the window, if it exists, to the form's place and outer size.
    void PlaceWindow();

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int clientWidth_ = 0, clientHeight_ = 0;
    TColor color_ = clGray;
    std::vector<std::unique_ptr<TComponent>> components_;
    std::unique_ptr<Native> native_;
    bool widthFromClient_ = true;  // the client width, not the outer width, was given last
    bool heightFromClient_ = true;
    bool leftButtonDown_ = false;             // a press that may become a click
    const TObject* pressedTarget_ = nullptr;  // the control or form it went down on
};

/// The application object: the forms it owns, the message loop, the default
/// exception handler.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    /// The running module's full path (ParamStr(0)).
    String ExeName() const;
    /// The executable's file name without folder and extension, every letter after the
    /// first in lower case: the caption of the default handler's message boxes.
    String Title() const;
    /// Prepares the application; nothing visible.
    void Initialize();

    /// Makes a form of class F owned by the application and stores it in Reference. The
    /// first form made becomes the main form. The form is scaled to the screen's resolution,
    /// its OnCreate runs, and it is shown when its description says Visible.
    template <class F>
    void CreateForm(F*& Reference) {
        auto form = std::make_unique<F>();
        Reference = form.get();
        AdoptForm(std::move(form));
    }

    /// Shows the main form and handles messages until a terminate request; it handles at
    /// least one message before it looks at that request.
    void Run();
    /// Asks the message loop to end; returns at once.
    void Terminate();
    bool Terminated() const { return terminated_; }
    /// Handles every message waiting for the thread and returns. With none left, it does
    /// what was left for such a moment (the kept copy of a picture drawn for the first time).
    void ProcessMessages();
    /// Waits for one message and handles it; first, with none waiting, does what was left for
    /// such a moment.
    void HandleMessage();

    TForm* MainForm() const { return mainForm_; }
    TForm* ActiveForm() const { return activeForm_; }
    void SetActiveForm(TForm* Form) { activeForm_ = Form; }

    /// Runs an event handler; an Exception it raises is shown by ShowException.
    template <class Handler>
    void CallHandler(Handler&& handler) {
        try {
            handler();
        } catch (const Exception& error) {
            ShowException(error);
        }
    }
    /// The default handler: a message box with a stop icon and OK, captioned with Title;
    /// a full stop is added when the message's last character sorts after ".".
    void ShowException(const Exception& Error);
    /// Hides and destroys the forms, the last made first, each after its OnDestroy.
    void DestroyForms();
    /// Hides and destroys one form the application owns, after its OnDestroy; Reference is
    /// cleared. Not for the main form, nor for a form whose own handler is running.
    template <class F>
    void FreeForm(F*& Reference) {
        TForm* form = Reference;
        Reference = nullptr;
        DestroyForm(form);
    }

private:
    void AdoptForm(std::unique_ptr<TForm> Form);
    void DestroyForm(TForm* Form);
    /// Clears the references to a form that is gone (the active and the main form).
    void Forget(const TForm* Form);
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    TForm* activeForm_ = nullptr;
    bool terminated_ = false;
};

/// The one application object.
extern TApplication* Application;

/// One monitor of the desktop, in the program's pixels (physical pixels: the program is per-monitor
/// DPI aware), in the screen coordinates where the primary monitor's top-left corner is 0, 0.
struct TMonitor {
    TRect BoundsRect;    // the whole monitor
    TRect WorkareaRect;  // without the task bar and other docked bars
    bool Primary = false;
    HMONITOR Handle = nullptr;
    /// The monitor's resolution in pixels per inch, asked of the system at each call (the
    /// Windows backend loads shcore for it at the first; without it, the system's resolution).
    int PixelsPerInch() const;
};

/// The primary screen, and the monitors of the desktop.
class TScreen : public TObject {
public:
    /// Width of the primary screen in pixels, asked of the system at each call. (Under Wine
    /// that question is a round trip to the server, so the Windows backend may answer from a
    /// reading at most 20 ms old; a display change forgets it at once.)
    int Width() const;
    /// Height of the primary screen in pixels, asked as Width is.
    int Height() const;
    /// The screen's resolution in pixels per inch.
    int PixelsPerInch() const;
    /// Every monitor of the desktop, the primary among them, asked of the system at each call
    /// (the order is the system's); their resolutions are asked only when read.
    std::vector<TMonitor> Monitors() const;
    /// The smallest rectangle that holds every monitor (the virtual screen).
    TRect DesktopRect() const;
};

/// The one screen object.
extern TScreen* Screen;
