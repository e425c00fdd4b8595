// The timer's interval and enabling rules; the backend's Update() starts or
// stops the system timer to match.
#include "platform/controls.h"

void TTimer::SetInterval(std::uint32_t Value) {
    if (Value == interval_)
        return;
    interval_ = Value;
    Update();
}

void TTimer::SetEnabled(bool Value) {
    if (Value == enabled_)
        return;
    enabled_ = Value;
    Update();
}
