// bench/fixed_clock.h -- a clock for benchmarks that advances only when told to.
//
// A benchmark that links fixed_clock.cpp replaces platform::milliseconds() and
// platform::sleepMilliseconds() for the whole program. Main thread only.
#pragma once

namespace benchclock {

void advance(double milliseconds);  // moves the clock on; fractions are kept

}  // namespace benchclock
