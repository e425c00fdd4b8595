// TTimer's rules: its period, what a new Interval or Enabled does, one pending
// event while the thread is busy, and running out of timers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class Timers : public platform_test::PlatformTest {
protected:
    /// A timer on a fresh main form that records the virtual time of each event.
    TTimer* MakeTimer() {
        TForm* form = MakeForm();
        TTimer* timer = form->Add<TTimer>();
        timer->OnTimer = [this](TObject*) { events.push_back(m.Now()); };
        return timer;
    }
    std::vector<std::uint64_t> events;
};

TEST_F(Timers, ANewTimerRunsEveryThousandMilliseconds) {
    MakeTimer();
    RunLoopUntil(3500);
    EXPECT_EQ(events, (std::vector<std::uint64_t>{1000, 2000, 3000}));
}

struct ChangeCase {
    const char* what;
    std::function<void(TTimer*)> change;  // made at 400 ms into a 1000 ms timer started at 0
    std::vector<std::uint64_t> events;    // up to 2500 ms
};

TEST_F(Timers, IntervalAndEnabledRules) {
    const ChangeCase cases[] = {
            {"an equal interval changes nothing",
             [](TTimer* t) { t->SetInterval(1000); },
             {1000, 2000}},
            {"a shorter interval restarts the period",
             [](TTimer* t) { t->SetInterval(300); },
             {700, 1000, 1300, 1600, 1900, 2200, 2500}},
            {"a longer interval restarts the period",
             [](TTimer* t) { t->SetInterval(2000); },
             {2400}},
            {"interval 0 stops the timer", [](TTimer* t) { t->SetInterval(0); }, {}},
            {"Enabled true while enabled changes nothing",
             [](TTimer* t) { t->SetEnabled(true); },
             {1000, 2000}},
            {"Enabled false stops the timer", [](TTimer* t) { t->SetEnabled(false); }, {}},
            {"Enabled false then true starts a full interval",
             [](TTimer* t) {
                 t->SetEnabled(false);
                 t->SetEnabled(true);
             },
             {1400, 2400}},
            {"an interval set while disabled waits for Enabled",
             [](TTimer* t) {
                 t->SetEnabled(false);
                 t->SetInterval(500);
             },
             {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.Reset();
        events.clear();
        TTimer* timer = MakeTimer();
        m.At(400, [&] { c.change(timer); });
        RunLoopUntil(2500);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(Timers, ZeroIntervalKeepsEnabledAndAnIntervalStartsItAgain) {
    TTimer* timer = MakeTimer();
    m.At(100, [&] { timer->SetInterval(0); });
    m.At(300, [&] { timer->SetInterval(250); });
    RunLoopUntil(900);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(events, (std::vector<std::uint64_t>{550, 800}));
}

TEST_F(Timers, ABusyThreadGetsOnePendingEventAndTheScheduleHolds) {
    TTimer* timer = MakeTimer();
    timer->SetInterval(100);
    timer->OnTimer = [&](TObject*) {
        events.push_back(m.Now());
        if (events.size() == 1)
            Sleep(350);  // expiries at 200, 300 and 400 pass meanwhile
    };
    RunLoopUntil(650);
    EXPECT_EQ(events, (std::vector<std::uint64_t>{100, 450, 500, 600}));
}

TEST_F(Timers, RestartingInsideTheHandlerCountsFromThatMoment) {
    TTimer* timer = MakeTimer();
    timer->OnTimer = [&](TObject*) {
        events.push_back(m.Now());
        timer->SetEnabled(false);
        Sleep(360);
        timer->SetEnabled(true);
    };
    RunLoopUntil(3000);
    EXPECT_EQ(events, (std::vector<std::uint64_t>{1000, 2360}));
}

TEST_F(Timers, PeriodsAreHeldBetweenTenMillisecondsAndTheMaximum) {
    TTimer* timer = MakeTimer();
    timer->SetInterval(3);
    RunLoopUntil(35);
    EXPECT_EQ(events, (std::vector<std::uint64_t>{10, 20, 30}));
    ASSERT_FALSE(m.recorder().timers.empty());
    m.Reset();
    TTimer* slow = MakeTimer();
    slow->SetInterval(0xFFFFFFFFu);
    EXPECT_EQ(m.recorder().timers.back().action, sim::TimerAction::Start);
    EXPECT_EQ(m.recorder().timers.back().interval, 0x7FFFFFFFu);
}

TEST_F(Timers, StartsAndStopsAreRecorded) {
    TTimer* timer = MakeTimer();
    timer->SetInterval(500);
    timer->SetEnabled(false);
    const auto& records = m.recorder().timers;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].action, sim::TimerAction::Start);
    EXPECT_EQ(records[0].interval, 1000u);
    EXPECT_EQ(records[1].action, sim::TimerAction::Stop);
    EXPECT_EQ(records[2].action, sim::TimerAction::Start);
    EXPECT_EQ(records[2].interval, 500u);
    EXPECT_EQ(records[3].action, sim::TimerAction::Stop);
    EXPECT_EQ(m.ActiveTimers(), 0);
}

TEST_F(Timers, NoTimerLeftRaisesNotEnoughTimersAvailable) {
    m.SetTimerLimit(1);
    TTimer* first = MakeTimer();
    TForm* form = Application->MainForm();
    TTimer* second = nullptr;
    try {
        second = form->Add<TTimer>();
        FAIL() << "the second timer started";
    } catch (const EOutOfResources& error) {
        EXPECT_EQ(error.Message, "Not enough timers available");
    }
    EXPECT_EQ(second, nullptr);
    first->SetEnabled(false);
    TTimer* third = form->Add<TTimer>();
    EXPECT_TRUE(third->Enabled());
    try {
        first->SetEnabled(true);
        FAIL() << "the first timer started again";
    } catch (const EOutOfResources& error) {
        EXPECT_EQ(error.Message, "Not enough timers available");
    }
}

TEST_F(Timers, AnErrorInTheHandlerIsShownAndTheTimerGoesOn) {
    TTimer* timer = MakeTimer();
    timer->OnTimer = [&](TObject*) {
        events.push_back(m.Now());
        throw EConvertError("'x' is not a valid integer value");
    };
    RunLoopUntil(2500);
    EXPECT_EQ(events, (std::vector<std::uint64_t>{1000, 2000}));
    ASSERT_EQ(m.recorder().messageBoxes.size(), 2u);
    EXPECT_EQ(m.recorder().messageBoxes[0].text, "'x' is not a valid integer value.");
}

TEST_F(Timers, PaintsComeBeforeATimerThatFellDue) {
    TForm* form = MakeForm();
    TTimer* timer = form->Add<TTimer>();
    timer->SetInterval(100);
    std::vector<std::string> order;
    timer->OnTimer = [&](TObject*) {
        order.push_back("timer");
        Sleep(150);
        form->Invalidate();
    };
    form->OnPaint = [&](TObject*) { order.push_back("paint"); };
    form->Show();
    RunLoopUntil(260);
    EXPECT_EQ(order, (std::vector<std::string>{"paint", "timer", "paint", "timer"}));
}

}  // namespace
