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

// A replaced time source answers every reading and takes every sleep; null gives the clock back.
uint32_t fixedNow = 0;
uint32_t sleptTotal = 0;
uint32_t fixedMilliseconds() { return fixedNow; }
void recordSleep(uint32_t ms) {
    sleptTotal += ms;
    fixedNow += ms;
}

TEST(Clock, AReplacedSourceAnswersReadingsAndSleepsUntilRemoved) {
    const platform::TimeSource source = {fixedMilliseconds, recordSleep};
    fixedNow = platform::startReadingMs + 1234;
    sleptTotal = 0;
    platform::setTimeSource(&source);
    EXPECT_EQ(platform::milliseconds(), platform::startReadingMs + 1234);
    const auto before = std::chrono::steady_clock::now();
    platform::sleepMilliseconds(5000);
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(platform::milliseconds(), platform::startReadingMs + 6234);
    platform::setTimeSource(nullptr);
    EXPECT_EQ(sleptTotal, 5000u);
    EXPECT_LT(waited, std::chrono::milliseconds(1000)) << "a replaced sleep must not sleep";
    EXPECT_LT(platform::milliseconds() - platform::startReadingMs, 60000u) << "the steady clock is back";
}

}  // namespace
