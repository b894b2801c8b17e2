// bench/drive_frames_gl.cpp -- times the drive's frames of one program over a fixed stretch.
//
// Drives the show through its front door (app/show.h). Opens the program's window (800 x 600 unless
// told otherwise), loads the pack from the working directory on the main thread, hands off to the
// drive and presses d at once. The clock is the recorder's fixed clock at 60 frames a second
// (play/frame_clock.h), so every run ticks the script identically and draws the same frames
// whatever they cost, and frame n sees the time the recorder's frame n sees. Frames before --from are ticked
// but not drawn; the next
// --warmup frames are drawn untimed (the blur's history), then --frames frames are timed from the
// start of the display call to the end of glFinish after the swap: the procedure of
// play/drive_bench.h, which the page's benchmark runs too.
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

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/show.h"
#include "actors/shadow_bounds.h"
#include "app/variant.h"
#include "play/drive_bench.h"
#include "play/frame_clock.h"
#include "play/script.h"
#include "play/scripted_show.h"
#include "record/frame_pictures.h"
#include "record/frame_readback.h"

namespace {

constexpr int fps = 60;

struct Options {
    std::string row = "all"; // all, no-shadows, no-blur, bare, no-sky, no-terrain, empty
    int width = 800, height = 600;
    int from = 2040; // frames ticked before drawing: 34 s of script, the camera following a rider
    int warmup = 60;
    int frames = 300;
    int dumpFrame = -1;
    std::string dumpPath;
    bool hashes = false;
    bool wholeShow = false;
    int every = 10; // with wholeShow: the drive's frames drawn, one in this many
};

bool parse(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        const char *v = nullptr;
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

// The keys that switch a row's features off, from the show's start with everything on.
bool rowKeys(const std::string &row, std::string &keys) {
    const struct {
        const char *row;
        const char *keys;
    } rows[] = {{"all", ""},     {"no-shadows", "s"}, {"no-blur", "p"}, {"bare", "sp"},
                {"no-sky", "h"}, {"no-terrain", "t"}, {"empty", "sp"}};
    for (const auto &r : rows)
        if (row == r.row) {
            keys = r.keys;
            return true;
        }
    return false;
}

// How the drive frames drawn so far drew their shadow volumes.
struct ShadowCutCount {
    long cut = 0, wholeVolume = 0, refused = 0;
    long refusedFor[5] = {};  // by FloorCutRefusal

    // After a drive frame with shadows on.
    void add() {
        const show::ShadowCut& frameCut = show::lastFrame().shadowCut;
        if (frameCut.cut)
            ++cut;
        else if (frameCut.allowed)
            ++wholeVolume;
        else {
            ++refused;
            ++refusedFor[frameCut.refusal];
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
    show::resize(width, height);
    reshaped = true;
}
void onNoDisplay() {}

void emptyFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glutSwapBuffers();
}

void printPeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
}

void printShadowCuts() { shadowCuts.print(); }

// The whole show on the fixed clock, the script's keys at their times (as the recorder plays it,
// but without holding the loading screen). Returns only on a fault: the end screen ends the
// process, and printPeakMemory runs at that exit.
int playWholeShow(int every) {
    const play::ScriptResult script = play::parseScript(play::wholeShowScript);
    if (!script.error.empty()) {
        std::fprintf(stderr, "drive_frames: the whole-show script: %s\n", script.error.c_str());
        return 1;
    }
    std::atexit(printPeakMemory);
    std::atexit(printShadowCuts);
    play::ScriptedShow scripted(script.keys, fps, 0);
    // The last key is Escape; the end screen's fly-in and hold then take some hundreds of frames.
    constexpr uint64_t maxFrames = 60ull * 60 * 5;
    for (uint64_t f = 0; f < maxFrames; ++f) {
        glutMainLoopEvent();
        const bool wanted = scripted.advance(f);
        const show::Stage stage = show::stage();
        const bool drive = show::isDrive(stage);
        if (wanted && (!drive || f % static_cast<uint64_t>(every) == 0)) {
            show::draw();
            if (drive && show::lastFrame().shadows)
                shadowCuts.add();
        }
    }
    std::fprintf(stderr, "drive_frames: the show did not end within %llu frames\n",
                 static_cast<unsigned long long>(maxFrames));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    Options o;
    std::string keys;
    if (!parse(argc, argv, o) || !rowKeys(o.row, keys)) {
        std::fprintf(stderr,
                     "usage: %s [--row all|no-shadows|no-blur|bare|no-sky|no-terrain|empty] [--size WxH] "
                     "[--from N] [--warmup N] [--frames N] [--dump K file.ppm] [--hashes] [--whole-show "
                     "[--every K]]\n",
                     argv[0]);
        return 2;
    }
    const bool empty = o.row == "empty";
    play::installFixedClock(nullptr);
    glutInitWindowSize(o.width, o.height);
    glutInitWindowPosition(0, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(variant::displayMode());
    glutCreateWindow("drive_frames");
    glutDisplayFunc(onNoDisplay);
    glutReshapeFunc(onBenchReshape);
    show::start();
    // The row's keys, on the title screen: the toggles keep their values into the drive.
    for (char key : keys)
        show::key(static_cast<unsigned char>(key));
    // The window's first reshape comes under the title screen, as in the show: the drive keeps
    // the projection it set.
    while (!reshaped)
        glutMainLoopEvent();
    if (o.wholeShow)
        return playWholeShow(o.every);

    play::DriveStretch stretch;
    stretch.fps = fps;
    stretch.from = o.from;
    stretch.warmup = o.warmup;
    stretch.frames = o.frames;
    std::vector<uint8_t> pixels;
    play::DriveBenchDriver driver;
    driver.betweenFrames = [] { glutMainLoopEvent(); };
    driver.drawAndWait = [empty] {
        if (empty)
            emptyFrame();
        else
            show::draw();
        glFinish();
    };
    driver.loaded = [](double ms) { std::printf("load_ms %.3f\n", ms); };
    driver.reachedStretch = [](uint64_t frame) {
        std::fprintf(stderr, "drive stage %s at frame %llu\n", show::stageName(show::stage()),
                     static_cast<unsigned long long>(frame));
    };
    driver.timedFrame = [&](int timed, double ms) {
        std::printf("frame_ms %.3f\n", ms);
        if (show::lastFrame().shadows && !empty)
            shadowCuts.add();
        if (o.hashes || timed == o.dumpFrame) {
            record::readBackFrame(o.width, o.height, false, pixels);
            const record::Picture picture = record::uprightPicture(pixels, o.width, o.height);
            if (o.hashes)
                std::printf("frame_hash %016llx\n",
                            static_cast<unsigned long long>(record::frameHash(picture.rgb)));
            if (timed == o.dumpFrame && !record::writePpm(o.dumpPath, picture)) {
                std::fprintf(stderr, "drive_frames: cannot write %s\n", o.dumpPath.c_str());
                return false;
            }
        }
        return true;
    };
    if (!play::runDriveBench(stretch, driver))
        return 1;
    printPeakMemory();
    if (show::lastFrame().shadows && !empty)
        shadowCuts.print();
    return 0;
}
