// The wipes' segments (end points, order, counts) and pauses on the screens
// of the worked examples.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/program_test.h"

namespace {

struct Point {
    int x, y;
    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
};

class Wipes : public ShowTest {
protected:
    std::vector<sim::LineRecord> Lines() const { return machine.recorder().lines; }

    std::vector<Point> Ends(std::size_t first, std::size_t count) const {
        std::vector<Point> ends;
        for (std::size_t i = first; i < first + count; ++i) {
            ends.push_back(
                    {machine.recorder().lines.at(i).toX, machine.recorder().lines.at(i).toY});
        }
        return ends;
    }

    // Every pause, as (milliseconds, count) if they are all alike.
    std::pair<DWORD, std::size_t> Pauses() const {
        const auto& sleeps = machine.recorder().sleeps;
        if (sleeps.empty())
            return {0, 0};
        const DWORD length = sleeps.front().milliseconds;
        const bool alike =
                std::all_of(sleeps.begin(), sleeps.end(),
                            [&](const sim::SleepRecord& s) { return s.milliseconds == length; });
        return {alike ? length : 0, sleeps.size()};
    }

    void RunFan() {
        saver::Progress = 0;
        saver::Form1->FanWipe();
    }
    void RunGrid() {
        saver::Progress = saver::GridColumn = saver::GridRow = 0;
        saver::Form1->GridWipe();
    }
};

TEST_F(Wipes, FanOnTheWorkedScreens) {
    struct FanCase {
        int width, height;
        Point centre;
        std::size_t steps;
        std::size_t pauses;
    };
    const FanCase cases[] = {{1024, 768, {512, 384}, 257, 51},
                             {800, 600, {400, 300}, 201, 40},
                             {796, 600, {398, 300}, 200, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SetUpShow(c.width, c.height);
        RunFan();
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.steps * 14);
        for (const auto& line : lines) {
            ASSERT_EQ((Point{line.fromX, line.fromY}), c.centre);
            ASSERT_EQ(line.kind, sim::DcKind::Client);
        }
        EXPECT_EQ(Pauses(), (std::pair<DWORD, std::size_t>{10, c.pauses}));
        EXPECT_EQ(saver::Progress, saver::RayStep + 1);
    }
}

TEST_F(Wipes, FanFirstAndLastStepOn1024By768) {
    SetUpShow(1024, 768);
    RunFan();
    const std::vector<Point> first{{-1, -1},   {256, -1},  {512, -1},   {768, -1},  {0, 768},
                                   {256, 768}, {512, 768}, {768, 768},  {-1, 0},    {-1, 256},
                                   {-1, 512},  {1024, 0},  {1024, 256}, {1024, 512}};
    const std::vector<Point> last{{255, -1},  {512, -1},   {768, -1},   {1024, -1}, {256, 768},
                                  {512, 768}, {768, 768},  {1024, 768}, {-1, 256},  {-1, 512},
                                  {-1, 768},  {1024, 256}, {1024, 512}, {1024, 768}};
    EXPECT_EQ(Ends(0, 14), first);
    EXPECT_EQ(Ends(256 * 14, 14), last);
    // Pauses come after every fifth step: the first after the 5th step's rays.
    EXPECT_EQ(machine.recorder().sleeps.front().time, machine.recorder().lines.at(5 * 14 - 1).time);
}

TEST_F(Wipes, GridOnTheWorkedScreens) {
    struct GridCase {
        int width, height;
        std::size_t steps, pauses;
        int maxX, maxY;
    };
    const GridCase cases[] = {{1024, 768, 86, 17, 1021, 766},
                              {800, 600, 68, 13, 805, 604},
                              {1366, 768, 115, 23, 1369, 1027}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SetUpShow(c.width, c.height);
        RunGrid();
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.steps * 432);
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        for (const auto& line : lines) {
            minX = std::min(minX, line.toX);
            minY = std::min(minY, line.toY);
            maxX = std::max(maxX, line.toX);
            maxY = std::max(maxY, line.toY);
        }
        EXPECT_EQ(minX, 1);
        EXPECT_EQ(minY, 1);
        EXPECT_EQ(maxX, c.maxX);
        EXPECT_EQ(maxY, c.maxY);
        EXPECT_EQ(Pauses(), (std::pair<DWORD, std::size_t>{30, c.pauses}));
        EXPECT_EQ(saver::Progress, saver::CellSize + 1);
        EXPECT_EQ(saver::GridColumn, 0);
        EXPECT_EQ(saver::GridRow, 0);
    }
}

TEST_F(Wipes, GridFirstSegmentsAndCellCentres) {
    SetUpShow(1024, 768);
    RunGrid();
    const auto lines = Lines();
    struct Segment {
        Point from, to;
    };
    const Segment passA[] = {
            {{42, 42}, {1, 1}}, {{42, 42}, {1, 86}}, {{128, 42}, {86, 1}}, {{128, 42}, {86, 86}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((Point{lines[i].fromX, lines[i].fromY}), passA[i].from) << i;
        EXPECT_EQ((Point{lines[i].toX, lines[i].toY}), passA[i].to) << i;
    }
    const Segment passB[] = {{{42, 42}, {1, 1}}, {{42, 42}, {86, 1}}, {{42, 128}, {1, 86}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((Point{lines[216 + i].fromX, lines[216 + i].fromY}), passB[i].from) << i;
        EXPECT_EQ((Point{lines[216 + i].toX, lines[216 + i].toY}), passB[i].to) << i;
    }
    // The centres of pass A's first row: half-way values go to the even neighbour.
    const int centres[] = {42, 128, 212, 298, 382, 468, 552, 638, 722, 808, 892, 978};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(lines[static_cast<std::size_t>(2 * c)].fromX, centres[c]) << c;
}

TEST_F(Wipes, GridCentresAreExactForAnEvenCell) {
    SetUpShow(1152, 864);
    ASSERT_EQ(saver::CellSize, 96);
    RunGrid();
    EXPECT_EQ(Lines()[0].fromX, 48);
    EXPECT_EQ(Lines()[2].fromX, 144);
}

TEST_F(Wipes, SweepOnTheWorkedScreens) {
    struct SweepCase {
        int width, height;
        std::size_t lines;
        std::vector<std::size_t> perPass;
    };
    const SweepCase cases[] = {
            {1024, 768, 1127, {103, 103, 103, 103, 103, 102, 102, 102, 102, 102, 102}},
            {800, 600, 881, {81, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SetUpShow(c.width, c.height);
        saver::Form1->SweepWipe();
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.lines);
        std::vector<std::size_t> perPass(11, 0);
        for (const auto& line : lines) {
            ASSERT_EQ(line.fromX, line.toX);
            ASSERT_EQ(line.fromY, 0);
            ASSERT_EQ(line.toY, c.height);
            // Drawing takes no virtual time: pass k starts after k pauses of 9 x 7 ms.
            const auto pass = static_cast<std::size_t>((line.time - lines.front().time) / 63);
            ASSERT_LT(pass, 11u);
            ASSERT_EQ(line.fromX % 10, static_cast<int>(pass % 10));
            perPass[pass]++;
        }
        EXPECT_EQ(perPass, c.perPass);
        EXPECT_EQ(Pauses(), (std::pair<DWORD, std::size_t>{7, 99}));
        EXPECT_EQ(saver::SweepPass, 11);
    }
}

TEST_F(Wipes, SweepLeavesTheWholeScreenBlack) {
    SetUpShow(800, 600);
    saver::Form1->Repaint();
    ASSERT_NE(machine.Pixel(400, 300), 0u);
    saver::Form1->SweepWipe();
    for (int y = 0; y < 600; y += 7) {
        for (int x = 0; x < 800; ++x)
            ASSERT_EQ(machine.Pixel(x, y), 0u) << x << "," << y;
    }
}

}  // namespace
