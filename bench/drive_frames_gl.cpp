// bench/drive_frames_gl.cpp -- times the drive's frames of one program over a fixed stretch.
//
// Opens the program's window (800 x 600 unless told otherwise), loads the pack from the working
// directory on the main thread, hands off to the drive and presses d at once. The clock then moves
// 1/60 s per frame (bench/fixed_clock.cpp), so every run ticks the script identically and draws
// the same frames whatever they cost. Frames before --from are ticked but not drawn; the next
// --warmup frames are drawn untimed (the blur's history), then --frames frames are timed from the
// start of the display call to the end of glFinish after the swap.
//
// Prints "load_ms <ms>", one "frame_ms <ms>" line per timed frame, "peak_rss_kb <kB>" and, with
// shadows on, how the timed frames drew their shadow volumes on standard output:
// "shadow_cut_frames <n>" (every volume cut below the ground), "shadow_whole_volume_frames <n>"
// (the cut allowed, but a volume reaching past the ground's edge drawn whole) and
// "shadow_refused_frames <n> <reason counts>" (every volume whole).
//
// With --whole-show, plays the recorder's whole-show script instead (the titles, d, the loader
// thread behind the loading texts, the drive, Escape and the end screen, which ends the process)
// on the same clock, drawing every screen through the display callback but only every --every-th
// frame of the drive, and prints "peak_rss_kb <kB>" of the whole show as the process ends. With
// --dump K FILE, writes the K-th timed frame as a binary PPM; with --hashes, prints a
// "frame_hash <hex>" line after each timed frame: pixel comparisons between two builds.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actors/shadow_bounds.h"
#include "app/drive.h"
#include "app/gl_setup.h"
#include "app/load_jobs.h"
#include "app/pacing.h"
#include "app/reshape.h"
#include "app/display.h"
#include "app/globals.h"
#include "app/keyboard.h"
#include "app/variant.h"
#include "bench/fixed_clock.h"
#include "platform/clock.h"
#include "record/script.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double frameIntervalMs = 1000.0 / 60.0;

struct Options {
    std::string row = "all";  // all, no-shadows, no-blur, bare, no-sky, no-terrain, empty
    int width = 800, height = 600;
    int from = 2040;  // frames ticked before drawing: 34 s of script, the camera following a rider
    int warmup = 60;
    int frames = 300;
    int dumpFrame = -1;
    std::string dumpPath;
    bool hashes = false;
    bool wholeShow = false;
    int every = 10;  // with wholeShow: the drive's frames drawn, one in this many
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--row" && (v = next()))
            o.row = v;
        else if (a == "--size" && (v = next()) && std::sscanf(v, "%dx%d", &o.width, &o.height) == 2)
            continue;
        else if (a == "--from" && (v = next()))
            o.from = std::atoi(v);
        else if (a == "--warmup" && (v = next()))
            o.warmup = std::atoi(v);
        else if (a == "--frames" && (v = next()))
            o.frames = std::atoi(v);
        else if (a == "--hashes")
            o.hashes = true;
        else if (a == "--whole-show")
            o.wholeShow = true;
        else if (a == "--every" && (v = next()))
            o.every = std::atoi(v);
        else if (a == "--dump" && i + 2 < argc) {
            o.dumpFrame = std::atoi(argv[++i]);
            o.dumpPath = argv[++i];
        } else {
            std::fprintf(stderr, "drive_frames: unknown or incomplete argument %s\n", a.c_str());
            return false;
        }
    }
    return o.width > 0 && o.height > 0 && o.frames > 0 && o.every > 0;
}

bool setRow(const std::string& row) {
    shadowsEnabled = row == "all" || row == "no-blur" || row == "no-sky" || row == "no-terrain";
    blurEnabled = row == "all" || row == "no-shadows" || row == "no-sky" || row == "no-terrain";
    drawSky = row != "no-sky";
    drawTerrain = row != "no-terrain";
    return row == "all" || row == "no-shadows" || row == "no-blur" || row == "bare" || row == "no-sky" ||
           row == "no-terrain" || row == "empty";
}

// How the drive frames drawn so far drew their shadow volumes.
struct ShadowCutCount {
    long cut = 0, wholeVolume = 0, refused = 0;
    long refusedFor[5] = {};  // by FloorCutRefusal

    // After a drive frame with shadows on.
    void add() {
        ScreenRect rect;
        const FloorCut frameCut = shadowVolumesCut();
        if (shadowVolumesTouched(rect))
            ++cut;
        else if (frameCut.allowed())
            ++wholeVolume;
        else {
            ++refused;
            ++refusedFor[static_cast<int>(frameCut.refusal)];
        }
    }
    void print() const {
        std::printf("shadow_cut_frames %ld\nshadow_whole_volume_frames %ld\n", cut, wholeVolume);
        std::printf("shadow_refused_frames %ld no-ground %ld unusual-view %ld ground-near-eye %ld "
                    "not-over-one-layer %ld\n",
                    refused, refusedFor[1], refusedFor[2], refusedFor[3], refusedFor[4]);
    }
};
ShadowCutCount shadowCuts;

bool reshaped = false;
void onBenchReshape(int width, int height) {
    onReshape(width, height);
    reshaped = true;
}
void onNoDisplay() {}

void emptyFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glutSwapBuffers();
}

// The frame just drawn, bottom row first. The swap copies the back buffer to the window and
// leaves it as it was.
std::vector<unsigned char> readFrame(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// 64-bit FNV-1a: equal frames give equal hashes; enough to compare two builds frame by frame.
uint64_t hashFrame(const std::vector<unsigned char>& rgb) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char byte : rgb)
        h = (h ^ byte) * 1099511628211ull;
    return h;
}

bool dumpFrame(int width, int height, const std::string& path) {
    const std::vector<unsigned char> rgb = readFrame(width, height);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    // GL's rows run bottom up; the file's top down.
    for (int y = height - 1; y >= 0; --y)
        std::fwrite(&rgb[static_cast<size_t>(y) * width * 3], 1, static_cast<size_t>(width) * 3, out);
    return std::fclose(out) == 0;
}

// One frame of the idle callback's rule on the fixed clock: a tick when one is due.
void advanceFrame() {
    benchclock::advance(frameIntervalMs);
    if (advancePacing(platform::milliseconds()).tick)
        updateDrive(0);
}

void printPeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
}

void printShadowCuts() { shadowCuts.print(); }

// The whole show on the fixed clock, the script's keys at their times. Returns only on a fault:
// the end screen ends the process, and printPeakMemory runs at that exit.
int playWholeShow(int every) {
    const record::ScriptResult script = record::parseScript(record::wholeShowScript);
    if (!script.error.empty()) {
        std::fprintf(stderr, "drive_frames: the whole-show script: %s\n", script.error.c_str());
        return 1;
    }
    std::atexit(printPeakMemory);
    if (shadowsEnabled)
        std::atexit(printShadowCuts);
    size_t nextKey = 0;
    const double startMs = platform::milliseconds();
    // The last key is Escape; the end screen's fly-in and hold then take some hundreds of frames.
    constexpr long maxFrames = 60L * 60 * 5;
    for (long frame = 0; frame < maxFrames; ++frame) {
        glutMainLoopEvent();
        advanceFrame();
        while (nextKey < script.keys.size() && platform::milliseconds() - startMs >= script.keys[nextKey].atMs)
            onKeyboard(script.keys[nextKey++].key, 0, 0);
        if (screenState != Drive || frame % every == 0) {
            const bool drive = screenState == Drive;
            onDisplay();
            if (drive && shadowsEnabled)
                shadowCuts.add();
        }
    }
    std::fprintf(stderr, "drive_frames: the show did not end within %ld frames\n", maxFrames);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o) || !setRow(o.row)) {
        std::fprintf(stderr,
                     "usage: %s [--row all|no-shadows|no-blur|bare|no-sky|no-terrain|empty] [--size WxH] "
                     "[--from N] [--warmup N] [--frames N] [--dump K file.ppm] [--hashes] [--whole-show [--every K]]\n",
                     argv[0]);
        return 2;
    }
    const bool empty = o.row == "empty";
    benchclock::install();
    glutInitWindowSize(o.width, o.height);
    glutInitWindowPosition(0, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(variant::displayMode());
    glutCreateWindow("drive_frames");
    glutDisplayFunc(onNoDisplay);
    glutReshapeFunc(onBenchReshape);
    // The row's toggles are set after the title screen's set-up, which leaves them alone.
    initApplication();
    setRow(o.row);
    // The window's first reshape comes under the title screen, as in the show: the drive keeps
    // the projection it set.
    while (!reshaped)
        glutMainLoopEvent();
    if (o.wholeShow)
        return playWholeShow(o.every);

    const auto loadStart = Clock::now();
    loaderThreadMain();
    std::printf("load_ms %.3f\n", std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count());
    screenState = Drive;
    handOffToDrive();
    driveStarted = true;

    for (int i = 0; i < o.from; ++i)
        advanceFrame();
    std::fprintf(stderr, "drive state %d, camera sample %d, waiting %d\n", driveState, cameraPathIndex,
                 driveWaiting ? 1 : 0);
    for (int i = 0; i < o.warmup + o.frames; ++i) {
        glutMainLoopEvent();
        advanceFrame();
        const auto start = Clock::now();
        if (empty)
            emptyFrame();
        else
            onDisplay();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const int timed = i - o.warmup;
        if (timed < 0)
            continue;
        std::printf("frame_ms %.3f\n", ms);
        if (shadowsEnabled && !empty)
            shadowCuts.add();
        if (o.hashes)
            std::printf("frame_hash %016llx\n", static_cast<unsigned long long>(hashFrame(readFrame(o.width, o.height))));
        if (timed == o.dumpFrame && !dumpFrame(o.width, o.height, o.dumpPath)) {
            std::fprintf(stderr, "drive_frames: cannot write %s\n", o.dumpPath.c_str());
            return 1;
        }
    }
    printPeakMemory();
    if (shadowsEnabled && !empty)
        shadowCuts.print();
    return 0;
}
