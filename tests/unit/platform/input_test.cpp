// Input routing: clicks and pointer moves reach the topmost graphic control or
// the form, with coordinates relative to the control; keys, system keys
// included, reach OnKeyDown; close requests and system commands reach the
// form's Dispatch and its default handling.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class Input : public platform_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        form = MakeForm();
        lower = form->Add<TImage>();
        lower->SetBounds(10, 10, 50, 40);  // x 10..59, y 10..49
        upper = form->Add<TImage>();
        upper->SetBounds(40, 20, 40, 40);  // x 40..79, y 20..59, above `lower`
        form->OnClick = [this](TObject*) { clicks.push_back("form"); };
        lower->OnClick = [this](TObject*) { clicks.push_back("lower"); };
        upper->OnClick = [this](TObject*) { clicks.push_back("upper"); };
        const auto move = [this](const char* who) {
            return [this, who](TObject*, TShiftState shift, int x, int y) {
                moves.push_back(std::string(who) + " " + std::to_string(x) + "," +
                                std::to_string(y));
                shifts.push_back(shift);
            };
        };
        form->OnMouseMove = move("form");
        lower->OnMouseMove = move("lower");
        upper->OnMouseMove = move("upper");
        form->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
            keys.push_back(key);
            shifts.push_back(shift);
        };
    }
    TForm* form = nullptr;
    TImage* lower = nullptr;
    TImage* upper = nullptr;
    std::vector<std::string> clicks;
    std::vector<std::string> moves;
    std::vector<WORD> keys;
    std::vector<TShiftState> shifts;
};

struct PointCase {
    int x, y;
    const char* receiver;  // "" for nothing
};

TEST_F(Input, AClickReachesTheTopmostControlOrTheForm) {
    const PointCase cases[] = {
            {20, 15, "lower"}, {45, 30, "upper"}, {79, 59, "upper"}, {59, 49, "upper"},
            {30, 45, "lower"}, {80, 59, "form"},  {100, 80, "form"}, {0, 0, "form"},
            {199, 99, "form"}, {250, 50, ""},
    };
    std::uint64_t t = 10;
    for (const auto& c : cases)
        m.PostClick(t += 10, c.x, c.y);
    RunLoopUntil(t + 10);
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        if (*c.receiver != '\0')
            expected.push_back(c.receiver);
    }
    EXPECT_EQ(clicks, expected);
}

TEST_F(Input, PointerMovesAreRelativeToTheControlUnderThePointer) {
    m.PostMouseMove(10, 45, 30);
    m.PostMouseMove(20, 20, 15);
    m.PostMouseMove(30, 100, 80);
    m.PostMouseMove(40, 39, 49);
    m.PostMouseMove(50, 300, 300);  // on the desktop: no message
    RunLoopUntil(60);
    EXPECT_EQ(moves,
              (std::vector<std::string>{"upper 5,10", "lower 10,5", "form 100,80", "lower 29,39"}));
}

TEST_F(Input, OnlyALeftPressAndReleaseOnOneTargetClicks) {
    m.PostClick(10, 100, 80, sim::MouseButton::Right);
    m.PostClick(20, 100, 80, sim::MouseButton::Middle);
    m.PostMouseDown(30, 20, 15);  // on `lower`
    m.PostMouseUp(40, 100, 80);   // released on the form
    m.PostMouseDown(50, 100, 80);
    m.PostMouseUp(60, 20, 15);
    m.PostMouseDown(70, 100, 80);
    m.PostMouseUp(80, 150, 90);
    RunLoopUntil(100);
    EXPECT_EQ(clicks, (std::vector<std::string>{"form"}));
}

TEST_F(Input, MovesWithAButtonHeldCarryIt) {
    m.PostMouseDown(10, 100, 80);
    m.PostMouseMove(20, 110, 80);
    m.PostMouseUp(30, 110, 80);
    m.PostMouseMove(40, 120, 80, static_cast<TShiftState>(TShiftFlag::Shift));
    RunLoopUntil(50);
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_EQ(shifts[0], static_cast<TShiftState>(TShiftFlag::Left));
    EXPECT_EQ(shifts[1], static_cast<TShiftState>(TShiftFlag::Shift));
}

struct KeyCase {
    WORD key;
    TShiftState shift;
    TShiftState reported;
};

TEST_F(Input, EveryKeyReachesOnKeyDownSystemKeysIncluded) {
    const auto alt = static_cast<TShiftState>(TShiftFlag::Alt);
    const auto shift = static_cast<TShiftState>(TShiftFlag::Shift);
    const auto ctrl = static_cast<TShiftState>(TShiftFlag::Ctrl);
    const KeyCase cases[] = {
            {'A', 0, 0},
            {sim::kVkMenu, 0, alt},  // Alt alone
            {sim::kVkF10, 0, 0},     // a system key without Alt
            {sim::kVkShift, 0, shift},
            {sim::kVkControl, 0, ctrl},
            {'X', ctrl, ctrl},
            {'Q', alt, alt},
            {sim::kVkReturn, 0, 0},
    };
    std::uint64_t t = 10;
    for (const auto& c : cases)
        m.PostKeyDown(t += 10, c.key, c.shift);
    RunLoopUntil(t + 10);
    ASSERT_EQ(keys.size(), std::size(cases));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i], cases[i].key) << i;
        EXPECT_EQ(shifts[i], cases[i].reported) << i;
    }
}

TEST_F(Input, KeysGoNowhereWhileAnotherApplicationIsActive) {
    m.At(10, [this] { m.DeactivateApplication(); });
    m.PostKeyDown(20, 'A');
    m.At(30, [this] { m.ActivateWindow(form->Handle()); });
    m.PostKeyDown(40, 'B');
    int activations = 0;
    form->OnActivate = [&](TObject*) { ++activations; };
    RunLoopUntil(50);
    EXPECT_EQ(keys, (std::vector<WORD>{'B'}));
    EXPECT_EQ(activations, 1);  // coming back from another application is no new activation
}

TEST_F(Input, AltF4AndACloseRequestCloseTheMainForm) {
    const std::function<void()> requests[] = {
            [this] { m.PostKeyDown(10, sim::kVkF4, static_cast<TShiftState>(TShiftFlag::Alt)); },
            [this] { m.PostClose(10, form->Handle()); },
            [this] { m.PostSysCommand(10, form->Handle(), SC_CLOSE); },
    };
    for (const auto& request : requests) {
        m.Reset();
        SetUp();
        int closes = 0;
        form->OnClose = [&](TObject*, TCloseAction& action) {
            ++closes;
            EXPECT_EQ(action, TCloseAction::caHide);
        };
        request();
        m.SetTimeLimit(1000);
        EXPECT_EQ(Run([] { Application->Run(); }), 0);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(m.Now(), 10u);
    }
}

class ScreenSaverForm : public platform_test::PlainForm {
public:
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_SYSCOMMAND && Message.WParam == SC_SCREENSAVE) {
            Message.Result = 1;
            return;
        }
        TForm::Dispatch(Message);
    }
};

TEST_F(Input, SystemCommandsReachDispatchAndItsResultIsKept) {
    m.Reset();
    auto* saver = MakeForm<ScreenSaverForm>();
    const HWND window = saver->Handle();
    EXPECT_EQ(m.SendSysCommand(window, SC_SCREENSAVE), 1);
    EXPECT_TRUE(m.recorder().screenSaverStarts.empty());
    EXPECT_EQ(m.SendSysCommand(window, SC_SCREENSAVE + 1), 0);
    EXPECT_EQ(m.recorder().screenSaverStarts.size(), 1u);  // the default handling starts the saver
    m.PostSysCommand(10, window, SC_SCREENSAVE);
    m.PostSysCommand(20, window, 0xF030);  // maximise: nothing to see here
    RunLoopUntil(30);
    const auto& dispatches = m.recorder().dispatches;
    ASSERT_EQ(dispatches.size(), 4u);
    EXPECT_EQ(dispatches[0].result, 1);
    EXPECT_EQ(dispatches[1].result, 0);
    EXPECT_EQ(dispatches[2].time, 10u);
    EXPECT_EQ(dispatches[2].result, 1);
    EXPECT_TRUE(dispatches[2].delivered);
    EXPECT_EQ(dispatches[3].result, 0);
}

TEST_F(Input, InputIsRoutedToTheFormsClientAreaThroughItsFrame) {
    m.Reset();
    auto* framed = MakeForm();
    framed->BorderStyle = TBorderStyle::bsSingle;
    framed->SetLeft(100);
    framed->SetTop(100);
    std::vector<std::string> seen;
    framed->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        seen.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    m.PostMouseMove(10, 110, 130);
    m.PostMouseMove(20, 101, 101);  // on the frame
    m.PostMouseMove(30, 103, 123);  // the client area's first pixel
    RunLoopUntil(40);
    EXPECT_EQ(seen, (std::vector<std::string>{"7,7", "0,0"}));
}

}  // namespace
