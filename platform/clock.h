// platform/clock.h -- milliseconds on a steady clock anchored at the program's start.
//
// Stands in for the system's millisecond clock. Counted from the program's own start (a steady
// clock, never running backwards) so that float seconds made from it keep their precision however
// long the machine has been up. Any thread.
#pragma once
#include <cstdint>

namespace platform {

// The reading at the program's start. The callers' clocks (last report, last tick, last blur
// capture) start at 0 and rely on the first reading lying well over a second after that, as the
// system clock that counts from boot does: the first idle call then reports and ticks at once.
// One minute keeps that and still resolves 4 microseconds in float seconds.
constexpr uint32_t startReadingMs = 60000;

uint32_t milliseconds();             // startReadingMs + milliseconds since the program started
void sleepMilliseconds(uint32_t ms); // blocks the calling thread about that long

// A clock of someone else's: a recorder that plays the show frame by frame at a fixed rate answers
// every reading with its own time (same meaning: milliseconds, startReadingMs at the start) and
// turns a sleep into recorded time. Null gives the steady clock back. Set it before the show
// starts, on the main thread.
struct TimeSource {
    uint32_t (*milliseconds)();
    void (*sleepMilliseconds)(uint32_t ms);
};
void setTimeSource(const TimeSource* source);

} // namespace platform
