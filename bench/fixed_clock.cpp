// bench/fixed_clock.cpp -- the benchmarks' clock: moves only when the benchmark moves it.
//
// Linked into a benchmark in place of the platform clock (the archive's clock object is then not
// pulled in), so the pacing rule, the blur's capture decision and every other reader of the clock
// see the same times in every run, whatever a frame costs. A sleep only yields: the benchmarks
// never reach the screens that wait on the clock, and other threads must not move it.
#include "bench/fixed_clock.h"

#include <thread>

#include "platform/clock.h"

namespace {

double nowMs = platform::startReadingMs;

}  // namespace

namespace benchclock {

void advance(double milliseconds) { nowMs += milliseconds; }

}  // namespace benchclock

namespace platform {

uint32_t milliseconds() { return static_cast<uint32_t>(nowMs); }

void sleepMilliseconds(uint32_t) { std::this_thread::yield(); }

}  // namespace platform
