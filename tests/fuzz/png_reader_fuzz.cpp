// The PNG reader, its eXIf orientation included, on any bytes.
#include <cstddef>
#include <cstdint>

#include "photo.h"
#include "photo_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckPhotoReader(data, size, photoset::DecodePng);
    return 0;
}
