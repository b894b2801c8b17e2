// record/recorder_gl.cpp -- the recorder's frame loop: the show driven through its front door on
// the fixed clock, with the script's keys, every frame read back into the recording.
#include "record/recorder.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/show.h"
#include "app/variant.h"
#include "assets/show_files.h"
#include "platform/data_dir.h"
#include "play/frame_clock.h"
#include "play/scripted_show.h"
#include "record/crash_report.h"
#include "record/exit_guards.h"
#include "record/failure.h"
#include "record/frame_readback.h"
#include "record/recording.h"

namespace record {

namespace {

// The loop's state, reached from the clock's sleep and the exit guards.
struct Loop {
    Options options;
    std::unique_ptr<Recording> recording;
    std::vector<uint8_t> last; // the picture shown last, RGBA, bottom row first
    show::Frame lastShown;
    bool haveLast = false;
};
Loop *loop = nullptr;

// The show's sleeps (the end screen's hold) pass on the recorder's clock: the window keeps showing
// the last frame, so that frame is recorded for as long as the sleep lasts.
void recordSleep(uint32_t ms) {
    Recording &r = *loop->recording;
    const uint32_t until = play::clockTime() + ms;
    // The same picture again: nothing moves on it.
    show::Frame held = loop->lastShown;
    held.moved = false;
    while (play::frameStartMs(r.frames(), loop->options.fps) < until) {
        const uint32_t at = play::frameStartMs(r.frames(), loop->options.fps);
        play::setClockTime(at);
        if (loop->haveLast)
            r.addFrame(loop->last, at, held);
    }
    play::setClockTime(until);
}

void finishAtShowEnd() { loop->recording->finish(); }

// The whole show's length for the progress line: the last key (Escape), the end screen's flights
// and its hold.
uint64_t expectedFrames(const Options &options, const std::vector<play::ScriptKey> &keys) {
    if (options.lengthSeconds > 0)
        return play::framesForMs(static_cast<uint64_t>(options.lengthSeconds * 1000.0), options.fps);
    uint32_t lastKeyMs = 0;
    for (const play::ScriptKey &k : keys)
        lastKeyMs = std::max(lastKeyMs, k.atMs);
    const uint64_t flightFrames = static_cast<uint64_t>(endFlightFrames[0] + endFlightFrames[1]);
    return play::framesForMs(lastKeyMs + endHoldMilliseconds + flightFrames * 1000u / options.fps, options.fps);
}

} // namespace

void recordShow(const Options &options, const std::vector<play::ScriptKey> &keys, const char *programName) {
    loop = new Loop();
    loop->options = options;
    setCrashCleanup(cleanUpAfterSignal);
    keepShowErrors();
    loop->recording = std::make_unique<Recording>(options, expectedFrames(options, keys));
    Recording &recording = *loop->recording;
    play::installFixedClock(recordSleep);
    guardExits(finishAtShowEnd);

    int argc = 1;
    char *argv[] = {const_cast<char *>(programName), nullptr};
    glutInitWindowSize(options.width, options.height);
    glutInitWindowPosition(0, 0);
    glutInit(&argc, argv);
    guardXConnection();
    // One buffer: the swap at the end of a frame is then a flush, and the finished frame stays in
    // the front buffer to be read back. The drawing itself is the same as in a double buffer.
    glutInitDisplayMode(variant::displayMode() & ~static_cast<unsigned>(GLUT_DOUBLE));
    glutCreateWindow(programName);

    show::start();
    recording.takeMusic(platform::dataPath(musicFile).c_str());
    show::resize(options.width, options.height);
    // The loading screen lasts a fixed number of frames, however fast the loader is.
    play::ScriptedShow scripted(keys, options.fps, options.loadingFrames > 0 ? options.loadingFrames : options.fps);

    const uint64_t endFrame =
        options.lengthSeconds > 0
            ? play::framesForMs(static_cast<uint64_t>(options.lengthSeconds * 1000.0), options.fps)
            : UINT64_MAX;
    std::vector<uint8_t> pixels;
    while (recording.frames() < endFrame) {
        const uint64_t frame = recording.frames();
        // While paused the show asks for no frame: the window keeps its picture.
        if (scripted.advance(frame) || !loop->haveLast) {
            show::draw();
            readBackFrame(options.width, options.height, true, pixels);
            loop->last = pixels;
            loop->lastShown = show::lastFrame();
            loop->haveLast = true;
        }
        recording.addFrame(loop->last, play::frameStartMs(frame, options.fps), loop->lastShown);
    }
    exitsSettled();
    recording.finish();
    std::exit(0);
}

} // namespace record
