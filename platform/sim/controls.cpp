// Windowed controls on the simulated machine: edit boxes and buttons as child
// windows of their form. They are painted with the form (a button: a face with
// a dark border and its caption centred; an edit box: white with a grey
// border and its text at the left), in the text boxes of DrawTextBoxes.
// A left press and release over a control clicks it and gives it the focus (a
// button also redraws itself pressed and released, through paint messages);
// Tab moves the focus in tab order; Space or Return clicks a focused button;
// typed characters append to a focused edit box and Backspace removes the
// last one; Alt+F4 closes the form.
#include <algorithm>

#include "platform/common/form_backend.h"
#include "platform/sim/state.h"

namespace sim {

namespace {

constexpr std::uint32_t kButtonFace = 0xD4D0C8;
constexpr std::uint32_t kButtonBorder = 0x404040;
constexpr std::uint32_t kEditBackground = 0xFFFFFF;
constexpr std::uint32_t kEditBorder = 0x7A7A7A;

// Four strips one pixel wide, all inside the rectangle, since Right and Bottom are exclusive: for
// (0, 0, 10, 5) the bottom strip is row 4 and the right one column 9.
void Outline(const Surface& surface, const TRect& r, std::uint32_t colour) {
    FillArea(surface, Rect(r.Left, r.Top, r.Right, r.Top + 1), colour);
    FillArea(surface, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), colour);
    FillArea(surface, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), colour);
    FillArea(surface, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), colour);
}

// screenClip is in screen coordinates. The drawing below uses the control's full rectangle and
// leaves the cutting to the surface, so a partial repaint gives the same pixels as a full one.
void PaintChildClipped(const WindowState& child, const TRect& screenClip) {
    if (!IsShown(child) || child.control == nullptr)
        return;
    const WindowState* parent = FindWindowState(child.parent);
    if (parent == nullptr)
        return;
    const TRect rect = WindowScreenRect(child);
    // Three limits apply: the area asked for, the control itself and the form's client area, so a
    // control that sticks out of its form is cut at the edge.
    const Surface surface = ScreenSurface(Intersect(Intersect(screenClip, rect), parent->client));
    if (!surface.Usable())
        return;
    const int fontHeight = child.control->Font.Height;
    const std::uint32_t textColour = ColourToPixel(child.control->Font.Color);
    const int cellHeight = TextCellHeight(fontHeight);
    const int textWidth = TextCellWidth(fontHeight) * static_cast<int>(child.text.size());
    // A control 25 high with cells of 13 starts its text (25 - 13) / 2 = 6 rows down. Cells taller
    // than the control give a negative offset, and the clip cuts them at top and bottom.
    const int textTop = rect.Top + (rect.Bottom - rect.Top - cellHeight) / 2;
    if (child.childKind == ChildKind::Button) {
        FillArea(surface, rect, kButtonFace);
        Outline(surface, rect, kButtonBorder);
        // With font height 13 a cell is 7 wide, so "OK" takes 14 and starts (75 - 14) / 2 = 30
        // pixels into a button 75 wide. A caption wider than the button loses both ends to the
        // clip.
        const int textLeft = rect.Left + (rect.Right - rect.Left - textWidth) / 2;
        DrawTextBoxes(surface, textLeft, textTop, child.text, fontHeight, textColour, kButtonFace);
    } else {
        FillArea(surface, rect, kEditBackground);
        Outline(surface, rect, kEditBorder);
        DrawTextBoxes(surface, rect.Left + 3, textTop, child.text, fontHeight, textColour,
                      kEditBackground);
    }
}

// Controls without a live window are left out, because the focus is stored as a window handle. A
// null form gives an empty list.
std::vector<TWinControl*> TabOrder(TForm* form) {
    std::vector<TWinControl*> controls;
    if (form == nullptr)
        return controls;
    for (const auto& component : FormBackend::Components(*form)) {
        if (auto* control = dynamic_cast<TWinControl*>(component.get())) {
            if (control->Handle() != nullptr)
                controls.push_back(control);
        }
    }
    // Stable, so controls with equal TabOrder keep the order of the form's component list.
    std::stable_sort(
            controls.begin(), controls.end(),
            [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    return controls;
}

// The handler is free to do anything, even remove the window, so both callers return straight
// afterwards without touching the window state again.
void Click(TWinControl* control) {
    if (control->OnClick)
        Application->CallHandler([&] { control->OnClick(control); });
}

}  // namespace

void PaintChild(const WindowState& child) {
    PaintChildClipped(child, WindowScreenRect(child));
}

// The area is in client coordinates of the form: with the client origin at (100, 50), a corner at
// (10, 10) becomes (110, 60) on the screen.
void PaintChildren(const WindowState& form, const TRect& area) {
    std::vector<const WindowState*> children;
    for (const auto& [key, window] : State().windows) {
        if (window.kind == WindowKind::Child && window.parent == form.handle)
            children.push_back(&window);
    }
    // The window map is not in painting order. Lower order values are painted first, so where
    // controls overlap the higher one ends on top.
    std::sort(children.begin(), children.end(),
              [](const WindowState* a, const WindowState* b) { return a->order < b->order; });
    const TRect screenArea = Offset(area, form.client.Left, form.client.Top);
    for (const WindowState* child : children)
        PaintChildClipped(*child, screenArea);
}

void HandleChildMessage(WindowState& child, const QueuedMessage& message) {
    TWinControl* control = child.control;
    const HWND handle = child.handle;
    WindowState* parent = FindWindowState(child.parent);
    if (control == nullptr)
        return;
    // The position is relative to the control and signed: a low word of 0xFFFB is -5, a point left
    // of the control. Without the 16-bit cast it would read as 65531.
    const int x = static_cast<std::int16_t>(message.lParam & 0xFFFF);
    const int y = static_cast<std::int16_t>((message.lParam >> 16) & 0xFFFF);
    switch (message.message) {
        case kWmLButtonDown:
            if (parent != nullptr)
                parent->focus = handle;
            // Only remembered here; the click itself waits for the release.
            child.leftDown = true;
            if (parent != nullptr && child.childKind == ChildKind::Button)
                InvalidateClient(*parent, child.rect);
            return;
        case kWmLButtonUp: {
            // A release whose press began elsewhere is no click.
            if (!child.leftDown)
                return;
            // Cleared before the click, as the window may be gone once the handler has run.
            child.leftDown = false;
            const TRect rect = child.rect;
            // A push button redraws itself released, through a paint message.
            if (parent != nullptr && child.childKind == ChildKind::Button)
                InvalidateClient(*parent, rect);
            // The release must still be over the control, so dragging off it cancels the click. A
            // button 75 wide accepts x from 0 to 74.
            if (x >= 0 && y >= 0 && x < rect.Right - rect.Left && y < rect.Bottom - rect.Top)
                Click(control);
            return;
        }
        case kWmMouseMove:
            if (control->OnMouseMove) {
                Application->CallHandler(
                        [&] { control->OnMouseMove(control, message.shift, x, y); });
            }
            return;
        case kWmKeyDown:
        case kWmSysKeyDown: {
            const WORD key = static_cast<WORD>(message.wParam);
            // Bit 29 of lParam says that Alt is held; F4 without it falls through and does
            // nothing.
            if (key == kVkF4 && (message.lParam & (LPARAM(1) << 29)) != 0) {
                if (parent != nullptr)
                    SendToForm(*parent, WM_SYSCOMMAND, SC_CLOSE, 0);
                return;
            }
            if (key == kVkTab && parent != nullptr) {
                const auto order = TabOrder(parent->form);
                if (order.empty())
                    return;
                auto it = std::find(order.begin(), order.end(), control);
                // The modulo wraps from the last control to the first: with three controls, index
                // 2 gives (2 + 1) % 3 = 0. A control missing from the list also leads to the
                // first.
                const std::size_t next =
                        it == order.end()
                                ? 0
                                : (static_cast<std::size_t>(it - order.begin()) + 1) % order.size();
                parent->focus = order[next]->Handle();
                return;
            }
            // The keyboard clicks at key-down, without the leftDown state that the mouse needs.
            if (child.childKind == ChildKind::Button && (key == kVkSpace || key == kVkReturn)) {
                if (parent != nullptr)
                    InvalidateClient(*parent, child.rect);
                Click(control);
                return;
            }
            if (child.childKind == ChildKind::Edit && key == kVkBack && !child.text.empty()) {
                child.text.pop_back();
                PaintChild(child);
            }
            return;
        }
        case kWmChar: {
            const auto character = static_cast<unsigned char>(message.wParam);
            // Control characters never enter the text. Backspace has already been handled as a key
            // above, and its character, 8, is dropped here.
            if (child.childKind != ChildKind::Edit || character < 0x20)
                return;
            child.text.push_back(static_cast<char>(character));
            PaintChild(child);
            return;
        }
        default:
            return;
    }
}

}  // namespace sim

namespace {

// Returns null for a control without a form. A child has no frame, so its client rectangle equals
// its window rectangle, both in the form's client coordinates.
HWND MakeChildWindow(TWinControl* control, sim::ChildKind kind, const std::string& text) {
    TForm* form = control->Parent();
    if (form == nullptr)
        return nullptr;
    sim::WindowState window;
    window.kind = sim::WindowKind::Child;
    window.childKind = kind;
    window.control = control;
    window.parent = form->Handle();
    window.rect = control->BoundsRect();
    window.client = window.rect;
    window.visible = true;
    window.text = text;
    const HWND handle = sim::AddWindow(window);
    // Paints from the registered window, found by its handle, and not from the local description.
    if (const sim::WindowState* made = sim::FindWindowState(handle)) {
        if (sim::IsShown(*made))
            sim::PaintChild(*made);
    }
    return handle;
}

}  // namespace

TWinControl::TWinControl(TForm* Parent) : TControl(Parent), native_(std::make_unique<Native>()) {}

TWinControl::~TWinControl() {
    // A control may outlive the simulated machine; its window state must then be left alone.
    if (sim::MachineAlive() && native_->window != nullptr)
        sim::DestroyWindowTree(native_->window);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The base class has already stored the bounds, so without a window they simply wait for
    // CreateHandle to read them.
    if (Handle() != nullptr)
        sim::MoveWindowTo(native_->window, BoundsRect(), BoundsRect());
}

void TWinControl::SetFocus() {
    const HWND window = Handle();
    if (window == nullptr) {
        // There is no window to focus yet, so the wish is kept in the native part.
        native_->wantsFocus = true;
        return;
    }
    // The inner lookup cannot give null, because Handle() has just found the same window.
    if (sim::WindowState* parent = sim::FindWindowState(sim::FindWindowState(window)->parent)) {
        parent->focus = window;
    }
}

// The stored handle can outlast its window, so it counts only while the machine still knows it.
HWND TWinControl::Handle() const {
    if (native_->window == nullptr || sim::FindWindowState(native_->window) == nullptr)
        return nullptr;
    return native_->window;
}

// A live window holds the current text, as typing changes only the window state. Without one,
// saved text goes before text_.
String TEdit::Text() const {
    if (const HWND window = Handle())
        return sim::FindWindowState(window)->text;
    return native_->hasSavedText ? native_->savedText : text_;
}

void TEdit::SetText(const String& Text) {
    text_ = Text;
    // Saved text would otherwise hide the new text, both in Text() and when the window is next
    // created.
    native_->hasSavedText = false;
    if (const HWND window = Handle())
        sim::machine().SetEditText(window, Text);
}

void TEdit::CreateHandle() {
    native_->window = MakeChildWindow(this, sim::ChildKind::Edit,
                                      native_->hasSavedText ? native_->savedText : text_);
    // The window now owns the text, so the saved copy is used only once.
    native_->hasSavedText = false;
}

void TButton::CreateHandle() {
    native_->window = MakeChildWindow(this, sim::ChildKind::Button, Caption);
}
