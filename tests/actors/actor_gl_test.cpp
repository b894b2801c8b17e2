// tests/actors/actor_gl_test.cpp -- a rider drawn with its shadow volumes in a real GL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor.h"
#include "actors/shadow_bounds.h"
#include "tests/actors/test_meshes.h"
#include "tests/scenery/ground_meshes.h"
#include "tests/support/gl_context.h"
#include "tests/support/test_paths.h"

namespace {

using actortest::makeBox;
using actortest::makeMesh;
using actortest::makeModel;

// The scene: a ground quad at y = 0 seen straight from above with an orthographic camera, so a
// pixel shows the ground point below it, and a point light high above the actor.
constexpr double viewHalfSize = 10;
constexpr float groundHalfSize = 20;
constexpr double degrees = 3.14159265358979323846 / 180;

// Boxes of an actor-like model, in model units: object 0 and 1 belong to the body (object 2 is
// empty), objects 3 and 4 lie next to their pivots, so that the spin moves them. Far enough apart
// that no box stands in another's shadow or above another's shadow on the ground.
struct ModelBox {
    int object;
    Vec3 low, high;
};
const ModelBox modelBoxes[] = {
    {0, {-40, 30, -150}, {40, 90, -80}},
    {1, {100, 10, -60}, {140, 40, -20}},
    {3, {-30, 40, -280}, {30, 100, -240}},
    {4, {-30, 20, 20}, {30, 70, 60}},
};
constexpr Vec3 pivotA = {0.0f, 49.92f, -236.217f};
constexpr Vec3 pivotB = {0.0f, 51.0f, 0.0f};

Model3ds actorLikeModel(int objectCount) {
    std::vector<MeshObject> objects;
    for (int index = 0; index < objectCount; ++index) {
        MeshObject object = makeMesh({}, {});
        for (const ModelBox& box : modelBoxes)
            if (box.object == index)
                object = makeBox(box.low, box.high);
        objects.push_back(std::move(object));
    }
    return makeModel(std::move(objects));
}

struct Point {
    double x, y, z;
};

Point rotateX(Point p, double angle) {
    const double c = std::cos(angle * degrees), s = std::sin(angle * degrees);
    return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

Point rotateY(Point p, double angle) {
    const double c = std::cos(angle * degrees), s = std::sin(angle * degrees);
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

// A world point in the own coordinates of one mesh object of the actor, by undoing the placement,
// tilt and, for objects 3 and 4, the spin about the pivot.
Point worldToObject(const Actor& actor, int object, Point w) {
    Point p = {(w.x - actor.position.x) / 0.03, (w.y - actor.position.y) / 0.03,
               (w.z - actor.position.z) / 0.03};
    p = rotateY(p, -actor.heading);
    if (actor.tilting())
        p = rotateX(p, -actor.tiltAngle());
    if (object == 3 || object == 4) {
        const Vec3 q = object == 3 ? pivotA : pivotB;
        p = rotateX({p.x - q.x, p.y - q.y, p.z - q.z}, -actor.spinAngle);
        p = {p.x + q.x, p.y + q.y, p.z + q.z};
    }
    return p;
}

// True when the open segment a-b passes through the inside of the box.
bool segmentHitsBox(Point a, Point b, Vec3 low, Vec3 high) {
    double enter = 0, leave = 1;
    const double from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const double lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        const double d = to[axis] - from[axis];
        if (d == 0) {
            if (from[axis] <= lows[axis] || from[axis] >= highs[axis])
                return false;
            continue;
        }
        double t0 = (lows[axis] - from[axis]) / d, t1 = (highs[axis] - from[axis]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter < leave;
}

// What a ground point should show: covered by a box (not judged), or shadowed by a box.
struct Expected {
    bool covered;
    int shadowingObject;  // -1: lit
};

Expected expectAt(const Actor& actor, int objectCount, Point ground, Point light) {
    Expected e = {false, -1};
    for (const ModelBox& box : modelBoxes) {
        if (box.object >= objectCount)
            continue;
        const Point top = worldToObject(actor, box.object, {ground.x, 100, ground.z});
        const Point bottom = worldToObject(actor, box.object, ground);
        if (segmentHitsBox(top, bottom, box.low, box.high))
            e.covered = true;
        if (segmentHitsBox(bottom, worldToObject(actor, box.object, light), box.low, box.high))
            e.shadowingObject = box.object;
    }
    return e;
}

class ActorGlTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        testsupport::GlTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-viewHalfSize, viewHalfSize, -viewHalfSize, viewHalfSize, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Eye at y = 50 looking down -y; screen up is world -z.
        glRotatef(90, 1, 0, 0);
        glTranslatef(0, -50, 0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    void drawGround() {
        glColor3f(0.5f, 0.5f, 0.5f);
        glBegin(GL_QUADS);
        glVertex3f(-groundHalfSize, 0, -groundHalfSize);
        glVertex3f(-groundHalfSize, 0, groundHalfSize);
        glVertex3f(groundHalfSize, 0, groundHalfSize);
        glVertex3f(groundHalfSize, 0, -groundHalfSize);
        glEnd();
    }

    static Point groundAt(double px, double py) {
        const double x = -viewHalfSize + 2 * viewHalfSize * px / viewWidth;
        const double eyeY = -viewHalfSize + 2 * viewHalfSize * py / viewHeight;
        return {x, 0, -eyeY};
    }
};

struct ShadowCase {
    const char* name;
    int objectCount;
    float heading;
    int tiltTicks;    // 0: no tilt
    int tiltUpdates;  // updates after the start of the tilt
    int spinUpdates;  // further updates
};

const ShadowCase shadowCases[] = {
    {"RisingTiltAndSpin", 5, 30, 10, 3, 0}, {"FallingToZeroTiltAndSpin", 5, -120, 10, 19, 0},
    {"SpinOnly", 5, 200, 0, 0, 7},          {"BodyOnly", 1, 75, 10, 5, 0},
    {"NoObjectFour", 4, 10, 10, 2, 0},      {"NoObjects", 0, 0, 10, 2, 0},
};

class ActorShadowTest : public ActorGlTest, public ::testing::WithParamInterface<ShadowCase> {
protected:
    // The case's tilt and spin, then the actor's lists.
    static void pose(Actor& actor, const ShadowCase& c) {
        if (c.tiltTicks)
            actor.startTilt(c.tiltTicks);
        for (int i = 0; i < c.tiltUpdates + c.spinUpdates; ++i)
            actor.update(0.5f, 3, 1, c.heading);
        actor.loadTextures();
        actor.compileLists();
    }
};

// Each box shadows exactly the ground that the box hides from the light; every other ground
// pixel keeps stencil 0. Pixels that a box covers, and pixels whose neighbourhood the expected
// outline crosses, are not judged.
TEST_P(ActorShadowTest, MarksExactlyTheGroundInShadow) {
    const ShadowCase& c = GetParam();
    Actor actor(actorLikeModel(c.objectCount));
    pose(actor, c);

    drawGround();
    float light[4] = {1.3f, 30, -2.1f, 0};
    EXPECT_EQ(actor.draw(light, true), 0);
    EXPECT_EQ(light[3], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<uint8_t> stencil = testsupport::readStencil(viewWidth, viewHeight);

    const Point lightPoint = {light[0], light[1], light[2]};
    int judged = 0, wrongLit = 0, wrongShadowed = 0;
    int shadowedBy[5] = {};
    for (int py = 0; py < viewHeight; ++py) {
        for (int px = 0; px < viewWidth; ++px) {
            const Expected centre = expectAt(actor, c.objectCount, groundAt(px + 0.5, py + 0.5), lightPoint);
            bool certain = !centre.covered;
            for (double dy = -0.75; dy <= 0.75 && certain; dy += 0.75)
                for (double dx = -0.75; dx <= 0.75 && certain; dx += 0.75) {
                    const Expected e =
                        expectAt(actor, c.objectCount, groundAt(px + 0.5 + dx, py + 0.5 + dy), lightPoint);
                    certain = !e.covered && (e.shadowingObject < 0) == (centre.shadowingObject < 0);
                }
            if (!certain)
                continue;
            ++judged;
            const bool marked = stencil[static_cast<size_t>(py) * viewWidth + px] != 0;
            if (centre.shadowingObject >= 0) {
                ++shadowedBy[centre.shadowingObject];
                wrongLit += !marked;
            } else {
                wrongShadowed += marked;
            }
        }
    }
    EXPECT_GT(judged, viewWidth * viewHeight / 2);
    EXPECT_EQ(wrongLit, 0) << "shadowed ground pixels left at stencil 0";
    EXPECT_EQ(wrongShadowed, 0) << "lit ground pixels with a non-zero stencil";
    // Every box that exists casts a shadow the test can see.
    for (const ModelBox& box : modelBoxes) {
        if (box.object < c.objectCount) {
            EXPECT_GT(shadowedBy[box.object], 40) << "object " << box.object;
        }
    }
    if (c.objectCount == 0) {
        for (uint8_t value : stencil)
            ASSERT_EQ(value, 0);
    }

    for (const MeshObject& object : actor.model.objects)
        for (int f = 0; f < object.faceCount; ++f)
            ASSERT_EQ(object.faces[f].facing, 3) << "face " << f;
}

INSTANTIATE_TEST_SUITE_P(Table, ActorShadowTest, ::testing::ValuesIn(shadowCases),
                         [](const ::testing::TestParamInfo<ShadowCase>& p) {
                             return std::string(p.param.name);
                         });

// Volumes cut to their window rectangle above the floor count exactly as whole ones, and every
// count lies inside the rectangle they report, which is smaller than the window. The cut needs a
// perspective view of a ground that lies once under the eye: here the view from y = 50 as a
// frustum whose sides meet the ground about +-10 round the eye, over the ground quad's sheet, the
// eye moved off the quad's diagonal (where the number of layers under it is not certain).
TEST_P(ActorShadowTest, LimitedToTheFloorTheyCountTheSameInASmallerRectangle) {
    const ShadowCase& c = GetParam();
    Actor actor(actorLikeModel(c.objectCount));
    pose(actor, c);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-viewHalfSize / 50, viewHalfSize / 50, -viewHalfSize / 50, viewHalfSize / 50, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(-0.7f, 0, -0.4f);
    const float h = groundHalfSize;
    const Vec3 p0 = {-h, 0, -h}, p1 = {-h, 0, h}, p2 = {h, 0, h}, p3 = {h, 0, -h};
    const GroundSheet ground(groundtest::modelOf({{{p0, p1, p2}, {p0, p2, p3}}}), 0);
    drawGround();
    float light[4] = {1.3f, 30, -2.1f, 0};
    actor.draw(light, true);
    const std::vector<uint8_t> whole = testsupport::readStencil(viewWidth, viewHeight);

    glClear(GL_STENCIL_BUFFER_BIT);
    ShadowVolumeLimit limit = limitShadowVolumesToFloor(ground);
    const FloorCut cut = limit.cut;
    actor.draw(light, true, &limit);
    const std::vector<uint8_t> limited = testsupport::readStencil(viewWidth, viewHeight);
    ScreenRect rect;
    const bool bounded = limit.touchedRect(rect);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_TRUE(cut.allowed());
    ASSERT_TRUE(bounded);
    EXPECT_EQ(limited, whole);
    EXPECT_LT(rect.width * rect.height, viewWidth * viewHeight * 3 / 4);
    int outside = 0;
    for (int py = 0; py < viewHeight; ++py)
        for (int px = 0; px < viewWidth; ++px)
            outside += whole[static_cast<size_t>(py) * viewWidth + px] != 0 &&
                       (px < rect.x || px >= rect.x + rect.width || py < rect.y || py >= rect.y + rect.height);
    EXPECT_EQ(outside, 0);
}

TEST_F(ActorGlTest, WithoutShadowsOrLightTheStencilStaysZeroAndTheLightIsUntouched) {
    Actor actor(actorLikeModel(5));
    actor.startTilt(10);
    actor.update(0.5f, 3, 1, 30);
    actor.loadTextures();
    actor.compileLists();
    drawGround();
    float light[4] = {1.3f, 30, -2.1f, 0.25f};
    EXPECT_EQ(actor.draw(light, false), 0);
    const float expected[4] = {1.3f, 30, -2.1f, 0.25f};
    EXPECT_EQ(std::memcmp(light, expected, sizeof light), 0);
    EXPECT_EQ(actor.draw(nullptr, true), 0) << "no light: drawn without shadows";
    for (uint8_t value : testsupport::readStencil(viewWidth, viewHeight))
        ASSERT_EQ(value, 0);
    // The actor itself was drawn: its boxes (in the colour of no material, black) hide the grey ground.
    int hidden = 0;
    for (int py = 0; py < viewHeight; py += 4)
        for (int px = 0; px < viewWidth; px += 4)
            hidden += testsupport::readPixel(px, py).r < 64;
    EXPECT_GT(hidden, 20);
}

// The lead rider of the asset pack, as the display makes and draws it: two frames give the same
// shadow, because each frame classifies its faces afresh and leaves them unclassified.
TEST_F(ActorGlTest, PackRiderCastsTheSameShadowEveryFrame) {
    testsupport::ScopedWorkDir inPack(testsupport::packDir());
    Actor actor(2);
    ASSERT_GE(actor.model.objectCount, 5);
    actor.update(0, 0, 2, 20);
    actor.loadTextures();
    actor.compileLists();
    std::vector<uint8_t> frames[2];
    for (std::vector<uint8_t>& stencil : frames) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        drawGround();
        float light[4] = {1.3f, 30, -2.1f, 0};
        actor.draw(light, true);
        stencil = testsupport::readStencil(viewWidth, viewHeight);
        for (const MeshObject& object : actor.model.objects)
            for (int f = 0; f < object.faceCount; ++f)
                ASSERT_EQ(object.faces[f].facing, 3);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(frames[0], frames[1]);
    size_t marked = 0;
    for (uint8_t value : frames[0])
        marked += value != 0;
    EXPECT_GT(marked, 500u);
    EXPECT_LT(marked, frames[0].size() / 4);
}

// The state a draw could leave changed, read as numbers.
std::vector<double> glStateSnapshot() {
    std::vector<double> state;
    auto get = [&state](GLenum name, int count) {
        double values[16];
        glGetDoublev(name, values);
        state.insert(state.end(), values, values + count);
    };
    get(GL_MODELVIEW_MATRIX, 16);
    get(GL_PROJECTION_MATRIX, 16);
    get(GL_MODELVIEW_STACK_DEPTH, 1);
    get(GL_ATTRIB_STACK_DEPTH, 1);
    get(GL_MATRIX_MODE, 1);
    for (GLenum capability :
         {GL_LIGHTING, GL_STENCIL_TEST, GL_CULL_FACE, GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST,
          GL_COLOR_MATERIAL, GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        state.push_back(glIsEnabled(capability));
    get(GL_DEPTH_WRITEMASK, 1);
    get(GL_DEPTH_FUNC, 1);
    get(GL_COLOR_WRITEMASK, 4);
    get(GL_FRONT_FACE, 1);
    get(GL_CULL_FACE_MODE, 1);
    get(GL_STENCIL_FUNC, 1);
    get(GL_STENCIL_REF, 1);
    get(GL_STENCIL_VALUE_MASK, 1);
    get(GL_STENCIL_FAIL, 1);
    get(GL_STENCIL_PASS_DEPTH_FAIL, 1);
    get(GL_STENCIL_PASS_DEPTH_PASS, 1);
    get(GL_CURRENT_COLOR, 4);
    get(GL_TEXTURE_BINDING_2D, 1);
    return state;
}

class ActorStateTest : public ActorGlTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ActorStateTest, DrawLeavesMatrixAndAttributesAsFound) {
    Actor actor(actorLikeModel(5));
    actor.startTilt(10);
    actor.update(0.5f, 3, 1, 30);
    actor.loadTextures();
    actor.compileLists();
    // A state unlike the one the draw sets.
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glDepthFunc(GL_LESS);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 3, 0x0F);
    glStencilOp(GL_ZERO, GL_INVERT, GL_REPLACE);
    glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
    const std::vector<double> before = glStateSnapshot();
    float light[4] = {1.3f, 30, -2.1f, 0};
    actor.draw(light, GetParam());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<double> after = glStateSnapshot();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i], after[i]) << "state value " << i;
}

INSTANTIATE_TEST_SUITE_P(Shadows, ActorStateTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "On" : "Off");
                         });

}  // namespace
