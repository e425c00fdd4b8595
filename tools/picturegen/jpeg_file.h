// Baseline JFIF encoding and decoding through libjpeg.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace picturegen {

// A baseline (sequential, not progressive) JFIF file with three YCbCr
// components, 2x2 subsampled chroma, optimised Huffman tables.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality);
// Decodes a JPEG file back to RGB, as the viewers of the pictures will.
Image DecodeJpeg(const std::vector<std::uint8_t>& bytes);

}  // namespace picturegen
