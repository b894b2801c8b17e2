// record/frame_clock.h -- the recorder's clock: it moves on exactly one frame interval per frame.
//
// Pure functions, any thread.
#pragma once
#include <cstdint>

namespace record {

// Milliseconds from the show's start at which frame `frame` (0 = the first) is drawn, at `fps`
// frames a second: the whole milliseconds the frame's exact start has reached (frame * 1000 / fps,
// rounded down), so that the clock never runs ahead of the video.
uint32_t frameStartMs(uint64_t frame, int fps);
// The number of frames that cover `ms` milliseconds of show, rounded up.
uint64_t framesForMs(uint64_t ms, int fps);

}  // namespace record
