// The screen object's monitors, and the forms that lie beside the show: placed by one call
// anywhere on the desktop, never made the active window.
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/winapi.h"
#include "support/contract_test.h"

namespace {

class Screens : public contract::ContractTest {};

bool Inside(const TRect& inner, const TRect& outer) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom && inner.Left < inner.Right && inner.Top < inner.Bottom;
}

// The test machines have one monitor: the simulation's default, and the one Xvfb screen that
// Wine turns into one monitor.
TEST_F(Screens, OneMonitorIsThePrimaryScreenAndTheWholeDesktop) {
    const std::vector<TMonitor> monitors = Screen->Monitors();
    ASSERT_EQ(monitors.size(), 1u);
    const TMonitor& monitor = monitors.front();
    const TRect screen = Rect(0, 0, Screen->Width(), Screen->Height());
    EXPECT_TRUE(monitor.Primary);
    EXPECT_EQ(monitor.BoundsRect, screen);
    EXPECT_TRUE(Inside(monitor.WorkareaRect, monitor.BoundsRect));
    EXPECT_EQ(monitor.PixelsPerInch(), Screen->PixelsPerInch());
    EXPECT_EQ(Screen->DesktopRect(), screen);
}

// The list asks the system for no DLL: shcore, which answers a monitor's resolution, is loaded
// only when a resolution is read. Each test runs on a fresh simulated machine; on Windows a
// test that ran before in the same process may have read a resolution already.
TEST_F(Screens, TheListOfMonitorsLoadsShcoreOnlyWhenAResolutionIsRead) {
    if (GetModuleHandleA("shcore.dll") != nullptr)
        GTEST_SKIP() << "shcore was loaded by an earlier test of this process";
    const std::vector<TMonitor> monitors = Screen->Monitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(GetModuleHandleA("shcore.dll"), nullptr);
    EXPECT_EQ(monitors.front().PixelsPerInch(), Screen->PixelsPerInch());
    EXPECT_NE(GetModuleHandleA("shcore.dll"), nullptr);
}

TEST_F(Screens, SetBoundsPlacesAndSizesAFormInOneCall) {
    struct Case {
        const char* what;
        TRect bounds;
    };
    const Case cases[] = {
            {"on the screen", Rect(30, 40, 230, 190)},
            {"left of and above it, where monitors beside the primary lie",
             Rect(-300, -200, -20, -10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = MakeForm<TForm>();
        form->BorderStyle = TBorderStyle::bsNone;
        const TRect& r = c.bounds;
        form->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        form->Show();
        form->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);  // shown: moved again
        Application->ProcessMessages();
        RECT rect{};
        ASSERT_NE(GetWindowRect(form->Handle(), &rect), 0);
        EXPECT_EQ(Rect(rect.left, rect.top, rect.right, rect.bottom), r);
        EXPECT_EQ(Rect(form->Left(), form->Top(), form->Left() + form->Width(),
                       form->Top() + form->Height()),
                  r);
        EXPECT_EQ(form->ClientWidth(), r.Right - r.Left);
        EXPECT_EQ(form->ClientHeight(), r.Bottom - r.Top);
        Application->DestroyForms();
    }
}

TEST_F(Screens, AFormThatDoesNotActivateLeavesTheActiveFormAsItWas) {
    auto* main = MakeForm<TForm>();
    main->BorderStyle = TBorderStyle::bsNone;
    main->SetBounds(0, 0, 200, 150);
    main->Show();
    Application->ProcessMessages();
    ASSERT_EQ(Application->ActiveForm(), main);

    auto* beside = MakeForm<TForm>();
    beside->BorderStyle = TBorderStyle::bsNone;
    beside->FormStyle = TFormStyle::fsStayOnTop;
    beside->Activates = false;
    beside->SetBounds(250, 0, 100, 100);
    beside->Show();
    Application->ProcessMessages();
    EXPECT_EQ(Application->ActiveForm(), main);

    // Freed on its own: its window goes, the other forms stay.
    const HWND window = beside->Handle();
    ASSERT_NE(IsWindowVisible(window), FALSE);
    Application->FreeForm(beside);
    EXPECT_EQ(beside, nullptr);
    EXPECT_EQ(IsWindowVisible(window), FALSE);
    Application->ProcessMessages();
    EXPECT_EQ(Application->ActiveForm(), main);
    EXPECT_EQ(Application->MainForm(), main);
}

}  // namespace
