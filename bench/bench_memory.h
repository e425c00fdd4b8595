// The benchmark's view of its own process's memory.
#pragma once

namespace bench {

/// The process's resident memory now, in megabytes (0 when the system cannot say).
double ResidentMegabytes();
/// The most the process has had resident so far, in megabytes (0 when the system cannot say).
double PeakResidentMegabytes();

}  // namespace bench
