// app/pacing.cpp -- the frame pacing rule: frames-per-second report and the 30 Hz tick.
#include "app/pacing.h"
#include "app/globals.h"

namespace {

constexpr float millisecondsToSeconds = 0.001f;
constexpr float reportInterval = 1.0f;
constexpr float tickInterval = 1.0f / 30.0f; // 0.033333335

} // namespace

PacingResult advancePacing(uint32_t nowMs) {
    PacingResult result{false, false, false};
    if (paused)
        return result;
    // Milliseconds to float first, then the float product: the clock's own rounding.
    currentTime = static_cast<float>(nowMs) * millisecondsToSeconds;
    frameCount = frameCount + 1.0f;
    if (currentTime - lastFpsTime > reportInterval) {
        lastFpsTime = currentTime;
        framesPerSecond = static_cast<int>(frameCount);
        frameCount = 0.0f;
        result.report = true;
    }
    // The tick time is set to now, not advanced by the interval: a late frame delays later ticks
    // rather than being caught up.
    if (currentTime - lastTickTime > tickInterval) {
        lastTickTime = currentTime;
        result.tick = true;
    }
    result.redisplay = true;
    return result;
}
