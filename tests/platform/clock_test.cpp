// tests/platform/clock_test.cpp -- the millisecond clock: anchored at the program's start, steady.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock.h"

namespace {

// A test process is seconds old, never minutes: a count from boot or from the epoch fails here.
TEST(Clock, CountsFromTheProgramStart) {
    const uint32_t now = platform::milliseconds();
    EXPECT_GE(now, platform::startReadingMs);
    EXPECT_LT(now - platform::startReadingMs, 60000u);
    // The pacing needs more than a second between its zero clocks and the first reading.
    EXPECT_GT(static_cast<float>(now) * 0.001f, 1.0f);
}

TEST(Clock, NeverRunsBackwards) {
    uint32_t previous = platform::milliseconds();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    while (std::chrono::steady_clock::now() < until) {
        const uint32_t now = platform::milliseconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

struct SleepCase {
    const char* name;
    uint32_t ms;
};
const SleepCase sleepCases[] = {{"Zero", 0}, {"Short", 20}, {"Tenth", 100}};

class ClockSleepTest : public ::testing::TestWithParam<SleepCase> {};

// The clock and the sleep agree: a sleep of n ms moves the clock on by n ms, not by seconds or
// microseconds.
TEST_P(ClockSleepTest, SleepAdvancesTheClockByAboutThatLong) {
    const uint32_t before = platform::milliseconds();
    platform::sleepMilliseconds(GetParam().ms);
    const uint32_t elapsed = platform::milliseconds() - before;
    EXPECT_GE(elapsed, GetParam().ms);
    EXPECT_LT(elapsed, GetParam().ms + 1000);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockSleepTest, ::testing::ValuesIn(sleepCases),
                         [](const ::testing::TestParamInfo<SleepCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
