// platform/clock.h -- milliseconds since the program started, never running backwards.
//
// Stands in for the system's millisecond clock; counted from the program's own start (a
// steady clock) so that float seconds made from it keep their precision.
#pragma once
#include <cstdint>

namespace platform {

uint32_t milliseconds();
void sleepMilliseconds(uint32_t ms);  // blocks the calling thread about that long

}  // namespace platform
