// Several monitors on the machine: the screen object's list and desktop rectangle, windows and
// pixels at negative coordinates, a window on top above later ones for the pointer, a form that
// never activates, and the monitors changing while the program runs.
#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class Monitors : public platform_test::PlatformTest {
protected:
    sim::MachineConfig Config() const override {
        sim::MachineConfig config;
        config.pixelsPerInch = 120;
        config.otherMonitors = {{Rect(-1280, -100, 0, 924), Rect(-1280, -100, 0, 884), 144},
                                {Rect(1024, 0, 1824, 600), {}, 96}};
        return config;
    }
};

TEST_F(Monitors, TheScreenListsEveryMonitorThePrimaryFirst) {
    const std::vector<TMonitor> monitors = Screen->Monitors();
    ASSERT_EQ(monitors.size(), 3u);
    EXPECT_EQ(monitors[0].BoundsRect, Rect(0, 0, 1024, 768));
    EXPECT_EQ(monitors[0].WorkareaRect, Rect(0, 0, 1024, 768));
    EXPECT_TRUE(monitors[0].Primary);
    EXPECT_EQ(monitors[0].PixelsPerInch(), 120);
    EXPECT_EQ(monitors[1].BoundsRect, Rect(-1280, -100, 0, 924));
    EXPECT_EQ(monitors[1].WorkareaRect, Rect(-1280, -100, 0, 884));
    EXPECT_FALSE(monitors[1].Primary);
    EXPECT_EQ(monitors[1].PixelsPerInch(), 144);
    EXPECT_EQ(monitors[2].WorkareaRect, monitors[2].BoundsRect);  // none given: all of it
    EXPECT_EQ(Screen->DesktopRect(), Rect(-1280, -100, 1824, 924));
    EXPECT_EQ(m.DesktopRect(), Screen->DesktopRect());
    EXPECT_EQ(Screen->Width(), 1024);  // the primary's
    EXPECT_EQ(Screen->Height(), 768);
}

// The list alone loads nothing: shcore, which answers a monitor's resolution, comes only when a
// resolution is read.
TEST_F(Monitors, TheListLoadsNoLibraryAResolutionReadLoadsShcore) {
    const std::vector<TMonitor> monitors = Screen->Monitors();
    ASSERT_EQ(monitors.size(), 3u);
    EXPECT_TRUE(m.recorder().libraryLoads.empty());
    EXPECT_EQ(GetModuleHandleA("shcore.dll"), nullptr);
    EXPECT_EQ(monitors[2].PixelsPerInch(), 96);
    ASSERT_EQ(m.recorder().libraryLoads.size(), 1u);
    EXPECT_EQ(m.recorder().libraryLoads[0].name, "shcore.dll");
    EXPECT_FALSE(m.recorder().libraryLoads[0].programFolderSearched);
}

TEST_F(Monitors, FormsDrawAndTakeThePointerOnEveryMonitor) {
    auto* main = MakeForm();
    main->Show();
    auto* beside = MakeForm();
    beside->FormStyle = TFormStyle::fsStayOnTop;
    beside->Activates = false;
    beside->SetBounds(-1280, -100, 1280, 1024);
    beside->SetColor(clBlack);
    beside->Show();
    auto* later = MakeForm();  // shown after it, over the same place
    later->SetBounds(-100, 0, 50, 50);
    later->Show();
    Application->ProcessMessages();
    EXPECT_EQ(m.Pixel(-1280, -100), 0x000000u);
    EXPECT_EQ(m.Pixel(-1, 923), 0x000000u);
    EXPECT_EQ(m.Pixel(-1281, 0), 0u);                    // outside every monitor's hull
    EXPECT_EQ(m.Pixel(1500, 700), sim::kDesktopColour);  // in the hull, on no monitor
    EXPECT_EQ(m.ActiveWindow(), later->Handle());

    std::vector<int> moves;
    beside->OnMouseMove = [&](TObject*, TShiftState, int X, int) { moves.push_back(X); };
    m.PostMouseMove(m.Now() + 10, -90, 10);  // on the later form's place: the one on top gets it
    m.PostMouseMove(m.Now() + 20, -1000, 10);
    Sleep(30);
    Application->ProcessMessages();
    EXPECT_EQ(moves, (std::vector<int>{1190, 280}));
}

TEST_F(Monitors, AFormThatNeverActivatesLeavesTheActiveWindow) {
    auto* main = MakeForm();
    main->Show();
    Application->ProcessMessages();
    auto* beside = MakeForm();
    beside->Activates = false;
    beside->SetBounds(1024, 0, 800, 600);
    beside->Show();
    Application->ProcessMessages();
    EXPECT_EQ(m.ActiveWindow(), main->Handle());
    EXPECT_EQ(Application->ActiveForm(), main);
}

/// Counts the display changes its window hears of.
class DisplayForm : public platform_test::PlainForm {
public:
    int displayChanges = 0;
    void Dispatch(TMessage& Message) override {
        displayChanges += Message.Msg == WM_DISPLAYCHANGE;
        TForm::Dispatch(Message);
    }
};

TEST_F(Monitors, ChangeWhileTheProgramRuns) {
    auto* form = MakeForm<DisplayForm>();
    form->WindowState = TWindowState::wsMaximized;
    form->Show();
    Application->ProcessMessages();
    m.SetOtherMonitors({{Rect(0, -600, 800, 0), {}, 96}});
    EXPECT_EQ(Screen->Monitors().size(), 2u);
    EXPECT_EQ(Screen->DesktopRect(), Rect(0, -600, 1024, 768));
    EXPECT_EQ(m.Pixel(-1, 0), 0u);  // the monitor on the left is gone
    EXPECT_EQ(m.Pixel(0, -600), sim::kDesktopColour);
    Application->ProcessMessages();
    EXPECT_EQ(form->displayChanges, 1);
    EXPECT_EQ(m.Pixel(1023, 767), 0xFFFFFFu);  // repainted
    EXPECT_EQ(form->Width(), 1024);

    m.SetScreenSize(800, 600);  // the primary changes; the others stay
    EXPECT_EQ(Screen->Monitors().size(), 2u);
    EXPECT_EQ(Screen->DesktopRect(), Rect(0, -600, 800, 600));
    Application->ProcessMessages();
    EXPECT_EQ(form->displayChanges, 2);
    EXPECT_EQ(form->Width(), 800);
}

}  // namespace
