// TTimer on the simulated machine: a timer of the machine's message queue
// (see message_queue.cpp for its schedule). A new timer runs with its initial
// Interval and Enabled at once, as one made by a form description does.
#include "platform/exceptions.h"
#include "platform/sim/state.h"

struct TTimer::Native {
    int id = 0;
};

TTimer::TTimer(TForm* /*Owner*/) : native_(std::make_unique<Native>()) {
    Update();
}

TTimer::~TTimer() {
    if (sim::MachineAlive() && native_->id != 0)
        sim::StopTimer(native_->id);
}

void TTimer::Update() {
    if (native_->id != 0) {
        sim::StopTimer(native_->id);
        native_->id = 0;
    }
    if (!enabled_ || interval_ == 0)
        return;
    native_->id = sim::StartTimer(this, interval_);
    if (native_->id == 0)
        throw EOutOfResources("Not enough timers available");
}
