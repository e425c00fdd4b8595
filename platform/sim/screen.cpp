// The primary screen of the simulated machine: its size, resolution and
// framebuffer, and TScreen over them.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/sim/state.h"

int TScreen::Width() const {
    return sim::State().framebuffer.width;
}

int TScreen::Height() const {
    return sim::State().framebuffer.height;
}

int TScreen::PixelsPerInch() const {
    return sim::State().config.pixelsPerInch;
}

namespace sim {

void Machine::SetScreenSize(int width, int height) {
    auto& s = *state_;
    s.framebuffer.Reset(width, height, kDesktopColour);
    if (WindowState* desktop = FindWindowState(s.desktop)) {
        desktop->rect = Rect(0, 0, width, height);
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
              [](const WindowState* a, const WindowState* b) { return a->z < b->z; });
    for (WindowState* window : shown) {
        if (window->kind == WindowKind::Host) {
            Surface surface;
            surface.buffer = &s.framebuffer;
            surface.clip = Intersect(window->rect, Rect(0, 0, width, height));
            FillArea(surface, window->rect, window->fill);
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

std::uint32_t Machine::Pixel(int x, int y) const {
    const PixelBuffer& screen = state_->framebuffer;
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height)
        return 0;
    return screen.Row(y)[x];
}

void Machine::SetPixel(int x, int y, std::uint32_t colour) {
    PixelBuffer& screen = state_->framebuffer;
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height)
        return;
    screen.Row(y)[x] = colour;
}

void Machine::FillScreen(const TRect& area, std::uint32_t colour) {
    Surface surface;
    surface.buffer = &state_->framebuffer;
    surface.clip = Rect(0, 0, state_->framebuffer.width, state_->framebuffer.height);
    FillArea(surface, area, colour);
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
