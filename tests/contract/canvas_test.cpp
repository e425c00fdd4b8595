// TCanvas: lines with the initial pen, copies between canvases with StretchBlt's rules, scaled
// pictures, text and fills, all clipped to the surface; and a form's canvas, which draws on the
// screen.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/winapi.h"
#include "support/contract_test.h"
#include "support/pixels.h"

namespace {

using contract::Filled;
using contract::MakeBitmap;
using contract::Screenshot;

// Checks TCanvas against GDI's rules for lines, copies, scaling, text and fills by drawing on
// small surfaces and reading the pixels back. Line and fill tests compare the exact set of black
// pixels, copy tests trace each pixel to its origin through a coordinate code, and scaling tests
// compare computed averages. Pixels read from a bitmap hold red in the high byte, while a TColor
// holds it in the low byte, so the same colour is written differently on the two sides.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// Collects the coordinates as a set, so that one comparison finds missing and surplus pixels
// alike, whatever order they were painted in.
std::set<std::pair<int, int>> BlackPixels(const TBitmap& bitmap) {
    std::set<std::pair<int, int>> black;
    const PixelView view = bitmap.Pixels();
    for (int y = 0; y < view.Height; ++y) {
        for (int x = 0; x < view.Width; ++x) {
            if (view.At(x, y) == kBlack)
                black.insert({x, y});
        }
    }
    return black;
}

// Encodes the position in the colour: (2, 1) gives 0x300020. The added ones keep (0, 0) from being
// black, and on the 8 by 8 surfaces used here no value reaches white, the colour that marks
// untouched pixels. From x = 15 on, the red part would overflow its byte.
std::uint32_t Source(int x, int y) {
    return static_cast<std::uint32_t>(0x100000 * (x + 1) + 0x10 * (y + 1));
}

class Canvas : public contract::ContractTest {};

struct LineCase {
    const char* what;
    int x0, y0, x1, y1;
    std::set<std::pair<int, int>> painted;  // on a 10 by 10 surface
};

TEST_F(Canvas, LineToPaintsUpToButNotTheEndPoint) {
    // In the last four cases the line passes exactly between two pixels at its middle step. From
    // (0, 0) to (1, 4), x is 0.5 at y = 2 and stays 0; drawn back from (1, 4), the same half moves
    // on to 0. Both directions thus paint (0, 2), and the two flat cases both paint (2, 0).
    const LineCase cases[] = {
            {"right", 1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
            {"left", 5, 1, 1, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
            {"down", 2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
            {"up", 2, 3, 2, 0, {{2, 3}, {2, 2}, {2, 1}}},
            {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
            {"one step", 4, 4, 5, 4, {{4, 4}}},
            {"no length", 4, 4, 4, 4, {}},
            {"clipped at the left and right",
             -5,
             7,
             15,
             7,
             {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}}},
            {"ending one past the bottom edge",
             9,
             5,
             9,
             10,
             {{9, 5}, {9, 6}, {9, 7}, {9, 8}, {9, 9}}},
            {"starting one before the top-left corner", -1, -1, 2, 2, {{0, 0}, {1, 1}}},
            {"wholly outside", -5, -5, -1, 20, {}},
            // GDI's Bresenham: a half rounds back in some octants and on in others.
            {"steep right-down: a half rounds back", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
            {"steep left-up: a half rounds on", 1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
            {"flat right-down: a half rounds back", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
            {"flat right-up: a half rounds on", 0, 1, 4, 0, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh surface for each case, as pixels left by an earlier line would join the set.
        auto bitmap = Filled(10, 10, kWhite);
        bitmap->Canvas()->MoveTo(c.x0, c.y0);
        bitmap->Canvas()->LineTo(c.x1, c.y1);
        EXPECT_EQ(BlackPixels(*bitmap), c.painted);
    }
}

TEST_F(Canvas, LinesWithHugeCoordinatesAreClippedToTheSurface) {
    auto bitmap = Filled(10, 10, kWhite);
    // The ends lie 4,000,000,000 apart, more than a signed 32-bit difference can hold, so the
    // clipping has to calculate in a wider type. It must also skip the part outside rather than
    // step through it.
    bitmap->Canvas()->MoveTo(-2000000000, 3);
    bitmap->Canvas()->LineTo(2000000000, 3);
    bitmap->Canvas()->MoveTo(-2000000000, -2000000000);
    bitmap->Canvas()->LineTo(2000000000, 2000000000);
    const auto black = BlackPixels(*bitmap);
    for (int x = 0; x < 10; ++x) {
        // Tests only that the expected pixels are present, because both lines share one surface
        // and the set holds the pixels of the two together.
        EXPECT_TRUE(black.count({x, 3})) << x;
        EXPECT_TRUE(black.count({x, x})) << x;
    }
}

TEST_F(Canvas, ThePenIsBlackOnAnyBrushAndFollowsTheLastPoint) {
    auto bitmap = Filled(10, 10, 0x123456);
    TCanvas* canvas = bitmap->Canvas();
    canvas->BrushColor = clWhite;
    canvas->MoveTo(0, 0);
    canvas->LineTo(3, 0);
    canvas->LineTo(3, 3);  // continues from (3, 0), which the first line left unpainted
    const auto black = BlackPixels(*bitmap);
    EXPECT_EQ(black,
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}));
    // The second line leaves out its end point too, so the background still shows there.
    EXPECT_EQ(bitmap->Pixels().At(3, 3), 0x123456u);
}

struct CopyCase {
    const char* what;
    TRect dest;
    TRect source;
    // Expected destination pixel -> source pixel (x, y), or (-1, -1) for untouched.
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> expected;
};

// Copies at equal sizes, inverted or not; which pixel a scaled copy takes is GDI's own
// (tests/contract/README.md), and the program copies only at equal sizes.
TEST_F(Canvas, CopyRectFollowsStretchBltRules) {
    // A marker that cannot be mistaken for a source pixel, since those have no negative
    // coordinates.
    const std::pair<int, int> untouched{-1, -1};
    // An inverted side runs backwards from its first coordinate. A destination from 4 to 0 covers
    // columns 4, 3, 2, 1, so column 4 takes source column 0, column 1 takes column 3, and column 0
    // stays untouched. A source from 4 to 0 is read as rows 4, 3, 2, 1 in the same way. When both
    // sides are inverted, the two reversals cancel out.
    const CopyCase cases[] = {
            {"equal sizes",
             Rect(2, 2, 6, 6),
             Rect(0, 0, 4, 4),
             {{{2, 2}, {0, 0}}, {{5, 5}, {3, 3}}, {{6, 6}, untouched}, {{1, 2}, untouched}}},
            // A negative extent covers the pixels from its start back, the start included.
            {"both inverted: no mirror",
             Rect(4, 4, 0, 0),
             Rect(4, 4, 0, 0),
             {{{1, 1}, {1, 1}}, {{4, 4}, {4, 4}}, {{0, 0}, untouched}, {{5, 5}, untouched}}},
            {"destination inverted across: mirrored",
             Rect(4, 0, 0, 4),
             Rect(0, 0, 4, 4),
             {{{1, 0}, {3, 0}}, {{4, 0}, {0, 0}}, {{2, 2}, {2, 2}}, {{0, 0}, untouched}}},
            {"source inverted down: mirrored",
             Rect(0, 0, 4, 4),
             Rect(0, 4, 4, 0),
             {{{0, 0}, {0, 4}}, {{0, 3}, {0, 1}}}},
            {"zero width copies nothing",
             Rect(0, 0, 0, 4),
             Rect(0, 0, 4, 4),
             {{{0, 0}, untouched}}},
            {"zero source height copies nothing",
             Rect(0, 0, 4, 4),
             Rect(0, 2, 4, 2),
             {{{0, 0}, untouched}}},
            {"destination off the surface",
             Rect(100, 100, 104, 104),
             Rect(0, 0, 4, 4),
             {{{7, 7}, untouched}}},
            {"source off the surface leaves the destination",
             Rect(0, 0, 4, 4),
             Rect(100, 0, 104, 4),
             {{{0, 0}, untouched}}},
            {"source partly off the surface",
             Rect(0, 0, 4, 1),
             Rect(6, 0, 10, 1),
             {{{0, 0}, {6, 0}}, {{1, 0}, {7, 0}}, {{2, 0}, untouched}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = MakeBitmap(8, 8, Source);
        auto dest = Filled(8, 8, kWhite);
        dest->Canvas()->CopyRect(c.dest, source->Canvas(), c.source);
        for (const auto& [at, from] : c.expected) {
            // An untouched pixel must still have the white it was filled with.
            const std::uint32_t want = from == untouched ? kWhite : Source(from.first, from.second);
            EXPECT_EQ(dest->Pixels().At(at.first, at.second), want) << at.first << "," << at.second;
        }
    }
}

TEST_F(Canvas, StretchDrawAtTheGraphicsSizeCopiesItExactly) {
    auto picture = MakeBitmap(4, 3, Source);
    auto dest = Filled(8, 8, kWhite);
    // The rectangle is 4 by 3, the picture's own size, so no pixel may be blended with a
    // neighbour.
    dest->Canvas()->StretchDraw(Rect(2, 3, 6, 6), picture.get());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 6;
            EXPECT_EQ(dest->Pixels().At(x, y), inside ? Source(x - 2, y - 3) : kWhite)
                    << x << "," << y;
        }
    }
}

struct ScaleCase {
    const char* what;
    std::vector<std::uint32_t> source;  // 4 by 1, blue channel only
    TRect rect;
    std::vector<std::uint32_t> expected;  // row 0 of the destination from x = 0
};

// Draws a row of four pixels into an eight-pixel white row and compares from x = 0. Pixels beyond
// the expected list are not checked.
void ExpectScaledRow(const ScaleCase& c) {
    SCOPED_TRACE(c.what);
    auto picture =
            MakeBitmap(4, 1, [&](int x, int) { return c.source[static_cast<std::size_t>(x)]; });
    auto dest = Filled(8, 1, kWhite);
    dest->Canvas()->StretchDraw(c.rect, picture.get());
    for (std::size_t x = 0; x < c.expected.size(); ++x)
        EXPECT_EQ(dest->Pixels().At(static_cast<int>(x), 0), c.expected[x]) << "x = " << x;
}

TEST_F(Canvas, StretchDrawAveragesWhenShrinking) {
    // Each result is weighted by how much of every source pixel it covers. From four pixels to
    // three, one result spans 4/3 of a pixel: the first is (0 + 120/3) * 3/4 = 30, the second (120
    // * 2/3 + 240 * 2/3) * 3/4 = 180, and the third (240/3 + 60) * 3/4 = 105.
    const ScaleCase cases[] = {
            {"halved: pairs averaged", {0, 100, 200, 40}, Rect(0, 0, 2, 1), {50, 120}},
            {"to one pixel: all averaged", {0, 100, 200, 40}, Rect(0, 0, 1, 1), {85}},
            {"three of four: coverage weights",
             {0, 120, 240, 60},
             Rect(0, 0, 3, 1),
             {30, 180, 105}},
            {"mirrored at equal size", {1, 2, 3, 4}, Rect(4, 0, 0, 1), {4, 3, 2, 1}},
    };
    for (const auto& c : cases)
        ExpectScaledRow(c);
}

TEST_F(Canvas, StretchDrawInterpolatesWhenEnlarging) {
    // Pixel centres are mapped back, so x falls at (x + 0.5) / 2 - 0.5 in the source. x = 1 gives
    // 0.25, a quarter of 200, which is 50; x = 2 gives 0.75, which is 150. x = 0 falls before the
    // first centre and takes the edge pixel.
    ExpectScaledRow({"doubled: bilinear between neighbours",
                     {0, 200, 0, 0},
                     Rect(0, 0, 8, 1),
                     {0, 50, 150, 150, 50, 0, 0, 0}});
}

TEST_F(Canvas, StretchDrawAveragesBlocksInTwoDimensions) {
    // Top-left 2 by 2 block: red 0, 40, 80, 120 -> 60; the rest grey 0x646464.
    auto picture = MakeBitmap(4, 4, [](int x, int y) {
        if (x < 2 && y < 2)
            return static_cast<std::uint32_t>((x + 2 * y) * 40) << 16;
        return 0x646464u;
    });
    auto dest = Filled(2, 2, kWhite);
    dest->Canvas()->StretchDraw(Rect(0, 0, 2, 2), picture.get());
    // The average of 60 is 0x3C in the red byte. The uniform grey must come out unchanged, which
    // it would not if the blocks ran into each other.
    EXPECT_EQ(dest->Pixels().At(0, 0), 0x3C0000u);
    EXPECT_EQ(dest->Pixels().At(1, 1), 0x646464u);
}

TEST_F(Canvas, AHugeStretchDrawOnAFormCoversWhatShows) {
    auto* form = MakeForm<contract::PlainForm>();
    form->Show();
    Application->ProcessMessages();  // the form's own first paint
    // One solid colour, so that scaling by any factor leaves it as it is and the result does not
    // depend on how pixels are blended.
    auto picture = Filled(16, 12, 0x808000);
    form->Canvas()->StretchDraw(Rect(-50000, -50000, 50000, 50000), picture.get());
    // This rectangle's sides are 4,000,000,000 long and do not fit in a signed 32-bit integer.
    form->Canvas()->StretchDraw(Rect(-2000000000, -2000000000, 2000000000, 2000000000),
                                picture.get());
    // Reads the screen because a form's canvas draws there; the two pixels checked are opposite
    // corners of the captured area.
    const auto shot = Screenshot(Rect(0, 0, 200, 100));
    EXPECT_EQ(shot->Pixels().At(0, 0), 0x808000u);
    EXPECT_EQ(shot->Pixels().At(199, 99), 0x808000u);
}

TEST_F(Canvas, TextLiesInItsCellsInTheFontColourOnTheBrush) {
    // The glyphs' shapes are the fonts' (tests/contract/README.md); where the text lies and in
    // which colours is the platform's.
    const std::uint32_t background = 0x00FF00;
    // Green is neither the text colour nor the brush, so each pixel that TextOut painted can be
    // told from one it left alone.
    auto bitmap = Filled(80, 40, background);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font.Height = -11;
    canvas->Font.Color = clBlack;
    canvas->BrushColor = clWhite;
    canvas->TextOut(2, 3, "A B");
    const PixelView view = bitmap->Pixels();
    int black = 0;
    int white = 0;
    for (int y = 0; y < view.Height; ++y) {
        for (int x = 0; x < view.Width; ++x) {
            const std::uint32_t pixel = view.At(x, y);
            if (pixel == background)
                continue;
            // A height of -11 measures the characters without their leading, so the cell may be
            // taller than 11 rows; twice that is allowed. The right-hand extent depends on the
            // font and is not limited.
            EXPECT_TRUE(x >= 2 && y >= 3 && y < 3 + 2 * 11) << x << "," << y;
            // Pixels of other colours are counted in neither total, so smoothed glyph edges do not
            // fail the test.
            if (pixel == kBlack)
                ++black;
            if (pixel == kWhite)
                ++white;
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(view.At(2, 3), kWhite);  // the cell's top-left corner: brush
}

TEST_F(Canvas, FillRectUsesTheBrushAndFillsInvertedRectanglesAsGdiDoes) {
    auto bitmap = Filled(5, 5, kWhite);
    TCanvas* canvas = bitmap->Canvas();
    canvas->BrushColor = static_cast<TColor>(0x0000FF);  // red in TColor order
    // Right and bottom are left out: columns and rows 1 and 2 are filled, and (3, 3) stays white.
    canvas->FillRect(Rect(1, 1, 3, 3));
    EXPECT_EQ(BlackPixels(*bitmap).size(), 0u);
    EXPECT_EQ(bitmap->Pixels().At(1, 1), 0xFF0000u);
    EXPECT_EQ(bitmap->Pixels().At(2, 2), 0xFF0000u);
    EXPECT_EQ(bitmap->Pixels().At(3, 3), kWhite);
    // Inverted: the sides' own pixels back from the start, start included.
    canvas->BrushColor = clBlack;
    // From 4 with an extent of -2, columns and rows 4 and 3 are filled, so the start is painted
    // and the end at 2 is not.
    canvas->FillRect(Rect(4, 4, 2, 2));
    EXPECT_EQ(BlackPixels(*bitmap),
              (std::set<std::pair<int, int>>{{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
    // Far larger than the surface: clipping leaves exactly its 5 by 5 = 25 pixels.
    canvas->FillRect(Rect(-100, -100, 100, 100));
    EXPECT_EQ(BlackPixels(*bitmap).size(), 25u);
}

}  // namespace
