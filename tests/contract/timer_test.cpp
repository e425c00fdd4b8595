// TTimer from the message loop: events come only while the loop runs, a busy thread gets one
// pending event, a stopped timer stays quiet, and a shorter period comes round first. Exact
// instants are the simulation's tests (tests/contract/README.md); these hold on both.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"
#include "platform/winapi.h"
#include "support/contract_test.h"

namespace {

class Timers : public contract::ContractTest {
protected:
    void SetUp() override {
        ContractTest::SetUp();
        form = MakeForm<TForm>();
        // Ends any loop below that would otherwise wait for an event that never comes.
        deadline = form->Add<TTimer>();
        deadline->SetInterval(60000);
        deadline->OnTimer = [this](TObject*) { deadlinePassed = true; };
    }
    /// A timer on the form that counts its events.
    TTimer* Counting(std::uint32_t interval, int& count) {
        TTimer* timer = form->Add<TTimer>();
        timer->SetInterval(interval);
        timer->OnTimer = [&count](TObject*) { ++count; };
        return timer;
    }
    /// Handles messages until done() or the deadline.
    template <class Done>
    void LoopUntil(Done done) {
        while (!done() && !deadlinePassed)
            Application->HandleMessage();
        ASSERT_FALSE(deadlinePassed) << "the awaited events did not come within a minute";
    }

    TForm* form = nullptr;
    TTimer* deadline = nullptr;
    bool deadlinePassed = false;
};

TEST_F(Timers, EventsComeFromTheMessageLoopOnlyAndABusyThreadGetsOne) {
    int count = 0;
    Counting(1000, count);
    Sleep(2500);  // more than two periods without the loop
    EXPECT_EQ(count, 0);
    Application->ProcessMessages();
    EXPECT_EQ(count, 1);
}

TEST_F(Timers, AShorterPeriodComesRoundFirst) {
    int fast = 0;
    int slow = 0;
    Counting(50, fast);
    Counting(20000, slow);
    LoopUntil([&] { return fast >= 3; });
    EXPECT_EQ(slow, 0);
}

TEST_F(Timers, StoppedTimersStayQuiet) {
    int disabledInHandler = 0;
    TTimer* once = Counting(30, disabledInHandler);
    once->OnTimer = [&](TObject*) {
        ++disabledInHandler;
        once->SetEnabled(false);
    };
    int zeroInterval = 0;
    Counting(30, zeroInterval)->SetInterval(0);
    int disabled = 0;
    Counting(30, disabled)->SetEnabled(false);
    int witness = 0;
    Counting(40, witness);
    LoopUntil([&] { return witness >= 5; });
    EXPECT_EQ(disabledInHandler, 1);
    EXPECT_EQ(zeroInterval, 0);
    EXPECT_EQ(disabled, 0);
}

TEST_F(Timers, EnablingAgainStartsTheTimerAnew) {
    int count = 0;
    TTimer* timer = Counting(30, count);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Enabled());
    timer->SetEnabled(true);
    LoopUntil([&] { return count >= 2; });
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 30u);
}

}  // namespace
