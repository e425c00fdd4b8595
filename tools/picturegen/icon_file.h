// Windows icon files: one image per size, the shell's sizes from 16 to 256 pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace picturegen {

/// The sizes an icon carries: what Explorer's views and the taskbar ask for at 96 to 192 dpi.
constexpr int kIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

/// A square image of an icon, RGBA rows top to bottom (alpha not premultiplied).
struct IconImage {
    int Size = 0;
    std::vector<std::uint8_t> Rgba;
};

/// An .ico file of the images, in their order: below 256 pixels as 32-bit DIBs (with an empty
/// AND mask, the alpha channel decides), at 256 as PNG, as Windows Vista and later read them.
std::vector<std::uint8_t> EncodeIcon(const std::vector<IconImage>& images);
/// One image as an 8-bit RGBA PNG file, the form of the icon's 256-pixel image.
std::vector<std::uint8_t> EncodePng(const IconImage& image);

}  // namespace picturegen
