// The stretch rule as TCanvas::StretchDraw draws it, on every backend: area
// averages when reducing, bilinear values when enlarging, the pixels themselves
// at equal size, mirrored along a negative extent, clipped to the surface; and
// a graphic's kept scaled pixels never outlive a change of its pixels.
// Written against the platform's interface only.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/jpeg.h"
#include "platform/winapi.h"
#include "support/contract_test.h"
#include "support/pixels.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

/// A pixel whose blue is v, green a constant and red 255 - v: every channel is scaled
/// by the same weights, so a rule that mixes up channels or rounds one differently shows.
std::uint32_t Tinted(std::uint32_t v) {
    return ((255 - v) << 16) | 0x3300 | v;
}

class Stretch : public contract::ContractTest {
protected:
    /// A bitmap whose pixel (x, y) is f(x, y), set through its canvas.
    template <class F>
    static std::unique_ptr<TBitmap> Picture(int width, int height, F f) {
        return contract::MakeBitmap(width, height, f);
    }
    static std::unique_ptr<TBitmap> Blank(int width, int height) {
        return Picture(width, height, [](int, int) { return kWhite; });
    }
    static std::vector<std::uint32_t> Row(const TBitmap& bitmap, int y) {
        std::vector<std::uint32_t> row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row.push_back(bitmap.Pixels().At(x, y));
        return row;
    }
};

struct LineCase {
    const char* what;
    std::vector<std::uint32_t> source;    // one row; blue values of Tinted pixels
    TRect rect;                           // drawn on a row of 8 white pixels
    std::vector<std::uint32_t> expected;  // blue values of the row, or kUntouched
};

constexpr std::uint32_t kUntouched = 0x1000;

TEST_F(Stretch, EachAxisAveragesWhenReducingAndInterpolatesWhenEnlarging) {
    const std::uint32_t u = kUntouched;
    const LineCase cases[] = {
            {"equal size: the pixels themselves",
             {7, 99, 200, 13},
             Rect(2, 0, 6, 1),
             {u, u, 7, 99, 200, 13, u, u}},
            {"halved: pairs averaged",
             {0, 100, 200, 40},
             Rect(0, 0, 2, 1),
             {50, 120, u, u, u, u, u, u}},
            {"to one pixel: all averaged",
             {0, 100, 200, 40},
             Rect(0, 0, 1, 1),
             {85, u, u, u, u, u, u, u}},
            {"three of four: weighed by coverage",
             {0, 120, 240, 60},
             Rect(0, 0, 3, 1),
             {30, 180, 105, u, u, u, u, u}},
            {"three of five: fifths of coverage",
             {0, 50, 100, 150, 200},
             Rect(0, 0, 3, 1),
             {20, 100, 180, u, u, u, u, u}},
            {"doubled: bilinear, edges repeated",
             {0, 200, 0, 0},
             Rect(0, 0, 8, 1),
             {0, 50, 150, 150, 50, 0, 0, 0}},
            {"two to five: tenths between the centres",
             {0, 200},
             Rect(1, 0, 6, 1),
             {u, 0, 20, 100, 180, 200, u, u}},
            {"one source pixel fills any size",
             {77},
             Rect(0, 0, 7, 1),
             {77, 77, 77, 77, 77, 77, 77, u}},
            {"one source pixel reduced to none", {77}, Rect(3, 0, 3, 1), {u, u, u, u, u, u, u, u}},
            {"mirrored at equal size", {1, 2, 3, 4}, Rect(4, 0, 0, 1), {4, 3, 2, 1, u, u, u, u}},
            {"mirrored and doubled",
             {0, 200, 0, 0},
             Rect(8, 0, 0, 1),
             {0, 0, 0, 50, 150, 150, 50, 0}},
            {"mirrored and halved",
             {0, 100, 200, 40},
             Rect(4, 0, 2, 1),
             {u, u, 120, 50, u, u, u, u}},
            {"clipped on the left: the same pixels as unclipped",
             {0, 200, 0, 0},
             Rect(-3, 0, 5, 1),
             {150, 50, 0, 0, 0, u, u, u}},
            {"clipped on the right", {0, 200}, Rect(4, 0, 9, 1), {u, u, u, u, 0, 20, 100, 180}},
            {"wholly off the surface", {0, 200}, Rect(8, 0, 20, 1), {u, u, u, u, u, u, u, u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = Picture(static_cast<int>(c.source.size()), 1, [&](int x, int) {
            return Tinted(c.source[static_cast<std::size_t>(x)]);
        });
        auto dest = Blank(8, 1);
        dest->Canvas()->StretchDraw(c.rect, picture.get());
        std::vector<std::uint32_t> expected;
        for (const std::uint32_t v : c.expected)
            expected.push_back(v == kUntouched ? kWhite : Tinted(v));
        EXPECT_EQ(Row(*dest, 0), expected);
    }
}

TEST_F(Stretch, BothAxesTogether) {
    struct Case {
        const char* what;
        int width, height;                  // of the source
        std::vector<std::uint32_t> source;  // blue values, row by row
        int destWidth, destHeight;
        std::vector<std::uint32_t> expected;  // blue values, row by row
    };
    const Case cases[] = {
            {"2 by 2 doubled: bilinear in both directions",
             2,
             2,
             {0, 64, 128, 192},
             4,
             4,
             {0, 16, 48, 64, 32, 48, 80, 96, 96, 112, 144, 160, 128, 144, 176, 192}},
            {"4 by 4 halved: 2 by 2 blocks averaged",
             4,
             4,
             {0, 40, 100, 100, 80, 120, 100, 100, 10, 10, 250, 0, 10, 10, 0, 250},
             2,
             2,
             {60, 100, 10, 125}},
            {"wider and lower: enlarged across, reduced down",
             2,
             2,
             {0, 200, 100, 100},
             5,
             1,
             {50, 60, 100, 140, 150}},
            {"a 1 by 1 source: one colour everywhere", 1, 1, {9}, 3, 2, {9, 9, 9, 9, 9, 9}},
            {"odd sizes: 3 by 3 to 2 by 2",
             3,
             3,
             {0, 90, 180, 90, 90, 90, 180, 90, 0},
             2,
             2,
             {50, 130, 130, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = Picture(c.width, c.height, [&](int x, int y) {
            return Tinted(c.source[static_cast<std::size_t>(y * c.width + x)]);
        });
        auto dest = Blank(c.destWidth, c.destHeight);
        dest->Canvas()->StretchDraw(Rect(0, 0, c.destWidth, c.destHeight), picture.get());
        for (int y = 0; y < c.destHeight; ++y) {
            for (int x = 0; x < c.destWidth; ++x) {
                EXPECT_EQ(dest->Pixels().At(x, y),
                          Tinted(c.expected[static_cast<std::size_t>(y * c.destWidth + x)]))
                        << x << "," << y;
            }
        }
    }
}

TEST_F(Stretch, AnAxisIsScaledAlikeWhateverTheOtherAxisDoes) {
    // Rows that are all the same, enlarged across (5 to 13) or copied (5 to 5): whether the
    // rows are then copied, enlarged or averaged down, every destination row is the same.
    const auto row = [](int x, int) { return Tinted(static_cast<std::uint32_t>((x * 97) % 251)); };
    for (const int width : {13, 5}) {
        SCOPED_TRACE(width);
        auto picture = Picture(5, 3, row);
        std::vector<std::vector<std::uint32_t>> rows;
        for (const int height : {3, 7, 2, 1}) {
            auto dest = Blank(width, height);
            dest->Canvas()->StretchDraw(Rect(0, 0, width, height), picture.get());
            for (int y = 0; y < height; ++y)
                rows.push_back(Row(*dest, y));
        }
        for (const auto& other : rows)
            EXPECT_EQ(other, rows.front());
    }
}

TEST_F(Stretch, AClippedDrawShowsThePixelsOfTheWholeOne) {
    // 13 by 9 to 31 by 20 at (-11, -7): enlarged with uneven steps, seen through a 12 by 10
    // surface; and 29 by 23 to 11 by 8, reduced, partly off the right and bottom.
    struct Case {
        int width, height;
        TRect rect;
    };
    const Case cases[] = {{13, 9, Rect(-11, -7, 20, 13)}, {29, 23, Rect(5, 4, 16, 12)}};
    for (const auto& c : cases) {
        auto picture = Picture(c.width, c.height, [](int x, int y) {
            return (static_cast<std::uint32_t>((x * 37 + y * 11) % 256) << 16) |
                   static_cast<std::uint32_t>((x * 5 + y * 71) % 256);
        });
        const int wholeWidth = c.rect.Right - c.rect.Left;
        const int wholeHeight = c.rect.Bottom - c.rect.Top;
        auto whole = Blank(wholeWidth, wholeHeight);
        whole->Canvas()->StretchDraw(Rect(0, 0, wholeWidth, wholeHeight), picture.get());
        auto clipped = Blank(12, 10);
        clipped->Canvas()->StretchDraw(c.rect, picture.get());
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                const int wx = x - c.rect.Left;
                const int wy = y - c.rect.Top;
                const bool inside = wx >= 0 && wx < wholeWidth && wy >= 0 && wy < wholeHeight;
                EXPECT_EQ(clipped->Pixels().At(x, y), inside ? whole->Pixels().At(wx, wy) : kWhite)
                        << x << "," << y;
            }
        }
    }
}

TEST_F(Stretch, ARepaintShowsEveryChangeOfThePicture) {
    auto picture = Picture(
            4, 4, [](int x, int y) { return Tinted(static_cast<std::uint32_t>(x * 50 + y)); });
    auto dest = Blank(8, 8);
    TCanvas* canvas = dest->Canvas();
    canvas->StretchDraw(Rect(0, 0, 8, 8), picture.get());
    const std::uint32_t before = dest->Pixels().At(7, 7);

    // Drawn again unchanged: the same pixels.
    canvas->BrushColor = clWhite;
    canvas->FillRect(Rect(0, 0, 8, 8));
    canvas->StretchDraw(Rect(0, 0, 8, 8), picture.get());
    EXPECT_EQ(dest->Pixels().At(7, 7), before);

    // Changed through its canvas.
    picture->Canvas()->BrushColor = clBlack;
    picture->Canvas()->FillRect(Rect(3, 3, 4, 4));
    canvas->StretchDraw(Rect(0, 0, 8, 8), picture.get());
    EXPECT_EQ(dest->Pixels().At(7, 7), 0x000000u);

    // Changed by a block copy onto its device context, which no notice reports.
    auto red = Picture(1, 1, [](int, int) { return 0xFF0000u; });
    BitBlt(picture->Canvas()->Handle(), 3, 3, 1, 1, red->Canvas()->Handle(), 0, 0, SRCCOPY);
    canvas->StretchDraw(Rect(0, 0, 8, 8), picture.get());
    EXPECT_EQ(dest->Pixels().At(7, 7), 0xFF0000u);

    // Given other pixels of the same size.
    picture->Assign(Blank(4, 4).get());
    canvas->StretchDraw(Rect(0, 0, 8, 8), picture.get());
    EXPECT_EQ(dest->Pixels().At(7, 7), kWhite);

    // A copy of the graphic scales its own pixels.
    auto copy = picture->Clone();
    picture->Canvas()->BrushColor = clBlack;
    picture->Canvas()->FillRect(Rect(0, 0, 4, 4));
    canvas->StretchDraw(Rect(0, 0, 8, 8), copy.get());
    EXPECT_EQ(dest->Pixels().At(0, 0), kWhite);
}

TEST_F(Stretch, BlocksShowAsTheyWereCopiedWhateverTheirSourceDoesLater) {
    // A picture repainted while blocks of another come in (as the dissolve does) shows
    // each block as it was when copied, also when the other picture changes and is drawn
    // before the next repaint, and whether or not a pause (which composes the blocks that
    // wait) comes between.
    enum class Pause { None, AfterTheBlocks, AfterTheOtherPicturesChange };
    for (const Pause pause :
         {Pause::None, Pause::AfterTheBlocks, Pause::AfterTheOtherPicturesChange}) {
        SCOPED_TRACE(static_cast<int>(pause));
        const auto gradient = [](int x, int y) {
            return Tinted(static_cast<std::uint32_t>(x * 30 + y * 2));
        };
        auto incoming = Picture(8, 8, gradient);
        auto outgoing = Blank(8, 8);
        auto screen = Blank(16, 16);
        screen->Canvas()->StretchDraw(Rect(0, 0, 16, 16), outgoing.get());
        BitBlt(outgoing->Canvas()->Handle(), 0, 0, 4, 4, incoming->Canvas()->Handle(), 0, 0,
               SRCCOPY);
        BitBlt(outgoing->Canvas()->Handle(), 4, 4, 4, 4, incoming->Canvas()->Handle(), 4, 4,
               SRCCOPY);
        if (pause == Pause::AfterTheBlocks)
            Sleep(1);
        incoming->Canvas()->BrushColor = clBlack;
        incoming->Canvas()->FillRect(Rect(0, 0, 8, 8));
        screen->Canvas()->StretchDraw(Rect(0, 0, 16, 16), incoming.get());
        if (pause == Pause::AfterTheOtherPicturesChange)
            Sleep(1);
        screen->Canvas()->StretchDraw(Rect(0, 0, 16, 16), outgoing.get());

        // Away from the blocks' edges, the pixels of the picture with the two blocks in place.
        auto expected = Picture(
                8, 8, [&](int x, int y) { return (x < 4) == (y < 4) ? gradient(x, y) : kWhite; });
        auto drawn = Blank(16, 16);
        drawn->Canvas()->StretchDraw(Rect(0, 0, 16, 16), expected.get());
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                EXPECT_NE(screen->Pixels().At(x, y), 0x000000u) << x << "," << y;
                const bool nearEdge = (x >= 6 && x < 10) || (y >= 6 && y < 10);
                if (!nearEdge) {
                    EXPECT_EQ(screen->Pixels().At(x, y), drawn->Pixels().At(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Stretch, APicturesFirstDrawShowsWhatItsLaterDrawsShow) {
    // A decoded picture's first draw is scaled on the way, a band of rows at a time; later
    // draws come from the copy it keeps. A bitmap of the same pixels keeps its copy from the
    // first draw. All three show the same pixels, over many bands and clipped.
    TJPEGImage jpeg;
    jpeg.LoadFromStream(*StreamOf(Load(contract::kQuadrantsResource)));
    ASSERT_EQ(jpeg.Width(), 32);
    const PixelView decoded = jpeg.Pixels();
    const auto same = Picture(32, 16, [&](int x, int y) { return decoded.At(x, y); });
    const struct {
        const char* what;
        TRect rect;
    } cases[] = {
            {"enlarged over several bands", Rect(0, 0, 150, 140)},
            {"reduced", Rect(3, 5, 19, 13)},
            {"clipped on every side", Rect(-40, -70, 190, 210)},
            {"mirrored", Rect(150, 140, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = jpeg.Clone();  // never drawn before
        std::vector<std::unique_ptr<TBitmap>> draws;
        const TGraphic* drawn[] = {picture.get(), picture.get(), picture.get(), same.get()};
        for (const TGraphic* graphic : drawn) {
            draws.push_back(Blank(150, 140));
            draws.back()->Canvas()->StretchDraw(c.rect, graphic);
        }
        int differing = 0;
        for (int y = 0; y < 140; ++y) {
            for (int x = 0; x < 150; ++x) {
                const std::uint32_t want = draws[3]->Pixels().At(x, y);
                for (int draw = 0; draw < 3; ++draw)
                    differing += draws[static_cast<std::size_t>(draw)]->Pixels().At(x, y) != want;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(Stretch, ScaledPixelsGivesAnyPartOfTheRectangle) {
    auto picture = Picture(3, 2, [](int x, int y) {
        return Tinted(static_cast<std::uint32_t>(x * 100 + y * 20));
    });
    auto whole = Blank(10, 7);
    whole->Canvas()->StretchDraw(Rect(0, 0, 10, 7), picture.get());

    // Parts asked in turn, some inside the part computed before, some not.
    const TRect parts[] = {Rect(0, 0, 10, 7), Rect(2, 3, 5, 6), Rect(9, 0, 10, 7),
                           Rect(0, 6, 10, 7)};
    for (const TRect& part : parts) {
        const PixelView view = picture->ScaledPixels(Rect(0, 0, 10, 7), part);
        ASSERT_EQ(view.Width, part.Right - part.Left);
        ASSERT_EQ(view.Height, part.Bottom - part.Top);
        for (int y = 0; y < view.Height; ++y) {
            for (int x = 0; x < view.Width; ++x)
                EXPECT_EQ(view.At(x, y), whole->Pixels().At(part.Left + x, part.Top + y));
        }
    }
    // A part beyond the rectangle, or none: nothing.
    EXPECT_EQ(picture->ScaledPixels(Rect(0, 0, 10, 7), Rect(5, 5, 11, 7)).Data, nullptr);
    EXPECT_EQ(picture->ScaledPixels(Rect(0, 0, 10, 7), Rect(5, 5, 5, 7)).Data, nullptr);
    EXPECT_EQ(picture->ScaledPixels(Rect(0, 0, 0, 7), Rect(0, 0, 0, 7)).Data, nullptr);
}

}  // namespace
