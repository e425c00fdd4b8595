// winmm on the simulated machine: the system timer's resolution. The virtual
// clock keeps every pause exact whatever the resolution, so the calls are only
// checked and recorded, for tests that ask when the resolution is raised.
#include "platform/sim/state.h"
#include "platform/winapi.h"

namespace {

constexpr UINT kNoError = 0;
constexpr UINT kCannotDo = 97;  // TIMERR_NOCANDO: a period the timer cannot keep

UINT Record(bool raised, UINT period) {
    auto& s = sim::State();
    s.recorder.timerResolution.push_back({s.now, raised, period});
    return period == 0 ? kCannotDo : kNoError;
}

}  // namespace

UINT timeBeginPeriod(UINT period) {
    return Record(true, period);
}

UINT timeEndPeriod(UINT period) {
    return Record(false, period);
}
