// The simulation's side of block copies: what it records, the operations it refuses (the program
// copies with SRCCOPY only, so the simulation takes nothing else), the desktop's device context
// over the machine's screen. What bitmaps and BitBlt promise is pinned by the contract tests
// (tests/contract/bitmap_test.cpp), on both backends.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class Bitmaps : public platform_test::PlatformTest {
protected:
    static std::unique_ptr<TBitmap> Plain(int width, int height) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(width, height);
        return bitmap;
    }
};

TEST_F(Bitmaps, BitBltIsRecordedWithBothDeviceContexts) {
    auto source = Plain(16, 16);
    auto dest = Plain(16, 16);
    BitBlt(dest->Canvas()->Handle(), 4, 8, 4, 4, source->Canvas()->Handle(), 4, 8, SRCCOPY);
    EXPECT_EQ(m.recorder().bitBltCount, 1u);
    ASSERT_EQ(m.recorder().bitBlts.size(), 1u);
    const auto& blit = m.recorder().bitBlts[0];
    EXPECT_EQ(blit.destDc, dest->Canvas()->Handle());
    EXPECT_EQ(blit.sourceDc, source->Canvas()->Handle());
    EXPECT_EQ(
            std::vector<int>({blit.x, blit.y, blit.width, blit.height, blit.sourceX, blit.sourceY}),
            std::vector<int>({4, 8, 4, 4, 4, 8}));
}

TEST_F(Bitmaps, BitBltRefusesOtherOperationsAndCountsWithoutRecording) {
    auto source = Plain(4, 4);
    auto dest = Plain(4, 4);
    EXPECT_EQ(BitBlt(dest->Canvas()->Handle(), 0, 0, 4, 4, source->Canvas()->Handle(), 0, 0,
                     0x00EE0086),
              0);
    EXPECT_EQ(BitBlt(nullptr, 0, 0, 4, 4, source->Canvas()->Handle(), 0, 0, SRCCOPY), 0);
    EXPECT_EQ(m.recorder().bitBltCount, 2u);
    m.recorder().recordBitBlts = false;
    BitBlt(dest->Canvas()->Handle(), 0, 0, 4, 4, source->Canvas()->Handle(), 0, 0, SRCCOPY);
    EXPECT_EQ(m.recorder().bitBlts.size(), 2u);
    EXPECT_EQ(m.recorder().bitBltCount, 3u);
}

TEST_F(Bitmaps, TheDesktopDeviceContextIsTheMachinesScreenUntilReleased) {
    m.FillScreen(Rect(10, 10, 14, 14), 0xABCDEF);
    const HDC desktop = GetWindowDC(GetDesktopWindow());
    auto bitmap = Plain(4, 4);
    BitBlt(bitmap->Canvas()->Handle(), 0, 0, 4, 4, desktop, 10, 10, SRCCOPY);
    EXPECT_EQ(bitmap->Pixels().At(3, 3), 0xABCDEFu);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), desktop), 1);
    BitBlt(desktop, 0, 0, 4, 4, bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    EXPECT_EQ(m.Pixel(0, 0), sim::kDesktopColour);  // a released device context draws nothing
}

}  // namespace
