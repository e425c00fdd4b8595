// The JPEG reader, its EXIF orientation included, on any bytes: directly, at a size reduced to
// what the first photo's pictures need (libjpeg's DCT scaling), and through DecodePhoto, which
// tells the formats apart by their content.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fitting.h"
#include "photo.h"
#include "photo_checks.h"
#include "photo_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const photoset::SizeCheck largeEnough =
            photoset::LargeEnoughFor(photoset::PicturesOfPhoto(photoset::FitMode::Fill, true));
    fuzz::CheckPhotoReader(data, size, [](const std::vector<std::uint8_t>& bytes) {
        return photoset::DecodeJpeg(bytes);
    });
    fuzz::CheckPhotoReader(data, size, [](const std::vector<std::uint8_t>& bytes) {
        return photoset::DecodeJpeg(bytes, largeEnough);
    });
    fuzz::CheckPhotoReader(data, size, [](const std::vector<std::uint8_t>& bytes) {
        return photoset::DecodePhoto(bytes);
    });
    return 0;
}
