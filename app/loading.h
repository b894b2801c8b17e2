// app/loading.h -- the one loader: started by the title screen, asked by the title screen, the keys
// and the end screen, waited for before the process ends.
//
// The build picks how the jobs run: on a thread of their own (app/loading_thread.cpp, native) or
// one step per poll on the main thread (app/loading_steps.cpp, the web page). Main thread only
// (the jobs themselves may run on the loader thread). Once ready() has answered true, every write
// of the jobs is visible to the caller.
#pragma once
#include "platform/loader_thread.h"

namespace loading {

// Starts the jobs on the loader thread. When no thread can be started they run here, on the
// calling thread, after an error report, and are over when this returns. From the first start on,
// every exit of the process waits for the thread before the exit handlers tear down what it uses.
void start(platform::LoaderThread::Entry entry);
bool started();
// True once the jobs have ended, unless held. Never blocks while they run.
bool ready();
// While held, ready() answers false even after the jobs have ended; the jobs themselves run on
// and end as always. For a driver that fixes the loading screen's length (the recorder).
void hold(bool held);
// Blocks until started jobs have ended; returns at once when none were started.
void waitForEnd();
// Waits for the end, then forgets the run, so that a further start runs the jobs afresh. For tests,
// which show several title screens in one process.
void reset();

}  // namespace loading
