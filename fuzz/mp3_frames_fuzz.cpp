// fuzz/mp3_frames_fuzz.cpp -- the MP3 frame walk on any bytes: it stays inside them and its facts agree.
#include <cstdint>
#include <cstdlib>

#include "audio/mp3_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Mp3Walk walk = walkMp3Frames(data, size);
    if (walk.frames < 0 || walk.samples < 0)
        abort();
    // Every whole frame is at least a header long and lies inside the data.
    if (static_cast<size_t>(walk.frames) * 4 > size)
        abort();
    if (walk.cut) {
        // The cut frame runs to the end of the data and is shorter than its header says.
        if (walk.cutFrameStart + walk.cutFrameHas != size || walk.cutFrameHas == 0)
            abort();
        if (walk.cutFrameLength != 0 && walk.cutFrameHas >= walk.cutFrameLength)
            abort();
    }
    if (mp3CutText(walk).empty() == walk.cut)
        abort();
    return 0;
}
