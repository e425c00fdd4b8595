// The show filmed on the simulated machine: the program's own code, run as
// "/s" on a 1024 by 768 screen with the interval stored as 3 seconds and the
// scale as 100, so every picture lands on the screen unscaled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame.h"

namespace strips {

/// When a transition ran, in the machine's virtual milliseconds: from its timer event to the end
/// of its last pause.
struct Transition {
    std::string name;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

/// The show's first four transitions: fan, grid, sweep, dissolve.
std::vector<Transition> TimeTransitions();

/// The screen at each of the given times (in increasing order), from one run of the show.
std::vector<Frame> FilmScreens(const std::vector<std::uint64_t>& times);

}  // namespace strips
