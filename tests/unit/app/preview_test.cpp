// The preview: the picture drawn unscaled into the host's top-left corner
// until the host is hidden or gone, the bad handle cases, and its pace.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/jpeg.h"
#include "support/program_test.h"

namespace {

class Preview : public ProgramTest {
protected:
    // A host at (300, 200) of the given size; the program started with its handle.
    HWND StartWithHost(int width, int height, bool visible = true) {
        // Handles are given out in order on a fresh machine: learn the host's, then start anew
        // with it on the command line.
        StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr");
        const TRect place = Rect(300, 200, 300 + width, 200 + height);
        const HWND probe = machine.CreateHostWindow(place, visible);
        sim::MachineConfig config = machine.Config();
        config.commandLine =
                "quorlix1.scr /p " + std::to_string(reinterpret_cast<std::intptr_t>(probe));
        StartMachine(config);
        const HWND host = machine.CreateHostWindow(place, visible);
        EXPECT_EQ(host, probe);
        return host;
    }

    static PixelView PreviewPicturePixels(TPicture& picture) {
        saver::TForm1::LoadJpegResource("cpl", &picture);
        return picture.Graphic()->Pixels();
    }
};

TEST_F(Preview, DrawsTheTopLeftOfThePictureUnscaledIntoTheHost) {
    const HWND host = StartWithHost(152, 112);
    TPicture picture;
    const PixelView expected = PreviewPicturePixels(picture);
    ASSERT_EQ(expected.Width, 154);
    ASSERT_EQ(expected.Height, 115);
    bool matches = false;
    machine.At(500, [&] {
        const TRect client = machine.Window(host)->clientRect;
        matches = true;
        for (int y = 0; y < 112; ++y) {
            for (int x = 0; x < 152; ++x) {
                matches = matches &&
                          machine.Pixel(client.Left + x, client.Top + y) == expected.At(x, y);
            }
        }
    });
    machine.At(1000, [&] { machine.ShowHostWindow(host, false); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(matches);
    EXPECT_EQ(PreviewRect, Rect(0, 0, 152, 112));
    EXPECT_GE(machine.Now(), 1000u);
    EXPECT_LE(machine.Now(), 1000u + PreviewLook);
    // The objects are freed and the host's device context given back.
    EXPECT_EQ(PreviewCanvas, nullptr);
    EXPECT_EQ(PreviewBitmap, nullptr);
    EXPECT_EQ(PreviewPicture, nullptr);
    ASSERT_EQ(machine.recorder().releasedDcs.size(), 1u);
    EXPECT_EQ(machine.recorder().releasedDcs[0].window, host);
}

TEST_F(Preview, ALargerHostIsBlackBeyondThePicture) {
    const HWND host = StartWithHost(300, 200);
    std::uint32_t right = 1, below = 1, inside = 0;
    machine.At(500, [&] {
        const TRect client = machine.Window(host)->clientRect;
        right = machine.Pixel(client.Left + 200, client.Top + 50);
        below = machine.Pixel(client.Left + 50, client.Top + 150);
        inside = machine.Pixel(client.Left + 50, client.Top + 50);
    });
    machine.At(1000, [&] { machine.ShowHostWindow(host, false); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(right, 0u);
    EXPECT_EQ(below, 0u);
    EXPECT_NE(inside, 0u);
}

TEST_F(Preview, WaitsForAHiddenHostAndSleepsInShortLooksBetweenDraws) {
    const HWND host = StartWithHost(152, 112, false);
    machine.At(2000, [&] { machine.ShowHostWindow(host, true); });
    machine.At(12000, [&] { machine.DestroyHostWindow(host); });
    EXPECT_EQ(RunProgram(), 0);
    const auto& copies = machine.recorder().copyRects;
    ASSERT_FALSE(copies.empty());
    EXPECT_GE(copies.front().time, 2000u);
    // Ten seconds of drawing at a modest rate, a draw every PreviewPause (and the time the
    // drawing itself takes), the thread asleep for one look at a time in between.
    EXPECT_LE(copies.size(), 10000u / PreviewPause);
    EXPECT_GE(copies.size(), 10000u / (PreviewPause + PreviewLook));
    for (std::size_t i = 1; i < copies.size(); ++i) {
        EXPECT_GE(copies[i].time - copies[i - 1].time, PreviewPause) << "draw " << i;
        EXPECT_LT(copies[i].time - copies[i - 1].time, PreviewPause + PreviewLook) << "draw " << i;
    }
    const auto& sleeps = machine.recorder().sleeps;
    ASSERT_FALSE(sleeps.empty());
    EXPECT_TRUE(std::all_of(sleeps.begin(), sleeps.end(), [](const sim::SleepRecord& s) {
        return s.milliseconds == PreviewLook;
    }));
    // The pointer-free, timer-free preview never raises the system timer's resolution.
    EXPECT_TRUE(machine.recorder().timerResolution.empty());
}

TEST_F(Preview, AHostThatIsHiddenAndShownAgainDoesNotBringItBack) {
    const HWND host = StartWithHost(152, 112);
    machine.At(500, [&] { machine.ShowHostWindow(host, false); });
    machine.At(520, [&] { machine.ShowHostWindow(host, true); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_LE(machine.Now(), 500u + PreviewLook);
}

// Hiding the preview area is how a host asks the preview to stop, and it may start the show at
// once: the preview ends, and the single-instance marker is gone, on the first look after the
// host is hidden or destroyed, wherever that falls between two draws.
TEST_F(Preview, EndsOnTheFirstLookAfterItsHostIsHiddenOrDestroyed) {
    for (const bool destroyed : {false, true}) {
        for (const std::uint64_t at : {1000u, 1001u, 1003u, 1024u, 1049u}) {
            SCOPED_TRACE((destroyed ? "destroyed at " : "hidden at ") + std::to_string(at));
            const HWND host = StartWithHost(152, 112);
            bool markerHeld = false;
            machine.At(at, [&] {
                markerHeld = machine.NamedObjectExists("SimpleSaverSemaphore");
                if (destroyed) {
                    machine.DestroyHostWindow(host);
                } else {
                    machine.ShowHostWindow(host, false);
                }
            });
            EXPECT_EQ(RunProgram(), 0);
            EXPECT_TRUE(markerHeld);
            EXPECT_GE(machine.Now(), at);
            EXPECT_LE(machine.Now(), at + PreviewLook);
            EXPECT_FALSE(machine.NamedObjectExists("SimpleSaverSemaphore"));
        }
    }
}

TEST_F(Preview, AHandleOfNoWindowEndsAtOnce) {
    StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /p 123456");
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_LE(machine.Now(), 1u);
    EXPECT_TRUE(machine.recorder().copyRects.empty());
}

TEST_F(Preview, ASecondParameterThatIsNoNumberIsAnApplicationError) {
    for (const char* commandLine : {"quorlix1.scr /p abc", "quorlix1.scr /P"}) {
        StartAs("C:\\Windows\\quorlix1.scr", commandLine);
        EXPECT_EQ(RunProgram(), 1) << commandLine;
        ASSERT_EQ(machine.recorder().messageBoxes.size(), 1u) << commandLine;
        const auto& box = machine.recorder().messageBoxes[0];
        EXPECT_EQ(box.caption, "Application Error");
        EXPECT_EQ(box.text, std::string(commandLine).find("abc") != std::string::npos
                                    ? "'abc' is not a valid integer value."
                                    : "'' is not a valid integer value.");
        EXPECT_TRUE(machine.recorder().copyRects.empty());
    }
}

}  // namespace
