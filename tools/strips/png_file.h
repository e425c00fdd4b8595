// Writes an indexed frame as a PNG file (8-bit palette, zlib's deflate at its
// best compression), the same bytes for the same frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

namespace strips {

std::vector<std::uint8_t> EncodePng(const IndexedFrame& frame);

}  // namespace strips
