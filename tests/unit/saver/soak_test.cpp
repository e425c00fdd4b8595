// The show soaked on the simulated machine: rounds of the cycle (every picture by every
// transition) after the first leave the program holding what it held after that first round, no
// more windows, bitmaps, canvases, device contexts or timers. bench/sim_soak runs the same for
// 100,000 transitions.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "support/program_test.h"

namespace sim {

void PrintTo(const LiveObjects& live, std::ostream* out) {
    *out << "windows " << live.windows << ", bitmaps " << live.bitmaps << ", canvases "
         << live.canvases << ", device contexts " << live.deviceContexts << ", timers "
         << live.timers;
}

}  // namespace sim

namespace {

using Soak = ShowTest;

// One round of the cycle: each of the 19 pictures shown after each of the 4 transitions.
constexpr int kRound = 76;

TEST_F(Soak, RoundsOfTheCycleAfterTheFirstLeaveNoMoreObjects) {
    struct ScreenSize {
        int width;
        int height;
    };
    for (const ScreenSize& screen : {ScreenSize{1024, 768}, ScreenSize{320, 240}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        SetUpShow(screen.width, screen.height);
        machine.recorder().recordLines = false;
        machine.recorder().recordBitBlts = false;
        const sim::LiveObjects afterSetUp = machine.CountLiveObjects();
        EXPECT_GE(afterSetUp.windows, 1);
        EXPECT_GE(afterSetUp.bitmaps, 2) << "the dissolve's two bitmaps";
        EXPECT_GE(afterSetUp.canvases, 1) << "the desktop's canvas";
        EXPECT_GE(afterSetUp.timers, 1) << "Timer1";

        // The show's own loop: the timer's events run the transitions, messages are pumped
        // between them. Each transition shows the next picture. The first round makes what the
        // show keeps for its transitions (the window's canvas, the canvases
        // of the dissolve's bitmaps, a picture's bitmap); every
        // later round must end holding exactly that.
        machine.SetTimeLimit(UINT64_MAX);
        machine.SetProcessMessagesCost(50);
        const std::uint64_t start = machine.Now();
        const std::int32_t firstPicture = saver::PictureNumber;
        std::int32_t shown = firstPicture;
        sim::LiveObjects afterFirstRound;
        int transitions = 0;
        while (transitions < 3 * kRound) {
            Application->ProcessMessages();
            if (saver::PictureNumber == shown)
                continue;
            shown = saver::PictureNumber;
            ++transitions;
            if (transitions == kRound)
                afterFirstRound = machine.CountLiveObjects();
            if (transitions % kRound == 0) {
                EXPECT_EQ(machine.CountLiveObjects(), afterFirstRound)
                        << "after " << transitions << " transitions";
            }
        }
        EXPECT_LE(afterFirstRound.bitmaps - afterSetUp.bitmaps, 2);
        EXPECT_LE(afterFirstRound.canvases - afterSetUp.canvases, 4);
        EXPECT_EQ(afterFirstRound.windows, afterSetUp.windows);
        EXPECT_EQ(afterFirstRound.timers, afterSetUp.timers);
        EXPECT_EQ(saver::PictureNumber, firstPicture);  // 228 transitions: 12 times round the set
        EXPECT_GE(machine.Now() - start, std::uint64_t{3 * kRound} * 3000)
                << "each transition came after the 3 s interval";
        Application->DestroyForms();
    }
}

}  // namespace
