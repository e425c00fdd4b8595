// A picture held as 0x00RRGGBB pixels, rows top to bottom: a screen filmed on
// the simulated machine, a shrunk copy of one, or a strip of several.
#pragma once

#include <cstdint>
#include <vector>

namespace strips {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Frame(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

/// The frame shrunk to width x height: every new pixel is the area-weighted mean of the pixels
/// it covers, in whole-number arithmetic, so the result is the same on every machine.
Frame Shrink(const Frame& frame, int width, int height);

/// The frames side by side, gap pixels of the fill colour between them.
Frame SideBySide(const std::vector<Frame>& frames, int gap, std::uint32_t fill);

}  // namespace strips
