// record/recorder.h -- plays the show frame by frame on a fixed clock and records every frame.
//
// Main thread. Creates the GLUT window in the private X server, drives the show through its front
// door (app/show.h) with the script's keys on the fixed clock, reads each frame back with
// glReadPixels and hands it to the recording. The recording is finished in the exit hook, because
// the show ends the process itself (the end screen's exit); every other ending fails it.
#pragma once
#include <string>

#include "play/script.h"
#include "record/options.h"

namespace record {

// Never returns: ends the process with status 0 when the video, the sheet and the hash list have
// been written, and with 1 after an error message otherwise.
[[noreturn]] void recordShow(const Options& options, const std::vector<play::ScriptKey>& keys, const char* programName);

}  // namespace record
