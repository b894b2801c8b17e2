// bench/fixed_clock.cpp -- the benchmarks' clock: moves only when the benchmark moves it.
//
// Installed as the platform clock's time source, so the pacing rule, the blur's capture decision
// and every other reader of the clock see the same times in every run, whatever a frame costs. A
// sleep only yields: only the end screen's hold waits on the clock, and it needs no real wait;
// other threads must not move it.
#include "bench/fixed_clock.h"

#include <thread>

#include "platform/clock.h"

namespace {

double nowMs = platform::startReadingMs;

uint32_t reading() { return static_cast<uint32_t>(nowMs); }
void yieldOnly(uint32_t) { std::this_thread::yield(); }

const platform::TimeSource fixedSource = {reading, yieldOnly};

}  // namespace

namespace benchclock {

void install() { platform::setTimeSource(&fixedSource); }

void advance(double milliseconds) { nowMs += milliseconds; }

}  // namespace benchclock
