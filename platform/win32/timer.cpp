// TTimer over SetTimer on the process's hidden utility window: each start gets
// a fresh timer id, so that a WM_TIMER of a stopped or restarted period is
// ignored. The interval and enabling rules are the common code's; this file
// only starts and stops the system timer to match them.
#include <algorithm>
#include <unordered_map>

#include "platform/win32/native.h"

namespace {

constexpr std::uint32_t kLongestInterval = 0x7FFFFFFF;  // USER_TIMER_MAXIMUM

std::unordered_map<UINT_PTR, TTimer*>& RunningTimers() {
    static std::unordered_map<UINT_PTR, TTimer*> timers;
    return timers;
}

void Stop(TTimer::Native& native) {
    if (native.id == 0)
        return;
    KillTimer(win32::UtilityWindow(), native.id);
    RunningTimers().erase(native.id);
    native.id = 0;
}

}  // namespace

TTimer::TTimer(TForm*) : native_(std::make_unique<Native>()) {
    Update();
}

TTimer::~TTimer() {
    Stop(*native_);
}

void TTimer::Update() {
    Stop(*native_);
    if (!enabled_ || interval_ == 0)
        return;
    static UINT_PTR nextId = 1;
    const UINT_PTR id = nextId++;
    HWND window = win32::UtilityWindow();
    if (window == nullptr ||
        SetTimer(window, id, std::min(interval_, kLongestInterval), nullptr) == 0) {
        throw EOutOfResources("Not enough timers available");
    }
    native_->id = id;
    RunningTimers()[id] = this;
}

void win32::TimerFired(UINT_PTR id) {
    const auto found = RunningTimers().find(id);
    if (found == RunningTimers().end())
        return;
    TTimer* timer = found->second;
    if (timer->OnTimer)
        Application->CallHandler([&] { timer->OnTimer(timer); });
}
