// The thread's message queue, its timers and the virtual clock.
//
// Order in which messages are taken, as Windows does: posted messages and
// input (one FIFO), then a paint of a window with an invalid area, then a
// timer that fell due. The clock moves only when the program sleeps, waits
// for a message with none there (it jumps to the next timer expiry or
// scheduled event), or pumps messages (a fixed cost per pass).
//
// Timers run on a fixed schedule from the moment they start: due at start +
// k * interval. While the thread is busy the expiries that pass collapse into
// one pending event (like WM_TIMER); the next expiry stays on the schedule, so
// after a long handler the next event comes at the first scheduled time after
// the pending one was raised. Stopping or restarting a timer drops a pending
// event. Intervals below 10 ms run at 10 ms and above 0x7FFFFFFF ms at that
// maximum, as SetTimer does.
#include <algorithm>

#include "platform/sim/state.h"

namespace sim {

namespace {

constexpr std::uint32_t kMinimumInterval = 10;
constexpr std::uint32_t kMaximumInterval = 0x7FFFFFFF;

/// Raises the pending event of every timer whose expiry has come.
void RefreshTimers() {
    auto& s = State();
    for (auto& [id, timer] : s.timers) {
        if (timer.nextDue > s.now)
            continue;
        if (!timer.pending) {
            timer.pending = true;
            timer.pendingDue = timer.nextDue;
        }
        const std::uint64_t missed = (s.now - timer.nextDue) / timer.interval + 1;
        timer.nextDue += missed * timer.interval;
    }
}

}  // namespace

void Post(const QueuedMessage& message) {
    State().queue.push_back(message);
}

void StopProgram(RunEnd reason) {
    throw MachineStop{reason};
}

void RunDueWorldEvents() {
    auto& s = State();
    while (!s.world.empty() && s.world.begin()->first.first <= s.now) {
        auto action = std::move(s.world.begin()->second);
        s.world.erase(s.world.begin());
        if (action)
            action();
    }
}

void AdvanceTo(std::uint64_t time) {
    auto& s = State();
    while (!s.world.empty() && s.world.begin()->first.first <= time) {
        s.now = std::max(s.now, s.world.begin()->first.first);
        RunDueWorldEvents();
    }
    s.now = std::max(s.now, time);
}

bool NextEventTime(std::uint64_t& time) {
    auto& s = State();
    bool any = false;
    if (!s.world.empty()) {
        time = s.world.begin()->first.first;
        any = true;
    }
    for (const auto& [id, timer] : s.timers) {
        if (!any || timer.nextDue < time)
            time = timer.nextDue;
        any = true;
    }
    return any;
}

bool TakeMessage(QueuedMessage& message) {
    auto& s = State();
    RunDueWorldEvents();
    if (!s.queue.empty()) {
        message = s.queue.front();
        s.queue.pop_front();
        return true;
    }
    WindowState* paint = nullptr;
    for (auto& [key, window] : s.windows) {
        if (!window.hasInvalid || !IsShown(window))
            continue;
        if (paint == nullptr || window.order < paint->order)
            paint = &window;
    }
    if (paint != nullptr) {
        message = QueuedMessage();
        message.window = paint->handle;
        message.message = kWmPaint;
        return true;
    }
    RefreshTimers();
    TimerState* due = nullptr;
    int dueId = 0;
    for (auto& [id, timer] : s.timers) {
        if (!timer.pending)
            continue;
        if (due == nullptr || timer.pendingDue < due->pendingDue) {
            due = &timer;
            dueId = id;
        }
    }
    if (due != nullptr) {
        due->pending = false;
        message = QueuedMessage();
        message.message = kWmTimer;
        message.timerId = dueId;
        return true;
    }
    return false;
}

bool MessageWaiting() {
    auto& s = State();
    RunDueWorldEvents();
    if (!s.queue.empty())
        return true;
    for (const auto& [key, window] : s.windows) {
        if (window.hasInvalid && IsShown(window))
            return true;
    }
    RefreshTimers();
    for (const auto& [id, timer] : s.timers) {
        if (timer.pending)
            return true;
    }
    return false;
}

LRESULT SendToForm(WindowState& window, UINT messageId, WPARAM wParam, LPARAM lParam) {
    TForm* form = window.form;
    TMessage message;
    message.Msg = messageId;
    message.WParam = wParam;
    message.LParam = lParam;
    if (form == nullptr)
        return 0;
    Application->CallHandler([&] { form->Dispatch(message); });
    return message.Result;
}

void DispatchMessage(const QueuedMessage& queued) {
    auto& s = State();
    QueuedMessage message = queued;
    if (message.toFocus) {
        message.window = KeyboardFocus();
        if (message.window == nullptr)
            return;
    }
    if (message.message == kWmTimer && message.window == nullptr) {
        const auto it = s.timers.find(message.timerId);
        if (it == s.timers.end())
            return;
        TTimer* timer = it->second.timer;
        s.recorder.timers.push_back({s.now, timer, TimerAction::Event, it->second.interval});
        if (timer->OnTimer)
            Application->CallHandler([&] { timer->OnTimer(timer); });
        return;
    }
    WindowState* window = FindWindowState(message.window);
    const bool takes = window != nullptr &&
                       (window->kind == WindowKind::Form || window->kind == WindowKind::Child);
    if (!takes) {
        if (message.recordResult) {
            s.recorder.dispatches.push_back({s.now, message.window, message.message, message.wParam,
                                             message.lParam, 0, false});
        }
        return;
    }
    const TShiftState previousShift = s.currentShift;
    s.currentShift = message.shift;
    LRESULT result = 0;
    if (window->kind == WindowKind::Child) {
        HandleChildMessage(*window, message);
    } else {
        const HWND handle = window->handle;
        const std::uint64_t serial = window->invalidSerial;
        result = SendToForm(*window, message.message, message.wParam, message.lParam);
        // A paint that the window's handler did not take is dropped, as validating it would.
        if (message.message == kWmPaint) {
            WindowState* after = FindWindowState(handle);
            if (after != nullptr && after->invalidSerial == serial)
                after->hasInvalid = false;
        }
    }
    s.currentShift = previousShift;
    if (message.recordResult) {
        s.recorder.dispatches.push_back({s.now, message.window, message.message, message.wParam,
                                         message.lParam, result, true});
    }
}

int StartTimer(TTimer* timer, std::uint32_t interval) {
    auto& s = State();
    if (static_cast<int>(s.timers.size()) >= s.timerLimit)
        return 0;
    const std::uint32_t period = std::clamp(interval, kMinimumInterval, kMaximumInterval);
    const int id = static_cast<int>(NextHandleValue());
    TimerState state;
    state.timer = timer;
    state.interval = period;
    state.nextDue = s.now + period;
    s.timers.emplace(id, state);
    s.recorder.timers.push_back({s.now, timer, TimerAction::Start, period});
    return id;
}

void StopTimer(int id) {
    auto& s = State();
    const auto it = s.timers.find(id);
    if (it == s.timers.end())
        return;
    s.recorder.timers.push_back({s.now, it->second.timer, TimerAction::Stop, it->second.interval});
    s.timers.erase(it);
}

}  // namespace sim
