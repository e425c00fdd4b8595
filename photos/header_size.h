// A photo's size as its header states it, from the first bytes of its file alone: enough to
// refuse a photo that is too large, or to know what decoding it will take, before the rest
// of the file is read.
#pragma once

#include <cstdint>
#include <vector>

namespace photoset {

/// The width and height in a PNG's header chunk; false when the bytes hold none.
bool PngHeaderSize(const std::vector<std::uint8_t>& bytes, std::int64_t& width,
                   std::int64_t& height);
/// The width and height in a JPEG's frame header, found by walking its segments; false when
/// the bytes end, or the image data starts, before one.
bool JpegHeaderSize(const std::vector<std::uint8_t>& bytes, std::int64_t& width,
                    std::int64_t& height);

}  // namespace photoset
