// app/frame_check_gl_errors_gl.cpp -- the test builds: every OpenGL error left at the end of a frame
// is reported, with the frame's number and screen.
//
// GL keeps an error flag until glGetError reads it, so an error raised by a key (b, Escape) or a
// reshape between two frames is caught at the end of the next one. The end screen ends the process
// inside its last frame; an exit handler reads what that frame left.
#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "app/frame_check.h"
#include "app/globals.h"
#include "log/message_log.h"

namespace {

// Each GL implementation keeps at most a few flags at once; more than this many reads in a row
// means the context itself is gone.
constexpr int maxErrorsPerCheck = 16;

unsigned long framesChecked = 0;

const char* errorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "an unknown GL error";
    }
}

const char* screenName(ScreenState state) {
    switch (state) {
    case Title:
        return "Title";
    case Drive:
        return "Drive";
    case LoadingFirst:
        return "LoadingFirst";
    case LoadingSecond:
        return "LoadingSecond";
    case LoadRequested:
        return "LoadRequested";
    case End:
        return "End";
    }
    return "unknown";
}

void reportPendingErrors(const char* when) {
    for (int i = 0; i < maxErrorsPerCheck; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        const std::string message = reportMessage("%s (0x%04X) %s %lu, screen %s", errorName(error), error,
                                                  when, framesChecked, screenName(screenState));
        reportError("glGetError", message.c_str());
    }
}

void checkAtExit() { reportPendingErrors("at exit after frame"); }

}  // namespace

namespace framecheck {

void afterFrame() {
    if (framesChecked == 0)
        std::atexit(checkAtExit);
    ++framesChecked;
    reportPendingErrors("at the end of frame");
}

}  // namespace framecheck
