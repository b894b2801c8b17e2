// app/show.h -- the show's one front door: start it, step and draw its frames, press its keys, ask
// where it is.
//
// Every driver goes through this: the programs' GLUT callbacks, the recorder, the benchmark, the
// checker's drive replay, the tests and the web page's loop. None of them reads the show's state
// to learn where it is, and none restates a rule of the show (the blinking, the end screen's
// timing, the hand-off): they ask here.
//
// Main thread only. start, resize, draw and key need the window's GL context current (show_gl.cpp);
// advance, stage and the replay do not (show.cpp).
#pragma once
#include <cstdint>

#include "app/frame.h"
#include "app/scene_objects.h"

namespace show {

// The key code of Escape, as GLUT hands it over and as show::key takes it.
constexpr unsigned char escapeKey = 27;

// The stages (Stage, stageCount) and the frame's account (Frame) are in app/frame.h.
// The stage's name as written there ("TitlesFlying", ...).
const char *stageName(Stage stage);
// True for the four stages of the drive (FreeLoop to Waiting): the frames that draw the scene.
constexpr bool isDrive(Stage stage) {
    return stage == Stage::FreeLoop || stage == Stage::Synchronising || stage == Stage::CameraRun ||
           stage == Stage::Waiting;
}

// Once, after the window exists: runs the set-up, initApplication (show_gl.cpp): the data
// directory, the music, the title light, the title screen and its GL state.
void start();
// For a driver that waits for the viewer before the show starts (the page's question): the set-up
// but the music, ahead of start(), which then only starts the music. The titles move one step a
// drawn frame, so nothing of the show runs before start(). May run again before start(), when the
// show's files have changed: the title screen is then made anew from them.
void prepare();
// The window's size in pixels: the viewport and the projection of the screen shown now. Drivers
// call it once before the first frame (GLUT does, through the reshape callback) and on every
// resize.
void resize(int width, int height);
// The step between frames (GLUT's idle call): reads the clock, prints the frames-per-second line
// once a second, runs a drive tick when one is due. True when a frame should be drawn; false while
// paused, when the show asks for no frame.
bool advance();
// Draws one frame of the screen shown now and swaps it (a flush in a single-buffered window), or,
// on the frame after the end screen's texts have arrived, holds the picture shown last for the
// end's hold and ends the process through platform::exitProcess(0) (it returns only where that
// returns: see platform/process.h).
void draw();
// One key, as GLUT hands it over (escapeKey for Escape); letters in either case.
void key(unsigned char key);

// The stage now, from the show's state.
Stage stage();
// What the last drawn frame showed; before the first frame, the title's first stage.
const Frame &lastFrame();
// Frames drawn since the start (draw calls that drew).
uint64_t framesDrawn();

// A driver that needs the loading screen to last a fixed number of frames (the recorder) holds
// the hand-off: while held, the loading screen goes on even when the loader has finished. Release
// waits for the loader to finish, so the hand-off comes on the next frame drawn, whatever the
// loader's speed. Held or not, the loader itself is never stopped: the process can always end.
void holdHandOff(bool held);

// For the benchmark, which times the loading and the drive's frames apart: loadSceneNow runs the
// loader's jobs on the calling thread (no GL), handOffNow then skips the titles and the loading
// screen and hands the scene off to the drive at once (GL). Before any loader has been started.
void loadSceneNow();
void handOffNow();

// The show's scene objects, for reading.
const SceneObjects &scene();

// The drive script alone, tick by tick, on scene objects built elsewhere, without a window (the
// checker's replay of a show directory). From the drive's start: the free loop for `syncTick`
// ticks, then a synchronise request as key d makes, until the script starts its free loop again
// after the camera run, or `maxTicks` have passed. `onTick` sees each tick's state through the
// scene objects (riders and camera) and `Tick`. The show's own state and scene are left as they were.
struct Tick {
    Stage stage;
    bool following;   // the camera follows its path (else it pans in)
    int cameraSample; // the camera path's sample handed out last
};
using TickObserver = void (*)(const Tick &tick, const SceneObjects &scene, void *user);
void replayDrive(const SceneObjects &scene, int syncTick, int maxTicks, TickObserver onTick, void *user);

} // namespace show
