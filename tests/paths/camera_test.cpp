// tests/paths/camera_test.cpp -- the camera: vantage point, pan-in sums, follow, reset and panTicks.
#include "paths/camera.h"

#include <gtest/gtest.h>

namespace {

// Compared with tolerance 0 in the tests below, so these digits must match the camera's own values
// exactly.
const CameraVector vantage = {164.7720184326, 41.4443855286, 45.1201820374};

void expectVector(const CameraVector& actual, const CameraVector& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Calls track with direction d until it returns true or `calls` calls are made; the number of
// false results.
int panIn(Camera& camera, int calls, float dx, float dy, float dz) {
    int falses = 0;
    // Makes all `calls` calls whatever track returns; a true just adds 0. The target 99, 99, 99 is
    // far from the vantage point, so a pan-in that moved the eye to it would show.
    for (int i = 0; i < calls; ++i)
        falses += camera.track(99, 99, 99, dx, dy, dz) ? 0 : 1;
    return falses;
}

TEST(Camera, StartsAtTheVantagePointLookingAtTheOrigin) {
    Camera camera;
    expectVector(camera.eye, vantage, 0);
    expectVector(camera.center, {0, 0, 0}, 0);
    expectVector(camera.up, {0, 1, 0}, 0);
    EXPECT_EQ(camera.panTicks, 0);
    EXPECT_EQ(camera.mode, PanIn);
}

struct PanCase {
    const char* name;
    float dx, dy, dz;
};
// googletest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const PanCase& c, std::ostream* out) { *out << c.name; }

const PanCase panCases[] = {
    {"AlongX", 1, 0, 0},
    {"CameraPathStep", 0.25f, -0.5f, 2},
};

class PanInTest : public ::testing::TestWithParam<PanCase> {};

// Call n adds n x 0.02 d, so fifty calls add 0.02 x (1 + ... + 50) = 0.02 x 1275 = 25.5 d.
TEST_P(PanInTest, FiftyCallsMoveTheLookAtByTwentyFiveAndAHalfDirections) {
    const PanCase& c = GetParam();
    Camera camera;
    // The steps grow by 0.02 x d: after one call 0.02 d, after two 0.06 d.
    EXPECT_FALSE(camera.track(99, 99, 99, c.dx, c.dy, c.dz));
    expectVector(camera.center, {0.02 * c.dx, 0.02 * c.dy, 0.02 * c.dz});
    EXPECT_FALSE(camera.track(99, 99, 99, c.dx, c.dy, c.dz));
    expectVector(camera.center, {0.06 * c.dx, 0.06 * c.dy, 0.06 * c.dz});
    // Two calls are already made, so these 48 complete the fifty. The last one switches to Follow
    // yet still returns false, hence 48 and not 47.
    EXPECT_EQ(panIn(camera, 48, c.dx, c.dy, c.dz), 48);
    expectVector(camera.center, {25.5 * c.dx, 25.5 * c.dy, 25.5 * c.dz});
    expectVector(camera.eye, vantage, 0);
    EXPECT_EQ(camera.mode, Follow);
    EXPECT_EQ(camera.panTicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PanInTest, ::testing::ValuesIn(panCases),
                         [](const ::testing::TestParamInfo<PanCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(Camera, FollowPutsTheEyeOnTheTargetLookingOneStepAhead) {
    Camera camera;
    // Uses up the whole pan-in, so the next call to track is the first that follows.
    panIn(camera, 50, 1, 0, 0);
    EXPECT_TRUE(camera.track(10, 2, 3, 1, 0, 0));
    expectVector(camera.eye, {10, 2, 3}, 0);
    expectVector(camera.center, {11, 2, 3}, 0);
    // The look-at point is target plus direction: -4 + 0.25 = -3.75, 0.5 - 1 = -0.5, 7 + 2 = 9.
    EXPECT_TRUE(camera.track(-4, 0.5f, 7, 0.25f, -1, 2));
    expectVector(camera.eye, {-4, 0.5, 7}, 0);
    expectVector(camera.center, {-3.75, -0.5, 9}, 0);
    // Any mode but the pan-in follows.
    camera.mode = 7;
    EXPECT_TRUE(camera.track(1, 1, 1, 0, 0, 0));
}

TEST(Camera, ResetInFollowReturnsToTheVantagePointAndPansAgain) {
    Camera camera;
    panIn(camera, 50, 1, 0, 0);
    camera.track(10, 2, 3, 1, 0, 0);
    camera.reset();
    expectVector(camera.eye, vantage, 0);
    expectVector(camera.center, {0, 0, 0}, 0);
    expectVector(camera.up, {0, 1, 0}, 0);
    EXPECT_EQ(camera.mode, PanIn);
    // The finished pan left panTicks at 0, so after the reset a full fifty calls are needed again;
    // 49 are not enough.
    EXPECT_EQ(panIn(camera, 49, 0, 1, 0), 49);
    EXPECT_EQ(camera.mode, PanIn);
    EXPECT_FALSE(camera.track(0, 0, 0, 0, 1, 0));  // the 50th switches and still says false
    EXPECT_EQ(camera.mode, Follow);
}

TEST(Camera, ResetDuringThePanInKeepsItsTicks) {
    Camera camera;
    panIn(camera, 20, 1, 0, 0);
    EXPECT_EQ(camera.panTicks, 20);
    camera.reset();
    // Reset during the pan-in puts the look-at point back but not the tick count, so the next step
    // is number 21 and not number 1.
    EXPECT_EQ(camera.panTicks, 20);
    expectVector(camera.center, {0, 0, 0}, 0);
    // 20 + 29 = 49 ticks, one short of the switch.
    EXPECT_EQ(panIn(camera, 29, 1, 0, 0), 29);
    EXPECT_EQ(camera.mode, PanIn);
    camera.track(0, 0, 0, 1, 0, 0);
    EXPECT_EQ(camera.mode, Follow);
    // The shortened pan moved the look-at point by 0.02 x (21 + ... + 50).
    expectVector(camera.center, {0.02 * (21 + 50) * 30 / 2.0, 0, 0});
}

}  // namespace
