// The EXIF parser on its own: any TIFF structure gives an orientation of 1 to 8. (libFuzzer
// hands over a heap copy of exactly the input's size, so ASan sees any read past its end.)
#include <cstddef>
#include <cstdint>

#include "exif.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = photoset::ExifOrientation(data, size);
    fuzz::Check(orientation >= 1 && orientation <= 8, "the orientation is 1 to 8");
    return 0;
}
