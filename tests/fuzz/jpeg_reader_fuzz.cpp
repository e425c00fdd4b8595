// The JPEG reader, its EXIF orientation included, on any bytes: directly, and through
// DecodePhoto, which tells the formats apart by their content.
#include <cstddef>
#include <cstdint>

#include "photo.h"
#include "photo_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckPhotoReader(data, size, photoset::DecodeJpeg);
    fuzz::CheckPhotoReader(data, size, photoset::DecodePhoto);
    return 0;
}
