// tests/support/gles_context.h -- an OpenGL ES 3 context without a window or an X server.
//
// Mesa's EGL on the surfaceless platform (llvmpipe where there is no GPU), for running the drawing
// layer of gl11/ (OpenGL 1.1 over OpenGL ES 3) natively, as the web page runs it over WebGL 2.
// gl11 draws into framebuffers of its own, so the context needs no surface.
#pragma once

namespace testsupport {

class GlesContext {
public:
    GlesContext() = default;
    ~GlesContext();
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    // Creates an OpenGL ES 3 context and makes it current; false when EGL cannot give one.
    bool create();

private:
    void* display = nullptr;
    void* context = nullptr;
};

}  // namespace testsupport
