// record/frame_clock.cpp -- frame numbers to milliseconds and back.
#include "record/frame_clock.h"

namespace record {

uint32_t frameStartMs(uint64_t frame, int fps) { return static_cast<uint32_t>(frame * 1000u / fps); }

uint64_t framesForMs(uint64_t ms, int fps) { return (ms * fps + 999u) / 1000u; }

}  // namespace record
