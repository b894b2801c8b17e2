// play/frame_clock.cpp -- frame numbers to milliseconds and back, and the fixed clock.
#include "play/frame_clock.h"

#include <atomic>
#include <thread>

#include "platform/clock.h"

namespace play {

namespace {

// Converts frame numbers to milliseconds and back, and replaces real time with a stored value:
// setClockTime writes it, and the platform reads it through fixedClock once installFixedClock has
// run.
std::atomic<uint32_t> now{0};
void (*sleepHandler)(uint32_t) = nullptr;

uint32_t reading() { return platform::startReadingMs + now.load(std::memory_order_relaxed); }

void sleepOnClock(uint32_t ms) {
    if (sleepHandler)
        sleepHandler(ms);
    else
        std::this_thread::yield();
}

const platform::TimeSource fixedClock = {reading, sleepOnClock};

} // namespace

uint32_t frameStartMs(uint64_t frame, int fps) { return static_cast<uint32_t>(frame * 1000u / fps); }

// Adding 999 rounds up: at 60 fps, 1000 ms gives 60 frames and 1001 ms gives 61.
uint64_t framesForMs(uint64_t ms, int fps) { return (ms * fps + 999u) / 1000u; }

void installFixedClock(void (*onSleep)(uint32_t ms)) {
    sleepHandler = onSleep;
    platform::setTimeSource(&fixedClock);
}

void setClockTime(uint32_t ms) { now.store(ms, std::memory_order_relaxed); }

uint32_t clockTime() { return now.load(std::memory_order_relaxed); }

} // namespace play
