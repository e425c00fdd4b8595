// Copying a short run of pixels, such as a row of one block of the dissolve.
// The C runtime's memmove is a call into a DLL (under Wine, a plain C one) that
// costs more than the 16 or 32 bytes such a run holds, and the dissolve copies
// some 700,000 of them; copied here, a run is a few moves the compiler can see.
#pragma once

#include <cstdint>

namespace pixel_runs {

/// Copies Count pixels from From to To; the two runs must not overlap.
inline void Copy(const std::uint32_t* From, std::uint32_t* To, std::int64_t Count) {
    std::int64_t i = 0;
    for (; i + 4 <= Count; i += 4)
        __builtin_memcpy(To + i, From + i, 4 * sizeof(std::uint32_t));
    for (; i < Count; ++i)
        To[i] = From[i];
}

}  // namespace pixel_runs
