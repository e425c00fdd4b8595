// The objects the program holds alive on the simulated machine, counted for soaks: a count that
// grows with the number of transitions is a leak.
#include "platform/sim/state.h"

namespace sim {

LiveDrawingObjects& LiveDrawing() {
    static LiveDrawingObjects live;
    return live;
}

LiveObjects Machine::CountLiveObjects() const {
    LiveObjects live;
    for (const auto& [key, window] : state_->windows) {
        if (window.kind == WindowKind::Form || window.kind == WindowKind::Child)
            ++live.windows;
    }
    live.bitmaps = LiveDrawing().bitmaps;
    live.canvases = LiveDrawing().canvases;
    live.deviceContexts = static_cast<int>(state_->dcs.size());
    live.timers = static_cast<int>(state_->timers.size());
    return live;
}

}  // namespace sim
