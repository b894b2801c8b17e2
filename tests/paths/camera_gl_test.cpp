// tests/paths/camera_gl_test.cpp -- the camera's view: eye at the origin of eye space, looking down -z.
#include <GL/gl.h>

#include <cmath>

#include <gtest/gtest.h>

#include "paths/camera.h"
#include "tests/support/gl_context.h"

namespace {

CameraVector toEyeSpace(const CameraVector& v) {
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
}

// GL keeps the matrix in single precision: positions agree to about 1e-3 at a distance of 176.
class CameraViewTest : public testsupport::GlTest {};

TEST_F(CameraViewTest, NewCameraLooksFromTheVantagePointAtTheOrigin) {
    Camera camera;
    camera.applyView();
    const CameraVector eye = toEyeSpace(camera.eye);
    EXPECT_NEAR(eye.x, 0, 1e-3);
    EXPECT_NEAR(eye.y, 0, 1e-3);
    EXPECT_NEAR(eye.z, 0, 1e-3);
    const double distance =
        std::sqrt(camera.eye.x * camera.eye.x + camera.eye.y * camera.eye.y + camera.eye.z * camera.eye.z);
    const CameraVector origin = toEyeSpace({0, 0, 0});
    EXPECT_NEAR(origin.x, 0, 1e-3);
    EXPECT_NEAR(origin.y, 0, 1e-3);
    EXPECT_NEAR(origin.z, -distance, 1e-3);
    // World up stays up on screen: a point above the origin lands above it in eye space.
    EXPECT_GT(toEyeSpace({0, 10, 0}).y, origin.y);
}

TEST_F(CameraViewTest, FollowLooksAlongTheDirectionFromTheTarget) {
    Camera camera;
    camera.mode = Follow;
    camera.track(10, 2, 3, 0, 0, 4);
    camera.applyView();
    const CameraVector ahead = toEyeSpace({10, 2, 7});
    EXPECT_NEAR(ahead.x, 0, 1e-3);
    EXPECT_NEAR(ahead.y, 0, 1e-3);
    EXPECT_NEAR(ahead.z, -4, 1e-3);
}

}  // namespace
