// tests/app/display_gl_test.cpp -- the drive frame's shadow darkening pass, and the drive's scene
// with the shadow volumes cut below the ground drawing the picture of whole volumes.
#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor.h"
#include "actors/shadow_bounds.h"
#include "actors/shadow_darkening.h"
#include "app/display.h"
#include "app/globals.h"
#include "app/reshape.h"
#include "paths/camera.h"
#include "scenery/light.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "tests/actors/test_meshes.h"
#include "fixtures/chunk_builder.h"
#include "tests/support/gl_context.h"
#include "app/scene_objects.h"
#include "tests/support/test_paths.h"

namespace {

struct Shade {
    uint8_t r, g, b;
};

constexpr Shade sceneColor = {200, 100, 50};
constexpr Shade darkened = {40, 20, 10};  // 20% of the scene colour

void quad(float left, float bottom, float right, float top, float depth) {
    glBegin(GL_QUADS);
    glVertex3f(left, bottom, depth);
    glVertex3f(right, bottom, depth);
    glVertex3f(right, top, depth);
    glVertex3f(left, top, depth);
    glEnd();
}

// A frame as the actors leave it: the left half marked in the stencil buffer (in shadow), the
// upper left quarter holding something nearer than the middle of the depth range.
class ShadowDarkeningTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glClearColor(sceneColor.r / 255.0f, sceneColor.g / 255.0f, sceneColor.b / 255.0f, 1.0f);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);

        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        quad(-1, -1, 0, 1, 0.5f);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glDisable(GL_STENCIL_TEST);

        glColor3ub(sceneColor.r, sceneColor.g, sceneColor.b);
        quad(-1, 0, 0, 1, -0.6f);  // depth 0.2

        // The drive's state around the pass, which the pass must leave as it found it.
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glLoadIdentity();
        glTranslatef(3, 4, -5);
        stencilBefore = testsupport::readStencil(viewWidth, viewHeight);
        drawShadowDarkening();
    }

    std::vector<uint8_t> stencilBefore;
};

TEST_F(ShadowDarkeningTest, LeavesStencilAndStateAsItFoundThem) {
    EXPECT_TRUE(testsupport::readStencil(viewWidth, viewHeight) == stencilBefore);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 3.0f);
    EXPECT_EQ(modelview[13], 4.0f);
    EXPECT_EQ(modelview[14], -5.0f);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(projection[0], 1.0f);
    EXPECT_EQ(projection[12], 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct RegionCase {
    const char* name;
    int x, y;
    Shade expected;
};

const RegionCase regionCases[] = {
    {"MarkedFarAway", 64, 64, darkened},
    {"UnmarkedBelow", 192, 64, sceneColor},
    {"UnmarkedAbove", 192, 192, sceneColor},
    {"MarkedButNearer", 64, 192, sceneColor},
};

class ShadowDarkeningRegionTest : public ShadowDarkeningTest,
                                  public ::testing::WithParamInterface<RegionCase> {};

TEST_P(ShadowDarkeningRegionTest, DarkensOnlyMarkedPixelsBehindTheMiddleDepth) {
    const RegionCase& c = GetParam();
    const testsupport::Rgba pixel = testsupport::readPixel(c.x, c.y);
    EXPECT_NEAR(pixel.r, c.expected.r, 2);
    EXPECT_NEAR(pixel.g, c.expected.g, 2);
    EXPECT_NEAR(pixel.b, c.expected.b, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ShadowDarkeningRegionTest, ::testing::ValuesIn(regionCases),
                         [](const ::testing::TestParamInfo<RegionCase>& p) {
                             return std::string(p.param.name);
                         });

// The drive's scene over a terrain that ends inside the view: a ground of 80 x 100 units, x in
// [-40, 40] and z in [-120, -20] at y = 0, inside a sky box of side 400. The drive's light stands
// at (0, 30, 0); a rider far from it casts a long shadow volume, and seen from near the ground's
// far edge, the volume's part below the ground runs on into the sky, which it darkens where the
// sky's wall lies inside it. Cut below the ground, it would lose that darkening.
namespace ch = testsupport::chunks;

constexpr Shade skyColor = {60, 120, 240};

// A vertex given in the show's axes (y up), in the file's axes (z up).
ch::FileVertex fileVertex(float x, float y, float z) { return {x, -z, y}; }

// One object of triangles in the show's axes, all in one material.
std::string meshObject(const std::string& name, const std::string& material,
                       const std::vector<Vec3>& vertices, const std::vector<ch::Triangle>& triangles) {
    std::vector<ch::FileVertex> stored;
    for (const Vec3& v : vertices)
        stored.push_back(fileVertex(v.x, v.y, v.z));
    std::vector<uint16_t> all;
    for (size_t f = 0; f < triangles.size(); ++f)
        all.push_back(static_cast<uint16_t>(f));
    const std::string faces = ch::faceList(triangles, ch::materialGroup(material, all));
    return ch::object(name, ch::vertexList(stored) + faces);
}

// The ground: two triangles, counter-clockwise seen from above.
std::string terrainFile() {
    const std::vector<Vec3> corners = {{-40, 0, -120}, {40, 0, -120}, {40, 0, -20}, {-40, 0, -20}};
    return ch::file(ch::objectInfo(ch::material("Ground", 200, 200, 200) +
                                   meshObject("Ground", "Ground", corners, {{0, 3, 2}, {0, 2, 1}})));
}

// The sky: a box round the origin whose faces look inwards.
std::string skyFile() {
    const float h = 200;
    const std::vector<Vec3> c = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                 {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Each side's corners counter-clockwise seen from inside.
    const uint16_t sides[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 3, 7, 4},
                                  {1, 5, 6, 2}, {0, 4, 5, 1}, {3, 2, 6, 7}};
    std::vector<ch::Triangle> triangles;
    for (const auto& q : sides) {
        triangles.push_back({q[0], q[1], q[2]});
        triangles.push_back({q[0], q[2], q[3]});
    }
    return ch::file(ch::objectInfo(ch::material("Sky", skyColor.r, skyColor.g, skyColor.b) +
                                   meshObject("Sky", "Sky", c, triangles)));
}

struct DriveShadowCase {
    const char* name;
    CameraVector eye, center;
    Vec3 rider;
    bool volumeCut;  // the rider's volume is cut below the ground
    bool skyInShadow;
};

const DriveShadowCase driveShadowCases[] = {
    // From 12 units before the far edge, the rider 8 units behind: its volume runs on below the
    // ground past the edge and into the sky's far wall. The frame may be cut, but not this volume.
    {"VolumePastTheEdge", {0.5, 10, -108}, {0.5, -5, -140}, {0, 0, -100}, false, true},
    // Over the middle of the ground, the rider 10 units ahead: what is cut lies under the ground.
    {"VolumeUnderTheGround", {0.5, 10, -60}, {0.5, -2, -75}, {0, 0, -70}, true, false},
};

class DriveShadowTest : public testsupport::GlTest, public ::testing::WithParamInterface<DriveShadowCase> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        resetProgramState();
        const std::string dir = testsupport::makeScratchDir("drive_shadows");
        testsupport::makeScratchDir("drive_shadows/models");
        ASSERT_TRUE(testsupport::writeFile(dir + "/models/terrain.3DS", terrainFile()));
        ASSERT_TRUE(testsupport::writeFile(dir + "/models/sky.3ds", skyFile()));
        testsupport::ScopedWorkDir work(dir);
        terrain = new Terrain();
        sky = new Sky();
        // A box of 3 x 3 x 3 world units standing on the ground at its position.
        std::vector<MeshObject> body;
        body.push_back(actortest::makeBox({-50, 0, -50}, {50, 100, 50}));
        leadActor = new Actor(actortest::makeModel(std::move(body)));
        camera = new Camera();
        const DriveShadowCase& c = GetParam();
        camera->eye = c.eye;
        camera->center = c.center;
        leadActor->update(c.rider.x, c.rider.y, c.rider.z, 0);
        screenState = Drive;
        driveStarted = true;
        blurEnabled = false;
        handOffToDrive();
        ASSERT_FALSE(terrain->ground.empty()) << "the hand-off builds the ground";
        applyWindowSize(viewWidth, viewHeight);
    }

    void TearDown() override {
        sceneObjects.releaseLoaded();
        delete light;
        light = nullptr;
        resetProgramState();
        GlTest::TearDown();
    }

    // One drive frame's scene as the display clears and draws it, read back; `limit` is how it cut
    // the shadow volumes.
    static std::vector<uint8_t> drawScene(ShadowVolumeLimit& limit) {
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glLoadIdentity();
        limit = drawDriveScene();
        std::vector<uint8_t> rgba(static_cast<size_t>(viewWidth) * viewHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, viewWidth, viewHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static bool near(const uint8_t* pixel, Shade s) {
        const int r = pixel[0] - s.r, g = pixel[1] - s.g, b = pixel[2] - s.b;
        return std::abs(r) <= 2 && std::abs(g) <= 2 && std::abs(b) <= 2;
    }
};

TEST_P(DriveShadowTest, CutVolumesDrawThePictureOfWholeVolumes) {
    const DriveShadowCase& c = GetParam();
    ShadowVolumeLimit limit;
    const std::vector<uint8_t> cut = drawScene(limit);
    ScreenRect rect;
    const bool volumesCut = limit.touchedRect(rect);
    const FloorCut frameCut = limit.cut;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Whole volumes and the darkening over the whole window: the same terrain without its sheet.
    terrain->ground = GroundSheet();
    const std::vector<uint8_t> whole = drawScene(limit);
    ASSERT_FALSE(limit.cut.allowed());
    shadowsEnabled = false;
    const std::vector<uint8_t> unshadowed = drawScene(limit);

    // The eye is over the ground in both cases: the frame may cut; the volume decides.
    EXPECT_TRUE(frameCut.allowed());
    EXPECT_EQ(volumesCut, c.volumeCut);
    int differing = 0, shadowed = 0, shadowedSky = 0;
    const Shade darkSky = {skyColor.r / 5, skyColor.g / 5, skyColor.b / 5};
    for (size_t i = 0; i < whole.size(); i += 4) {
        differing += cut[i] != whole[i] || cut[i + 1] != whole[i + 1] || cut[i + 2] != whole[i + 2];
        shadowed += whole[i] != unshadowed[i] || whole[i + 1] != unshadowed[i + 1];
        shadowedSky += near(&whole[i], darkSky) && near(&unshadowed[i], skyColor);
    }
    EXPECT_EQ(differing, 0) << "pixels where the cut volumes drew another picture than whole ones";
    // The case shows what it is about: a shadow in view, and on the sky past the edge or not.
    EXPECT_GT(shadowed, 100);
    EXPECT_EQ(shadowedSky > 50, c.skyInShadow) << shadowedSky << " sky pixels in shadow";
}

INSTANTIATE_TEST_SUITE_P(Table, DriveShadowTest, ::testing::ValuesIn(driveShadowCases),
                         [](const ::testing::TestParamInfo<DriveShadowCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
