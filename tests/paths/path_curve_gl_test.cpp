// tests/paths/path_curve_gl_test.cpp -- the debug drawing: a yellow strip through the samples, a
// cyan strip through the control polygon, read back through GL's feedback mode.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "paths/path_curve.h"
#include "tests/support/gl_context.h"

namespace {

struct FedVertex {
    float x, y;  // window coordinates
    std::array<float, 4> colour;
};
using Strip = std::vector<FedVertex>;

bool sameVertex(const FedVertex& a, const FedVertex& b) {
    return a.x == b.x && a.y == b.y && a.colour == b.colour;
}

// Runs `draw` in feedback mode and rebuilds the line strips from the fed-back line segments.
template <typename Draw> std::vector<Strip> feedBackStrips(Draw draw) {
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<Strip> strips;
    auto vertexAt = [&](GLint at) {
        return FedVertex{
            buffer[at], buffer[at + 1], {buffer[at + 3], buffer[at + 4], buffer[at + 5], buffer[at + 6]}};
    };
    constexpr GLint vertexSize = 7;  // x, y, z, r, g, b, a
    for (GLint at = 0; at < used;) {
        const auto token = static_cast<GLint>(buffer[at]);
        if (token != GL_LINE_RESET_TOKEN && token != GL_LINE_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        // A strip goes on where the previous line ended; Mesa marks only some strip starts
        // with a reset token.
        const FedVertex from = vertexAt(at + 1);
        if (token == GL_LINE_RESET_TOKEN || strips.empty() || !sameVertex(strips.back().back(), from))
            strips.push_back({from});
        strips.back().push_back(vertexAt(at + 1 + vertexSize));
        at += 1 + 2 * vertexSize;
    }
    return strips;
}

class PathDebugTest : public testsupport::GlTest {};

TEST_F(PathDebugTest, DrawsSamplesYellowThenControlPointsCyan) {
    // Three points, 5 samples: K = 2, four samples on the segments and one left over.
    const PathPoint points[] = {{-0.8, 0, 0}, {0, 0.8, 0}, {0.8, 0, 0}};
    PathCurve path(3, points, 5, Linear, 0, 0);
    const std::vector<Strip> strips = feedBackStrips([&] { path.drawDebug(); });
    ASSERT_EQ(strips.size(), 2u);
    // Identity matrices on a 256 x 256 viewport: window x = (x + 1) x 128.
    const float sampleX[] = {-0.8f, -0.4f, 0, 0.4f, 0.4f};
    ASSERT_EQ(strips[0].size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(strips[0][i].x, (sampleX[i] + 1) * 128, 0.01) << i;
        EXPECT_EQ(strips[0][i].colour, (std::array<float, 4>{1, 1, 0, 1})) << i;
    }
    ASSERT_EQ(strips[1].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(strips[1][i].x, (points[i].x + 1) * 128, 0.01) << i;
        EXPECT_NEAR(strips[1][i].y, (points[i].y + 1) * 128, 0.01) << i;
        EXPECT_EQ(strips[1][i].colour, (std::array<float, 4>{0, 1, 1, 1})) << i;
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ((std::array<float, 4>{colour[0], colour[1], colour[2], colour[3]}),
              (std::array<float, 4>{0, 1, 1, 1}));
}

TEST_F(PathDebugTest, PathWithoutPointsDrawsNoControlPolygon) {
    PathCurve path(0, nullptr, 3, Linear, 0, 0);
    const std::vector<Strip> strips = feedBackStrips([&] { path.drawDebug(); });
    // Three samples at the origin: one yellow strip of zero-length lines, nothing cyan.
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].size(), 3u);
    EXPECT_EQ(strips[0][0].colour, (std::array<float, 4>{1, 1, 0, 1}));
}

}  // namespace
