// app/overlay.cpp -- the overlay's rules: counter digits and the blinking status text.
#include "app/overlay.h"

#include "app/globals.h"

namespace {

constexpr int largestShownRate = 999;

}  // namespace

void framesPerSecondText(int rate, char text[framesPerSecondTextSize]) {
    int value = rate;
    if (value > largestShownRate)
        value = largestShownRate;
    if (value < 0)
        value = 0;
    // With the value held to 0 to 999, each quotient is a single digit: 75 gives 0, then 75 / 10 =
    // 7, then 5, so "075".
    text[0] = static_cast<char>('0' + value / 100);
    text[1] = static_cast<char>('0' + value % 100 / 10);
    text[2] = static_cast<char>('0' + value % 10);
    text[3] = '\0';
}

// The match is exact, so a counter already past blinkPeriod comes back unchanged.
int wrapBlinkCounter(int counter) { return counter == blinkPeriod ? 0 : counter; }

const char* statusText(bool started, int counter, DriveState state, bool waiting) {
    if (!started)
        return "Press d to start";
    // The blink's dark phase, with blinkThreshold itself still dark.
    if (counter <= blinkThreshold)
        return nullptr;
    // The waiting flag matters only during CameraRun.
    if (state != CameraRun)
        return "Synchronize...";
    return waiting ? "Waiting..." : "Following...";
}
