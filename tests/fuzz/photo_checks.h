// The promises of a photo reader, whatever its input: it either refuses the bytes in words
// (PhotoRefused) or gives a photo whose pixels match its size, within the size limit, with an
// orientation of 1 to 8. Any other exception escapes, and libFuzzer reports it as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "photo.h"

namespace fuzz {

template <typename Decode>
void CheckPhotoReader(const std::uint8_t* data, std::size_t size, Decode decode) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    photoset::Photo photo;
    try {
        photo = decode(bytes);
    } catch (const photoset::PhotoRefused& refused) {
        Check(refused.what()[0] != '\0', "a refusal gives its reason");
        return;
    }
    Check(photo.Width > 0 && photo.Height > 0, "a photo has pixels");
    const auto pixels = static_cast<std::int64_t>(photo.Width) * photo.Height;
    Check(pixels <= photoset::kMaximumPixels, "a photo above the size limit is refused");
    Check(photo.Pixels.size() == static_cast<std::size_t>(pixels),
          "a photo's pixels match its width and height");
    Check(photo.Orientation >= 1 && photo.Orientation <= 8, "the orientation is 1 to 8");
    for (const std::uint32_t pixel : photo.Pixels)
        Check((pixel >> 24) == 0, "pixels are 0x00RRGGBB");
}

}  // namespace fuzz
