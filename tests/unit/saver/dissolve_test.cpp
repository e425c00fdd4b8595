// The dissolve: the block order, the shuffle with the run time's generator,
// the schedule of screen updates, the timer, and the end state.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/common/stretch.h"
#include "support/program_test.h"

namespace {

class Dissolve : public ShowTest {};

TEST_F(Dissolve, BlockOrderBeforeTheShuffleIsRowOrder) {
    saver::FillBlockOrderByRows();
    const auto& order = saver::BlockOrder;
    EXPECT_EQ(order[0], 0);           // x 0, y 0
    EXPECT_EQ(order[1], 1000);        // x 4, y 0
    EXPECT_EQ(order[255], 255000);    // x 1020, y 0
    EXPECT_EQ(order[256], 1);         // x 0, y 4
    EXPECT_EQ(order[49151], 255191);  // x 1020, y 764
}

TEST_F(Dissolve, ShuffleKeepsEveryCodeOnceAndFollowsTheSeed) {
    sim::MachineConfig config;
    config.utcMillisecondsOfDay = 0;
    StartMachine(config);
    saver::FillBlockOrderByRows();
    saver::ShuffleBlockOrder();
    auto sorted = saver::BlockOrder;
    std::sort(sorted.begin(), sorted.end());
    saver::FillBlockOrderByRows();
    auto rowOrder = saver::BlockOrder;
    std::sort(rowOrder.begin(), rowOrder.end());
    EXPECT_EQ(sorted, rowOrder);

    // The same time of day gives the same order; another gives another.
    StartMachine(config);
    saver::FillBlockOrderByRows();
    saver::ShuffleBlockOrder();
    const auto first = saver::BlockOrder;
    StartMachine(config);
    saver::FillBlockOrderByRows();
    saver::ShuffleBlockOrder();
    EXPECT_EQ(saver::BlockOrder, first);
    config.utcMillisecondsOfDay = 12345678;
    StartMachine(config);
    saver::FillBlockOrderByRows();
    saver::ShuffleBlockOrder();
    EXPECT_NE(saver::BlockOrder, first);
}

TEST_F(Dissolve, RandomizeTakesTheUtcTimeOfDay) {
    sim::MachineConfig config;
    config.utcMillisecondsOfDay = 45296789;  // 12:34:56.789
    StartMachine(config);
    Randomize();
    EXPECT_EQ(RandSeed, 45296789u);
}

TEST_F(Dissolve, UpdatesTheScreenEighteenTimesOnItsSchedule) {
    SetUpShow();
    saver::Form1->Dissolve();
    const auto& rec = machine.recorder();
    ASSERT_EQ(rec.bitBlts.size(), 49152u);
    ASSERT_EQ(rec.sleeps.size(), 18u);
    // Blocks copied before each pause: the update points of the schedule.
    const std::size_t expected[] = {150,   300,   450,   1500,  3000,  4500,  7500,  10000, 12000,
                                    18000, 24000, 30000, 36000, 42000, 46800, 48600, 49050, 49152};
    for (std::size_t u = 0; u < 18; ++u) {
        EXPECT_EQ(rec.sleeps[u].milliseconds, 20u);
        const auto copied = static_cast<std::size_t>(std::count_if(
                rec.bitBlts.begin(), rec.bitBlts.end(),
                [&](const sim::BitBltRecord& b) { return b.time <= rec.sleeps[u].time; }));
        EXPECT_EQ(copied, expected[u]) << "update " << u + 1;
    }
    const auto explicitPaints = std::count_if(
            rec.paints.begin(), rec.paints.end(),
            [](const sim::PaintRecord& p) { return p.kind == sim::PaintKind::Explicit; });
    EXPECT_EQ(explicitPaints, 18);
    for (const auto& blit : rec.bitBlts) {
        ASSERT_EQ(blit.width, 4);
        ASSERT_EQ(blit.height, 4);
        ASSERT_EQ(blit.x, blit.sourceX);
        ASSERT_EQ(blit.y, blit.sourceY);
        ASSERT_EQ(blit.operation, SRCCOPY);
    }
}

// What each of the 18 updates puts on the screen: the old picture with every block copied so
// far replaced by the new one, drawn at Image1's place and scale, whether the picture is shown
// at its own size, enlarged or reduced. At screen size the blocks are composed: a screen pixel
// belongs to the source pixel floor(offset * picture size / shown size), and shows the new
// picture's scaled pixel where that source pixel's block has been copied, the old one's
// elsewhere. At the picture's own size that is the old picture with the blocks copied, pixel
// for pixel; scaled, it differs from scaling the half-dissolved picture only beside a block's
// edge, and the last update is the new picture scaled. The reference is built independently
// of the dissolve: both pictures drawn whole with StretchDraw, and the order's first n blocks.
TEST_F(Dissolve, EachUpdateShowsEveryBlockCopiedSoFar) {
    struct Screen {
        int width, height, scaling;
        bool decodedAhead;  // the incoming picture decoded (and scaled) ahead, as the cycle does
    };
    const Screen screens[] = {{1024, 768, 100, false},
                              {1280, 1024, 100, false},
                              {800, 600, 75, false},
                              {1280, 1024, 100, true}};
    const int blocksAtUpdate[18] = {150,   300,   450,   1500,  3000,  4500,  7500,  10000, 12000,
                                    18000, 24000, 30000, 36000, 42000, 46800, 48600, 49050, 49152};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                     (screen.decodedAhead ? ", decoded ahead" : ""));
        SetUpShow(screen.width, screen.height, screen.scaling);
        machine.recorder().recordBitBlts = false;
        TImage* image = saver::Form1->Image1;
        const TRect place = Rect(image->Left(), image->Top(), image->Left() + image->Width(),
                                 image->Top() + image->Height());
        const auto drawnAtScreenSize = [&](const char* name) {
            TPicture picture;
            saver::TForm1::LoadJpegResource(name, &picture);
            auto drawn = std::make_unique<TBitmap>();
            drawn->SetSize(screen.width, screen.height);
            drawn->Canvas()->StretchDraw(place, picture.Graphic());
            return drawn;
        };
        const auto outgoing = drawnAtScreenSize("a");
        const auto incoming = drawnAtScreenSize("b");
        // When each block is copied: its position in the order.
        std::vector<int> copiedAt(256 * 1000, 0);
        for (int i = 0; i < saver::BlockCount; ++i)
            copiedAt[static_cast<std::size_t>(saver::BlockOrder[static_cast<std::size_t>(i)])] = i;

        int checked = 0;
        const auto check = [&](int update) {
            const int copied = blocksAtUpdate[update];
            int differing = 0;
            for (int y = std::max(place.Top, 0); y < std::min(place.Bottom, screen.height); ++y) {
                const int row = (y - place.Top) * 768 / (place.Bottom - place.Top);
                for (int x = std::max(place.Left, 0); x < std::min(place.Right, screen.width);
                     ++x) {
                    const int column = (x - place.Left) * 1024 / (place.Right - place.Left);
                    const int code = column / 4 * 1000 + row / 4;
                    const TBitmap& shown = copiedAt[static_cast<std::size_t>(code)] < copied
                                                   ? *incoming
                                                   : *outgoing;
                    differing += machine.Pixel(x, y) != shown.Pixels().At(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0) << "update " << update + 1 << " at " << copied << " blocks";
            ++checked;
        };
        // Each update pauses 20 ms between its picture copy and its repaint, and nothing else in
        // the dissolve takes time: 1 ms into the next pause, the previous update is on screen.
        saver::Form1->Repaint();  // the picture on screen, as the wipe's event leaves it
        if (screen.decodedAhead)
            saver::TForm1::DecodePictureAhead("b");
        const std::uint64_t start = machine.Now();
        for (int update = 0; update < 17; ++update) {
            machine.At(start + 20 * static_cast<std::uint64_t>(update + 1) + 1,
                       [&check, update] { check(update); });
        }
        saver::Form1->Dissolve();
        check(17);
        EXPECT_EQ(checked, 18);
    }
}

TEST(RefreshPeriod, BoundsBelongToTheLowerRange) {
    const std::pair<int, int> cases[] = {{1, 150},      {500, 150},    {501, 1500},   {5000, 1500},
                                         {5001, 2500},  {10000, 2500}, {10001, 6000}, {45000, 6000},
                                         {45001, 1800}, {48000, 1800}, {48001, 600},  {48900, 600},
                                         {48901, 150},  {49152, 150}};
    for (const auto& [n, period] : cases)
        EXPECT_EQ(saver::RefreshPeriod(n), period) << n;
}

TEST_F(Dissolve, EndsWithTheNewPictureEverywhereAndTheTimerRunningAgain) {
    SetUpShow();
    machine.recorder().recordBitBlts = false;
    saver::PictureNumber = 18;
    saver::Form1->Dissolve();
    EXPECT_EQ(saver::PictureNumber, 19);
    const PixelView oldPixels = saver::OldBitmap->Pixels();
    const PixelView newPixels = saver::NewBitmap->Pixels();
    ASSERT_EQ(oldPixels.Width, 1024);
    ASSERT_EQ(oldPixels.Height, 768);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x)
            ASSERT_EQ(oldPixels.At(x, y), newPixels.At(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(saver::Form1->Timer1->Enabled());
    // Stopped for the block loop, started again after it.
    const auto& timers = machine.recorder().timers;
    ASSERT_GE(timers.size(), 2u);
    EXPECT_EQ(timers[timers.size() - 2].action, sim::TimerAction::Stop);
    EXPECT_EQ(timers.back().action, sim::TimerAction::Start);
    EXPECT_GE(timers.back().time, machine.recorder().sleeps.back().time + 20);
}

TEST_F(Dissolve, TwoDissolvesCopyTheBlocksInTheSameOrder) {
    SetUpShow();
    saver::Form1->Dissolve();
    std::vector<std::pair<int, int>> first;
    for (const auto& b : machine.recorder().bitBlts)
        first.emplace_back(b.x, b.y);
    machine.recorder().Clear();
    saver::Form1->Dissolve();
    std::vector<std::pair<int, int>> second;
    for (const auto& b : machine.recorder().bitBlts)
        second.emplace_back(b.x, b.y);
    EXPECT_EQ(first, second);
}

}  // namespace

namespace {

// The dissolve scales nothing of its own when the cycle comes to it: the outgoing picture was
// scaled when it was first shown, the incoming one ahead, after the sweep. Both copies are still
// kept when it starts, whatever the wipes before it drew.
TEST_F(Dissolve, FindsBothPicturesScaledWhenTheCycleComesToIt) {
    SetUpShow(320, 240);  // the pictures are scaled down to the screen
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round + 1);
        for (int wipe = 0; wipe < 3; ++wipe) {
            Event();
            Application->ProcessMessages();  // paints, then the idle moment's scaling
        }
        const std::uint64_t copies = stretch::CopiesScaled();
        Event();
        EXPECT_EQ(stretch::CopiesScaled(), copies);
        Application->ProcessMessages();
    }
}

}  // namespace
