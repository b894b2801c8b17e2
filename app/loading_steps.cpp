// app/loading_steps.cpp -- the loader for a build without threads (the web page): the jobs run on
// the main thread, one step between two frames.
//
// The show's own loader (loaderThreadMain) goes step by step (app/load_jobs.h): each poll of
// ready() runs the next step, so the loading texts go on taking turns while the scene is built,
// and the poll that finds every step done is the one that hands off, as with a thread. Any other
// entry (the tests') runs whole at the first poll. The same interface as app/loading_thread.cpp;
// natively it is built for its tests only.
#include "app/load_jobs.h"
#include "app/loading.h"

namespace loading {

namespace {

platform::LoaderThread::Entry running = nullptr;
bool begun = false;
int nextStep = 0;
bool done = false;
bool held = false;

void runNext() {
    if (!begun || done)
        return;
    if (running == loaderThreadMain && nextStep < loadStepCount) {
        runLoadStep(nextStep++);
        done = nextStep == loadStepCount;
        return;
    }
    if (running && running != loaderThreadMain)
        running();
    done = true;
}

}  // namespace

void start(platform::LoaderThread::Entry entry) {
    if (begun)
        return;
    begun = true;
    running = entry;
    nextStep = 0;
    done = false;
}

bool started() { return begun; }

bool ready() {
    runNext();
    return !held && done;
}

void hold(bool on) { held = on; }

void waitForEnd() {
    while (begun && !done)
        runNext();
}

void reset() {
    waitForEnd();
    begun = false;
    running = nullptr;
    nextStep = 0;
    done = false;
    held = false;
}

}  // namespace loading
