// Wall-clock timing for the benchmark: the monotonic clock (QueryPerformanceCounter under
// mingw-w64), the time one piece of work takes, and the median of several runs.
#pragma once

#include <vector>

namespace bench {

/// Milliseconds on the monotonic clock since an arbitrary start.
double NowMilliseconds();

/// The milliseconds that one call of work takes.
template <class Work>
double MillisecondsOf(Work&& work) {
    const double start = NowMilliseconds();
    work();
    return NowMilliseconds() - start;
}

/// The median of values (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);

}  // namespace bench
