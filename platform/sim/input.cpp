// Injected input: mouse, keys and window messages scheduled at virtual times.
// Each event is routed when its time comes, as the system routes input: the
// mouse, when it arrives, to the topmost window under the pointer (client
// coordinates; nothing for a frame, the desktop or another program's window);
// keys and characters, when the program takes them from the queue, to the
// focus window of the active window then (nothing while another application
// is active).
#include "platform/sim/state.h"

namespace sim {

namespace {

constexpr WPARAM kMkLeftButton = 0x0001;
constexpr WPARAM kMkRightButton = 0x0002;
constexpr WPARAM kMkShift = 0x0004;
constexpr WPARAM kMkControl = 0x0008;
constexpr WPARAM kMkMiddleButton = 0x0010;
constexpr LPARAM kAltContext = LPARAM(1) << 29;

unsigned Flag(TShiftFlag flag) {
    return static_cast<unsigned>(flag);
}

LPARAM PointParam(int x, int y) {
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint16_t>(x));
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint16_t>(y));
    return static_cast<LPARAM>((high << 16) | low);
}

WPARAM MouseKeys(TShiftState shift) {
    WPARAM keys = 0;
    if ((shift & Flag(TShiftFlag::Left)) != 0)
        keys |= kMkLeftButton;
    if ((shift & Flag(TShiftFlag::Right)) != 0)
        keys |= kMkRightButton;
    if ((shift & Flag(TShiftFlag::Middle)) != 0)
        keys |= kMkMiddleButton;
    if ((shift & Flag(TShiftFlag::Shift)) != 0)
        keys |= kMkShift;
    if ((shift & Flag(TShiftFlag::Ctrl)) != 0)
        keys |= kMkControl;
    return keys;
}

unsigned ButtonFlag(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return Flag(TShiftFlag::Left);
        case MouseButton::Right:
            return Flag(TShiftFlag::Right);
        case MouseButton::Middle:
            return Flag(TShiftFlag::Middle);
    }
    return 0;
}

UINT ButtonMessage(MouseButton button, bool down) {
    switch (button) {
        case MouseButton::Left:
            return down ? kWmLButtonDown : kWmLButtonUp;
        case MouseButton::Right:
            return down ? kWmRButtonDown : kWmRButtonUp;
        case MouseButton::Middle:
            return down ? kWmMButtonDown : kWmMButtonUp;
    }
    return 0;
}

void DeliverMouse(UINT message, int x, int y, TShiftState shift) {
    auto& s = State();
    WindowState* window = FindWindowState(WindowAt(x, y));
    if (window == nullptr ||
        (window->kind != WindowKind::Form && window->kind != WindowKind::Child))
        return;
    const TRect client = ClientScreenRect(*window);
    if (!Contains(client, x, y))
        return;
    QueuedMessage queued;
    queued.window = window->handle;
    queued.message = message;
    queued.shift = shift | s.buttons;
    queued.wParam = MouseKeys(queued.shift);
    queued.lParam = PointParam(x - client.Left, y - client.Top);
    Post(queued);
}

}  // namespace

HWND KeyboardFocus() {
    auto& s = State();
    const WindowState* active = FindWindowState(s.active);
    if (active == nullptr || s.otherApplicationActive)
        return nullptr;
    return active->focus != nullptr ? active->focus : active->handle;
}

void Machine::PostMouseMove(std::uint64_t time, int x, int y, TShiftState shift) {
    At(time, [=] { DeliverMouse(kWmMouseMove, x, y, shift); });
}

void Machine::PostMouseDown(std::uint64_t time, int x, int y, MouseButton button) {
    At(time, [=] {
        sim::State().buttons |= ButtonFlag(button);
        DeliverMouse(ButtonMessage(button, true), x, y, 0);
    });
}

void Machine::PostMouseUp(std::uint64_t time, int x, int y, MouseButton button) {
    At(time, [=] {
        sim::State().buttons &= ~ButtonFlag(button);
        DeliverMouse(ButtonMessage(button, false), x, y, 0);
    });
}

void Machine::PostClick(std::uint64_t time, int x, int y, MouseButton button) {
    PostMouseDown(time, x, y, button);
    PostMouseUp(time, x, y, button);
}

void Machine::PostKeyDown(std::uint64_t time, WORD key, TShiftState shift) {
    At(time, [=] {
        TShiftState state = shift;
        if (key == kVkShift)
            state |= Flag(TShiftFlag::Shift);
        if (key == kVkControl)
            state |= Flag(TShiftFlag::Ctrl);
        if (key == kVkMenu)
            state |= Flag(TShiftFlag::Alt);
        const bool alt = (state & Flag(TShiftFlag::Alt)) != 0;
        QueuedMessage queued;
        queued.toFocus = true;
        queued.message = alt || key == kVkF10 ? kWmSysKeyDown : kWmKeyDown;
        queued.wParam = key;
        queued.lParam = 1 | (alt ? kAltContext : 0);
        queued.shift = state;
        Post(queued);
    });
}

void Machine::PostChar(std::uint64_t time, char character) {
    At(time, [=] {
        QueuedMessage queued;
        queued.toFocus = true;
        queued.message = kWmChar;
        queued.wParam = static_cast<unsigned char>(character);
        queued.lParam = 1;
        Post(queued);
    });
}

void Machine::PostWindowMessage(std::uint64_t time, HWND window, UINT message, WPARAM wParam,
                                LPARAM lParam) {
    At(time, [=] {
        QueuedMessage queued;
        queued.window = window;
        queued.message = message;
        queued.wParam = wParam;
        queued.lParam = lParam;
        queued.recordResult = true;
        Post(queued);
    });
}

}  // namespace sim
