// platform/process_web.cpp -- the end of the show on a web page, where there is no process to end.
//
// The hook (the page's driver) stops the show's loop and tells the page; exitProcess then returns
// to the show, whose callers ask exitStarted and stop where they are. Only the first call runs the
// hook: the page reports the show's first end, the one the native program ends with. The same
// interface as platform/process_posix.cpp.
#include <cstdio>

#include "platform/process.h"

namespace platform {

namespace {

ExitHook hook = nullptr;
bool started = false;

}  // namespace

ExitHook setExitHook(ExitHook replacement) {
    const ExitHook before = hook;
    hook = replacement;
    started = false;
    return before;
}

void exitProcess(int status) {
    std::fflush(stdout);
    if (started)
        return;
    started = true;
    if (hook)
        hook(status);
}

bool exitStarted() { return started; }

}  // namespace platform
