// tests/app/overlay_test.cpp -- the counter's digits and the drive's blinking status text.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "app/overlay.h"

namespace {

struct DigitsCase {
    const char* name;
    int rate;
    const char* text;
};

// Rates outside the three digits are clamped, not cut: 1000 gives "999" and not "000", and -3
// gives "000".
const DigitsCase digitsCases[] = {
    {"Zero", 0, "000"},          {"OneDigit", 7, "007"},  {"TwoDigits", 60, "060"},
    {"ThreeDigits", 305, "305"}, {"Largest", 999, "999"}, {"Thousand", 1000, "999"},
    {"FarAbove", 12345, "999"},  {"Negative", -3, "000"},
};

class FramesPerSecondTextTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(FramesPerSecondTextTest, ThreeDigitsWithLeadingZeros) {
    // The x characters stand where the digits and the terminator belong. If the function left out
    // the terminator, the fourth x would still follow the digits and the comparison would fail.
    char text[framesPerSecondTextSize] = {'x', 'x', 'x', 'x'};
    framesPerSecondText(GetParam().rate, text);
    EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, FramesPerSecondTextTest, ::testing::ValuesIn(digitsCases),
                         [](const ::testing::TestParamInfo<DigitsCase>& p) {
                             return std::string(p.param.name);
                         });

struct StatusCase {
    const char* name;
    bool started;
    int counter;  // as the tick left it, before the display's reset
    DriveState state;
    bool waiting;
    const char* text;  // null: nothing written
};

// Before d the text shows whatever the counter and state are. After it, the text depends on the
// counter: 15 is still dark, 16 is the first lit value, 29 the last, and 30 wraps to 0 and is dark
// again. The waiting flag changes the text only in CameraRun.
const StatusCase statusCases[] = {
    {"BeforeDAtZero", false, 0, FreeLoop, false, "Press d to start"},
    {"BeforeDInTheDarkHalf", false, 15, FreeLoop, false, "Press d to start"},
    {"BeforeDInTheLitHalf", false, 29, FreeLoop, false, "Press d to start"},
    {"BeforeDDuringCameraRun", false, 3, CameraRun, true, "Press d to start"},
    {"AfterDAtZero", true, 0, FreeLoop, false, nullptr},
    {"AfterDAtThreshold", true, 15, LeadParked, false, nullptr},
    {"AfterDFirstShown", true, 16, LeadParked, false, "Synchronize..."},
    {"AfterDLastShown", true, 29, BothDrive, false, "Synchronize..."},
    {"AfterDWrapsAtPeriod", true, 30, BothDrive, false, nullptr},
    {"WaitingFlagOutsideCameraRun", true, 20, SecondStarts, true, "Synchronize..."},
    {"Following", true, 20, CameraRun, false, "Following..."},
    {"Waiting", true, 20, CameraRun, true, "Waiting..."},
    {"WaitingInTheDarkHalf", true, 10, CameraRun, true, nullptr},
};

class StatusTextTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusTextTest, ShowsTheScriptsTextInTheLitHalfOfTheBlink) {
    const StatusCase& c = GetParam();
    // The counter is wrapped first, so statusText() gets a value inside the period, as in the
    // blink test below.
    const char* text = statusText(c.started, wrapBlinkCounter(c.counter), c.state, c.waiting);
    if (!c.text)
        EXPECT_EQ(text, nullptr);
    else
        EXPECT_STREQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusTextTest, ::testing::ValuesIn(statusCases),
                         [](const ::testing::TestParamInfo<StatusCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(StatusTextBlink, OnFourteenTicksOffSixteenInEveryPeriod) {
    int shown = 0;
    int counter = 0;
    // Counting up before wrapping takes the counter through 1 to 29 and then 0, so a period meets
    // each value once. Values 16 to 29 are lit, 14 of 30, which makes 42 lit ticks in the 90 of
    // three periods.
    for (int tick = 0; tick < 3 * blinkPeriod; ++tick) {
        ++counter;  // the drive tick
        counter = wrapBlinkCounter(counter);
        shown += statusText(true, counter, FreeLoop, false) != nullptr;
        // The wrapped counter must stay below the period at every tick, not just come out right in
        // the sum.
        ASSERT_LT(counter, blinkPeriod);
    }
    EXPECT_EQ(shown, 3 * 14);
}

}  // namespace
