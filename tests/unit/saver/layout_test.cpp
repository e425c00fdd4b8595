// Where the picture lands: the layout rule's worked examples, its ties and the
// strides of the wipes, computed in extended precision.
#include <gtest/gtest.h>

#include "support/program_test.h"

namespace {

// The screen and the scaling in percent go in; the last four fields are the expected size and
// corner of Image1 in screen pixels.
struct LayoutCase {
    int screenWidth, screenHeight, scaling;
    int width, height, left, top;
};

class Layout : public ProgramTest {};

// Half of the spare width goes to the left of the picture and four tenths of the spare height
// above it. For 1024x768 at 50 the picture is 512x384, so left is 512 / 2 = 256 and top is 384 *
// 0.4 = 153.6, rounded to 154. Above 100 percent the spare space is negative, and so is the
// corner.
TEST_F(Layout, PlacesThePictureAsTheRuleSays) {
    const LayoutCase cases[] = {
            {1024, 768, 100, 1024, 768, 0, 0},        {1024, 768, 50, 512, 384, 256, 154},
            {1280, 1024, 100, 1280, 1024, 0, 0},      {1280, 1024, 50, 640, 512, 320, 205},
            {1024, 768, 55, 563, 422, 230, 138},  // left 230.5 goes to even
            {1366, 768, 75, 1024, 576, 171, 77},  // width 1024.5 goes to even
            {1280, 800, 64, 819, 513, 230, 115},  // height exactly 512.5, computed just above
            {1024, 768, 150, 1536, 1152, -256, -154}, {800, 600, 75, 600, 450, 100, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screenWidth << "x" << c.screenHeight << " at " << c.scaling);
        StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s", c.screenWidth, c.screenHeight);
        StoreSettings(10, c.scaling);
        TRect placed;
        RunShowAndInspect(100, [&] { placed = saver::Form1->Image1->BoundsRect(); });
        EXPECT_EQ(placed, Rect(c.left, c.top, c.left + c.width, c.top + c.height));
    }
}

TEST_F(Layout, KeepsTheLastIntermediateInScaledSize) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s", 1280, 800);
    StoreSettings(10, 64);
    std::int64_t scaledSize = 0;
    RunShowAndInspect(100, [&] { scaledSize = Round(saver::ScaledSize); });
    // 64 percent of 768 is 491.52, rounded to 492. Scaled to the screen, 492 * 800 / 768 gives the
    // 512.5 of the layout table's tie.
    EXPECT_EQ(scaledSize, 492);
}

struct StrideCase {
    int screenWidth, rayStep, cellSize;
};

// The ray step is a quarter of the width and the cell size a twelfth. Ties go both ways: 1366 / 4
// = 341.5 gives 342, but 1362 / 4 = 340.5 gives 340.
TEST(Strides, RoundHalvesToEven) {
    const StrideCase cases[] = {
            {1024, 256, 85},  {1280, 320, 107}, {1366, 342, 114}, {1362, 340, 114},
            {1350, 338, 112}, {800, 200, 67},   {796, 199, 66},   {1152, 288, 96},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saver::RayStepFor(c.screenWidth), c.rayStep) << c.screenWidth;
        EXPECT_EQ(saver::CellSizeFor(c.screenWidth), c.cellSize) << c.screenWidth;
    }
}

}  // namespace
