// platform/process_web.cpp -- the end of the show on a web page, where there is no process to end.
//
// The hook (the page's driver) stops the show's loop and tells the page; exitProcess then returns
// to the show, which stops where it is. The same interface as platform/process_posix.cpp.
#include <cstdio>

#include "platform/process.h"

namespace platform {

namespace {

ExitHook hook = nullptr;

}  // namespace

ExitHook setExitHook(ExitHook replacement) {
    const ExitHook before = hook;
    hook = replacement;
    return before;
}

void exitProcess(int status) {
    std::fflush(stdout);
    if (hook)
        hook(status);
}

}  // namespace platform
