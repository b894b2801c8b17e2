// play/drive_bench.h -- the benchmark's procedure: the drive's frames over a fixed stretch, timed.
//
// What the native benchmark (bench/drive_frames_gl.cpp) and the page's (web/main_web.cpp) share, so
// that their rows measure the same frames: the scene is loaded on the main thread and timed, the
// show hands off to the drive and d is pressed at once; `from` frames are ticked without drawing,
// then `warmup` frames are drawn untimed (the blur's history) and `frames` frames are timed, each
// from the start of its drawing to the end of the driver's wait for it. Every frame is one frame
// interval on the fixed clock, so every run ticks the same ticks and draws the same frames. Main
// thread, after show::start and the row's keys; the fixed clock must be installed (play/frame_clock.h).
#pragma once
#include <cstdint>
#include <functional>

namespace play {

// The stretch of the drive that is timed.
struct DriveStretch {
    int fps = 60;
    int from = 2040; // frames ticked before drawing: 34 s of script, the camera following a rider
    int warmup = 60;
    int frames = 300;
};

// What differs between the drivers: their events, their frame and where the numbers go.
struct DriveBenchDriver {
    std::function<void()> betweenFrames; // before each drawn frame's tick (may be empty)
    std::function<void()> drawAndWait;   // draws the frame and waits until it is drawn
    std::function<void(double ms)> loaded;
    std::function<void(uint64_t frame)> reachedStretch; // after the untimed ticks (may be empty)
    // Each timed frame (0 = the first) with its time; false stops the run as failed.
    std::function<bool(int timed, double ms)> timedFrame;
};

// Runs the stretch; false when the driver stopped it.
bool runDriveBench(const DriveStretch &stretch, const DriveBenchDriver &driver);

} // namespace play
