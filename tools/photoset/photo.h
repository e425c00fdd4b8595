// A photo as make-saver takes it in: decoded to 0x00RRGGBB pixels as stored in its file,
// with the turn the file says it is to be shown at.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace photoset {

/// Photos above this many pixels are refused before they are decoded: at 4 bytes a pixel,
/// 100 megapixels already take 400 MB (phones' largest photos have about 108 million pixels,
/// and are refused with this message).
constexpr std::int64_t kMaximumPixels = 100'000'000;

/// Why a photo cannot be used, in words that follow its file name ("is empty").
class PhotoRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Photo {
    int Width = 0;  // as stored
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // rows top to bottom, 0x00RRGGBB
    int Orientation = 1;                // EXIF orientation, 1 to 8 (1: as stored)
};

/// Decodes a JPEG or PNG file of these bytes (told apart by their content, not their name);
/// throws PhotoRefused.
Photo DecodePhoto(const std::vector<std::uint8_t>& bytes);
/// Reads and decodes the file; throws PhotoRefused.
Photo ReadPhoto(const std::string& path);

/// The reason a file of this size and these dimensions is refused as too large, or "".
std::string SizeProblem(std::int64_t width, std::int64_t height);

// One decoder per format, over the project's libraries.
Photo DecodeJpeg(const std::vector<std::uint8_t>& bytes);
Photo DecodePng(const std::vector<std::uint8_t>& bytes);

}  // namespace photoset
