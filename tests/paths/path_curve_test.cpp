// tests/paths/path_curve_test.cpp -- sampled paths: samples, steps, slopes, headings and the walk.
#include "paths/path_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Points = std::vector<PathPoint>;

// An empty list goes in as a count of 0 with a null pointer, because data() of an empty vector
// need not be null.
PathCurve makePath(const Points& points, int samples) {
    return PathCurve(static_cast<int>(points.size()), points.empty() ? nullptr : points.data(), samples,
                     Linear, 0, 0);
}

// The absolute tolerance of 1e-12 leaves room for rounding in divided and added coordinates.
// `what` tells which array and index failed, since samples, steps and control points all come
// through here.
void expectPoint(const PathPoint& actual, const PathPoint& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-12) << what;
}

// Each segment gets samples / (points - 1) samples, rounded down, and a step is the segment's
// difference divided by that number. With (0,0,0), (4,0,8), (4,6,8) and 5 samples that is 5 / 2 =
// 2 per segment: the first steps by (2,0,4), the second by (0,3,0), and the fifth sample is left
// over.
struct SampleCase {
    const char* name;
    Points points;
    int samples;
    Points expectedSamples;  // one per sample
    Points expectedSteps;    // (stepX, stepY, stepZ) per sample
};
// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.name; }

// The last point is not a sample itself: 10 over five samples gives x = 0, 2, 4, 6, 8, and the
// final step leads onto 10. With 2 samples for 3 segments, 2 / 3 rounds to 0 and both stay on the
// first point. A request for 0 samples counts as 1, so the step from (1,2,3) to (5,5,5) is the
// whole difference (4,3,2).
const SampleCase sampleCases[] = {
    {"TwoPointsStopOneStepShort",
     {{0, 0, 0}, {10, 20, 30}},
     5,
     {{0, 0, 0}, {2, 4, 6}, {4, 8, 12}, {6, 12, 18}, {8, 16, 24}},
     {{2, 4, 6}, {2, 4, 6}, {2, 4, 6}, {2, 4, 6}, {2, 4, 6}}},
    {"ThreePointsFourSamples",
     {{0, 0, 0}, {4, 0, 8}, {4, 6, 8}},
     4,
     {{0, 0, 0}, {2, 0, 4}, {4, 0, 8}, {4, 3, 8}},
     {{2, 0, 4}, {2, 0, 4}, {0, 3, 0}, {0, 3, 0}}},
    {"SegmentsTakeEqualSamplesWhateverTheirLength",
     {{0, 0, 0}, {0, 0, 100}, {0, 0, 101}},
     4,
     {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 100.5}},
     {{0, 0, 50}, {0, 0, 50}, {0, 0, 0.5}, {0, 0, 0.5}}},
    {"LeftOverSamplesRepeatTheLastWithZeroSteps",
     {{0, 0, 0}, {4, 0, 8}, {4, 6, 8}},
     5,
     {{0, 0, 0}, {2, 0, 4}, {4, 0, 8}, {4, 3, 8}, {4, 3, 8}},
     {{2, 0, 4}, {2, 0, 4}, {0, 3, 0}, {0, 3, 0}, {0, 0, 0}}},
    {"FewerSamplesThanSegmentsHoldTheFirstPoint",
     {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}},
     2,
     {{1, 2, 3}, {1, 2, 3}},
     {{0, 0, 0}, {0, 0, 0}}},
    {"OnePointHeldEverywhere",
     {{1, 2, 3}},
     3,
     {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {"NoPointsHoldTheOrigin", {}, 2, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}},
    {"NoSamplesAskedHoldsOne", {{1, 2, 3}, {5, 5, 5}}, 0, {{1, 2, 3}}, {{4, 3, 2}}},
};

class SampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleTest, SamplesAndStepsAsComputed) {
    const SampleCase& c = GetParam();
    PathCurve path = makePath(c.points, c.samples);
    // Asserted rather than expected, because the loop below indexes the expected lists by the
    // path's own count.
    ASSERT_EQ(path.sampleCount, static_cast<int>(c.expectedSamples.size()));
    EXPECT_EQ(path.current, 0);
    for (int s = 0; s < path.sampleCount; ++s) {
        expectPoint(path.samplePoints[s], c.expectedSamples[s], "sample " + std::to_string(s));
        // A step leads from its sample to the next one, also across a joint: in
        // ThreePointsFourSamples, sample 1 at (2,0,4) plus its step (2,0,4) is the joint (4,0,8).
        expectPoint({path.stepX[s], path.stepY[s], path.stepZ[s]}, c.expectedSteps[s],
                    "step " + std::to_string(s));
    }
    // The input points are kept as the control polygon for the debug drawing.
    ASSERT_EQ(path.controlCount, static_cast<int>(c.points.size()));
    for (int i = 0; i < path.controlCount; ++i)
        expectPoint(path.controlPoints[i], c.points[i], "control " + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Table, SampleTest, ::testing::ValuesIn(sampleCases),
                         [](const ::testing::TestParamInfo<SampleCase>& p) {
                             // The table names become part of the test names, so they must be
                             // unique and hold no spaces or punctuation.
                             return std::string(p.param.name);
                         });

struct SlopeCase {
    const char* name;
    PathPoint to;  // the path runs from the origin to here, K = 10
    // The quotient stepX / stepZ; with stepZ zero it is infinite and takes the sign of stepX.
    double slope;  // slopeX of every sample
    // 180 plus the arc tangent of the slope in degrees, so it stays within 90 to 270. A slope of
    // 0.5 gives about 180 + 26.57 = 206.57.
    double heading;
};
void PrintTo(const SlopeCase& c, std::ostream* out) { *out << c.name; }

constexpr double infinity = std::numeric_limits<double>::infinity();

// Opposite directions share one heading, because the quotient drops a sign common to both steps:
// (1,0,1) and (-1,0,-1) both have slope 1 and give 180 + 45 = 225.
const SlopeCase slopeCases[] = {
    {"StepOneZeroTwo", {10, 0, 20}, 0.5, 180 + std::atan(0.5) * 57.29577951308232},
    {"AlongZ", {0, 0, 10}, 0, 180},
    {"Diagonal", {10, 0, 10}, 1, 225},
    {"Opposite", {-10, 0, -10}, 1, 225},
    {"XUpZDown", {10, 0, -10}, -1, 135},
    {"GrowingXIsInfinite", {10, 0, 0}, infinity, 270},
    {"ShrinkingXIsMinusInfinite", {-10, 0, 0}, -infinity, 90},
};

class SlopeTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeTest, SlopeAndHeadingFromXOverZ) {
    const SlopeCase& c = GetParam();
    PathCurve path = makePath({{0, 0, 0}, c.to}, 10);
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(path.slopeX[s], c.slope) << "sample " << s;
    PathPoint position{};
    // Outside the range of 90 to 270, so a heading that was not written cannot pass.
    double heading = -1;
    int index = -1;
    // The first flag selects displacement mode and the second stopAtEnd; with both false, step
    // writes a heading and wraps at the end.
    ASSERT_TRUE(path.step(position, &heading, nullptr, nullptr, false, false, &index));
    EXPECT_DOUBLE_EQ(heading, c.heading);
}

INSTANTIATE_TEST_SUITE_P(Table, SlopeTest, ::testing::ValuesIn(slopeCases),
                         [](const ::testing::TestParamInfo<SlopeCase>& p) {
                             return std::string(p.param.name);
                         });

// The table above allows a few units in the last place; here the results must match to the last
// bit, as the arc tangent of infinity is a quarter turn.
TEST(PathSlope, InfiniteSlopeGivesExactlyNinetyDegreesOff) {
    PathCurve growing = makePath({{0, 0, 0}, {1, 0, 0}}, 1);
    PathCurve shrinking = makePath({{0, 0, 0}, {-1, 0, 0}}, 1);
    PathPoint position{};
    double up = 0, down = 0;
    int index = 0;
    growing.step(position, &up, nullptr, nullptr, false, false, &index);
    shrinking.step(position, &down, nullptr, nullptr, false, false, &index);
    EXPECT_EQ(up, 270.0);
    EXPECT_EQ(down, 90.0);
}

TEST(PathSlope, LeftOverSamplesKeepTheLastHeading) {
    // K = 2: samples 0 to 3 on the two segments, sample 4 left over.
    PathCurve path = makePath({{0, 0, 0}, {2, 0, 2}, {4, 0, 6}}, 5);
    // The second segment steps by (1,0,2), hence 1 / 2.
    EXPECT_EQ(path.slopeX[3], 0.5);
    // The left-over sample has a zero step, and 0 / 0 would be NaN, so it carries on the slope of
    // sample 3.
    EXPECT_EQ(path.slopeX[4], 0.5);
    PathCurve still = makePath({{1, 2, 3}}, 2);
    PathPoint position{};
    double heading = -1;
    int index = 0;
    still.step(position, &heading, nullptr, nullptr, false, false, &index);
    // A single point has no earlier slope to carry on; its slope counts as 0, which leaves the
    // bare 180.
    EXPECT_EQ(heading, 180.0);
}

// A walk over a path of four samples; -7 marks an output that must not be written.
struct WalkCase {
    const char* name;
    bool stopAtEnd;
    std::vector<int> indices;  // index output per call; -7: left unwritten
    std::vector<bool> results;
    // Checked on calls that return false too: a held walk still writes the last sample's position.
    std::vector<double> xs;  // position x per call (sample s sits at x = s)
};
void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

// With stopAtEnd the call that reaches sample 3 already returns false. It gives x = 3 but leaves
// index and heading alone, so the last sample never comes with a true result.
const WalkCase walkCases[] = {
    {"WrapsWithoutStopAtEnd",
     false,
     {0, 1, 2, 3, 0, 1},
     {true, true, true, true, true, true},
     {0, 1, 2, 3, 0, 1}},
    {"HoldsTheLastSampleWithStopAtEnd",
     true,
     {0, 1, 2, -7, -7, -7},
     {true, true, true, false, false, false},
     {0, 1, 2, 3, 3, 3}},
};

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, HandsOutSamplesInOrder) {
    const WalkCase& c = GetParam();
    // Four samples on one segment step by (1,0,1), which makes x equal the sample number and the
    // heading 225 throughout.
    PathCurve path = makePath({{0, 0, 0}, {4, 0, 4}}, 4);
    for (size_t call = 0; call < c.indices.size(); ++call) {
        // The markers are set afresh for each call; otherwise a value from the call before could
        // hide a missing or an unwanted write.
        PathPoint position{-7, -7, -7};
        double heading = -7;
        int index = -7;
        EXPECT_EQ(path.step(position, &heading, nullptr, nullptr, false, c.stopAtEnd, &index),
                  c.results[call])
            << "call " << call;
        EXPECT_EQ(index, c.indices[call]) << "call " << call;
        EXPECT_DOUBLE_EQ(position.x, c.xs[call]) << "call " << call;
        EXPECT_DOUBLE_EQ(heading, c.results[call] ? 225 : -7) << "call " << call;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WalkTest, ::testing::ValuesIn(walkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(PathWalk, OutputsAreWrittenOnlyWhereAsked) {
    PathCurve path = makePath({{0, 0, 0}, {3, 6, 9}}, 3);
    PathPoint position{};
    double a = -7, b = -7, c = -7;
    int index = -7;
    // Displacement mode writes all three.
    path.step(position, &a, &b, &c, true, false, &index);
    EXPECT_EQ(index, 0);
    // The displacement is the sample's step: (3,6,9) over three samples is (1,2,3).
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_DOUBLE_EQ(b, 2);
    EXPECT_DOUBLE_EQ(c, 3);
    // Heading mode writes only the heading.
    b = c = -7;
    path.step(position, &a, &b, &c, false, false, &index);
    EXPECT_EQ(index, 1);
    EXPECT_DOUBLE_EQ(a, 180 + std::atan(1.0 / 3) * 57.29577951308232);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(c, -7);
    // Without outputs the position and index are still written and the walk moves on.
    EXPECT_TRUE(path.step(position, nullptr, nullptr, nullptr, true, false, &index));
    EXPECT_EQ(index, 2);
    EXPECT_DOUBLE_EQ(position.y, 4);
    // The walk wraps as soon as the last sample is handed out, not at the start of the following
    // call.
    EXPECT_EQ(path.current, 0);
}

struct PlaceCase {
    const char* name;
    int index;     // given to setCurrent
    int expected;  // index the next step hands out (250 samples)
};
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

// Indices are brought into 0 to 249: 503 - 2 * 250 = 3, and -1 + 250 = 249. The % operator alone
// would leave -1 negative.
const PlaceCase placeCases[] = {
    {"Start", 0, 0},
    {"LeadJump", 120, 120},
    {"SecondJump", 249, 249},
    {"PastTheEndWraps", 250, 0},
    {"FarPastTheEndWraps", 2 * 250 + 3, 3},
    {"NegativeWrapsFromTheEnd", -1, 249},
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, NextStepHandsOutTheIndexInRange) {
    const PlaceCase& c = GetParam();
    // The step in x is 250 / 250 = 1, so the position confirms the index independently.
    PathCurve path = makePath({{0, 0, 0}, {250, 0, 1}}, 250);
    path.setCurrent(c.index);
    PathPoint position{};
    int index = -1;
    path.step(position, nullptr, nullptr, nullptr, false, false, &index);
    EXPECT_EQ(index, c.expected);
    EXPECT_NEAR(position.x, c.expected, 1e-9);
    path.rewind();
    path.step(position, nullptr, nullptr, nullptr, false, false, &index);
    EXPECT_EQ(index, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PlaceTest, ::testing::ValuesIn(placeCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(PathWalk, CurrentWrittenFromOutsideIsBroughtIntoRange) {
    PathCurve path = makePath({{0, 0, 0}, {10, 0, 1}}, 10);
    // This bypasses setCurrent, so step itself has to check the field before it indexes the sample
    // arrays. Since 1000 is a multiple of 10, wrapping also lands on sample 0.
    path.current = 1000;
    PathPoint position{};
    int index = -1;
    path.step(position, nullptr, nullptr, nullptr, false, false, &index);
    EXPECT_EQ(index, 0);
    EXPECT_DOUBLE_EQ(position.x, 0);
}

}  // namespace
