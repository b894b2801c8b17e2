// tests/support/whole_show.h -- the whole show recorded once by each recorder, for the tests that
// read its pictures (the recording's checks and the GLES driver's comparison).
#pragma once
#include <string>

namespace testsupport {

// Frame size and rate of the recording.
constexpr int wholeShowWidth = 320;
constexpr int wholeShowHeight = 240;
constexpr int wholeShowFps = 60;

struct WholeShowRecording {
    int status = -1;     // the recorder's exit status
    std::string dir;     // show.mp4, states.txt (a state line a frame), frames/ (pictures), output.txt
    std::string output;  // what the recorder printed, standard error included
};

// The recorder's (e.g. "teaser_record") whole-show script on its fixed clock, pictures dumped at
// every change of state and every 60th frame. A recording takes about a minute, so ctest makes it
// once as a setup step of its own (`fresh`); a test run by hand records it when the recorder is not
// the one that made what is there.
WholeShowRecording wholeShowRecording(const std::string& recorder, bool fresh = false);

}  // namespace testsupport
