// Windows and device contexts of the simulated machine. Every shown window
// draws straight into the one framebuffer, clipped to its own rectangle and
// the screen (windows above it do not clip it). Hiding, moving or destroying
// a window shows the desktop colour there and asks the windows below to
// repaint. Bordered windows get a plain frame and caption bar.
#include <algorithm>

#include "platform/sim/state.h"

namespace sim {

namespace {

constexpr std::uint32_t kFrameColour = 0xD4D0C8;
constexpr std::uint32_t kCaptionColour = 0x0A246A;
constexpr std::uint32_t kCaptionTextColour = 0xFFFFFF;
constexpr int kCaptionFontHeight = -11;

std::uintptr_t Key(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

TRect ScreenRect() {
    return State().desktopRect;
}

}  // namespace

bool IsAbove(const WindowState& a, const WindowState& b) {
    if (a.topmost != b.topmost)
        return a.topmost;
    return a.z > b.z;
}

WindowState* FindWindowState(HWND window) {
    if (window == nullptr)
        return nullptr;
    auto& windows = State().windows;
    const auto it = windows.find(Key(window));
    return it == windows.end() ? nullptr : &it->second;
}

HWND AddWindow(WindowState window) {
    auto& s = State();
    if (window.kind == WindowKind::Form)
        LoadLibraryByName("uxtheme.dll");  // Windows' theming comes with a process's first window
    window.handle = reinterpret_cast<HWND>(0x10000 + NextHandleValue());
    window.order = ++s.orderCounter;
    window.z = ++s.zCounter;
    const HWND handle = window.handle;
    s.windows.emplace(Key(handle), std::move(window));
    return handle;
}

TRect WindowScreenRect(const WindowState& window) {
    if (window.kind != WindowKind::Child)
        return window.rect;
    const WindowState* parent = FindWindowState(window.parent);
    if (parent == nullptr)
        return window.rect;
    const TRect origin = ClientScreenRect(*parent);
    return Offset(window.rect, origin.Left, origin.Top);
}

TRect ClientScreenRect(const WindowState& window) {
    if (window.kind != WindowKind::Child)
        return window.client;
    return WindowScreenRect(window);
}

bool IsShown(const WindowState& window) {
    if (!window.visible)
        return false;
    if (window.kind != WindowKind::Child)
        return true;
    const WindowState* parent = FindWindowState(window.parent);
    return parent != nullptr && IsShown(*parent);
}

void RaiseWindow(WindowState& window) {
    window.z = ++State().zCounter;
}

void DrawFrame(const WindowState& window) {
    if (!window.framed || !IsShown(window))
        return;
    const Surface surface = ScreenSurface(window.rect);
    const TRect& r = window.rect;
    const TRect& c = window.client;
    FillArea(surface, Rect(r.Left, r.Top, r.Right, c.Top), kFrameColour);
    FillArea(surface, Rect(r.Left, c.Bottom, r.Right, r.Bottom), kFrameColour);
    FillArea(surface, Rect(r.Left, c.Top, c.Left, c.Bottom), kFrameColour);
    FillArea(surface, Rect(c.Right, c.Top, r.Right, c.Bottom), kFrameColour);
    const TRect caption = Rect(c.Left, r.Top + kBorderThickness, c.Right, c.Top);
    FillArea(surface, caption, kCaptionColour);
    Surface captionSurface = surface;
    captionSurface.clip = Intersect(surface.clip, caption);
    DrawTextBoxes(captionSurface, caption.Left + 4, caption.Top + 4, window.text,
                  kCaptionFontHeight, kCaptionTextColour, kCaptionColour);
}

void InvalidateClient(WindowState& window, const TRect& area) {
    if (window.kind != WindowKind::Form || !IsShown(window))
        return;
    const TRect client = Rect(0, 0, window.client.Right - window.client.Left,
                              window.client.Bottom - window.client.Top);
    const TRect part = Intersect(area, client);
    if (IsEmpty(part))
        return;
    window.invalid = window.hasInvalid ? Union(window.invalid, part) : part;
    window.hasInvalid = true;
    ++window.invalidSerial;
}

void Expose(const TRect& screenArea) {
    auto& s = State();
    const TRect area = Intersect(screenArea, ScreenRect());
    if (IsEmpty(area))
        return;
    FillArea(ScreenSurface(area), area, kDesktopColour);
    std::vector<WindowState*> below;
    for (auto& [key, window] : s.windows) {
        if (window.kind == WindowKind::Desktop || window.kind == WindowKind::Child)
            continue;
        if (!window.visible || IsEmpty(Intersect(window.rect, area)))
            continue;
        below.push_back(&window);
    }
    std::sort(below.begin(), below.end(),
              [](const WindowState* a, const WindowState* b) { return IsAbove(*b, *a); });
    for (WindowState* window : below) {
        if (window->kind == WindowKind::Host) {
            FillArea(ScreenSurface(area), Intersect(window->rect, area), window->fill);
            continue;
        }
        DrawFrame(*window);
        InvalidateClient(*window, Offset(area, -window->client.Left, -window->client.Top));
    }
}

void SetWindowVisible(HWND handle, bool visible) {
    WindowState* window = FindWindowState(handle);
    if (window == nullptr || window->visible == visible)
        return;
    window->visible = visible;
    if (visible) {
        if (window->kind == WindowKind::Child) {
            PaintChild(*window);
            return;
        }
        RaiseWindow(*window);
        if (window->kind == WindowKind::Host) {
            FillArea(ScreenSurface(window->rect), window->rect, window->fill);
            return;
        }
        DrawFrame(*window);
        InvalidateClient(*window, Rect(0, 0, window->client.Right - window->client.Left,
                                       window->client.Bottom - window->client.Top));
        return;
    }
    window->hasInvalid = false;
    if (window->kind == WindowKind::Child) {
        if (WindowState* parent = FindWindowState(window->parent))
            InvalidateClient(*parent, window->rect);
        return;
    }
    auto& s = State();
    if (s.active == handle)
        s.active = nullptr;
    Expose(window->rect);
}

void MoveWindowTo(HWND handle, const TRect& rect, const TRect& client) {
    WindowState* window = FindWindowState(handle);
    if (window == nullptr || (window->rect == rect && window->client == client))
        return;
    const TRect old = window->rect;
    window->rect = rect;
    window->client = client;
    if (!IsShown(*window))
        return;
    if (window->kind == WindowKind::Child) {
        if (WindowState* parent = FindWindowState(window->parent)) {
            InvalidateClient(*parent, old);
            InvalidateClient(*parent, rect);
        }
        return;
    }
    window->hasInvalid = false;
    Expose(old);
    DrawFrame(*window);
    InvalidateClient(*window, Rect(0, 0, client.Right - client.Left, client.Bottom - client.Top));
}

void DestroyWindowTree(HWND handle) {
    auto& s = State();
    WindowState* window = FindWindowState(handle);
    if (window == nullptr || window->kind == WindowKind::Desktop)
        return;
    std::vector<HWND> children;
    for (const auto& [key, child] : s.windows) {
        if (child.parent == handle)
            children.push_back(child.handle);
    }
    for (HWND child : children)
        DestroyWindowTree(child);
    window = FindWindowState(handle);
    const bool shown = IsShown(*window);
    const bool child = window->kind == WindowKind::Child;
    const TRect rect = window->rect;
    const HWND parent = window->parent;
    s.windows.erase(Key(handle));
    if (s.active == handle)
        s.active = nullptr;
    for (auto& [key, other] : s.windows) {
        if (other.focus == handle)
            other.focus = nullptr;
    }
    for (auto& [key, dc] : s.dcs) {
        if (dc.window == handle)
            dc.released = true;
    }
    if (!shown)
        return;
    if (child) {
        if (WindowState* p = FindWindowState(parent))
            InvalidateClient(*p, rect);
    } else {
        Expose(rect);
    }
}

HWND WindowAt(int x, int y) {
    auto& s = State();
    const WindowState* top = nullptr;
    for (const auto& [key, window] : s.windows) {
        if (window.kind == WindowKind::Desktop || window.kind == WindowKind::Child)
            continue;
        if (!window.visible || !Contains(window.rect, x, y))
            continue;
        if (top == nullptr || IsAbove(window, *top))
            top = &window;
    }
    if (top == nullptr)
        return nullptr;
    const WindowState* hit = nullptr;
    for (const auto& [key, window] : s.windows) {
        if (window.kind != WindowKind::Child || window.parent != top->handle || !window.visible)
            continue;
        if (!Contains(WindowScreenRect(window), x, y))
            continue;
        if (hit == nullptr || window.order > hit->order)
            hit = &window;
    }
    return hit != nullptr ? hit->handle : top->handle;
}

void Activate(HWND handle) {
    auto& s = State();
    WindowState* window = FindWindowState(handle);
    if (window == nullptr || window->kind != WindowKind::Form)
        return;
    const bool wasOther = s.otherApplicationActive;
    s.otherApplicationActive = false;
    if (s.active == handle && !wasOther)
        return;
    if (s.active != nullptr) {
        QueuedMessage inactive;
        inactive.window = s.active;
        inactive.message = kWmActivate;
        inactive.wParam = 0;  // WA_INACTIVE
        inactive.lParam = reinterpret_cast<LPARAM>(handle);
        Post(inactive);
    }
    QueuedMessage message;
    message.window = handle;
    message.message = kWmActivate;
    message.wParam = 1;  // WA_ACTIVE
    message.lParam = reinterpret_cast<LPARAM>(s.active);
    s.active = handle;
    Post(message);
}

// --- Device contexts ---

HDC AddDc(DeviceContext dc) {
    const HDC handle = reinterpret_cast<HDC>(0x40000 + NextHandleValue());
    State().dcs.emplace(Key(handle), std::move(dc));
    return handle;
}

DeviceContext* FindDc(HDC dc) {
    if (dc == nullptr)
        return nullptr;
    auto& dcs = State().dcs;
    const auto it = dcs.find(Key(dc));
    return it == dcs.end() ? nullptr : &it->second;
}

void RemoveDc(HDC dc) {
    State().dcs.erase(Key(dc));
}

DcKind KindOf(HDC dc) {
    const DeviceContext* context = FindDc(dc);
    return context == nullptr ? DcKind::None : context->kind;
}

Surface SurfaceOf(HDC handle) {
    Surface surface;
    DeviceContext* dc = FindDc(handle);
    if (dc == nullptr || dc->released)
        return surface;
    switch (dc->kind) {
        case DcKind::None:
            return surface;
        case DcKind::Memory:
            if (!dc->bitmap)
                return surface;
            surface.buffer = dc->bitmap.get();
            surface.clip = Rect(0, 0, dc->bitmap->width, dc->bitmap->height);
            break;
        case DcKind::Screen:
            surface = ScreenSurface(ScreenRect());
            break;
        case DcKind::Client:
        case DcKind::Window: {
            const WindowState* window = FindWindowState(dc->window);
            if (window == nullptr || !IsShown(*window))
                return surface;
            const TRect area = dc->kind == DcKind::Client ? ClientScreenRect(*window)
                                                          : WindowScreenRect(*window);
            surface = ScreenSurface(area);
            surface.originX += area.Left;
            surface.originY += area.Top;
            surface.clip = Offset(surface.clip, -area.Left, -area.Top);
            break;
        }
    }
    if (dc->hasClip)
        surface.clip = Intersect(surface.clip, dc->clip);
    return surface;
}

}  // namespace sim
