// Sleep: a pause lasts at least as long as asked, also when the platform has
// work of its own to do in it (blocks copied into a drawn bitmap wait to be
// composed into its scaled pixels), and work left by a bitmap that is gone is
// no work.
#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics.h"
#include "platform/winapi.h"
#include "support/contract_test.h"
#include "support/pixels.h"

namespace {

class Pauses : public contract::ContractTest {};

TEST_F(Pauses, LastAtLeastAsLongAsAskedWithOrWithoutWorkToDo) {
    enum class Before { NothingCopied, BlocksCopied, BlocksCopiedIntoABitmapNowGone };
    for (const Before before :
         {Before::NothingCopied, Before::BlocksCopied, Before::BlocksCopiedIntoABitmapNowGone}) {
        SCOPED_TRACE(static_cast<int>(before));
        auto incoming = contract::MakeBitmap(
                64, 64, [](int x, int y) { return static_cast<std::uint32_t>(x * 4 + y * 1024); });
        auto outgoing = contract::MakeBitmap(64, 64, [](int, int) { return 0xFFFFFFu; });
        auto screen = contract::MakeBitmap(200, 200, [](int, int) { return 0u; });
        screen->Canvas()->StretchDraw(Rect(0, 0, 200, 200), outgoing.get());
        if (before != Before::NothingCopied) {
            for (int y = 0; y < 64; y += 4) {
                for (int x = (y / 4) % 2 * 4; x < 64; x += 8)
                    BitBlt(outgoing->Canvas()->Handle(), x, y, 4, 4, incoming->Canvas()->Handle(),
                           x, y, SRCCOPY);
            }
        }
        if (before == Before::BlocksCopiedIntoABitmapNowGone)
            outgoing.reset();
        for (const DWORD milliseconds : {20u, 1u}) {  // the first pause finds the blocks
            const double start = contract::Milliseconds();
            Sleep(milliseconds);
            EXPECT_GE(contract::Milliseconds() - start, milliseconds);
        }
    }
}

}  // namespace
