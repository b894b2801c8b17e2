// platform/process_posix.cpp -- the end of the process, with a driver's hook first.
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

ExitHook hook = nullptr;
bool started = false;

} // namespace

ExitHook setExitHook(ExitHook replacement) {
    const ExitHook before = hook;
    hook = replacement;
    started = false;
    return before;
}

void exitProcess(int status) {
    started = true;
    if (hook)
        hook(status);
    std::fflush(stdout);
    std::exit(status);
}

bool exitStarted() { return started; }

} // namespace platform
