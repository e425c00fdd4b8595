// Windowed controls as child windows of their form: TEdit over the system's
// "EDIT" class (subclassed for its click), TButton over "BUTTON" (a plain push
// button, not a default one). The form makes them in tab order when it makes
// its window and routes their notifications (form_messages.cpp). Labels and
// images have no windows: the form paints them.
#include "platform/win32/native.h"

namespace {

constexpr UINT_PTR kEditSubclassId = 1;

/// Makes the control's child window on its form's window.
HWND CreateChild(TWinControl& control, TWinControl::Native& native, LPCSTR windowClass,
                 const String& text, DWORD style, DWORD exStyle) {
    static int nextId = 100;        // above IDOK, IDCANCEL and the other dialog identifiers
    win32::LoadedCommonControls();  // the classes registered, before the first control
    HWND parent = control.Parent()->Handle();
    const int id = nextId++;
    HWND window = CreateWindowExA(
            exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
            control.Left(), control.Top(), control.Width(), control.Height(), parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), HInstance, nullptr);
    if (window == nullptr)
        throw EOutOfResources("Error creating window");
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(win32::FontHandle(control.Font)),
                 FALSE);
    native.window = window;
    native.id = id;
    return window;
}

/// Edit boxes keep no margins beside their text. The forms' fonts are raster fonts, for which
/// the system's edit boxes keep none, and the boxes are designed to fit their text so; a
/// TrueType font standing in for one (as under Wine) would get half a character on each
/// side, and "100" would no longer fit its box. The box sets its margins again whenever
/// it takes a font, so this follows every font.
void KeepNoMargins(HWND window) {
    SendMessageA(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

/// The edit box's own handling of a message.
LRESULT CallNext(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return win32::LoadedCommonControls().DefSubclassProc(window, message, wParam, lParam);
}

/// The edit box's own handling plus its click: a left press and release inside the box.
LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR reference) {
    auto* native = reinterpret_cast<TWinControl::Native*>(reference);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            native->leftButtonDown = true;
            break;
        case WM_LBUTTONUP: {
            const LRESULT result = CallNext(window, message, wParam, lParam);
            const bool pressed = native->leftButtonDown;
            native->leftButtonDown = false;
            RECT client;
            GetClientRect(window, &client);
            const POINT point = {static_cast<short>(LOWORD(lParam)),
                                 static_cast<short>(HIWORD(lParam))};
            auto* edit = dynamic_cast<TEdit*>(win32::ControlFromWindow(window));
            if (pressed && edit != nullptr && PtInRect(&client, point) && edit->OnClick) {
                win32::Guarded([&] { Application->CallHandler([&] { edit->OnClick(edit); }); });
            }
            return result;
        }
        case WM_SETFONT: {
            const LRESULT result = CallNext(window, message, wParam, lParam);
            KeepNoMargins(window);
            return result;
        }
        case WM_NCDESTROY:
            win32::LoadedCommonControls().RemoveWindowSubclass(window, EditProcedure,
                                                               kEditSubclassId);
            break;
        default:
            break;
    }
    return CallNext(window, message, wParam, lParam);
}

}  // namespace

TWinControl* win32::ControlFromWindow(HWND window) {
    if (window == nullptr || FormFromWindow(GetParent(window)) == nullptr)
        return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

TWinControl::TWinControl(TForm* Parent) : TControl(Parent), native_(std::make_unique<Native>()) {}

TWinControl::~TWinControl() {
    if (native_->window != nullptr && IsWindow(native_->window))
        DestroyWindow(native_->window);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (native_->window != nullptr)
        MoveWindow(native_->window, ALeft, ATop, AWidth, AHeight, TRUE);
}

void TWinControl::SetFocus() {
    if (native_->window != nullptr)
        ::SetFocus(native_->window);
}

HWND TWinControl::Handle() const {
    return native_->window;
}

String TEdit::Text() const {
    HWND window = native_->window;
    if (window == nullptr)
        return text_;
    const int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return String();
    String text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, &text[0], length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void TEdit::SetText(const String& Text) {
    text_ = Text;
    if (native_->window != nullptr)
        SetWindowTextA(native_->window, text_.c_str());
}

void TEdit::CreateHandle() {
    HWND window =
            CreateChild(*this, *native_, "EDIT", text_, ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    SendMessageA(window, EM_LIMITTEXT, 0, 0);  // no limit on the length
    win32::LoadedCommonControls().SetWindowSubclass(window, EditProcedure, kEditSubclassId,
                                                    reinterpret_cast<DWORD_PTR>(native_.get()));
    KeepNoMargins(window);  // the font came before the subclass
}

void TButton::CreateHandle() {
    CreateChild(*this, *native_, "BUTTON", Caption, BS_PUSHBUTTON, 0);
}
