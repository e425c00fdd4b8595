// Photo files made in the tests: JPEGs (with an EXIF orientation when asked) and PNGs of
// pixels given as 0x00RRGGBB, and the places in their headers that a damaged file changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace photo_files {

struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Data;  // 0x00RRGGBB
};

/// width x height pixels, each the colour of the quarter it lies in: top left, top right,
/// bottom left, bottom right.
Pixels Quarters(int width, int height, std::uint32_t topLeft, std::uint32_t topRight,
                std::uint32_t bottomLeft, std::uint32_t bottomRight);
/// Three upright bands: the left and right ones `side` pixels wide.
Pixels Bands(int width, int height, int side, std::uint32_t left, std::uint32_t middle,
             std::uint32_t right);

/// A baseline JPEG, quality 95; orientation 0 writes no EXIF segment.
std::vector<std::uint8_t> Jpeg(const Pixels& pixels, int orientation = 0);
/// An 8-bit RGBA PNG, every pixel of this alpha.
std::vector<std::uint8_t> Png(const Pixels& pixels, std::uint8_t alpha = 255);

/// The JPEG with its frame header's height and width replaced (as a damaged or hostile file
/// may give them).
std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> jpeg, int width, int height);
/// The PNG with its header's width and height replaced (its checksum made to match).
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                      std::uint32_t height);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace photo_files
