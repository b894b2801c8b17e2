// play/frame_clock.h -- the recorder's clock: it moves on exactly one frame interval per frame.
//
// frameStartMs and framesForMs are pure functions, any thread. The fixed clock is the show's clock
// for a driver that draws frame by frame at a fixed rate, the recorder and the benchmark alike, so
// that every run ticks the same ticks and draws the same frames whatever they cost.
#pragma once
#include <cstdint>

namespace play {

// Milliseconds from the show's start at which frame `frame` (0 = the first) is drawn, at `fps`
// frames a second: the whole milliseconds the frame's exact start has reached (frame * 1000 / fps,
// rounded down), so that the clock never runs ahead of the video.
uint32_t frameStartMs(uint64_t frame, int fps);
// The number of frames that cover `ms` milliseconds of show, rounded up.
uint64_t framesForMs(uint64_t ms, int fps);

// Makes the fixed clock the platform's time source (platform/clock.h): every reading of the show's
// clock gives platform::startReadingMs plus the time set last with setClockTime (0 at first). A
// sleep of the show (the end screen's hold) calls `onSleep` with its length, which passes the time
// itself (the recorder records the held picture meanwhile); with null it only yields. Main thread,
// before the show starts.
void installFixedClock(void (*onSleep)(uint32_t ms));
// Milliseconds since the show's start; the show's other threads only read it.
void setClockTime(uint32_t ms);
uint32_t clockTime();

} // namespace play
