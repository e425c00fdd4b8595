// What the backend-independent platform code asks of the simulation: the
// command line and module path, the time of day, waiting for and dispatching
// messages, the stop message box and the end of the process; and the
// globals HInstance, Application and Screen (made anew by Machine::Reset).
//
// A message box is recorded and taken as answered at once: no virtual time
// passes and no message is dispatched while it is "open".
#include "platform/common/backend.h"
#include "platform/sim/state.h"
#include "platform/system.h"

HINSTANCE HInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace backend {

String CommandLine() {
    return sim::State().config.commandLine;
}

String ModuleFileName() {
    return sim::State().config.exePath;
}

std::uint32_t UtcMillisecondsOfDay() {
    const auto& s = sim::State();
    constexpr std::uint64_t day = 24ull * 60 * 60 * 1000;
    return static_cast<std::uint32_t>((s.config.utcMillisecondsOfDay + s.now) % day);
}

bool MessageWaiting() {
    return sim::MessageWaiting();
}

void WaitAndDispatchOneMessage() {
    auto& s = sim::State();
    for (;;) {
        sim::QueuedMessage message;
        if (sim::TakeMessage(message)) {
            sim::DispatchMessage(message);
            return;
        }
        std::uint64_t next = 0;
        if (!sim::NextEventTime(next))
            sim::StopProgram(sim::RunEnd::NothingToWaitFor);
        if (next > s.timeLimit) {
            sim::AdvanceTo(s.timeLimit);
            sim::StopProgram(sim::RunEnd::TimeLimit);
        }
        sim::AdvanceTo(next);
    }
}

void DispatchWaitingMessages() {
    auto& s = sim::State();
    sim::QueuedMessage message;
    while (sim::TakeMessage(message))
        sim::DispatchMessage(message);
    if (s.now + s.pumpCost > s.timeLimit) {
        sim::AdvanceTo(s.timeLimit);
        sim::StopProgram(sim::RunEnd::TimeLimit);
    }
    sim::AdvanceTo(s.now + s.pumpCost);
}

void ShowStopMessageBox(const String& text, const String& caption) {
    auto& s = sim::State();
    sim::LoadLibraryByName("uxtheme.dll");  // the box is a window, themed as the first one is
    s.recorder.messageBoxes.push_back({s.now, text, caption, true});
}

void EndProcess(int exitCode) {
    throw sim::ProcessExit{exitCode};
}

}  // namespace backend
