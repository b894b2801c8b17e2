// platform/clock.cpp -- the millisecond clock and the sleep, over std::chrono.
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The first use fixes the start; a static object that reads the clock before this file's own
// initialisation has run gets the same start point.
SteadyClock::time_point programStart() {
    static const SteadyClock::time_point start = SteadyClock::now();
    return start;
}

// Taken during static initialisation, so the count starts with the process, not with the first call.
const SteadyClock::time_point startTaken = programStart();

std::atomic<const TimeSource*> replacement{nullptr};

} // namespace

void setTimeSource(const TimeSource* source) { replacement.store(source, std::memory_order_release); }

uint32_t milliseconds() {
    if (const TimeSource* source = replacement.load(std::memory_order_acquire))
        return source->milliseconds();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - programStart());
    // Wraps after about 49.7 days, as a 32-bit millisecond count does.
    return startReadingMs + static_cast<uint32_t>(elapsed.count());
}

void sleepMilliseconds(uint32_t ms) {
    if (const TimeSource* source = replacement.load(std::memory_order_acquire)) {
        source->sleepMilliseconds(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace platform
