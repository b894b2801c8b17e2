// platform/process.h -- the end of the process.
//
// Stands in for the C runtime's exit. The show ends itself in two places (the end screen after
// its hold, with status 0; an unreadable picture, with status 1), always through exitProcess. A
// driver that must act before the process goes sets a hook: the recorder finishes its video on
// the end screen's exit and throws its parts away on any other; the web page stops its loop and
// says why. Main thread.
#pragma once

namespace platform {

// Runs at exitProcess before the exit handlers, with the status. It may end the process itself;
// if it returns, exitProcess goes on to exit with the status.
using ExitHook = void (*)(int status);
// Replaces the hook (null for none); returns the one it replaces. Where exitProcess returns, setting
// a hook also starts afresh: a driver that plays the show again sets its hook again.
ExitHook setExitHook(ExitHook hook);

// The hook, then the C runtime's exit with `status`: the exit handlers run and the static objects
// (the log, the music player) are destroyed. Returns only where the platform has no process to
// end (the web page), after the hook has stopped the show's loop.
// There, only the first call runs the hook: the show stops at its first end, and a second
// failure on the way out (the next missing picture) is not a second end.
void exitProcess(int status);

// True once exitProcess has been called (since the hook was last set). Where exitProcess returns,
// the callers that would go on loading or drawing ask this and stop there.
bool exitStarted();

} // namespace platform
