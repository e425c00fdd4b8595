// TForm::DefaultHandler: the standard handling of a form window's messages.
// Painting, activation and focus (none by a click where the form says so),
// closing, pointer input (moves and left-button clicks), keys (system keys
// included), commands from child buttons, colours of edit boxes, the size
// limits of a borderless maximised form, a move onto a monitor of another
// resolution; everything else goes to DefWindowProc. What the events do is the
// common code's.
#include <algorithm>

#include "platform/win32/native.h"

namespace {

int LowSigned(LPARAM value) {
    return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(value)));
}
int HighSigned(LPARAM value) {
    return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(value)));
}

bool HasSystemMenu(HWND window) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_SYSMENU) != 0;
}

}  // namespace

void TForm::DefaultHandler(TMessage& Message) {
    HWND window = native_->window;
    if (window == nullptr)
        return;
    const auto passOn = [&] {
        Message.Result = DefWindowProcA(window, Message.Msg, Message.WParam, Message.LParam);
    };
    Message.Result = 0;

    switch (Message.Msg) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            if (dc != nullptr && !IsRectEmpty(&paint.rcPaint)) {
                win32::PaintFormArea(*this, *native_, dc, paint.rcPaint);
            }
            EndPaint(window, &paint);
            return;
        }
        case WM_ERASEBKGND:
            Message.Result = 1;  // the paint routine covers the whole area
            return;

        case WM_ACTIVATE: {
            if (LOWORD(Message.WParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window, focus))
                    native_->focusedChild = focus;
                passOn();
                return;
            }
            HWND child = native_->focusedChild;
            if (child != nullptr && IsWindow(child) && IsChild(window, child)) {
                SetFocus(child);
            } else {
                passOn();
            }
            if (HIWORD(Message.WParam) == 0)
                Activated();  // not while minimised
            return;
        }

        case WM_CLOSE:
            Close();
            return;
        case WM_MOUSEACTIVATE:
            // A window that never activates keeps the active window and its focus on a click.
            if (!Activates) {
                Message.Result = MA_NOACTIVATE;
                return;
            }
            passOn();
            return;

        case WM_MOUSEMOVE:
            MouseMovedTo(win32::MouseShiftState(Message.WParam), LowSigned(Message.LParam),
                         HighSigned(Message.LParam));
            return;
        case WM_LBUTTONDOWN:
            // The capture brings the release here wherever it happens (the click rule is the
            // common code's).
            LeftButtonWentDown(LowSigned(Message.LParam), HighSigned(Message.LParam));
            SetCapture(window);
            return;
        case WM_LBUTTONUP:
            if (GetCapture() == window) {
                native_->releasingCapture = true;
                ReleaseCapture();
                native_->releasingCapture = false;
            }
            LeftButtonWentUp(LowSigned(Message.LParam), HighSigned(Message.LParam));
            return;
        case WM_CAPTURECHANGED:
            // Another window took the pointer between press and release.
            if (reinterpret_cast<HWND>(Message.LParam) != window && !native_->releasingCapture)
                LeftButtonAbandoned();
            return;

        case WM_KEYDOWN:
            KeyWentDown(static_cast<WORD>(Message.WParam), win32::KeyboardShiftState());
            return;
        case WM_SYSKEYDOWN:
            // Alt and F10 come as system keys: the form sees them, and the system still
            // gets them (Alt+F4 closes).
            KeyWentDown(static_cast<WORD>(Message.WParam), win32::KeyboardShiftState());
            passOn();
            return;
        case WM_SYSCOMMAND:
            // Without a system menu there is no menu to enter: keep the keys for the form.
            if ((Message.WParam & 0xFFF0) == SC_KEYMENU && !HasSystemMenu(window))
                return;
            passOn();  // SC_CLOSE becomes WM_CLOSE, SC_SCREENSAVE starts the screen saver
            return;

        case WM_COMMAND: {
            HWND child = reinterpret_cast<HWND>(Message.LParam);
            if (child == nullptr || HIWORD(Message.WParam) != BN_CLICKED)
                return;
            if (auto* button = dynamic_cast<TButton*>(win32::ControlFromWindow(child))) {
                if (button->OnClick)
                    Application->CallHandler([&] { button->OnClick(button); });
            }
            return;  // IDOK and IDCANCEL from the dialog navigation mean nothing here
        }
        case DM_GETDEFID: {
            // Enter presses the focused button (the message loop's dialog navigation asks).
            HWND focus = GetFocus();
            if (dynamic_cast<TButton*>(win32::ControlFromWindow(focus)) != nullptr) {
                Message.Result = MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
            }
            return;
        }
        case WM_CTLCOLOREDIT: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            if (TWinControl* control =
                        win32::ControlFromWindow(reinterpret_cast<HWND>(Message.LParam))) {
                SetTextColor(dc, win32::ColorRef(control->Font.Color));
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                Message.Result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
                return;
            }
            passOn();
            return;
        }

        case WM_GETMINMAXINFO:
            passOn();
            if (BorderStyle == TBorderStyle::bsNone) {
                // Maximised without a frame: exactly the primary screen.
                auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
                const int width = GetSystemMetrics(SM_CXSCREEN);
                const int height = GetSystemMetrics(SM_CYSCREEN);
                info->ptMaxPosition = POINT{0, 0};
                info->ptMaxSize = POINT{width, height};
                info->ptMaxTrackSize.x = std::max<LONG>(info->ptMaxTrackSize.x, width);
                info->ptMaxTrackSize.y = std::max<LONG>(info->ptMaxTrackSize.y, height);
            }
            return;
        case WM_DPICHANGED: {
            if (!ResolutionChanged(HIWORD(Message.WParam)))
                return;
            // The child windows and the form's canvas take the scaled fonts.
            for (const auto& component : Components()) {
                auto* control = dynamic_cast<TWinControl*>(component.get());
                if (control != nullptr && control->Handle() != nullptr) {
                    SendMessageA(control->Handle(), WM_SETFONT,
                                 reinterpret_cast<WPARAM>(win32::FontHandle(control->Font)), TRUE);
                }
            }
            if (native_->canvas)
                native_->canvas->Font = Font;
            // The size and place the system proposes for the new resolution.
            const auto* suggested = reinterpret_cast<const RECT*>(Message.LParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            ::InvalidateRect(window, nullptr, FALSE);
            return;
        }

        default:
            passOn();
            return;
    }
}
