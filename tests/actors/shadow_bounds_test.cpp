// tests/actors/shadow_bounds_test.cpp -- the floor plane in eye coordinates and the window bounds
// of shadow quads above it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "actors/shadow_bounds.h"

namespace {

// A view from (0, 10, 20) towards the origin: the rotation about x by atan(10 / 20), then the
// eye moved to the origin; column-major as GL keeps it.
struct LookDown {
    double m[16] = {};
    LookDown() {
        const double angle = std::atan2(10.0, 20.0), c = std::cos(angle), s = std::sin(angle);
        const double r[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
        const double eye[3] = {0, 10, 20};
        for (int row = 0; row < 3; ++row) {
            double t = 0;
            for (int col = 0; col < 3; ++col) {
                m[col * 4 + row] = r[row][col];
                t -= r[row][col] * eye[col];
            }
            m[12 + row] = t;
        }
        m[15] = 1;
    }
    void toEye(const double w[3], double e[3]) const {
        for (int row = 0; row < 3; ++row)
            e[row] = m[row] * w[0] + m[4 + row] * w[1] + m[8 + row] * w[2] + m[12 + row];
    }
};

TEST(ShadowBoundsTest, FloorPlaneInEyeCoordinatesMeasuresHeightAboveTheFloor) {
    const LookDown view;
    double plane[4];
    worldFloorInEye(view.m, -0.5, plane);
    const double points[][3] = {{0, 0, 0}, {3, 7, -2}, {-5, -4, 9}, {0, -0.5, 100}};
    for (const auto& w : points) {
        double e[3];
        view.toEye(w, e);
        EXPECT_NEAR(plane[0] * e[0] + plane[1] * e[1] + plane[2] * e[2] + plane[3], w[1] + 0.5, 1e-9);
    }
    // A view that cannot be undone keeps everything.
    const double singular[16] = {};
    worldFloorInEye(singular, 0, plane);
    EXPECT_EQ(plane[3], 1);
    EXPECT_EQ(plane[0] * 1e9 + plane[1] * 1e9 + plane[2] * 1e9, 0);
}

// Quads in eye coordinates (identity model-view) under a perspective projection of 90 degrees,
// near 1, far 100, on a 100 x 100 viewport; the floor keeps y >= -1.
struct BoundsCase {
    const char* name;
    ShadowQuad quad;
    bool bounded;
    ScreenRect rect;  // without padding
};

VolumeView eyeView() {
    VolumeView v = {};
    for (int i = 0; i < 4; ++i)
        v.modelView[i * 5] = 1;
    // gluPerspective(90, 1, 1, 100)
    v.projection[0] = 1;
    v.projection[5] = 1;
    v.projection[10] = -101.0 / 99;
    v.projection[11] = -1;
    v.projection[14] = -200.0 / 99;
    v.viewport[2] = v.viewport[3] = 100;
    const double floor[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
        v.floorPlane[i] = floor[i];
    return v;
}

const BoundsCase boundsCases[] = {
    // The quad x in [-1, 1], y in [0, 1] at z = -2 projects to x 25..75, y 50..75.
    {"AboveTheFloor", {{-1, 0, -2}, {-1, 1, -2}, {1, 0, -2}, {1, 1, -2}}, true, {25, 50, 50, 25}},
    // Reaching down to y = -3: only down to y = -1 (window row 25) counts.
    {"CutAtTheFloor", {{-1, 1, -2}, {-1, -3, -2}, {1, 1, -2}, {1, -3, -2}}, true, {25, 25, 50, 50}},
    {"AllBelowTheFloor", {{-1, -2, -2}, {-1, -5, -2}, {1, -2, -2}, {1, -5, -2}}, true, {0, 0, 0, 0}},
    {"BehindTheEye", {{-1, 0, 2}, {-1, 1, 2}, {1, 0, 2}, {1, 1, 2}}, true, {0, 0, 0, 0}},
    // From in front of the eye to behind it, below eye height: what comes near the eye plane
    // spreads without end and is clamped to the viewport, never wrapped around.
    {"ThroughTheEyePlane", {{-1, -0.5, -2}, {-1, -0.5, 5}, {1, -0.5, -2}, {1, -0.5, 5}}, true, {0, 0, 100, 38}},
    {"NotANumber", {{NAN, 0, -2}, {-1, 1, -2}, {1, 0, -2}, {1, 1, -2}}, false, {0, 0, 0, 0}},
};

class VolumeBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(VolumeBoundsTest, HoldsTheQuadAboveTheFloorInFrontOfTheEye) {
    const BoundsCase& c = GetParam();
    ScreenRect rect;
    ASSERT_EQ(volumeBounds({c.quad}, eyeView(), 0, rect), c.bounded);
    if (!c.bounded)
        return;
    EXPECT_EQ(rect.x, c.rect.x);
    EXPECT_EQ(rect.y, c.rect.y);
    EXPECT_EQ(rect.width, c.rect.width);
    EXPECT_EQ(rect.height, c.rect.height);
}

INSTANTIATE_TEST_SUITE_P(Table, VolumeBoundsTest, ::testing::ValuesIn(boundsCases),
                         [](const ::testing::TestParamInfo<BoundsCase>& p) { return std::string(p.param.name); });

TEST(ShadowBoundsTest, PaddingWidensWithinTheViewportAndUniteJoins) {
    ScreenRect rect;
    const ShadowQuad quad = {{-1, 0, -2}, {-1, 1, -2}, {1, 0, -2}, {1, 1, -2}};
    ASSERT_TRUE(volumeBounds({quad}, eyeView(), 2, rect));
    EXPECT_EQ(rect.x, 23);
    EXPECT_EQ(rect.width, 54);
    const ShadowQuad wide = {{-9, 0, -2}, {-9, 1, -2}, {9, 0, -2}, {9, 1, -2}};
    ASSERT_TRUE(volumeBounds({wide}, eyeView(), 2, rect));
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, 100);

    const ScreenRect joined = unite({10, 20, 5, 5}, {40, 0, 10, 10});
    EXPECT_EQ(joined.x, 10);
    EXPECT_EQ(joined.y, 0);
    EXPECT_EQ(joined.width, 40);
    EXPECT_EQ(joined.height, 25);
    const ScreenRect same = unite({}, {40, 0, 10, 10});
    EXPECT_EQ(same.x, 40);
    EXPECT_EQ(same.width, 10);
}

}  // namespace
