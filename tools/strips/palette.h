// At most 256 colours for a frame, so that it can be written as a small
// indexed PNG: the frame's own colours when it has that few, else a median
// cut of them. Deterministic: the same frame gives the same bytes everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "frame.h"

namespace strips {

struct IndexedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, at most 256 entries
    std::vector<std::uint8_t> indices;   // one per pixel, rows top to bottom
};

IndexedFrame ReduceColours(const Frame& frame);

}  // namespace strips
