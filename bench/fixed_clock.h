// bench/fixed_clock.h -- a clock for benchmarks that advances only when told to.
//
// install() makes it the platform clock for the whole program. Main thread only.
#pragma once

namespace benchclock {

void install();                     // before anything reads the clock
void advance(double milliseconds);  // moves the clock on; fractions are kept

}  // namespace benchclock
