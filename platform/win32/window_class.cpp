// Window classes and their window procedures: one class for forms, one for the
// hidden utility window that receives the timers' WM_TIMER. The form procedure
// keeps the form with its window and hands every message to TForm::Dispatch;
// no C++ exception leaves a procedure. The standard handling of messages is
// TForm::DefaultHandler's (form_messages.cpp), not this file's.
#include "platform/win32/native.h"

namespace {

constexpr char kFormClassName[] = "PlatformFormWindow";
constexpr char kUtilityClassName[] = "PlatformUtilityWindow";
constexpr int kNativeOffset = 0;  // window extra bytes: the form's backend state

ATOM formClassAtom = 0;

LRESULT CALLBACK FormWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* creation = static_cast<const win32::FormCreation*>(create->lpCreateParams);
        creation->native->window = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->form));
        SetWindowLongPtrA(window, kNativeOffset, reinterpret_cast<LONG_PTR>(creation->native));
    }
    TForm* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    TForm::Native* native =
            reinterpret_cast<TForm::Native*>(GetWindowLongPtrA(window, kNativeOffset));
    if (form == nullptr || native == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);

    if (message == WM_SIZE || message == WM_MOVE)
        win32::UpdateGeometry(*native);
    if (message == WM_DISPLAYCHANGE)
        win32::ForgetScreenSize();

    TMessage packed;
    packed.Msg = message;
    packed.WParam = wParam;
    packed.LParam = lParam;
    bool handled = false;
    win32::Guarded([&] {
        form->Dispatch(packed);
        handled = true;
    });
    const LRESULT result =
            handled ? packed.Result : DefWindowProcA(window, message, wParam, lParam);

    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        SetWindowLongPtrA(window, kNativeOffset, 0);
        native->window = nullptr;
    }
    return result;
}

LRESULT CALLBACK UtilityWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        win32::Guarded([&] { win32::TimerFired(static_cast<UINT_PTR>(wParam)); });
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HICON ApplicationIcon() {
    HICON icon = LoadIconA(HInstance, "MAINICON");
    return icon != nullptr ? icon : LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // IDI_APPLICATION
}

}  // namespace

LPCSTR win32::FormWindowClass() {
    if (formClassAtom == 0) {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        // An own device context: the form's canvas keeps it for the window's life.
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = FormWindowProcedure;
        windowClass.cbWndExtra = sizeof(LONG_PTR);
        windowClass.hInstance = HInstance;
        windowClass.hIcon = ApplicationIcon();
        windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
        windowClass.hbrBackground = nullptr;  // the form paints its whole client area
        windowClass.lpszClassName = kFormClassName;
        formClassAtom = RegisterClassExA(&windowClass);
        if (formClassAtom == 0)
            throw EOutOfResources("Cannot register the form window class");
    }
    return kFormClassName;
}

TForm* win32::FormFromWindow(HWND window) {
    if (window == nullptr || formClassAtom == 0)
        return nullptr;
    if (static_cast<ATOM>(GetClassLongPtrA(window, GCW_ATOM)) != formClassAtom)
        return nullptr;
    return reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

TForm::Native* win32::FormNativeFromWindow(HWND window) {
    if (FormFromWindow(window) == nullptr)
        return nullptr;
    return reinterpret_cast<TForm::Native*>(GetWindowLongPtrA(window, kNativeOffset));
}

HWND win32::UtilityWindow() {
    static HWND window = [] {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = UtilityWindowProcedure;
        windowClass.hInstance = HInstance;
        windowClass.lpszClassName = kUtilityClassName;
        if (RegisterClassExA(&windowClass) == 0)
            return static_cast<HWND>(nullptr);
        return CreateWindowExA(0, kUtilityClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               HInstance, nullptr);
    }();
    return window;
}

void win32::ShowEscapedException(const Exception& error) noexcept {
    try {
        if (Application != nullptr) {
            Application->ShowException(error);
            return;
        }
    } catch (...) {
    }
    MessageBoxA(nullptr, error.Message.c_str(), "Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

TShiftState win32::KeyboardShiftState() {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= static_cast<unsigned>(TShiftFlag::Shift);
    if (GetKeyState(VK_MENU) < 0)
        shift |= static_cast<unsigned>(TShiftFlag::Alt);
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= static_cast<unsigned>(TShiftFlag::Ctrl);
    return shift;
}

TShiftState win32::MouseShiftState(WPARAM keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= static_cast<unsigned>(TShiftFlag::Shift);
    if (GetKeyState(VK_MENU) < 0)
        shift |= static_cast<unsigned>(TShiftFlag::Alt);
    if (keys & MK_CONTROL)
        shift |= static_cast<unsigned>(TShiftFlag::Ctrl);
    if (keys & MK_LBUTTON)
        shift |= static_cast<unsigned>(TShiftFlag::Left);
    if (keys & MK_RBUTTON)
        shift |= static_cast<unsigned>(TShiftFlag::Right);
    if (keys & MK_MBUTTON)
        shift |= static_cast<unsigned>(TShiftFlag::Middle);
    return shift;
}
