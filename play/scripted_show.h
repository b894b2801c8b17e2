// play/scripted_show.h -- the show played frame by frame on the fixed clock, with a script's keys.
//
// What every driver that plays the show on a fixed frame rate shares: the recorder, the benchmark's
// whole show, the tests that draw the show without a window, the web page's fixed clock. For frame
// n the clock reads the frame's start, the keys due by then are pressed, and the show takes its
// step between frames; the caller then draws the frame if the show wants one. The loading screen
// can be held for a fixed number of frames, so that the hand-off does not depend on the loader's
// speed. Main thread, after show::start; the fixed clock must be installed (play/frame_clock.h).
#pragma once
#include <cstdint>
#include <vector>

#include "play/script.h"

namespace play {

class ScriptedShow {
public:
    // `holdLoadingFrames`: frames of the loading screen before the hand-off (0: no hold, the
    // hand-off comes when the loader ends).
    ScriptedShow(std::vector<ScriptKey> keys, int fps, int holdLoadingFrames);
    // Frame `frame` up to its drawing: clock, keys, the hold, the show's step. True when the show
    // wants the frame drawn (false while it is paused).
    bool advance(uint64_t frame);

private:
    std::vector<ScriptKey> keys;
    size_t nextKey = 0;
    int fps;
    int holdLoading;
    bool held;
    int loadingFramesSeen = 0;
};

} // namespace play
