// The virtual clock: Sleep advances it and is recorded, a wait jumps to the
// next event, pumping costs time, the time limit and an empty world stop the
// program, and scheduled events run at their times.
#include <gtest/gtest.h>

#include <vector>

#include "platform/system.h"
#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class Clock : public platform_test::PlatformTest {};

TEST_F(Clock, SleepAdvancesTheClockAndIsRecordedInOrder) {
    Run([&] {
        Sleep(20);
        Sleep(7);
        Sleep(0);
        Sleep(10);
    });
    EXPECT_EQ(m.Now(), 37u);
    const auto& sleeps = m.recorder().sleeps;
    ASSERT_EQ(sleeps.size(), 4u);
    const std::uint64_t times[] = {0, 20, 27, 27};
    const DWORD lengths[] = {20, 7, 0, 10};
    for (std::size_t i = 0; i < sleeps.size(); ++i) {
        EXPECT_EQ(sleeps[i].time, times[i]) << i;
        EXPECT_EQ(sleeps[i].milliseconds, lengths[i]) << i;
    }
}

TEST_F(Clock, AWaitJumpsToTheNextTimerExpiry) {
    TForm* form = MakeForm();
    TTimer* timer = form->Add<TTimer>();
    timer->SetInterval(500);
    std::uint64_t seen = 0;
    timer->OnTimer = [&](TObject*) { seen = m.Now(); };
    Run([&] {
        Application->HandleMessage();
        EXPECT_EQ(seen, 500u);
        EXPECT_EQ(m.Now(), 500u);
    });
}

TEST_F(Clock, AWaitWithNothingLeftStopsTheProgram) {
    bool after = false;
    EXPECT_EQ(Run([&] {
                  Application->HandleMessage();
                  after = true;
              }),
              -1);
    EXPECT_FALSE(after);
    EXPECT_EQ(m.HowRunEnded(), sim::RunEnd::NothingToWaitFor);
    EXPECT_FALSE(m.StoppedByTimeLimit());
    EXPECT_EQ(m.ExitCode(), -1);
}

TEST_F(Clock, TheTimeLimitStopsAnEndlessLoop) {
    TForm* form = MakeForm();
    form->Add<TTimer>()->SetInterval(100);
    m.SetTimeLimit(5000);
    EXPECT_EQ(Run([] { Application->Run(); }), -1);
    EXPECT_TRUE(m.StoppedByTimeLimit());
    EXPECT_EQ(m.Now(), 5000u);
    EXPECT_TRUE(form->HandleAllocated());  // the program's state is still there to read
}

TEST_F(Clock, ASleepPastTheLimitStopsTheProgramAtTheLimit) {
    m.SetTimeLimit(100);
    bool after = false;
    Run([&] {
        Sleep(60);
        Sleep(60);
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_TRUE(m.StoppedByTimeLimit());
    EXPECT_EQ(m.Now(), 100u);
    EXPECT_EQ(m.recorder().sleeps.size(), 2u);
}

TEST_F(Clock, ProcessMessagesTakesTimeSoScheduledChangesArrive) {
    const HWND host = m.CreateHostWindow(Rect(10, 10, 50, 50), true);
    m.At(250, [&] { m.ShowHostWindow(host, false); });
    int passes = 0;
    Run([&] {
        while (IsWindowVisible(host) != 0) {
            Application->ProcessMessages();
            ++passes;
        }
    });
    EXPECT_EQ(m.Now(), 250u);
    EXPECT_EQ(passes, 250);
    m.Reset();
    m.SetProcessMessagesCost(10);
    m.SetTimeLimit(95);
    EXPECT_EQ(Run([] {
                  for (;;)
                      Application->ProcessMessages();
              }),
              -1);
    EXPECT_TRUE(m.StoppedByTimeLimit());
    EXPECT_EQ(m.Now(), 95u);
}

TEST_F(Clock, ProcessMessagesHandlesEverythingWaitingAndReturns) {
    TForm* form = MakeForm();
    form->Show();  // an activation and a paint wait
    std::vector<std::string> seen;
    form->OnActivate = [&](TObject*) { seen.push_back("activate"); };
    form->OnPaint = [&](TObject*) { seen.push_back("paint"); };
    Run([&] {
        Application->ProcessMessages();
        seen.push_back("returned");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"activate", "paint", "returned"}));
}

TEST_F(Clock, ScheduledEventsRunInTimeOrderAlsoDuringASleep) {
    std::vector<std::pair<int, std::uint64_t>> ran;
    m.At(30, [&] { ran.push_back({3, m.Now()}); });
    m.At(10, [&] { ran.push_back({1, m.Now()}); });
    m.At(10, [&] { ran.push_back({2, m.Now()}); });
    Run([] { Sleep(50); });
    EXPECT_EQ(ran, (std::vector<std::pair<int, std::uint64_t>>{{1, 10}, {2, 10}, {3, 30}}));
}

TEST_F(Clock, InputDuringASleepWaitsForTheNextMessage) {
    TForm* form = MakeForm();
    form->Show();
    std::vector<std::uint64_t> keys;
    form->OnKeyDown = [&](TObject*, WORD&, TShiftState) { keys.push_back(m.Now()); };
    m.PostKeyDown(5, 'K');
    Run([&] {
        Application->ProcessMessages();  // activation and paint; 1 ms
        Sleep(100);
        EXPECT_TRUE(keys.empty());
        Application->ProcessMessages();
    });
    EXPECT_EQ(keys, (std::vector<std::uint64_t>{101}));
}

TEST_F(Clock, TheTimeOfDayFollowsTheClock) {
    sim::MachineConfig config;
    config.utcMillisecondsOfDay = 86399990;  // 23:59:59.990
    m.Reset(config);
    Run([] {
        Randomize();
        EXPECT_EQ(RandSeed, 86399990u);
        Sleep(25);
        Randomize();
        EXPECT_EQ(RandSeed, 15u);  // past midnight
    });
}

}  // namespace
