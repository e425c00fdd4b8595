// Photos in the formats Windows itself decodes (HEIC, WebP, TIFF, GIF, BMP and any other the
// user's Windows has a codec for), read through the Windows Imaging Component into the same
// photo the JPEG and PNG readers give, so that fitting them is shared. Windows only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "photo.h"

namespace maker {

/// Decodes the first frame of a picture of these bytes with the system's codecs, with the
/// orientation its metadata gives (1 when none); throws photoset::PhotoRefused. The calling
/// thread must have COM initialised.
photoset::Photo DecodeWithSystemCodecs(const std::vector<std::uint8_t>& bytes);

/// DecodeWithSystemCodecs as the shared photo code's reader of other formats: each thread
/// that calls it joins COM once, and leaves it when the thread ends.
photoset::OtherFormatReader SystemCodecsReader();

/// Reads a photo of any format, as the shared maker does with SystemCodecsReader: JPEG (at the
/// smallest size largeEnough takes) and PNG by the shared readers, the rest by the system's
/// codecs. The path is UTF-8. Throws photoset::PhotoRefused.
photoset::Photo ReadAnyPhoto(const std::string& path, const photoset::SizeCheck& largeEnough = {});

}  // namespace maker
