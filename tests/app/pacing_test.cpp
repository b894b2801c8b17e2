// tests/app/pacing_test.cpp -- frame pacing: the once-a-second report, the 30 Hz tick, the pause.
#include <gtest/gtest.h>

#include <vector>

#include "app/pacing.h"
#include "app/globals.h"
#include "platform/clock.h"

namespace {

// The first idle call comes a little after the program's start.
constexpr uint32_t firstCallMs = platform::startReadingMs + 250;

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    struct Call {
        uint32_t ms;
        PacingResult result;
        int framesPerSecond;
    };
    // Idle calls every `periodMs` from `startMs` on, `count` of them.
    std::vector<Call> run(uint32_t startMs, uint32_t periodMs, int count) {
        std::vector<Call> calls;
        for (int i = 0; i < count; ++i) {
            const uint32_t ms = startMs + static_cast<uint32_t>(i) * periodMs;
            const PacingResult result = advancePacing(ms);
            calls.push_back({ms, result, framesPerSecond});
        }
        return calls;
    }
    static std::vector<uint32_t> tickGaps(const std::vector<Call>& calls) {
        std::vector<uint32_t> gaps;
        uint32_t last = 0;
        bool any = false;
        for (const Call& call : calls) {
            if (!call.result.tick)
                continue;
            if (any)
                gaps.push_back(call.ms - last);
            last = call.ms;
            any = true;
        }
        return gaps;
    }
};

TEST_F(PacingTest, FirstCallReportsCountOneAndTicks) {
    const PacingResult result = advancePacing(firstCallMs);
    EXPECT_TRUE(result.report);
    EXPECT_TRUE(result.tick);
    EXPECT_TRUE(result.redisplay);
    EXPECT_EQ(framesPerSecond, 1);
    EXPECT_EQ(frameCount, 0.0f);
}

struct TickCase {
    const char* name;
    uint32_t frameMs;
    uint32_t tickGapMs; // every gap between ticks
};
// A tick needs strictly more than 1/30 s since the last one and takes the frame's own time:
// no catch-up, so the tick rate follows the frames that come after 1/30 s.
const TickCase tickCases[] = {
    {"Frames10ms", 10, 40}, {"Frames20ms", 20, 40}, {"Frames33ms", 33, 66},
    {"Frames34ms", 34, 34}, {"Frames50ms", 50, 50}, {"Frames100ms", 100, 100},
};

class PacingTickTest : public PacingTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(PacingTickTest, TicksFollowTheFrames) {
    const std::vector<Call> calls = run(firstCallMs, GetParam().frameMs, 150);
    const std::vector<uint32_t> gaps = tickGaps(calls);
    ASSERT_FALSE(gaps.empty());
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_EQ(gaps[i], GetParam().tickGapMs) << "gap " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, PacingTickTest, ::testing::ValuesIn(tickCases),
                         [](const ::testing::TestParamInfo<TickCase>& p) {
                             return std::string(p.param.name);
                         });

// 100 frames a second: a report about one second after the last, counting the idle calls since then.
TEST_F(PacingTest, ReportCountsCallsOnceASecond) {
    const std::vector<Call> calls = run(firstCallMs, 10, 600);
    std::vector<size_t> reports;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].result.report)
            reports.push_back(i);
    ASSERT_EQ(reports.size(), 6u); // the first call and then about every 1.01 s
    EXPECT_EQ(reports[0], 0u);
    for (size_t r = 1; r < reports.size(); ++r) {
        const uint32_t gapMs = calls[reports[r]].ms - calls[reports[r - 1]].ms;
        EXPECT_GE(gapMs, 1000u); // the float milliseconds round either way of a whole second
        EXPECT_LE(gapMs, 1020u);
        EXPECT_EQ(calls[reports[r]].framesPerSecond, static_cast<int>(reports[r] - reports[r - 1]));
    }
}

// Exactly one second is not more than one second.
TEST_F(PacingTest, ReportNeedsStrictlyMoreThanASecond) {
    const uint32_t ms = 70000;
    const float now = static_cast<float>(ms) * 0.001f;
    currentTime = lastFpsTime = now - 1.0f;
    lastTickTime = now;
    EXPECT_FALSE(advancePacing(ms).report);
    EXPECT_TRUE(advancePacing(ms + 1).report);
}

// One slow frame gets one tick, and the next tick is 1/30 s after that frame, not sooner.
TEST_F(PacingTest, SlowFrameIsNotCaughtUp) {
    const uint32_t times[] = {0, 200, 210, 220, 230, 240, 250};
    std::vector<uint32_t> ticks;
    for (uint32_t t : times)
        if (advancePacing(firstCallMs + t).tick)
            ticks.push_back(t);
    EXPECT_EQ(ticks, (std::vector<uint32_t>{0, 200, 240}));
}

TEST_F(PacingTest, PauseStopsEverythingAndResumesWithReportAndTick) {
    run(firstCallMs, 20, 4); // report and tick at the first call, then 3 counted calls
    const float timeBefore = currentTime;
    const float countBefore = frameCount;
    paused = true;
    for (uint32_t t = 100; t < 5000; t += 20) {
        const PacingResult result = advancePacing(firstCallMs + t);
        ASSERT_FALSE(result.report || result.tick || result.redisplay) << "at " << t;
    }
    EXPECT_EQ(currentTime, timeBefore);
    EXPECT_EQ(frameCount, countBefore);

    paused = false;
    const PacingResult resumed = advancePacing(firstCallMs + 5000);
    EXPECT_TRUE(resumed.report);
    EXPECT_TRUE(resumed.tick);
    EXPECT_TRUE(resumed.redisplay);
    EXPECT_EQ(framesPerSecond, 4); // the three calls before the pause and this one
}

} // namespace
