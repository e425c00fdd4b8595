// A fresh simulated machine and a fresh process state for every test that
// runs the program's own code; the screen of a failed test is kept as a PPM.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/preview.h"
#include "app/program_state.h"
#include "installer/form2.h"
#include "pictures/picture_resources.h"
#include "platform/program.h"
#include "platform/sim/machine.h"
#include "platform/sim/test_support.h"
#include "platform/system.h"
#include "saver/form1.h"
#include "saver/saver_state.h"
#include "settings/form3.h"

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { StartMachine(sim::MachineConfig()); }

    void TearDown() override {
        if (HasFailure())
            sim::SaveScreenOfCurrentTest();
    }

    /// A new machine as configured, with the program's pictures as its resources, and every unit
    /// variable as at program start.
    void StartMachine(const sim::MachineConfig& config) {
        machine.Reset(config);
        AddEmbeddedPictures(machine);
        // The running executable is a file like any other (the installer copies it).
        if (!machine.FileExists(config.exePath))
            machine.AddFile(config.exePath, {'M', 'Z', 0x90, 0});
        ResetProgramState();
    }

    /// A machine whose program is started as exePath with the given command line.
    void StartAs(const std::string& exePath, const std::string& commandLine, int width = 1024,
                 int height = 768) {
        sim::MachineConfig config;
        config.exePath = exePath;
        config.commandLine = commandLine;
        config.screenWidth = width;
        config.screenHeight = height;
        StartMachine(config);
    }

    int RunProgram() { return machine.RunProgram(ProgramMain); }

    /// Runs the show; at virtual time `at` calls inspect (with the show's state in hand), then
    /// presses a key to end it. Returns the exit code.
    int RunShowAndInspect(std::uint64_t at, const std::function<void()>& inspect) {
        machine.At(at, [this, at, inspect] {
            inspect();
            machine.PostKeyDown(at, 'Q');
        });
        return RunProgram();
    }

    /// Stands for the user: every second for ten seconds, closes whatever window of the program
    /// shows.
    void CloseWindowsAsTheyShow() {
        for (std::uint64_t t = 1000; t <= 10000; t += 1000) {
            machine.At(t, [this, t] {
                for (HWND window : machine.TopLevelWindows()) {
                    if (machine.Window(window)->visible)
                        machine.PostClose(t, window);
                }
            });
        }
    }

    void StoreSettings(std::int32_t delay, std::int32_t scaling) {
        machine.SetRegistryDword("Software\\quorlix1", "delay", static_cast<std::uint32_t>(delay));
        machine.SetRegistryDword("Software\\quorlix1", "scaling",
                                 static_cast<std::uint32_t>(scaling));
    }

    /// What the installer window said under "Saver could not be installed:" when it last drew
    /// that heading: the lines drawn after it, joined by spaces; empty without such a heading.
    std::string InstallFailureSaid() const {
        const auto& texts = machine.recorder().texts;
        const auto heading =
                std::find_if(texts.rbegin(), texts.rend(), [](const sim::TextRecord& text) {
                    return text.text == "Saver could not be installed:";
                });
        if (heading == texts.rend())
            return std::string();
        std::string said;
        for (auto line = heading.base(); line != texts.end(); ++line) {
            if (line->dc == heading->dc)
                said += (said.empty() ? "" : " ") + line->text;
        }
        return said;
    }

    sim::Machine& machine = sim::machine();
};

/// A show set up by hand: Form1 made and activated without running the message
/// loop, so a test can run the cycle's events one by one.
class ShowTest : public ProgramTest {
protected:
    void SetUpShow(int width = 1024, int height = 768, int scaling = 100) {
        StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /s", width, height);
        StoreSettings(3, scaling);
        Application->CreateForm(saver::Form1);
        saver::Form1->FormActivate(saver::Form1);
        ASSERT_TRUE(saver::ShowPrepared);
        machine.recorder().Clear();
    }
    void Event() { saver::Form1->Timer1Timer(saver::Form1->Timer1); }
};
