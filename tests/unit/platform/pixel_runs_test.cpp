// A short run of pixels is copied whole, in four-pixel steps and the rest one by
// one, and nothing beside it is touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/common/pixel_runs.h"

namespace {

TEST(PixelRuns, CopiesEveryPixelOfTheRunAndNothingBeside) {
    for (const int count : {0, 1, 3, 4, 5, 7, 8, 9, 12}) {
        SCOPED_TRACE(count);
        std::vector<std::uint32_t> from(16), to(16, 0xEEEEEEu);
        for (int i = 0; i < 16; ++i)
            from[static_cast<std::size_t>(i)] = 0x010203u * static_cast<std::uint32_t>(i + 1);
        pixel_runs::Copy(from.data() + 1, to.data() + 2, count);
        for (int i = 0; i < 16; ++i) {
            const bool inRun = i >= 2 && i < 2 + count;
            EXPECT_EQ(to[static_cast<std::size_t>(i)],
                      inRun ? from[static_cast<std::size_t>(i - 1)] : 0xEEEEEEu)
                    << i;
        }
    }
}

}  // namespace
