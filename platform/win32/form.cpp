// TForm over a top-level window: making and destroying the window and its
// child controls, the frame's size and moving the window, showing and hiding,
// the form's canvas and the invalidate and repaint calls. Message handling is
// in form_messages.cpp, the paint routine in form_paint.cpp; closing, painting
// order, input routing, the click rule, outer and client sizes and scaling are
// the platform's common code.
#include <algorithm>

#include "platform/win32/native.h"

namespace {

DWORD StyleFor(TBorderStyle style) {
    switch (style) {
        case TBorderStyle::bsNone:
            return WS_POPUP | WS_CLIPCHILDREN;
        case TBorderStyle::bsSingle:
            return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                   WS_CLIPCHILDREN;
        case TBorderStyle::bsSizeable:
            break;
    }
    return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

/// On top, and never activated: no task-bar button either (a tool window), since the
/// window is no place to switch to.
DWORD ExStyleFor(const TForm& form) {
    DWORD exStyle = 0;
    if (form.FormStyle == TFormStyle::fsStayOnTop)
        exStyle |= WS_EX_TOPMOST;
    if (!form.Activates)
        exStyle |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    return exStyle;
}

/// The frame's width and height around the client area: from the live window when
/// there is one, otherwise from the style at the resolution the window will have.
SIZE FrameSize(HWND window, TBorderStyle borderStyle, DWORD exStyle) {
    if (window != nullptr) {
        RECT outer;
        RECT client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        return SIZE{(outer.right - outer.left) - client.right,
                    (outer.bottom - outer.top) - client.bottom};
    }
    RECT rect = {0, 0, 100, 100};
    win32::AdjustForFrame(rect, StyleFor(borderStyle), exStyle, win32::SystemDpi());
    return SIZE{(rect.right - rect.left) - 100, (rect.bottom - rect.top) - 100};
}

void MoveWindowTo(HWND window, int x, int y) {
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SizeWindowTo(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void win32::UpdateGeometry(TForm::Native& native) {
    if (native.window == nullptr || IsIconic(native.window))
        return;
    RECT outer;
    RECT client;
    GetWindowRect(native.window, &outer);
    GetClientRect(native.window, &client);
    FormBackend::WindowPlaced(*native.form, Rect(outer.left, outer.top, outer.right, outer.bottom),
                              client.right, client.bottom);
}

TForm::TForm() : native_(std::make_unique<Native>()) {
    native_->form = this;
}

TForm::~TForm() {
    DestroyHandle();
}

int TForm::FrameWidth() const {
    return FrameSize(native_->window, BorderStyle, ExStyleFor(*this)).cx;
}

int TForm::FrameHeight() const {
    return FrameSize(native_->window, BorderStyle, ExStyleFor(*this)).cy;
}

void TForm::PlaceWindow() {
    if (native_->window != nullptr) {
        SetWindowPos(native_->window, nullptr, left_, top_, width_, height_,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm::SetColor(TColor Value) {
    color_ = Value;
    if (native_->canvas)
        native_->canvas->BrushColor = Value;
    Invalidate();
}

HWND TForm::Handle() {
    if (native_->window != nullptr)
        return native_->window;

    // The outer size from whichever of outer and client size the description gave last.
    SettleSizes();
    const SIZE frame = FrameSize(nullptr, BorderStyle, ExStyleFor(*this));
    const int width = width_;
    const int height = height_;
    // A centred form is made where it will be shown: Wine on X without a window manager has
    // been seen to show a window that was moved while hidden at its first place for a moment.
    if (Position == TPosition::poScreenCenter && !native_->shown) {
        left_ = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top_ = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    win32::FormCreation creation{this, native_.get()};
    HWND window = CreateWindowExA(ExStyleFor(*this), win32::FormWindowClass(), Caption.c_str(),
                                  StyleFor(BorderStyle), left_, top_, width, height, nullptr,
                                  nullptr, HInstance, &creation);
    if (window == nullptr)
        throw EOutOfResources("Error creating window");
    native_->window = window;

    // The frame may differ from the computed one (the window's own resolution, the
    // system's metrics): make the client size the one asked for.
    const SIZE actualFrame = FrameSize(window, BorderStyle, ExStyleFor(*this));
    if ((widthFromClient_ && actualFrame.cx != frame.cx) ||
        (heightFromClient_ && actualFrame.cy != frame.cy)) {
        SizeWindowTo(window, widthFromClient_ ? clientWidth_ + actualFrame.cx : width,
                     heightFromClient_ ? clientHeight_ + actualFrame.cy : height);
    }
    win32::UpdateGeometry(*native_);

    native_->canvasDC = GetDC(window);
    native_->canvas = std::make_unique<TCanvas>();
    native_->canvas->SetHandle(native_->canvasDC);
    native_->canvas->Font = Font;
    native_->canvas->BrushColor = color_;

    // Child windows in tab order: the dialog navigation follows their z-order.
    std::vector<TWinControl*> controls;
    for (const auto& component : Components()) {
        if (auto* control = dynamic_cast<TWinControl*>(component.get()))
            controls.push_back(control);
    }
    std::stable_sort(
            controls.begin(), controls.end(),
            [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    for (TWinControl* control : controls) {
        control->CreateHandle();
        SetWindowPos(control->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    native_->hasTabStops = !controls.empty();
    if (!controls.empty())
        native_->focusedChild = controls.front()->Handle();
    return window;
}

bool TForm::HandleAllocated() const {
    return native_->window != nullptr;
}

void TForm::Show() {
    HWND window = Handle();
    Visible = true;
    if (IsWindowVisible(window)) {
        if (Activates)
            SetForegroundWindow(window);
        return;
    }
    if (!native_->shown) {
        native_->shown = true;
        if (Position == TPosition::poScreenCenter) {
            // Again with the window's real size, in one move (none when it is already there).
            const int left = (GetSystemMetrics(SM_CXSCREEN) - width_) / 2;
            const int top = (GetSystemMetrics(SM_CYSCREEN) - height_) / 2;
            if (left != left_ || top != top_) {
                left_ = left;
                top_ = top;
                MoveWindowTo(window, left_, top_);
            }
        }
    }
    if (WindowState == TWindowState::wsMaximized && BorderStyle == TBorderStyle::bsNone) {
        // Already the maximised size before showing: a window system that leaves the
        // sizing of full-screen windows to a window manager (Wine on X without one)
        // would otherwise keep the window at its designed size.
        SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!Activates) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
    } else {
        ShowWindow(window,
                   WindowState == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
    // The activation gives the focus to focusedChild; make sure when the system did not activate.
    if (GetActiveWindow() == window && native_->focusedChild != nullptr &&
        GetFocus() != native_->focusedChild) {
        SetFocus(native_->focusedChild);
    }
    UpdateWindow(window);
}

void TForm::Hide() {
    Visible = false;
    if (native_->window != nullptr)
        ShowWindow(native_->window, SW_HIDE);
}

TCanvas* TForm::Canvas() {
    Handle();
    return native_->canvas.get();
}

void TForm::Invalidate() {
    if (native_->window != nullptr)
        ::InvalidateRect(native_->window, nullptr, FALSE);
}

void TForm::InvalidateRect(const TRect& Area) {
    if (native_->window == nullptr)
        return;
    const RECT rect = {Area.Left, Area.Top, Area.Right, Area.Bottom};
    ::InvalidateRect(native_->window, &rect, FALSE);
}

void TForm::RepaintRect(const TRect& Area) {
    if (native_->window == nullptr || !IsWindowVisible(native_->window))
        return;
    RECT client;
    GetClientRect(native_->window, &client);
    const RECT wanted = {Area.Left, Area.Top, Area.Right, Area.Bottom};
    RECT area;
    if (!IntersectRect(&area, &client, &wanted))
        return;
    win32::PaintFormArea(*this, *native_, native_->canvasDC, area);
}

void TForm::Repaint() {
    if (native_->window == nullptr)
        return;
    RECT client;
    GetClientRect(native_->window, &client);
    RepaintRect(Rect(client.left, client.top, client.right, client.bottom));
}

void TForm::DestroyHandle() {
    HWND window = native_->window;
    if (window == nullptr)
        return;
    for (const auto& component : Components()) {
        auto* control = dynamic_cast<TWinControl*>(component.get());
        if (control == nullptr)
            continue;
        // Keep the edit's text for reading after the window is gone.
        if (auto* edit = dynamic_cast<TEdit*>(control))
            edit->SetText(edit->Text());
        control->native_->window = nullptr;
    }
    if (native_->canvas)
        native_->canvas->SetHandle(nullptr);
    ReleaseDC(window, native_->canvasDC);
    native_->canvasDC = nullptr;
    DestroyWindow(window);  // destroys the child windows too
    native_->window = nullptr;
    native_->focusedChild = nullptr;
    native_->hasTabStops = false;
    native_->shown = false;
    LeftButtonAbandoned();
    native_->buffer.Release();
}
