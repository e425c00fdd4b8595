#include "program_run.h"

#include "app/program_state.h"
#include "fuzz_check.h"
#include "pictures/picture_resources.h"
#include "platform/program.h"

namespace fuzz {
namespace {

const TRect kHostPlace = Rect(20, 20, 172, 132);

sim::MachineConfig FreshConfig(const std::string& exePath, const std::string& commandLine) {
    sim::MachineConfig config;
    config.exePath = exePath;
    config.commandLine = commandLine;
    config.screenWidth = kScreenWidth;
    config.screenHeight = kScreenHeight;
    return config;
}

void StartMachine(sim::Machine& machine, const sim::MachineConfig& config) {
    machine.Reset(config);
    AddEmbeddedPictures(machine);
    machine.AddFile(config.exePath, {'M', 'Z', 0x90, 0});
    ResetProgramState();
}

}  // namespace

const char* ExePath(std::uint8_t choice) {
    static const char* const paths[] = {"C:\\Windows\\quorlix1.scr", "C:\\Apps\\Install.exe",
                                        "C:\\EXE\\quorlix1.scr"};
    return paths[choice % (sizeof paths / sizeof paths[0])];
}

std::string WithHostHandle(std::string text, HWND host) {
    const std::string token = "{host}";
    const std::string handle = std::to_string(reinterpret_cast<std::intptr_t>(host));
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + handle.size()))
        text.replace(at, token.size(), handle);
    return text;
}

HWND HostHandle() {
    // Handles are given out in order on a fresh machine: the first host of one is the first
    // host of every other.
    static const HWND host = [] {
        sim::Machine& machine = sim::machine();
        StartMachine(machine, FreshConfig(ExePath(0), "quorlix1.scr"));
        return machine.CreateHostWindow(kHostPlace, true);
    }();
    return host;
}

void RunProgramToItsEnd(const std::string& exePath, const std::string& commandLine,
                        const std::function<void(sim::Machine&, HWND host)>& prepare) {
    const HWND expectedHost = HostHandle();
    sim::Machine& machine = sim::machine();
    StartMachine(machine, FreshConfig(exePath, commandLine));
    const HWND host = machine.CreateHostWindow(kHostPlace, true);
    Check(host == expectedHost, "a fresh machine gives its first host the same handle");
    prepare(machine, host);

    constexpr std::uint64_t kSecond = 1000;
    for (std::uint64_t t = kSecond; t <= 10 * kSecond; t += kSecond) {
        machine.At(t, [&machine, t, host] {
            for (HWND window : machine.TopLevelWindows()) {
                if (window != host && machine.Window(window) && machine.Window(window)->visible)
                    machine.PostClose(t, window);
            }
            machine.PostKeyDown(t, 'Q');
        });
    }
    machine.At(5 * kSecond, [&machine, host] { machine.ShowHostWindow(host, false); });
    machine.SetTimeLimit(30 * kSecond);
    machine.RunProgram(ProgramMain);
    Check(machine.HowRunEnded() == sim::RunEnd::Exited,
          "the program ends its process when the user ends its mode");
}

}  // namespace fuzz
