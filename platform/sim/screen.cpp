// The screen of the simulated machine: its monitors (the primary at 0, 0, the
// others anywhere around it, each with its own resolution), the framebuffer
// that holds them all, and TScreen over them. Monitors may leave gaps in
// their hull; the framebuffer keeps pixels there that no one sees.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/common/system_library.h"
#include "platform/sim/state.h"

int TScreen::Width() const {
    return sim::PrimaryRect().Right;
}

int TScreen::Height() const {
    return sim::PrimaryRect().Bottom;
}

int TScreen::PixelsPerInch() const {
    return sim::State().config.pixelsPerInch;
}

std::vector<TMonitor> TScreen::Monitors() const {
    return sim::State().monitors;
}

int TMonitor::PixelsPerInch() const {
    // Answered by shcore, as on Windows, which is loaded at the first question.
    LoadSystemLibrary("shcore.dll");
    const auto& known = sim::State().monitorPixelsPerInch;
    const auto found = known.find(Handle);
    return found != known.end() ? found->second : sim::State().config.pixelsPerInch;
}

TRect TScreen::DesktopRect() const {
    return sim::State().desktopRect;
}

namespace sim {

TRect PrimaryRect() {
    return State().monitors.front().BoundsRect;
}

void LayOutMonitors(int primaryWidth, int primaryHeight, const std::vector<MonitorConfig>& others) {
    auto& s = State();
    s.monitors.clear();
    s.monitorPixelsPerInch.clear();
    const auto add = [&](const TRect& bounds, const TRect& work, bool primary, int pixelsPerInch) {
        const auto handle = reinterpret_cast<HMONITOR>(NextHandleValue());
        s.monitors.push_back(TMonitor{bounds, work, primary, handle});
        s.monitorPixelsPerInch[handle] = pixelsPerInch;
    };
    const TRect primary = Rect(0, 0, std::max(0, primaryWidth), std::max(0, primaryHeight));
    add(primary, primary, true, s.config.pixelsPerInch);
    s.desktopRect = primary;
    for (const MonitorConfig& other : others) {
        add(other.bounds, IsEmpty(other.workArea) ? other.bounds : other.workArea, false,
            other.pixelsPerInch);
        s.desktopRect = Union(s.desktopRect, other.bounds);
    }
    s.otherMonitors = others;
    s.framebuffer.Reset(s.desktopRect.Right - s.desktopRect.Left,
                        s.desktopRect.Bottom - s.desktopRect.Top, kDesktopColour);
}

Surface ScreenSurface(const TRect& screenArea) {
    auto& s = State();
    Surface surface;
    surface.buffer = &s.framebuffer;
    surface.originX = -s.desktopRect.Left;
    surface.originY = -s.desktopRect.Top;
    surface.clip = Intersect(screenArea, s.desktopRect);
    return surface;
}

namespace {

/// The monitors change: every shown window draws again on the new screen, maximised forms
/// take the new primary size with WM_DISPLAYCHANGE, which every form gets.
void DisplayChanged(int width, int height, const std::vector<MonitorConfig>& others) {
    auto& s = State();
    LayOutMonitors(width, height, others);
    if (WindowState* desktop = FindWindowState(s.desktop)) {
        desktop->rect = PrimaryRect();
        desktop->client = desktop->rect;
    }
    std::vector<WindowState*> shown;
    for (auto& [key, window] : s.windows) {
        if ((window.kind == WindowKind::Form || window.kind == WindowKind::Host) &&
            window.visible) {
            shown.push_back(&window);
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](const WindowState* a, const WindowState* b) { return IsAbove(*b, *a); });
    for (WindowState* window : shown) {
        if (window->kind == WindowKind::Host) {
            FillArea(ScreenSurface(window->rect), window->rect, window->fill);
            continue;
        }
        DrawFrame(*window);
        InvalidateClient(*window, Rect(0, 0, window->client.Right - window->client.Left,
                                       window->client.Bottom - window->client.Top));
    }
    for (auto& [key, window] : s.windows) {
        if (window.kind != WindowKind::Form)
            continue;
        QueuedMessage message;
        message.window = window.handle;
        message.message = kWmDisplayChange;
        message.wParam = 32;
        message.lParam = static_cast<LPARAM>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                                             static_cast<std::uint32_t>(width & 0xFFFF));
        Post(message);
    }
}

}  // namespace

void Machine::SetScreenSize(int width, int height) {
    DisplayChanged(width, height, std::vector<MonitorConfig>(state_->otherMonitors));
}

void Machine::SetOtherMonitors(const std::vector<MonitorConfig>& monitors) {
    DisplayChanged(PrimaryRect().Right, PrimaryRect().Bottom, monitors);
}

TRect Machine::DesktopRect() const {
    return state_->desktopRect;
}

std::uint32_t Machine::Pixel(int x, int y) const {
    const TRect& desktop = state_->desktopRect;
    if (!Contains(desktop, x, y))
        return 0;
    return state_->framebuffer.Row(y - desktop.Top)[x - desktop.Left];
}

void Machine::SetPixel(int x, int y, std::uint32_t colour) {
    const TRect& desktop = state_->desktopRect;
    if (!Contains(desktop, x, y))
        return;
    state_->framebuffer.Row(y - desktop.Top)[x - desktop.Left] = colour;
}

void Machine::FillScreen(const TRect& area, std::uint32_t colour) {
    FillArea(ScreenSurface(area), area, colour);
}

bool Machine::SaveScreen(const std::string& path) const {
    const PixelBuffer& screen = state_->framebuffer;
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", screen.width, screen.height);
    std::vector<unsigned char> row(static_cast<std::size_t>(screen.width) * 3);
    bool ok = true;
    for (int y = 0; y < screen.height && ok; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const std::uint32_t p = screen.Row(y)[x];
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>((p >> 16) & 0xFF);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(p & 0xFF);
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && ok;
}

}  // namespace sim
