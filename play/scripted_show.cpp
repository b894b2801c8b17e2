// play/scripted_show.cpp -- clock, keys, the hand-off's hold and the step of one fixed frame.
#include "play/scripted_show.h"

#include <utility>

#include "app/show.h"
#include "play/frame_clock.h"

namespace play {

ScriptedShow::ScriptedShow(std::vector<ScriptKey> scriptKeys, int frameRate, int holdLoadingFrames)
    : keys(std::move(scriptKeys)), fps(frameRate), holdLoading(holdLoadingFrames),
      held(holdLoadingFrames > 0) {
    if (held)
        show::holdHandOff(true);
}

bool ScriptedShow::advance(uint64_t frame) {
    const uint32_t ms = frameStartMs(frame, fps);
    setClockTime(ms);
    while (nextKey < keys.size() && keys[nextKey].atMs <= ms)
        show::key(keys[nextKey++].key);
    if (held) {
        const show::Stage now = show::stage();
        const show::Frame &shown = show::lastFrame();
        // Counted from the frame after the one that started the loader, as the show shows them.
        const bool loadingShown = show::framesDrawn() > 0 && shown.stage == show::Stage::Loading &&
                                  !shown.handOff && now == show::Stage::Loading;
        if ((loadingShown && ++loadingFramesSeen > holdLoading) || now == show::Stage::EndScreen) {
            held = false;
            show::holdHandOff(false);
        }
    }
    return show::advance();
}

} // namespace play
