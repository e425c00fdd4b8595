// Windows on the machine: form geometry with and without a frame, showing,
// activation through the queue, painting (by message and at once, clipped),
// hiding, host windows, device contexts of windows, the pointer, the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/common/form_backend.h"
#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class Windows : public platform_test::PlatformTest {};

struct GeometryCase {
    const char* what;
    TBorderStyle style;
    TPosition position;
    TWindowState state;
    bool setClient;  // client size set (else the outer size)
    int width, height;
    TRect window;
    TRect client;
};

class GeometryForm : public TForm {};

TEST_F(Windows, FormGeometryFollowsBorderStylePositionAndState) {
    const GeometryCase cases[] = {
            {"no frame", TBorderStyle::bsNone, TPosition::poDesigned, TWindowState::wsNormal, true,
             318, 104, Rect(0, 0, 318, 104), Rect(0, 0, 318, 104)},
            {"single frame, client size, centred", TBorderStyle::bsSingle,
             TPosition::poScreenCenter, TWindowState::wsNormal, true, 316, 89,
             Rect(351, 326, 673, 441), Rect(354, 349, 670, 438)},
            {"sizeable frame, outer size, centred", TBorderStyle::bsSizeable,
             TPosition::poScreenCenter, TWindowState::wsNormal, false, 287, 211,
             Rect(368, 278, 655, 489), Rect(371, 301, 652, 486)},
            {"no frame, maximised", TBorderStyle::bsNone, TPosition::poDesigned,
             TWindowState::wsMaximized, true, 318, 104, Rect(0, 0, 1024, 768),
             Rect(0, 0, 1024, 768)},
            {"frame, maximised: the frame lies outside", TBorderStyle::bsSizeable,
             TPosition::poDesigned, TWindowState::wsMaximized, true, 100, 100,
             Rect(-3, -3, 1027, 771), Rect(0, 20, 1024, 768)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.Reset();
        GeometryForm* form = nullptr;
        Application->CreateForm(form);
        form->BorderStyle = c.style;
        form->Position = c.position;
        form->WindowState = c.state;
        if (c.setClient) {
            form->SetClientWidth(c.width);
            form->SetClientHeight(c.height);
        } else {
            form->SetWidth(c.width);
            form->SetHeight(c.height);
        }
        form->Show();
        const auto info = m.Window(form->Handle());
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->rect, c.window);
        EXPECT_EQ(info->clientRect, c.client);
        EXPECT_EQ(form->Left(), c.window.Left);
        EXPECT_EQ(form->Width(), c.window.Right - c.window.Left);
        EXPECT_EQ(form->ClientWidth(), c.client.Right - c.client.Left);
        EXPECT_EQ(form->ClientHeight(), c.client.Bottom - c.client.Top);
        RECT rect{};
        EXPECT_NE(GetWindowRect(form->Handle(), &rect), 0);
        EXPECT_EQ(Rect(rect.left, rect.top, rect.right, rect.bottom), c.window);
    }
}

TEST_F(Windows, ResizingAShownFormMovesItsWindow) {
    TForm* form = MakeForm();
    form->Show();
    form->SetWidth(1024);
    form->SetHeight(768);
    EXPECT_EQ(m.Window(form->Handle())->rect, Rect(0, 0, 1024, 768));
    form->SetLeft(10);
    EXPECT_EQ(m.Window(form->Handle())->clientRect, Rect(10, 0, 1034, 768));
}

TEST_F(Windows, AShownFormIsActivatedThroughTheQueue) {
    TForm* form = MakeForm();
    int activations = 0;
    form->OnActivate = [&](TObject*) { ++activations; };
    form->Show();
    EXPECT_EQ(activations, 0);  // not inside Show
    EXPECT_EQ(m.ActiveWindow(), form->Handle());
    Application->HandleMessage();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(Application->ActiveForm(), form);
}

TEST_F(Windows, ALaterFormTakesTheActivation) {
    TForm* first = MakeForm();
    TForm* second = MakeForm();
    std::vector<std::string> seen;
    first->OnActivate = [&](TObject*) { seen.push_back("first"); };
    second->OnActivate = [&](TObject*) { seen.push_back("second"); };
    first->Show();
    m.At(100, [&] { second->Show(); });
    m.SetTimeLimit(200);
    Run([&] {
        for (;;)
            Application->HandleMessage();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(m.ActiveWindow(), second->Handle());
}

TEST_F(Windows, PaintingDrawsTheBackgroundControlsAndOnPaintInThatOrder) {
    TForm* form = MakeForm();
    form->SetColor(static_cast<TColor>(0x00FF00));  // green
    form->OnPaint = [&](TObject*) {
        form->Canvas()->MoveTo(0, 50);
        form->Canvas()->LineTo(200, 50);
    };
    form->Show();
    EXPECT_EQ(m.Pixel(5, 5), sim::kDesktopColour);  // nothing painted before the message
    Application->ProcessMessages();
    EXPECT_EQ(m.Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(m.Pixel(199, 99), 0x00FF00u);
    EXPECT_EQ(m.Pixel(5, 50), 0x000000u);
    EXPECT_EQ(m.Pixel(200, 5), sim::kDesktopColour);
    ASSERT_EQ(m.recorder().paints.size(), 1u);
    EXPECT_EQ(m.recorder().paints[0].kind, sim::PaintKind::Message);
    EXPECT_EQ(m.recorder().paints[0].area, Rect(0, 0, 200, 100));
}

TEST_F(Windows, RepaintRectPaintsAtOnceAndOnlyThatArea) {
    TForm* form = MakeForm();
    form->Show();
    Application->ProcessMessages();
    m.FillScreen(Rect(0, 0, 1024, 768), 0x112233);
    form->SetColor(clBlack);  // marks the client area for the next paint
    form->OnPaint = [&](TObject*) { form->Canvas()->FillRect(Rect(0, 0, 200, 100)); };
    form->RepaintRect(Rect(10, 20, 30, 40));
    EXPECT_EQ(m.Pixel(10, 20), 0x000000u);
    EXPECT_EQ(m.Pixel(29, 39), 0x000000u);
    EXPECT_EQ(m.Pixel(30, 39), 0x112233u);  // OnPaint, too, is clipped to the area
    EXPECT_EQ(m.Pixel(9, 20), 0x112233u);
    ASSERT_FALSE(m.recorder().paints.empty());
    EXPECT_EQ(m.recorder().paints.back().kind, sim::PaintKind::Explicit);
    EXPECT_EQ(m.recorder().paints.back().area, Rect(10, 20, 30, 40));
}

TEST_F(Windows, InvalidatedAreasCollectIntoOnePaint) {
    TForm* form = MakeForm();
    form->Show();
    Application->ProcessMessages();
    form->InvalidateRect(Rect(10, 10, 20, 20));
    form->InvalidateRect(Rect(50, 5, 60, 15));
    Application->ProcessMessages();
    ASSERT_EQ(m.recorder().paints.size(), 2u);
    EXPECT_EQ(m.recorder().paints[1].area, Rect(10, 5, 60, 20));
}

TEST_F(Windows, HidingShowsTheDesktopAgainAndDestroyingRemovesTheWindow) {
    TForm* form = MakeForm();
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(m.Pixel(5, 5), 0xFFFFFFu);
    const HWND window = form->Handle();
    form->Hide();
    EXPECT_EQ(m.Pixel(5, 5), sim::kDesktopColour);
    EXPECT_EQ(IsWindowVisible(window), 0);
    EXPECT_NE(IsWindow(window), 0);
    EXPECT_EQ(m.ActiveWindow(), nullptr);
    FormBackend::DestroyHandle(*form);
    EXPECT_EQ(IsWindow(window), 0);
    EXPECT_FALSE(form->HandleAllocated());
}

TEST_F(Windows, HostWindowsOfAnotherProgram) {
    const HWND host = m.CreateHostWindow(Rect(600, 400, 752, 512), false);
    EXPECT_NE(IsWindow(host), 0);
    EXPECT_EQ(IsWindowVisible(host), 0);
    EXPECT_EQ(m.Pixel(600, 400), sim::kDesktopColour);
    m.ShowHostWindow(host, true);
    EXPECT_NE(IsWindowVisible(host), 0);
    EXPECT_EQ(m.Pixel(600, 400), sim::kHostColour);
    RECT rect{};
    ASSERT_NE(GetWindowRect(host, &rect), 0);
    EXPECT_EQ(Rect(rect.left, rect.top, rect.right, rect.bottom), Rect(600, 400, 752, 512));

    TCanvas canvas;
    canvas.SetHandle(GetDC(host));
    canvas.BrushColor = clWhite;
    canvas.FillRect(Rect(-10, -10, 2, 2));
    canvas.FillRect(Rect(150, 110, 500, 500));
    EXPECT_EQ(m.Pixel(601, 401), 0xFFFFFFu);
    EXPECT_EQ(m.Pixel(602, 402), sim::kHostColour);
    EXPECT_EQ(m.Pixel(751, 511), 0xFFFFFFu);
    EXPECT_EQ(m.Pixel(752, 511), sim::kDesktopColour);  // clipped to the host window

    m.ShowHostWindow(host, false);
    EXPECT_EQ(IsWindowVisible(host), 0);
    EXPECT_EQ(m.Pixel(700, 450), sim::kDesktopColour);
    m.DestroyHostWindow(host);
    EXPECT_EQ(IsWindow(host), 0);
    EXPECT_EQ(IsWindowVisible(host), 0);
    EXPECT_EQ(GetWindowRect(host, &rect), 0);
    EXPECT_EQ(IsWindowVisible(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(12345))), 0);
}

TEST_F(Windows, HandlesRepeatOnEveryFreshMachine) {
    const HWND first = m.CreateHostWindow(Rect(0, 0, 10, 10), true);
    const HDC firstDc = GetDC(first);
    m.Reset();
    EXPECT_EQ(m.CreateHostWindow(Rect(0, 0, 10, 10), true), first);
    EXPECT_EQ(GetDC(first), firstDc);
}

TEST_F(Windows, DeviceContextsAreReleasedOnceAndRecorded) {
    const HWND desktop = GetDesktopWindow();
    EXPECT_NE(IsWindowVisible(desktop), 0);
    const HDC dc = GetWindowDC(desktop);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(ReleaseDC(desktop, dc), 1);
    EXPECT_EQ(ReleaseDC(desktop, dc), 0);
    ASSERT_EQ(m.recorder().releasedDcs.size(), 2u);
    EXPECT_EQ(m.recorder().releasedDcs[0].dc, dc);
    EXPECT_EQ(m.recorder().releasedDcs[0].window, desktop);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(12345))), nullptr);
}

TEST_F(Windows, TheDesktopWindowCoversTheScreen) {
    RECT rect{};
    ASSERT_NE(GetWindowRect(GetDesktopWindow(), &rect), 0);
    EXPECT_EQ(Rect(rect.left, rect.top, rect.right, rect.bottom), Rect(0, 0, 1024, 768));
}

TEST_F(Windows, ShowCursorCountsAndIsRecorded) {
    EXPECT_EQ(ShowCursor(0), -1);
    EXPECT_EQ(ShowCursor(0), -2);
    EXPECT_EQ(ShowCursor(1), -1);
    EXPECT_EQ(m.CursorDisplayCount(), -1);
    ASSERT_EQ(m.recorder().cursor.size(), 3u);
    EXPECT_FALSE(m.recorder().cursor[0].show);
    EXPECT_EQ(m.recorder().cursor[2].displayCount, -1);
}

TEST_F(Windows, TheScreenSizeCanChangeWhileTheProgramRuns) {
    auto* form = MakeForm();
    form->WindowState = TWindowState::wsMaximized;
    form->Show();
    std::vector<int> widths;
    m.At(50, [this] { m.SetScreenSize(800, 600); });
    Application->ProcessMessages();
    widths.push_back(Screen->Width());
    Sleep(100);
    widths.push_back(Screen->Width());
    Application->ProcessMessages();
    EXPECT_EQ(widths, (std::vector<int>{1024, 800}));
    EXPECT_EQ(Screen->Height(), 600);
    EXPECT_EQ(form->Width(), 800);
    EXPECT_EQ(form->ClientHeight(), 600);
    EXPECT_EQ(m.Window(form->Handle())->rect, Rect(0, 0, 800, 600));
    EXPECT_EQ(m.Pixel(799, 599), 0xFFFFFFu);  // repainted at the new size
}

TEST_F(Windows, SaveScreenWritesAPortablePixmap) {
    m.SetPixel(0, 0, 0x102030);
    const std::string path = ::testing::TempDir() + "sim_screen.ppm";
    ASSERT_TRUE(m.SaveScreen(path));
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    file >> magic >> width >> height >> maximum;
    file.get();
    char first[3] = {};
    file.read(first, 3);
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(maximum, 255);
    EXPECT_EQ(std::string(first, 3), std::string("\x10\x20\x30", 3));
}

}  // namespace
