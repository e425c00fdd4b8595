// Scaling in bands gives the pixels of one whole scaling, band after band, for every kind of
// axis the rule has (enlarged, reduced, mirrored, own size) and bands that do and do not divide
// the rows; and enlarging, whose rows are mixed several pixels at a time where the processor
// can, keeps every channel's full range and ignores a pixel's fourth byte.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/stretch.h"

namespace {

struct BandCase {
    const char* name;
    int sourceWidth;
    int sourceHeight;
    TRect rect;
    TRect area;
    int bandRows;
};

const BandCase kBandCases[] = {
        {"enlarged, bands dividing the rows", 7, 5, Rect(0, 0, 40, 32), Rect(0, 0, 40, 32), 8},
        {"enlarged, a shorter last band", 7, 5, Rect(0, 0, 40, 30), Rect(0, 0, 40, 30), 8},
        {"enlarged, one row a band", 3, 3, Rect(0, 0, 10, 9), Rect(0, 0, 10, 9), 1},
        {"a part of an enlarged rectangle", 9, 6, Rect(-20, -10, 50, 40), Rect(3, 4, 31, 27), 5},
        {"reduced", 40, 30, Rect(0, 0, 13, 11), Rect(0, 0, 13, 11), 4},
        {"reduced across, enlarged down", 40, 3, Rect(0, 0, 13, 17), Rect(0, 0, 13, 17), 6},
        {"mirrored both ways", 6, 4, Rect(30, 20, 0, 0), Rect(0, 0, 30, 20), 7},
        {"own size", 6, 4, Rect(2, 3, 8, 7), Rect(2, 3, 8, 7), 3},
        {"a band taller than the area", 5, 5, Rect(0, 0, 12, 12), Rect(0, 0, 12, 12), 100},
};

class ScaleInBands : public testing::TestWithParam<BandCase> {};

TEST_P(ScaleInBands, GivesTheWholeScalingBandByBand) {
    const BandCase& c = GetParam();
    std::vector<std::uint32_t> source;
    for (int y = 0; y < c.sourceHeight; ++y) {
        for (int x = 0; x < c.sourceWidth; ++x)
            source.push_back(static_cast<std::uint32_t>((x * 37 + y * 91) * 0x010305 & 0xFFFFFF));
    }
    const PixelView view{source.data(), c.sourceWidth, c.sourceHeight, c.sourceWidth};
    const int width = c.area.Right - c.area.Left;
    const int height = c.area.Bottom - c.area.Top;
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(width) * height);
    stretch::Scale(view, c.rect, c.area, {whole.data(), width});

    std::vector<std::uint32_t> band(static_cast<std::size_t>(width) * c.bandRows, 0xDEADBEEF);
    std::vector<std::uint32_t> joined;
    int nextRow = 0;
    stretch::ScaleInBands(
            view, c.rect, c.area, c.bandRows, {band.data(), width}, [&](int first, int count) {
                EXPECT_EQ(first, nextRow) << "bands come in order, none left out";
                EXPECT_GE(count, 1);
                EXPECT_LE(count, c.bandRows);
                joined.insert(joined.end(), band.begin(),
                              band.begin() + static_cast<std::ptrdiff_t>(count) * width);
                nextRow = first + count;
            });
    EXPECT_EQ(nextRow, height);
    EXPECT_EQ(joined, whole);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleInBands, testing::ValuesIn(kBandCases),
                         [](const testing::TestParamInfo<BandCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(StretchRule, EnlargingKeepsEachChannelAndIgnoresTheFourthByte) {
    struct Colour {
        const char* what;
        std::uint32_t pixel;  // every source pixel
        std::uint32_t shown;  // every destination pixel
    };
    const Colour colours[] = {
            {"white", 0x00FFFFFF, 0x00FFFFFF},
            {"each channel its own value", 0x00FE7F01, 0x00FE7F01},
            {"a fourth byte set", 0xFF102030, 0x00102030},
            {"black with a fourth byte", 0x80000000, 0x00000000},
    };
    for (const Colour& colour : colours) {
        SCOPED_TRACE(colour.what);
        const std::vector<std::uint32_t> source(5 * 3, colour.pixel);
        std::vector<std::uint32_t> out(17 * 11);
        stretch::Scale({source.data(), 5, 3, 5}, Rect(0, 0, 17, 11), Rect(0, 0, 17, 11),
                       {out.data(), 17});
        EXPECT_EQ(out, std::vector<std::uint32_t>(out.size(), colour.shown));
    }
}

}  // namespace
