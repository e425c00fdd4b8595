// Both passes run the same show on a fresh machine: the first to learn when
// each transition runs, the second to take the screens at chosen moments of
// them. The machine is deterministic, so the two runs are the same show.
#include "film.h"

#include <algorithm>
#include <stdexcept>

#include "app/program_state.h"
#include "pictures/picture_resources.h"
#include "platform/program.h"
#include "platform/sim/machine.h"
#include "platform/system.h"

namespace strips {

namespace {

const char* const kTransitionNames[] = {"fan", "grid", "sweep", "dissolve"};
// Long enough for all four transitions at a 3 s interval (the dissolve starts at 12 s).
constexpr std::uint64_t kShowLength = 16000;

// A fresh machine and program state, the settings stored as a user would store them.
void StartShow() {
    sim::Machine& machine = sim::machine();
    sim::MachineConfig config;
    config.screenWidth = 1024;
    config.screenHeight = 768;
    config.commandLine = "quorlix1.scr /s";
    machine.Reset(config);
    AddEmbeddedPictures(machine);
    machine.AddFile(config.exePath, {'M', 'Z', 0x90, 0});
    ResetProgramState();
    machine.SetRegistryDword("Software\\quorlix1", "delay", 3);
    machine.SetRegistryDword("Software\\quorlix1", "scaling", 100);
    machine.recorder().recordLines = false;
    machine.recorder().recordBitBlts = false;
    machine.At(kShowLength, [&machine] { machine.PostKeyDown(kShowLength, 'Q'); });
}

void RunShow() {
    if (sim::machine().RunProgram(ProgramMain) != 0)
        throw std::runtime_error("the show did not end normally");
    if (!sim::machine().recorder().messageBoxes.empty())
        throw std::runtime_error("the show reported: " +
                                 sim::machine().recorder().messageBoxes[0].text);
}

Frame Screen() {
    const sim::Machine& machine = sim::machine();
    Frame frame(machine.Config().screenWidth, machine.Config().screenHeight);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.At(x, y) = machine.Pixel(x, y);
    return frame;
}

}  // namespace

std::vector<Transition> TimeTransitions() {
    StartShow();
    RunShow();
    const sim::Recorder& recorder = sim::machine().recorder();
    std::vector<std::uint64_t> events;
    for (const sim::TimerRecord& record : recorder.timers)
        if (record.action == sim::TimerAction::Event)
            events.push_back(record.time);
    if (events.size() < 4)
        throw std::runtime_error("the show ran fewer than four transitions");
    events.push_back(kShowLength);

    std::vector<Transition> transitions;
    for (std::size_t k = 0; k < 4; ++k) {
        Transition transition{kTransitionNames[k], events[k], events[k]};
        for (const sim::SleepRecord& sleep : recorder.sleeps)
            if (sleep.time >= events[k] && sleep.time < events[k + 1])
                transition.end = std::max(transition.end, sleep.time + sleep.milliseconds);
        if (transition.end == transition.start)
            throw std::runtime_error("the " + transition.name + " made no pause");
        transitions.push_back(transition);
    }
    return transitions;
}

std::vector<Frame> FilmScreens(const std::vector<std::uint64_t>& times) {
    StartShow();
    std::vector<Frame> screens;
    for (std::uint64_t time : times)
        sim::machine().At(time, [&screens] { screens.push_back(Screen()); });
    RunShow();
    if (screens.size() != times.size())
        throw std::runtime_error("the show ended before the last screen");
    return screens;
}

}  // namespace strips
