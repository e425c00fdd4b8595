// Resident memory from the system's process counters (under Wine, the Linux
// process's resident and high-water sizes).
#include "bench/bench_memory.h"

#include <windows.h>
// After <windows.h>, which it needs:
#include <psapi.h>

namespace bench {

namespace {

PROCESS_MEMORY_COUNTERS Counters() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return PROCESS_MEMORY_COUNTERS{};
    return counters;
}

constexpr double kMegabyte = 1024.0 * 1024.0;

}  // namespace

double ResidentMegabytes() {
    return static_cast<double>(Counters().WorkingSetSize) / kMegabyte;
}

double PeakResidentMegabytes() {
    return static_cast<double>(Counters().PeakWorkingSetSize) / kMegabyte;
}

}  // namespace bench
