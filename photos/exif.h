// The one EXIF field make-saver reads: how the camera turned the photo when it stored it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace photoset {

/// The orientation (1 to 8) in a TIFF structure of EXIF data (after the "Exif\0\0" of a JPEG's
/// APP1 segment, or a PNG's eXIf chunk); 1 when it names none or is damaged.
int ExifOrientation(const std::uint8_t* tiff, std::size_t size);

}  // namespace photoset
