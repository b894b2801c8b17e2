// tests/support/gl_context.h -- a real OpenGL context without a window, for GL tests.
//
// Mesa's EGL on the surfaceless platform with a pbuffer (llvmpipe where there is no GPU):
// RGBA8, 24-bit depth, 8-bit stencil, compatibility profile, so OpenGL 1.1 calls work as in
// the programs. There is no accumulation buffer here; accumulation tests run under Xvfb.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace testsupport {

class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Creates the context with a width x height pbuffer and makes it current.
    bool create(int width, int height);
    void destroy();
    int width() const { return surfaceWidth; }
    int height() const { return surfaceHeight; }

private:
    void* display = nullptr;
    void* surface = nullptr;
    void* context = nullptr;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
};

struct Rgba {
    uint8_t r, g, b, a;
};

// Reads one pixel of the colour buffer; (0, 0) is the lower left corner.
Rgba readPixel(int x, int y);
// Reads the whole stencil buffer, bottom row first.
std::vector<uint8_t> readStencil(int width, int height);

// A test with a current 256 x 256 context, viewport set, identity matrices.
class GlTest : public ::testing::Test {
protected:
    static constexpr int viewWidth = 256;
    static constexpr int viewHeight = 256;
    void SetUp() override;
    void TearDown() override;
    GlContext gl;
};

}  // namespace testsupport
