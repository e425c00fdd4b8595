// TBitmap and BitBlt: pixels in memory, a device context that copies land in,
// and block copies between device contexts.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/winapi.h"
#include "support/contract_test.h"
#include "support/pixels.h"

namespace {

using contract::Coded;

// Checks how TBitmap keeps its pixels through assignment, resizing and cloning, and how BitBlt
// copies blocks between bitmaps, within one bitmap and to and from the desktop. The bitmaps come
// from Coded, and the checks rely on it giving equal pixels for equal arguments and different ones
// for another third argument. A test can therefore build a second bitmap to stand for the state
// before a copy.
class Bitmaps : public contract::ContractTest {};

TEST_F(Bitmaps, BitBltCopiesOneFourByFourBlockUnchanged) {
    auto source = Coded(16, 16, 1);
    auto dest = Coded(16, 16, 2);
    auto before = Coded(16, 16, 2);
    EXPECT_NE(
            BitBlt(dest->Canvas()->Handle(), 4, 8, 4, 4, source->Canvas()->Handle(), 4, 8, SRCCOPY),
            0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The block is half-open: x 4 to 7 and y 8 to 11. It has the same position in both
            // bitmaps, so one (x, y) serves for source and destination.
            const bool inBlock = x >= 4 && x < 8 && y >= 8 && y < 12;
            const TBitmap& expected = inBlock ? *source : *before;
            EXPECT_EQ(dest->Pixels().At(x, y), expected.Pixels().At(x, y)) << x << "," << y;
        }
    }
}

struct BlitCase {
    const char* what;
    int x, y, sourceX, sourceY;
    int copied;  // pixels of the destination that change
};

TEST_F(Bitmaps, BitBltIsClippedToBothSurfaces) {
    // The counts are what remains of the 16 pixels after clipping. A destination at x = 14 keeps
    // columns 14 and 15 over four rows, which makes 8; at (14, 14) only 2 by 2 pixels remain,
    // which makes 4.
    const BlitCase cases[] = {
            {"inside", 0, 0, 0, 0, 16},
            {"destination past the right edge", 14, 0, 0, 0, 8},
            {"destination past the corner", 14, 14, 0, 0, 4},
            {"destination before the top-left corner", -2, -2, 2, 2, 4},
            {"source past the corner", 0, 0, 14, 14, 4},
            {"source wholly outside", 0, 0, 100, 100, 0},
            {"destination wholly outside", -100, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = Coded(16, 16, 1);
        auto dest = Coded(16, 16, 2);
        auto before = Coded(16, 16, 2);
        BitBlt(dest->Canvas()->Handle(), c.x, c.y, 4, 4, source->Canvas()->Handle(), c.sourceX,
               c.sourceY, SRCCOPY);
        int changed = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // A copied pixel counts only if it differs from the old one, so the counts hold
                // only while the two codes differ at every copied place.
                if (dest->Pixels().At(x, y) == before->Pixels().At(x, y))
                    continue;
                ++changed;
                // Goes back from the destination pixel to its source. With the destination at -2
                // and the source at 2, pixel 0 comes from 0 + 2 + 2 = 4: clipping the left edge
                // also skips the source's first two columns.
                EXPECT_EQ(dest->Pixels().At(x, y),
                          source->Pixels().At(x - c.x + c.sourceX, y - c.y + c.sourceY));
            }
        }
        EXPECT_EQ(changed, c.copied);
    }
}

TEST_F(Bitmaps, BitBltWithinOneBitmapCopiesTheOldPixels) {
    auto bitmap = Coded(8, 1, 1);
    auto before = Coded(8, 1, 1);
    // Source columns 0 to 5 overlap destination columns 1 to 6. A plain left-to-right copy in
    // place would spread pixel 0 over the whole range.
    BitBlt(bitmap->Canvas()->Handle(), 1, 0, 6, 1, bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    for (int x = 1; x < 7; ++x)
        EXPECT_EQ(bitmap->Pixels().At(x, 0), before->Pixels().At(x - 1, 0)) << x;
}

TEST_F(Bitmaps, BitBltRefusesMissingContexts) {
    auto source = Coded(4, 4, 1);
    auto dest = Coded(4, 4, 2);
    EXPECT_EQ(BitBlt(nullptr, 0, 0, 4, 4, source->Canvas()->Handle(), 0, 0, SRCCOPY), 0);
    EXPECT_EQ(BitBlt(dest->Canvas()->Handle(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY), 0);
    EXPECT_EQ(dest->Pixels().At(0, 0), Coded(4, 4, 2)->Pixels().At(0, 0));
}

TEST_F(Bitmaps, AssignTakesTheGraphicsPixelsAtItsOwnSize) {
    auto source = Coded(5, 3, 1);
    TBitmap copy;
    // Starts larger than the source, so the assignment has to replace the size and not just fill a
    // corner.
    copy.SetSize(100, 100);
    copy.Assign(source.get());
    ASSERT_EQ(copy.Width(), 5);
    ASSERT_EQ(copy.Height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(copy.Pixels().At(x, y), source->Pixels().At(x, y));
    }
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Width(), 0);
    EXPECT_EQ(copy.Height(), 0);
}

TEST_F(Bitmaps, SetSizeKeepsThePixelsThatStayAndBlackensNewOnes) {
    auto bitmap = Coded(4, 4, 1);
    const std::uint32_t corner = bitmap->Pixels().At(1, 1);
    // Wider and shorter at once: the row length changes, so kept pixels have to be moved row by
    // row to stay at their coordinates.
    bitmap->SetSize(6, 2);
    EXPECT_EQ(bitmap->Pixels().At(1, 1), corner);
    EXPECT_EQ(bitmap->Pixels().At(5, 0), 0u);
    EXPECT_EQ(bitmap->Pixels().At(5, 1), 0u);
    EXPECT_EQ(bitmap->Pixels().Stride, 6);
}

TEST_F(Bitmaps, TheCanvasDeviceContextStaysWithTheBitmapThroughResizes) {
    TBitmap bitmap;
    const HDC dc = bitmap.Canvas()->Handle();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(bitmap.Canvas()->Handle(), dc);
    auto source = Coded(4, 4, 1);
    bitmap.Assign(source.get());
    EXPECT_EQ(bitmap.Canvas()->Handle(), dc);
    auto other = Coded(4, 4, 2);
    // Draws through the handle taken while the bitmap was still empty, which shows that it reaches
    // the present pixels and not just that its value is unchanged.
    BitBlt(dc, 0, 0, 4, 4, other->Canvas()->Handle(), 0, 0, SRCCOPY);
    EXPECT_EQ(bitmap.Pixels().At(3, 3), other->Pixels().At(3, 3));
}

TEST_F(Bitmaps, CloneIsAnIndependentCopy) {
    auto bitmap = Coded(3, 3, 1);
    auto clone = bitmap->Clone();
    ASSERT_EQ(clone->Width(), 3);
    EXPECT_EQ(clone->Pixels().At(2, 2), bitmap->Pixels().At(2, 2));
    // Blackens the original after cloning; with shared pixels the clone would read 0 as well.
    bitmap->Canvas()->BrushColor = clBlack;
    bitmap->Canvas()->FillRect(Rect(0, 0, 3, 3));
    EXPECT_NE(clone->Pixels().At(2, 2), 0u);
}

TEST_F(Bitmaps, TheScreenIsReadAndWrittenThroughTheDesktopsDeviceContext) {
    const HDC desktop = GetWindowDC(GetDesktopWindow());
    ASSERT_NE(desktop, nullptr);
    auto written = Coded(4, 4, 3);
    EXPECT_NE(BitBlt(desktop, 100, 200, 4, 4, written->Canvas()->Handle(), 0, 0, SRCCOPY), 0);
    // Filled with another code than the written block, so the comparison cannot pass unless the
    // second copy really brings the pixels back.
    auto read = Coded(4, 4, 1);
    EXPECT_NE(BitBlt(read->Canvas()->Handle(), 0, 0, 4, 4, desktop, 100, 200, SRCCOPY), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(read->Pixels().At(x, y), written->Pixels().At(x, y)) << x << "," << y;
    }
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), desktop), 1);
}

}  // namespace
