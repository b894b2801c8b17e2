// play/drive_bench.cpp -- the load, the hand-off and the drive's timed frames on the fixed clock.
#include "play/drive_bench.h"

#include <chrono>

#include "app/show.h"
#include "play/frame_clock.h"

namespace play {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

bool runDriveBench(const DriveStretch &stretch, const DriveBenchDriver &driver) {
    const auto loadStart = Clock::now();
    show::loadSceneNow();
    driver.loaded(msSince(loadStart));
    show::handOffNow();
    show::key('d');

    uint64_t frame = 0;
    // One frame of the show's step between frames on the fixed clock: a tick when one is due.
    auto advanceFrame = [&] {
        setClockTime(frameStartMs(++frame, stretch.fps));
        show::advance();
    };
    for (int i = 0; i < stretch.from; ++i)
        advanceFrame();
    if (driver.reachedStretch)
        driver.reachedStretch(frame);
    for (int i = 0; i < stretch.warmup + stretch.frames; ++i) {
        if (driver.betweenFrames)
            driver.betweenFrames();
        advanceFrame();
        const auto start = Clock::now();
        driver.drawAndWait();
        const double ms = msSince(start);
        const int timed = i - stretch.warmup;
        if (timed >= 0 && !driver.timedFrame(timed, ms))
            return false;
    }
    return true;
}

} // namespace play
