// app/loading_thread.cpp -- the loader on a thread of its own (native) and the wait for it at exit.
#include "app/loading.h"

#include <cstdlib>
#include <memory>

#include "log/message_log.h"

namespace loading {

namespace {

std::unique_ptr<platform::LoaderThread> thread = std::make_unique<platform::LoaderThread>();
bool ranOnMainThread = false;
bool held = false;

// Every way out of the process (the end screen, a closed window, an unreadable picture) runs the
// exit handlers, and they destroy the message log, the music player and the console buffers that
// the loader thread may still be using. Registered after those objects were made, this handler
// runs before them and lets the loader finish first; loading is short.
void waitAtExit() { waitForEnd(); }

}  // namespace

void start(platform::LoaderThread::Entry entry) {
    if (thread->start(entry)) {
        static const bool exitWaitRegistered = std::atexit(waitAtExit) == 0;
        (void)exitWaitRegistered;
        return;
    }
    // Without a thread the show still starts: load here, the screen stands still meanwhile.
    reportError("TitleScreen", "cannot start the loader thread; loading on the main thread");
    if (entry)
        entry();
    ranOnMainThread = true;
}

bool started() { return ranOnMainThread || thread->started(); }

bool ready() { return !held && (ranOnMainThread || thread->hasEnded()); }

void hold(bool on) { held = on; }

void waitForEnd() { thread->waitForEnd(); }

void reset() {
    waitForEnd();
    thread = std::make_unique<platform::LoaderThread>();
    ranOnMainThread = false;
    held = false;
}

}  // namespace loading
