// tests/actors/shadow_bounds_test.cpp -- the floor plane in eye coordinates, the window bounds of
// shadow quads above it, and when the ground hides what the cut leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "actors/shadow_bounds.h"
#include "tests/scenery/ground_meshes.h"

namespace {

using groundtest::grid;
using groundtest::modelOf;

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

// The ground for the cut: a flat square of 10 x 10 cells over [-50, 50]^2 at y = 0.
GroundSheet flatGround() { return GroundSheet(modelOf({grid(10, -50, 50, -50, 50, 0)}), 0); }

struct Camera3 {
    double x, y, z;
};

// gluLookAt's matrix, column-major.
void lookAt(Camera3 eye, Camera3 center, Camera3 up, double m[16]) {
    double f[3] = {center.x - eye.x, center.y - eye.y, center.z - eye.z};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f)
        v /= fl;
    double s[3] = {f[1] * up.z - f[2] * up.y, f[2] * up.x - f[0] * up.z, f[0] * up.y - f[1] * up.x};
    const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& v : s)
        v /= sl;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const double rows[3][3] = {{s[0], s[1], s[2]}, {u[0], u[1], u[2]}, {-f[0], -f[1], -f[2]}};
    const double e[3] = {eye.x, eye.y, eye.z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[c * 4 + r] = rows[r][c];
        m[12 + r] = -(rows[r][0] * e[0] + rows[r][1] * e[1] + rows[r][2] * e[2]);
        m[r * 4 + 3] = 0;
    }
    m[15] = 1;
}

// gluPerspective's matrix (aspect 1), or glOrtho's for a box of the same near size.
void projectionMatrix(double fovY, double nearPlane, double farPlane, bool orthographic, double m[16]) {
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    const double f = 1 / std::tan(fovY * 3.14159265358979323846 / 360);
    m[0] = m[5] = f;
    if (orthographic) {
        m[10] = -2 / (farPlane - nearPlane);
        m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        m[15] = 1;
        return;
    }
    m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    m[11] = -1;
    m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
}

enum class Ground { Flat, Hole, Fold, None };

GroundSheet groundOf(Ground g) {
    switch (g) {
    case Ground::Flat:
        return flatGround();
    case Ground::Hole:
        // The cell over [0, 10] x [0, 10] left out.
        return GroundSheet(modelOf({grid(10, -50, 50, -50, 50, 0, 5, 5)}), 0);
    case Ground::Fold: {
        // A flap folded back over the cell [0, 10] x [0, 10], from its edge x = 0.
        std::vector<groundtest::Triangle> t = grid(10, -50, 50, -50, 50, 0);
        t.push_back({{0, 0, 0}, {0, 0, 10}, {8, 3, 5}});
        return GroundSheet(modelOf({t}), 0);
    }
    case Ground::None:
        break;
    }
    return GroundSheet();
}

struct PlanCase {
    const char* name;
    Ground ground;
    Camera3 eye, center;
    double nearPlane;
    bool orthographic;
    FloorCutRefusal refusal;
    double clearance;  // when allowed: the distance from the eye to the ground's nearest edge
};

using Refusal = FloorCutRefusal;

// Eyes lie off the grid's lines, where the number of layers is certain.
const PlanCase planCases[] = {
    {"OverFlatGround", Ground::Flat, {1.5, 10, 2.5}, {1.5, 0, -30}, 1, false, Refusal::None, 47.5},
    {"NearTheEdge", Ground::Flat, {1.5, 10, -45}, {1.5, 0, -80}, 1, false, Refusal::None, 5},
    {"BeyondTheEdge", Ground::Flat, {1.5, 10, -55}, {1.5, 0, -80}, 1, false, Refusal::NotOverOneLayer, 0},
    {"OverAHole", Ground::Hole, {5, 10, 5}, {5, 0, -30}, 1, false, Refusal::NotOverOneLayer, 0},
    {"BesideAHole", Ground::Hole, {-4, 10, 5}, {-4, 0, -30}, 1, false, Refusal::None, 4},
    {"OverAFold", Ground::Fold, {2, 10, 5}, {2, 0, -30}, 1, false, Refusal::NotOverOneLayer, 0},
    {"BesideAFold", Ground::Fold, {-3, 10, 5}, {-3, 0, -30}, 1, false, Refusal::None, 3},
    {"OnAnEdgeOfTheGround", Ground::Flat, {0, 10, 2.5}, {0, 0, -30}, 1, false, Refusal::NotOverOneLayer, 0},
    {"BelowTheGround", Ground::Flat, {1.5, -5, 2.5}, {1.5, -5, -30}, 1, false, Refusal::GroundNearTheEye, 0},
    // Looking straight down from half a unit up, the near plane lies a unit away: under the ground.
    {"NearPlaneInTheGround", Ground::Flat, {1.5, 0.5, 2.5}, {1.5, -1, 2.5}, 1, false,
     Refusal::GroundNearTheEye, 0},
    {"NearPlaneJustAbove", Ground::Flat, {1.5, 1.5, 2.5}, {1.5, -1, 2.5}, 1, false, Refusal::None, 47.5},
    {"Orthographic", Ground::Flat, {1.5, 10, 2.5}, {1.5, 0, -30}, 1, true, Refusal::UnusualView, 0},
    {"NoGround", Ground::None, {1.5, 10, 2.5}, {1.5, 0, -30}, 1, false, Refusal::NoGround, 0},
};

class FloorCutPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FloorCutPlanTest, AllowsTheCutOnlyOverOneLayerOfGroundBelowTheNearPlane) {
    const PlanCase& c = GetParam();
    double view[16], projection[16];
    // Looking straight down needs another up than y.
    const Camera3 up = c.center.x == c.eye.x && c.center.z == c.eye.z ? Camera3{0, 0, -1} : Camera3{0, 1, 0};
    lookAt(c.eye, c.center, up, view);
    projectionMatrix(90, c.nearPlane, 1000, c.orthographic, projection);
    const FloorCut cut = planFloorCut(groundOf(c.ground), view, projection);
    EXPECT_EQ(cut.refusal, c.refusal);
    EXPECT_EQ(cut.allowed(), c.refusal == FloorCutRefusal::None);
    if (!cut.allowed())
        return;
    EXPECT_NEAR(cut.eye[0], c.eye.x, 1e-9);
    EXPECT_NEAR(cut.eye[1], c.eye.y, 1e-9);
    EXPECT_NEAR(cut.eye[2], c.eye.z, 1e-9);
    EXPECT_EQ(cut.floorY, 0);
    EXPECT_NEAR(cut.clearance, c.clearance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, FloorCutPlanTest, ::testing::ValuesIn(planCases),
                         [](const ::testing::TestParamInfo<PlanCase>& p) {
                             return std::string(p.param.name);
                         });

// One volume quad in world coordinates over the flat ground, seen by a camera with a 90-degree
// view on a 100 x 100 viewport: is its cut exact?
struct ReachCase {
    const char* name;
    Camera3 eye, center;
    ShadowQuad quad;
    bool exact;
};

const ReachCase reachCases[] = {
    // A long volume going away from the eye and down, well inside the ground: the lines of sight
    // to its parts under the ground cross the floor within a dozen units of the eye.
    {"InsideTheGround", {1.5, 10, 2.5}, {1.5, 0, -30},
     {{-1, 1, -10}, {-1, -99, -60}, {1, 1, -10}, {1, -99, -60}}, true},
    // From near the ground's edge out past it, sloping gently: seen over the edge (z = -50), its
    // parts under the floor beyond the edge show where a whole volume would darken the sky.
    {"PastTheEdge", {1.5, 10, -35}, {1.5, 0, -60},
     {{-1, 1, -45}, {-1, -20, -145}, {1, 1, -45}, {1, -20, -145}}, false},
    // The same volume, the eye farther in: its lines of sight still cross the floor beyond it.
    {"PastTheEdgeFromFarther", {1.5, 10, 2.5}, {1.5, 0, -30},
     {{-1, 1, -45}, {-1, -20, -145}, {1, 1, -45}, {1, -20, -145}}, false},
    // Steeply down, 25 units ahead, seen from 5 units inside the edge behind the eye: the lines of
    // sight to its parts just below the floor cross it about 24 units away, beyond the clearance.
    {"CloseBelowTheFloorFarAway", {1.5, 10, 45}, {1.5, 0, 10},
     {{-1, 1, 20}, {-1, -99, 19}, {1, 1, 20}, {1, -99, 19}}, false},
    // Behind the eye: nothing of it is in view.
    {"BehindTheEye", {1.5, 10, -35}, {1.5, 0, -60},
     {{-1, 1, 10}, {-1, -20, 110}, {1, 1, 10}, {1, -20, 110}}, true},
    // Out past the side edge but outside the view's sides: no fragment of it is drawn.
    {"OutsideTheView", {1.5, 10, -35}, {1.5, 0, -60},
     {{45, 1, -30}, {150, -20, -30}, {45, 1, -32}, {150, -20, -32}}, true},
};

class VolumeReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(VolumeReachTest, IsExactWhenItsLinesOfSightCrossTheFloorWithinTheClearance) {
    const ReachCase& c = GetParam();
    VolumeView view = {};
    lookAt(c.eye, c.center, {0, 1, 0}, view.modelView);
    projectionMatrix(90, 1, 1000, false, view.projection);
    view.viewport[2] = view.viewport[3] = 100;
    worldFloorInEye(view.modelView, -shadowFloorMargin, view.floorPlane);
    const FloorCut cut = planFloorCut(flatGround(), view.modelView, view.projection);
    ASSERT_TRUE(cut.allowed());
    ScreenRect rect, plainRect;
    double reach = -1;
    ASSERT_TRUE(volumeBounds({c.quad}, view, cut, 2, rect, reach));
    EXPECT_EQ(cutIsExact(cut, reach), c.exact) << "reach " << reach << ", clearance " << cut.clearance;
    EXPECT_GE(reach, 0);
    // The rectangle is the one the plain bounds give.
    ASSERT_TRUE(volumeBounds({c.quad}, view, 2, plainRect));
    EXPECT_EQ(rect.x, plainRect.x);
    EXPECT_EQ(rect.y, plainRect.y);
    EXPECT_EQ(rect.width, plainRect.width);
    EXPECT_EQ(rect.height, plainRect.height);
}

INSTANTIATE_TEST_SUITE_P(Table, VolumeReachTest, ::testing::ValuesIn(reachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(VolumeReachTest, ARefusedFrameReachesWithoutEnd) {
    VolumeView view = {};
    lookAt({1.5, 10, 2.5}, {1.5, 0, -30}, {0, 1, 0}, view.modelView);
    projectionMatrix(90, 1, 1000, false, view.projection);
    view.viewport[2] = view.viewport[3] = 100;
    worldFloorInEye(view.modelView, -shadowFloorMargin, view.floorPlane);
    const FloorCut refused = planFloorCut(GroundSheet(), view.modelView, view.projection);
    ScreenRect rect;
    double reach = 0;
    const ShadowQuad quad = {{-1, 1, -10}, {-1, -99, -60}, {1, 1, -10}, {1, -99, -60}};
    ASSERT_TRUE(volumeBounds({quad}, view, refused, 2, rect, reach));
    EXPECT_TRUE(std::isinf(reach));
    EXPECT_FALSE(cutIsExact(refused, reach));
}

}  // namespace
