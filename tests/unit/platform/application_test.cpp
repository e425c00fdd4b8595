// The application object on the machine: the default exception handler's box
// (stop icon, the title as caption, the full-stop rule), the last-resort
// handler's "Application Error" box and exit code 1, Halt and the shutdown.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/system.h"
#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class ApplicationTest : public platform_test::PlatformTest {};

struct StopCase {
    const char* message;
    const char* shown;
};

TEST_F(ApplicationTest, ShowExceptionAddsAFullStopAfterCharactersThatSortAfterIt) {
    const StopCase cases[] = {
            {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
            {"Failed to get data for 'delay'", "Failed to get data for 'delay'"},
            {"Ends in a full stop.", "Ends in a full stop."},
            {"Ends in a slash/", "Ends in a slash/."},
            {"Ends in a digit 9", "Ends in a digit 9."},
            {"Ends in a bracket)", "Ends in a bracket)"},
            {"Ends in a comma,", "Ends in a comma,"},
            {"Ends in a hyphen-", "Ends in a hyphen-"},
            {"Ends in a colon:", "Ends in a colon:."},
            {"Ends in a blank ", "Ends in a blank "},
            {"Ends in a high byte \xe9", "Ends in a high byte \xe9."},
            {"", ""},
    };
    for (const auto& c : cases) {
        Application->ShowException(Exception(c.message));
        ASSERT_FALSE(m.recorder().messageBoxes.empty());
        const auto& box = m.recorder().messageBoxes.back();
        EXPECT_EQ(box.text, c.shown) << c.message;
        EXPECT_TRUE(box.stopIcon);
        EXPECT_EQ(box.caption, "quorlix1");
    }
}

TEST_F(ApplicationTest, TheCaptionIsTheExecutablesNameWithTheRestInLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
            {"C:\\Windows\\quorlix1.scr", "quorlix1"},
            {"C:\\WINDOWS\\QUORLIX1.SCR", "Quorlix1"},
            {"C:\\Apps\\Install.exe", "Install"},
            {"C:\\a.b\\INSTALL.EXE", "Install"},
    };
    for (const auto& [path, caption] : cases) {
        sim::MachineConfig config;
        config.exePath = path;
        m.Reset(config);
        Application->ShowException(Exception("x"));
        EXPECT_EQ(m.recorder().messageBoxes.back().caption, caption) << path;
    }
}

TEST_F(ApplicationTest, AnExceptionEscapingTheProgramEndsItWithExitCodeOne) {
    EXPECT_EQ(Run([] { StrToInt("abc"); }), 1);
    EXPECT_EQ(m.HowRunEnded(), sim::RunEnd::Exited);
    EXPECT_EQ(m.ExitCode(), 1);
    ASSERT_EQ(m.recorder().messageBoxes.size(), 1u);
    const auto& box = m.recorder().messageBoxes[0];
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.text, "'abc' is not a valid integer value.");
    EXPECT_TRUE(box.stopIcon);
}

TEST_F(ApplicationTest, ANormalReturnEndsWithExitCodeZeroAfterTheShutdown) {
    int destroyed = 0;
    EXPECT_EQ(Run([&] {
                  TForm* form = MakeForm();
                  form->OnDestroy = [&](TObject*) { ++destroyed; };
                  form->Show();
              }),
              0);
    EXPECT_EQ(m.HowRunEnded(), sim::RunEnd::Exited);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(m.TopLevelWindows().empty());
    EXPECT_TRUE(m.recorder().messageBoxes.empty());
}

TEST_F(ApplicationTest, HaltRunsTheShutdownOnceAndEndsAtOnce) {
    int destroyed = 0;
    bool after = false;
    EXPECT_EQ(Run([&] {
                  TForm* form = MakeForm();
                  form->OnDestroy = [&](TObject*) { ++destroyed; };
                  Halt(3);
                  after = true;
              }),
              3);
    EXPECT_FALSE(after);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ApplicationTest, AnErrorInAHandlerIsShownAndTheLoopGoesOn) {
    TForm* form = MakeForm();
    form->OnActivate = [](TObject*) { throw ERegistryException("Failed to get data for 'delay'"); };
    TTimer* timer = form->Add<TTimer>();
    timer->OnTimer = [](TObject*) { Application->Terminate(); };
    EXPECT_EQ(Run([] { Application->Run(); }), 0);
    ASSERT_EQ(m.recorder().messageBoxes.size(), 1u);
    EXPECT_EQ(m.recorder().messageBoxes[0].text, "Failed to get data for 'delay'");
    EXPECT_EQ(m.recorder().messageBoxes[0].caption, "quorlix1");
    EXPECT_EQ(m.Now(), 1000u);
}

TEST_F(ApplicationTest, OtherExceptionsReachTheTest) {
    EXPECT_THROW(Run([] { throw std::logic_error("a fault in the test"); }), std::logic_error);
}

TEST_F(ApplicationTest, TheProcessEndGivesBackWindowsAndHandles) {
    Run([&] {
        MakeForm()->Show();
        CreateSemaphoreA(nullptr, 0, 1, "SimpleSaverSemaphore");
        StrToInt("x");  // ends through the last-resort handler, without the shutdown
    });
    EXPECT_EQ(m.ExitCode(), 1);
    EXPECT_TRUE(m.TopLevelWindows().empty());
    EXPECT_FALSE(m.NamedObjectExists("SimpleSaverSemaphore"));
    EXPECT_EQ(m.OpenKernelHandles(), 0);
    EXPECT_EQ(m.Pixel(10, 10), sim::kDesktopColour);
}

TEST_F(ApplicationTest, ResetMakesFreshApplicationAndScreenObjects) {
    MakeForm();
    EXPECT_NE(Application->MainForm(), nullptr);
    sim::MachineConfig config;
    config.screenWidth = 800;
    config.screenHeight = 600;
    config.pixelsPerInch = 120;
    m.Reset(config);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Screen->Width(), 800);
    EXPECT_EQ(Screen->Height(), 600);
    EXPECT_EQ(Screen->PixelsPerInch(), 120);
    EXPECT_EQ(m.Now(), 0u);
    EXPECT_EQ(m.Pixel(799, 599), sim::kDesktopColour);
    EXPECT_EQ(ParamStr(0), "C:\\Windows\\quorlix1.scr");
    EXPECT_EQ(ParamStr(1), "/s");
}

}  // namespace
