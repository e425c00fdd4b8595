// TCanvas: lines with the initial pen, copies between canvases with StretchBlt's
// rules, huge scaled pictures, text and fills; all clipped to the surface.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

class Canvas : public platform_test::PlatformTest {
protected:
    /// A bitmap of the size, every pixel the colour (0x00RRGGBB).
    static std::unique_ptr<TBitmap> Filled(int width, int height, std::uint32_t colour) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(width, height);
        Fill(*bitmap, [colour](int, int) { return colour; });
        return bitmap;
    }
    /// Sets every pixel of a bitmap from f(x, y) through its canvas (1 by 1 fills).
    template <class F>
    static void Fill(TBitmap& bitmap, F f) {
        TCanvas* canvas = bitmap.Canvas();
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                const std::uint32_t p = f(x, y);
                // TColor is 0x00BBGGRR.
                canvas->BrushColor =
                        static_cast<TColor>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
                canvas->FillRect(Rect(x, y, x + 1, y + 1));
            }
        }
    }
    static std::set<std::pair<int, int>> BlackPixels(const TBitmap& bitmap) {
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
    static std::uint32_t Source(int x, int y) {
        return static_cast<std::uint32_t>(0x100000 * (x + 1) + 0x10 * (y + 1));
    }
};

struct LineCase {
    const char* what;
    int x0, y0, x1, y1;
    std::set<std::pair<int, int>> painted;  // on a 10 by 10 surface
};

TEST_F(Canvas, LineToPaintsUpToButNotTheEndPoint) {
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
            {"steep, rounding half up", 0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bitmap = Filled(10, 10, kWhite);
        bitmap->Canvas()->MoveTo(c.x0, c.y0);
        bitmap->Canvas()->LineTo(c.x1, c.y1);
        EXPECT_EQ(BlackPixels(*bitmap), c.painted);
    }
}

TEST_F(Canvas, HugeCoordinatesAreClippedCheaply) {
    auto bitmap = Filled(10, 10, kWhite);
    const auto start = std::chrono::steady_clock::now();
    bitmap->Canvas()->MoveTo(-2000000000, 3);
    bitmap->Canvas()->LineTo(2000000000, 3);
    bitmap->Canvas()->MoveTo(-2000000000, -2000000000);
    bitmap->Canvas()->LineTo(2000000000, 2000000000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    const auto black = BlackPixels(*bitmap);
    for (int x = 0; x < 10; ++x) {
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
    EXPECT_EQ(bitmap->Pixels().At(3, 3), 0x123456u);
}

TEST_F(Canvas, LinesAreRecordedWithTheirTarget) {
    TForm* form = MakeForm();
    form->Show();
    auto bitmap = Filled(4, 4, kWhite);
    form->Canvas()->MoveTo(1, 2);
    form->Canvas()->LineTo(30, 40);
    bitmap->Canvas()->MoveTo(0, 0);
    bitmap->Canvas()->LineTo(3, 0);
    const auto& lines = m.recorder().lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dc, form->Canvas()->Handle());
    EXPECT_EQ(lines[0].kind, sim::DcKind::Client);
    EXPECT_EQ(lines[0].window, form->Handle());
    EXPECT_EQ(std::vector<int>({lines[0].fromX, lines[0].fromY, lines[0].toX, lines[0].toY}),
              std::vector<int>({1, 2, 30, 40}));
    EXPECT_EQ(lines[1].kind, sim::DcKind::Memory);
    EXPECT_EQ(m.Pixel(1, 2), kBlack);
    m.recorder().recordLines = false;
    form->Canvas()->LineTo(0, 0);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(m.recorder().lineCount, 3u);
}

struct CopyCase {
    const char* what;
    TRect dest;
    TRect source;
    // Expected destination pixel -> source pixel (x, y), or (-1, -1) for untouched.
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> expected;
};

TEST_F(Canvas, CopyRectFollowsStretchBltRules) {
    const std::pair<int, int> untouched{-1, -1};
    const CopyCase cases[] = {
            {"equal sizes",
             Rect(2, 2, 6, 6),
             Rect(0, 0, 4, 4),
             {{{2, 2}, {0, 0}}, {{5, 5}, {3, 3}}, {{6, 6}, untouched}, {{1, 2}, untouched}}},
            {"both inverted: no mirror",
             Rect(4, 4, 0, 0),
             Rect(4, 4, 0, 0),
             {{{0, 0}, {0, 0}}, {{3, 3}, {3, 3}}, {{4, 4}, untouched}}},
            {"destination inverted across: mirrored",
             Rect(4, 0, 0, 4),
             Rect(0, 0, 4, 4),
             {{{0, 0}, {3, 0}}, {{3, 0}, {0, 0}}, {{1, 2}, {2, 2}}, {{4, 0}, untouched}}},
            {"source inverted down: mirrored",
             Rect(0, 0, 4, 4),
             Rect(0, 4, 4, 0),
             {{{0, 0}, {0, 3}}, {{0, 3}, {0, 0}}}},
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
            {"enlarged twice, nearest pixel",
             Rect(0, 0, 8, 8),
             Rect(0, 0, 4, 4),
             {{{0, 0}, {0, 0}}, {{1, 1}, {0, 0}}, {{2, 3}, {1, 1}}, {{7, 7}, {3, 3}}}},
            {"shrunk to half, nearest pixel",
             Rect(0, 0, 4, 4),
             Rect(0, 0, 8, 8),
             {{{0, 0}, {1, 1}}, {{3, 3}, {7, 7}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = std::make_unique<TBitmap>();
        source->SetSize(8, 8);
        Fill(*source, Source);
        auto dest = Filled(8, 8, kWhite);
        dest->Canvas()->CopyRect(c.dest, source->Canvas(), c.source);
        for (const auto& [at, from] : c.expected) {
            const std::uint32_t want = from == untouched ? kWhite : Source(from.first, from.second);
            EXPECT_EQ(dest->Pixels().At(at.first, at.second), want) << at.first << "," << at.second;
        }
    }
}

TEST_F(Canvas, CopyRectIsRecordedWithBothDeviceContexts) {
    auto source = Filled(4, 4, kWhite);
    auto dest = Filled(4, 4, kWhite);
    dest->Canvas()->CopyRect(Rect(0, 768, 800, 600), source->Canvas(), Rect(1, 2, 3, 4));
    ASSERT_EQ(m.recorder().copyRects.size(), 1u);
    const auto& copy = m.recorder().copyRects[0];
    EXPECT_EQ(copy.dest, Rect(0, 768, 800, 600));
    EXPECT_EQ(copy.source, Rect(1, 2, 3, 4));
    EXPECT_EQ(copy.destDc, dest->Canvas()->Handle());
    EXPECT_EQ(copy.sourceDc, source->Canvas()->Handle());
    EXPECT_EQ(copy.sourceKind, sim::DcKind::Memory);
}

TEST_F(Canvas, HugeAndInvertedCopiesOnTheScreenAreSafeAndCheap) {
    TForm* form = MakeForm();
    form->SetWidth(1024);
    form->SetHeight(768);
    form->Show();
    TCanvas desktop;
    desktop.SetHandle(GetWindowDC(GetDesktopWindow()));
    m.FillScreen(Rect(0, 0, 1024, 768), 0x445566);
    const auto start = std::chrono::steady_clock::now();
    const TRect rects[] = {Rect(0, 768, 800, 600),
                           Rect(256, 384, 800, 600),
                           Rect(0, 600, 800, 600),
                           Rect(-100000, -100000, 100000, 100000),
                           Rect(2000000000, 0, -2000000000, 5),
                           Rect(0, 0, 1, 100000)};
    for (const TRect& r : rects)
        form->Canvas()->CopyRect(r, &desktop, r);
    form->Canvas()->CopyRect(Rect(-100000, -100000, 100000, 100000), &desktop,
                             Rect(0, 0, 1024, 768));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(m.Pixel(0, 0), 0x445566u);
    EXPECT_EQ(m.Pixel(1023, 767), 0x445566u);
}

// The stretch rule itself: stretch_test.cpp.

TEST_F(Canvas, AHugeStretchDrawCostsNoMoreThanTheScreen) {
    TForm* form = MakeForm();
    form->SetWidth(1024);
    form->SetHeight(768);
    form->Show();
    auto picture = Filled(16, 12, 0x808000);
    const auto start = std::chrono::steady_clock::now();
    form->Canvas()->StretchDraw(Rect(-50000, -50000, 50000, 50000), picture.get());
    form->Canvas()->StretchDraw(Rect(-2000000000, -2000000000, 2000000000, 2000000000),
                                picture.get());
    form->Canvas()->StretchDraw(Rect(5000, 5000, 100000, 100000), picture.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(m.Pixel(0, 0), 0x808000u);
    EXPECT_EQ(m.Pixel(1023, 767), 0x808000u);
    EXPECT_EQ(m.recorder().stretchDraws.size(), 3u);
}

TEST_F(Canvas, TextIsDrawnAsBoxesInTheFontColourOnTheBrush) {
    auto bitmap = Filled(40, 20, 0x00FF00);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font.Height = -11;  // cells of 11 by 6 pixels
    canvas->Font.Color = clBlack;
    canvas->BrushColor = clWhite;
    canvas->TextOut(2, 3, "A B");
    const PixelView view = bitmap->Pixels();
    EXPECT_EQ(view.At(2, 3), kWhite);      // cell edge: brush
    EXPECT_EQ(view.At(3, 4), kBlack);      // inside the first character
    EXPECT_EQ(view.At(10, 8), kWhite);     // the space
    EXPECT_EQ(view.At(15, 8), kBlack);     // inside the third character
    EXPECT_EQ(view.At(20, 3), 0x00FF00u);  // after the text
    EXPECT_EQ(view.At(2, 14), 0x00FF00u);  // below the text
    ASSERT_EQ(m.recorder().texts.size(), 1u);
    const auto& text = m.recorder().texts[0];
    EXPECT_EQ(text.text, "A B");
    EXPECT_EQ(text.box, Rect(2, 3, 20, 14));
    EXPECT_EQ(text.fontColour, kBlack);
    EXPECT_EQ(text.brushColour, kWhite);
}

TEST_F(Canvas, FillRectUsesTheBrushAndIgnoresInvertedRectangles) {
    auto bitmap = Filled(4, 4, kWhite);
    TCanvas* canvas = bitmap->Canvas();
    canvas->BrushColor = static_cast<TColor>(0x0000FF);  // red in TColor order
    canvas->FillRect(Rect(3, 3, 1, 1));
    EXPECT_EQ(bitmap->Pixels().At(2, 2), kWhite);
    canvas->FillRect(Rect(1, 1, 3, 3));
    EXPECT_EQ(bitmap->Pixels().At(1, 1), 0xFF0000u);
    EXPECT_EQ(bitmap->Pixels().At(3, 3), kWhite);
    canvas->FillRect(Rect(-100, -100, 100, 100));
    EXPECT_EQ(bitmap->Pixels().At(3, 3), 0xFF0000u);
}

TEST_F(Canvas, ACanvasWithoutADeviceContextDrawsNothing) {
    TCanvas canvas;
    EXPECT_EQ(canvas.Handle(), nullptr);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(m.Pixel(5, 5), sim::kDesktopColour);
}

}  // namespace
