// record/exit_guards_gl.cpp -- the exit hook, the exit handler, GLUT's and Xlib's fatal errors.
#include "record/exit_guards.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include <cstdarg>
#include <cstdlib>
#include <string>

#include "app/show.h"
#include "log/message_log.h"
#include "platform/process.h"
#include "record/failure.h"

namespace record {

namespace {

void (*finishAtShowEnd)() = nullptr;
bool settled = false;

void onShowExit(int status) {
    if (settled)
        return;
    if (status == 0 && show::stage() == show::Stage::Ended) {
        settled = true;
        finishAtShowEnd();
        return; // the process ends with status 0
    }
    failRecording(status == 0 ? std::string("the show ended before its end screen was over")
                              : "the show ended with status " + std::to_string(status));
}

// Registered before anything else that the show registers, so it runs last of the exit handlers:
// only an exit that went past the hook above reaches it unsettled.
void onExit() {
    if (!settled)
        failRecording("the process was ended from outside the show (an exit in a library)");
}

void onGlutError(const char *format, va_list arguments) {
    failRecording("GLUT: " + reportMessageV(format, arguments));
}
void onGlutWarning(const char *format, va_list arguments) {
    reportWarning("GLUT", reportMessageV(format, arguments).c_str());
}

int onXConnectionLost(Display *display) {
    const char *name = display ? DisplayString(display) : nullptr;
    failRecording(std::string("the X server went away (display ") + (name ? name : "?") + ")");
}

} // namespace

void guardExits(void (*finishRecording)()) {
    finishAtShowEnd = finishRecording;
    settled = false;
    platform::setExitHook(onShowExit);
    std::atexit(onExit);
    glutInitErrorFunc(onGlutError);
    glutInitWarningFunc(onGlutWarning);
}

void guardXConnection() { XSetIOErrorHandler(onXConnectionLost); }

void exitsSettled() { settled = true; }

} // namespace record
