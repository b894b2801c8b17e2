// tests/support/gl_context.cpp -- a real OpenGL context without a window, for GL tests.
#include "tests/support/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

namespace testsupport {

// GlTest::TearDown has normally called destroy already when the member gl is destructed; this
// second call then finds a null display and does nothing.
GlContext::~GlContext() { destroy(); }

bool GlContext::create(int width, int height) {
    // Lets create run again on the same object: the old context and surface go before their
    // handles are overwritten.
    destroy();
    // The platform display call is an EGL extension, so it is looked up at run time; a null
    // pointer ends in EGL_NO_DISPLAY and a false return.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay dpy = getPlatformDisplay
                         ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                         : EGL_NO_DISPLAY;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr))
        return false;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                       EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                       EGL_STENCIL_SIZE, 8, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig also succeeds when no configuration matches, leaving config unset, so count
    // is tested too.
    if (!eglChooseConfig(dpy, configAttributes, &config, 1, &count) || count == 0)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surf = eglCreatePbufferSurface(dpy, config, surfaceAttributes);
    if (surf == EGL_NO_SURFACE)
        return false;
    // Must come before eglCreateContext: EGL's default API is OpenGL ES, and the context is made
    // for the API bound at that moment.
    eglBindAPI(EGL_OPENGL_API);
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, nullptr);
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, surf, surf, ctx)) {
        eglDestroySurface(dpy, surf);
        return false;
    }
    // The members are set only once everything has succeeded, so after a false return destroy has
    // nothing to do.
    display = dpy;
    surface = surf;
    context = ctx;
    surfaceWidth = width;
    surfaceHeight = height;
    glViewport(0, 0, width, height);
    return true;
}

void GlContext::destroy() {
    if (!display)
        return;
    // A context that is still current is only marked for deletion, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context)
        eglDestroyContext(display, context);
    if (surface)
        eglDestroySurface(display, surface);
    display = surface = context = nullptr;
}

Rgba readPixel(int x, int y) {
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

std::vector<uint8_t> readStencil(int width, int height) {
    std::vector<uint8_t> stencil(static_cast<size_t>(width) * height);
    // With the default alignment of 4, rows would be padded: at 5 x 2 the second row would start
    // at byte 8 and end at 13, past the 10 bytes of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    return stencil;
}

void GlTest::SetUp() {
    // A failed assertion leaves SetUp here and googletest skips the test body; TearDown still
    // runs.
    ASSERT_TRUE(gl.create(viewWidth, viewHeight)) << "no EGL context (Mesa surfaceless pbuffer)";
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GlTest::TearDown() { gl.destroy(); }

}  // namespace testsupport
