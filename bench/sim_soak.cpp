// The soak on the simulated machine: the show set up as the screen saver sets it up, then N timer
// events of its cycle (default 100,000) in virtual time, with the program's live windows,
// bitmaps, canvases, device contexts and timers counted after set-up, after the first round of
// the cycle and at the end. The timer runs the transitions, as in the show. Exits with 1 when any
// count grew, so a leak cannot pass unseen.
//
//   sim_soak [N [WIDTH HEIGHT]]      (default 100000 1024 768)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program_state.h"
#include "pictures/picture_resources.h"
#include "platform/forms.h"
#include "platform/sim/machine.h"
#include "platform/sim/test_support.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace {

constexpr int kRound = 76;  // every picture after every transition

void Print(const char* moment, long transitions, const sim::LiveObjects& live,
           std::uint64_t virtualMilliseconds) {
    std::printf(
            "%-12s transitions %7ld  windows %d  bitmaps %d  canvases %d  device contexts %d  "
            "timers %d  virtual time %.1f h\n",
            moment, transitions, live.windows, live.bitmaps, live.canvases, live.deviceContexts,
            live.timers, static_cast<double>(virtualMilliseconds) / 3.6e6);
}

long Argument(int argc, char** argv, int index, long otherwise) {
    return argc > index ? std::strtol(argv[index], nullptr, 10) : otherwise;
}

}  // namespace

int main(int argc, char** argv) {
    const long transitions = Argument(argc, argv, 1, 100000);
    sim::MachineConfig config;
    config.screenWidth = static_cast<int>(Argument(argc, argv, 2, 1024));
    config.screenHeight = static_cast<int>(Argument(argc, argv, 3, 768));
    if (transitions < kRound || config.screenWidth <= 0 || config.screenHeight <= 0) {
        std::fprintf(stderr, "usage: sim_soak [TRANSITIONS (at least %d) [WIDTH HEIGHT]]\n",
                     kRound);
        return 2;
    }
    sim::Machine& machine = sim::machine();
    machine.Reset(config);
    AddEmbeddedPictures(machine);
    ResetProgramState();
    machine.SetRegistryDword("Software\\quorlix1", "delay", 3);
    machine.SetRegistryDword("Software\\quorlix1", "scaling", 100);
    Application->CreateForm(saver::Form1);
    saver::Form1->FormActivate(saver::Form1);
    if (!saver::ShowPrepared) {
        std::fprintf(stderr, "sim_soak: the show was not set up\n");
        return 2;
    }
    machine.recorder().recordLines = false;
    machine.recorder().recordBitBlts = false;
    machine.recorder().Clear();

    const auto wallStart = std::chrono::steady_clock::now();
    const std::uint64_t start = machine.Now();
    const sim::LiveObjects afterSetUp = machine.CountLiveObjects();
    Print("after set-up", 0, afterSetUp, 0);
    sim::LiveObjects afterRound;
    // The show's own loop: the timer's events run the transitions, messages are pumped between
    // them. A transition shows the next picture, so each change of PictureNumber is one.
    machine.SetTimeLimit(UINT64_MAX);
    machine.SetProcessMessagesCost(50);
    long done = 0;
    std::int32_t shown = saver::PictureNumber;
    while (done < transitions) {
        Application->ProcessMessages();
        if (saver::PictureNumber == shown)
            continue;
        shown = saver::PictureNumber;
        ++done;
        if (done % kRound == 0)
            machine.recorder().Clear();  // what the machine records grows with the run
        if (done == kRound) {
            afterRound = machine.CountLiveObjects();
            Print("after round", done, afterRound, machine.Now() - start);
        }
    }
    const sim::LiveObjects atEnd = machine.CountLiveObjects();
    Print("at the end", transitions, atEnd, machine.Now() - start);
    const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%dx%d, %.0f s of wall time\n", config.screenWidth, config.screenHeight,
                wallSeconds);
    // The first round makes what the show keeps for its transitions (the window's canvas, the
    // pictures' bitmaps); from then on nothing may be added.
    if (atEnd != afterRound) {
        std::printf("GROWTH: the counts changed after the first round\n");
        return 1;
    }
    return 0;
}
