// tests/app/blur_settings_test.cpp -- what key l steps, the capture decision and the capture square.
#include "app/blur_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the arithmetic behind the blur settings with plain numbers, without a window or OpenGL
// context. The two stepping tests feed each result back in as the next input, as repeated key
// presses would, until the value has wrapped. The capture decision and the capture square are
// checked from tables, one named case per row.
TEST(BlurCaptureRate, StepsByTenAndWrapsTo0After490) {
    std::vector<int> seen;
    int rate = 480;
    for (int i = 0; i < 4; ++i)
        seen.push_back(rate = nextBlurCaptureRate(rate));
    EXPECT_EQ(seen, (std::vector<int>{490, 0, 10, 20}));
    EXPECT_EQ(nextBlurCaptureRate(50), 60);
}

TEST(BlurFactor, CyclesFromPointOneToPointEightInSinglePrecision) {
    std::vector<float> seen;
    float factor = 0.6f;
    for (int i = 0; i < 11; ++i)
        seen.push_back(factor = nextBlurFactor(factor));
    // 0.8f + 0.1f rounds above 0.9f, so 0.9 is never reached.
    const std::vector<float> expected = {0.7f, 0.8f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.1f};
    // Sizes must match before the loop indexes both vectors.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-6f) << "press " << i + 1;
    // The wrap gives exactly 0.1f, so rounding errors of one round are not carried into the next.
    EXPECT_EQ(seen[2], 0.1f);
}

struct DueCase {
    const char* name;
    float now, last;
    int rate;
    bool due;
};
// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const DueCase& c, std::ostream* out) { *out << c.name; }

// At rate 50 the interval is 0.02 s, so 0.015 s is too short and 0.021 s is enough; at 490 it is
// about 0.00204 s. The exact case uses 0.25 s at rate 4 because floats hold these values without
// rounding, so it really tests equality.
const DueCase dueCases[] = {
    {"FirstFrameAfterStart", 3.5f, 0, 50, true},
    {"WithinTheInterval", 10.015f, 10, 50, false},
    {"ExactlyTheIntervalIsNotEnough", 0.5f, 0.25f, 4, false},
    {"PastTheInterval", 10.021f, 10, 50, true},
    {"RateZeroNever", 1e6f, 0, 0, false},
    {"HighRate", 10.003f, 10, 490, true},
};

class CaptureDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(CaptureDueTest, MoreThanOneOverRateSecondsSinceTheLast) {
    const DueCase& c = GetParam();
    EXPECT_EQ(blurCaptureDue(c.now, c.last, c.rate), c.due);
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureDueTest, ::testing::ValuesIn(dueCases),
                         [](const ::testing::TestParamInfo<DueCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique in its table.
                             return std::string(p.param.name);
                         });

struct SideCase {
    const char* name;
    int width, height;
    int side;
};
void PrintTo(const SideCase& c, std::ostream* out) { *out << c.name; }

// The shorter side decides: 511 is one short of 512 and drops to 256, and 300 x 200 gives 128. A
// zero or negative side gives 0, meaning no square at all.
const SideCase sideCases[] = {
    {"DefaultWindow", 800, 600, 512}, {"ExactlyTheTexture", 512, 512, 512}, {"NarrowWindow", 511, 600, 256},
    {"LowWindow", 800, 300, 256},     {"SmallWindow", 300, 200, 128},       {"OnePixel", 1, 1, 1},
    {"EmptyWindow", 0, 600, 0},       {"NegativeSize", -5, 10, 0},
};

class CaptureSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(CaptureSideTest, LargestPowerOfTwoThatFitsUpToTheTexture) {
    const SideCase& c = GetParam();
    EXPECT_EQ(blurCaptureSide(c.width, c.height, 512), c.side);
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureSideTest, ::testing::ValuesIn(sideCases),
                         [](const ::testing::TestParamInfo<SideCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
