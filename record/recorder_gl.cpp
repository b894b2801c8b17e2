// record/recorder_gl.cpp -- the recorder's window, frame loop, read-back and finishing steps.
#include "record/recorder.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "actors/actor.h"
#include "app/display.h"
#include "app/gl_setup.h"
#include "app/keyboard.h"
#include "app/load_jobs.h"
#include "app/pacing.h"
#include "app/reshape.h"
#include "app/globals.h"
#include "app/loading.h"
#include "assets/show_files.h"
#include "app/title_screen.h"
#include "app/variant.h"
#include "paths/camera.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "record/audio_track.h"
#include "record/contact_sheet.h"
#include "record/frame_clock.h"
#include "record/subprocess.h"
#include "record/video_encoder.h"
#include "screens/end_screen.h"
#include "screens/text_model.h"

namespace record {

namespace {

constexpr int sheetColumns = 4;
constexpr size_t sheetFrames = 16;
constexpr int progressEveryFrames = 30;

// What a frame shows, as far as the sheet's stages and the tests care.
struct FrameState {
    int screen = 0;        // 0 titles flying, 1 key-d model, 2 loading first, 3 loading second,
                           // 4 drive, 5 end texts flying, 6 end at rest
    int driveState = 0;
    bool started = false;
    bool waiting = false;
    bool panning = false;  // the camera pans in
    bool statusShown = false;
    bool shadows = true, blur = true, sky = true, terrain = true;
    bool operator==(const FrameState& o) const {
        return screen == o.screen && driveState == o.driveState && started == o.started && waiting == o.waiting &&
               panning == o.panning && statusShown == o.statusShown && shadows == o.shadows && blur == o.blur &&
               sky == o.sky && terrain == o.terrain;
    }
    // The sheet's stages leave out the blinking, the alternating loading texts and the steps of
    // the synchronisation.
    bool sameStage(const FrameState& o) const {
        FrameState a = *this, b = o;
        a.statusShown = b.statusShown = false;
        if (a.driveState != CameraRun)
            a.driveState = FreeLoop;
        if (b.driveState != CameraRun)
            b.driveState = FreeLoop;
        if (a.screen == 3)
            a.screen = 2;
        if (b.screen == 3)
            b.screen = 2;
        return a == b;
    }
};

FrameState currentState() {
    FrameState s;
    switch (screenState) {
    case Title:
    case LoadRequested: {
        bool flying = false;
        if (titleScreen)
            for (TextModel* t : titleScreen->titleModels)
                flying = flying || (t && t->isAnimating());
        s.screen = flying || screenState == LoadRequested ? 0 : 1;
        break;
    }
    case LoadingFirst:
        s.screen = 2;
        break;
    case LoadingSecond:
        s.screen = 3;
        break;
    case Drive:
        s.screen = 4;
        break;
    default: {
        const bool flying = endScreen && ((endScreen->comingSoonText && endScreen->comingSoonText->isAnimating()) ||
                                          (endScreen->labelText && endScreen->labelText->isAnimating()));
        s.screen = flying ? 5 : 6;
        break;
    }
    }
    if (s.screen == 4) {
        s.driveState = driveState;
        s.started = driveStarted;
        s.waiting = driveWaiting;
        s.panning = camera && camera->mode == PanIn && driveState == CameraRun;
        // The display has set the counter back at 30 already; the text shows above 15.
        s.statusShown = !driveStarted || blinkCounter > 15;
    }
    s.shadows = shadowsEnabled;
    s.blur = blurEnabled;
    s.sky = drawSky;
    s.terrain = drawTerrain;
    return s;
}

struct Session {
    Options options;
    std::vector<ScriptKey> keys;
    size_t nextKey = 0;
    std::string program;
    std::string videoPart, silentVideo, wavPath, sheetPath, hashPath, consolePath;
    uint64_t frame = 0;  // the next frame to record
    uint32_t nowMs = 0;  // the recorder's clock, from the show's start
    uint64_t expectedFrames = 0;
    int loadingFramesSeen = 0;
    bool loaderReleased = false;
    std::vector<uint8_t> last;  // the last whole frame, RGBA, bottom row first
    bool haveLast = false;
    FrameState lastState;
    bool haveState = false;
    int stage = -1;
    std::vector<FrameState> stageKinds;
    uint64_t stageStart = 0;
    std::vector<SheetFrame> thumbs;
    std::vector<uint8_t> previous;  // the frame before, kept only for --dump-changes
    uint64_t lastDumped = UINT64_MAX;
    VideoEncoder encoder;
    Pcm music;
    std::string musicNote;
    FILE* states = nullptr;
    std::chrono::steady_clock::time_point started;
    bool finished = false;
};

Session* session = nullptr;

// The loader is held at its end until the recorder lets the hand-off happen at a fixed frame, so
// the loading screen lasts the same number of frames however fast the thread is.
std::atomic<bool> loaderGate{false};
int gatedLoader() {
    const int code = loaderThreadMain();
    while (!loaderGate.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return code;
}
void releaseLoader() {
    loaderGate.store(true, std::memory_order_release);
    loading::waitForEnd();
}

void removeParts() {
    if (!session)
        return;
    for (const std::string* p : {&session->videoPart, &session->silentVideo, &session->wavPath})
        std::remove(p->c_str());
}

[[noreturn]] void fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "\nteaser_record: %s\n", message.c_str());
    removeParts();
    // Past the show's own exit handlers: they may wait on what just failed.
    std::_Exit(1);
}

uint32_t recorderMilliseconds() { return platform::startReadingMs + (session ? session->nowMs : 0); }

bool writePpm(const std::string& path, const Picture& p) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
    std::fwrite(p.rgb.data(), 1, p.rgb.size(), f);
    return std::fclose(f) == 0;
}

// A read-back frame (RGBA, bottom row first) as a picture (RGB, top row first).
Picture upright(const std::vector<uint8_t>& bottomUp, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        rgbaRowToRgb(bottomUp.data() + static_cast<size_t>(height - 1 - y) * width * 4,
                     p.rgb.data() + static_cast<size_t>(y) * width * 3, width);
    return p;
}

void printProgress(bool last) {
    Session& s = *session;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - s.started).count();
    const double rate = elapsed > 0 ? static_cast<double>(s.frame) / elapsed : 0;
    const uint64_t total = std::max(s.expectedFrames, s.frame);
    const double left = rate > 0 ? static_cast<double>(total - s.frame) / rate : 0;
    // On a terminal the line is rewritten in place; into a file or a pipe a line every tenth.
    static const bool terminal = isatty(STDERR_FILENO) == 1;
    const uint64_t tenth = std::max<uint64_t>(1, s.expectedFrames / 10);
    if (!terminal && !last && s.frame % tenth >= progressEveryFrames)
        return;
    std::fprintf(stderr, "%sframe %llu of ~%llu  %.1f fps  %d:%02d left%s", terminal ? "\r" : "",
                 static_cast<unsigned long long>(s.frame), static_cast<unsigned long long>(total), rate,
                 static_cast<int>(left) / 60, static_cast<int>(left) % 60, terminal && !last ? "   " : "\n");
}

void dumpFrame(uint64_t frame, const std::vector<uint8_t>& pixels) {
    Session& s = *session;
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%06llu.ppm", static_cast<unsigned long long>(frame));
    if (!writePpm(s.options.dumpDir + name, upright(pixels, s.options.width, s.options.height)))
        fail("cannot write pictures into " + s.options.dumpDir);
    s.lastDumped = frame;
}

// One recorded frame: the picture of `state` at the recorder's time.
void emitFrame(const std::vector<uint8_t>& pixels, const FrameState& state) {
    Session& s = *session;
    const bool changed = !s.haveState || !(state == s.lastState);
    if (!s.haveState || !state.sameStage(s.lastState)) {
        // One stage per kind of picture, however often the show comes back to it.
        s.stage = -1;
        for (size_t i = 0; i < s.stageKinds.size() && s.stage < 0; ++i)
            if (s.stageKinds[i].sameStage(state))
                s.stage = static_cast<int>(i);
        if (s.stage < 0) {
            s.stage = static_cast<int>(s.stageKinds.size());
            s.stageKinds.push_back(state);
        }
        s.stageStart = s.frame;
    }
    const uint64_t thumbStride = static_cast<uint64_t>(std::max(1, s.options.fps / 2));
    if (s.frame == s.stageStart || (s.frame - s.stageStart) % thumbStride == 0) {
        const Picture full = upright(pixels, s.options.width, s.options.height);
        s.thumbs.push_back({s.frame, s.nowMs, s.stage,
                            shrink(full, s.options.width / sheetColumns, s.options.height / sheetColumns)});
    }
    if (!s.options.dumpDir.empty()) {
        const bool every = s.options.dumpEvery > 0 && s.frame % static_cast<uint64_t>(s.options.dumpEvery) == 0;
        // The frame before a change as well: a pair one frame apart shows what the change did.
        if (changed && s.frame > 0 && s.frame - 1 != s.lastDumped)
            dumpFrame(s.frame - 1, s.previous);
        if (changed || every)
            dumpFrame(s.frame, pixels);
        s.previous = pixels;
    }
    if (s.states) {
        std::fprintf(s.states, "%llu %u %d %d %d %d %d %d %d %d %d %d %d\n", static_cast<unsigned long long>(s.frame),
                     s.nowMs, state.screen, state.driveState, state.started, state.waiting, state.panning,
                     state.statusShown, state.shadows, state.blur, state.sky, state.terrain, s.stage);
    }
    s.lastState = state;
    s.haveState = true;
    if (!s.encoder.push(pixels)) {
        std::vector<uint64_t> hashes;
        std::string error;
        s.encoder.finish(hashes, error);
        fail("encoding failed: " + error);
    }
    ++s.frame;
    if (s.frame % progressEveryFrames == 0)
        printProgress(false);
}

// The show's sleeps (the end screen's five-second hold) pass on the recorder's clock: the window
// keeps showing the last frame, so that frame is recorded for as long as the sleep lasts.
void recorderSleep(uint32_t ms) {
    Session& s = *session;
    const uint32_t until = s.nowMs + ms;
    while (frameStartMs(s.frame, s.options.fps) < until) {
        s.nowMs = frameStartMs(s.frame, s.options.fps);
        if (s.haveLast)
            emitFrame(s.last, currentState());
    }
    s.nowMs = until;
}

const platform::TimeSource recorderClock = {recorderMilliseconds, recorderSleep};

void readFrame(std::vector<uint8_t>& pixels) {
    // RGBA: Mesa reads it back at about half the cost of RGB; the writer thread drops the alpha.
    pixels.resize(static_cast<size_t>(session->options.width) * session->options.height * 4);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, session->options.width, session->options.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

bool writeHashes(const std::vector<uint64_t>& hashes, std::string& error) {
    FILE* f = std::fopen(session->hashPath.c_str(), "w");
    if (!f) {
        error = "cannot write " + session->hashPath;
        return false;
    }
    std::fprintf(f, "# frame milliseconds fnv1a64(rgb24, top row first) -- %dx%d at %d fps\n",
                 session->options.width, session->options.height, session->options.fps);
    for (size_t i = 0; i < hashes.size(); ++i)
        std::fprintf(f, "%zu %u %016llx\n", i, frameStartMs(i, session->options.fps),
                     static_cast<unsigned long long>(hashes[i]));
    if (std::fclose(f) != 0) {
        error = "cannot write " + session->hashPath;
        return false;
    }
    return true;
}

bool writeSheet(std::string& error) {
    Session& s = *session;
    const std::vector<size_t> picked = pickSheetFrames(s.thumbs, sheetFrames);
    std::vector<const SheetFrame*> frames;
    for (size_t i : picked)
        frames.push_back(&s.thumbs[i]);
    const Picture sheet = composeSheet(frames, sheetColumns);
    const std::string part = s.sheetPath + ".part.png";
    Subprocess ffmpeg;
    const std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                                           "-pix_fmt", "rgb24", "-video_size",
                                           std::to_string(sheet.width) + "x" + std::to_string(sheet.height), "-i",
                                           "-", "-frames:v", "1", part};
    if (!ffmpeg.start(argv, true, error))
        return false;
    const bool written = ffmpeg.write(sheet.rgb.data(), sheet.rgb.size());
    if (!ffmpeg.finish(error) || !written) {
        std::remove(part.c_str());
        if (error.empty())
            error = "ffmpeg did not take the sheet";
        return false;
    }
    if (std::rename(part.c_str(), s.sheetPath.c_str()) != 0) {
        error = "cannot rename " + part;
        return false;
    }
    return true;
}

// Runs at the show's exit (or the end of --length): the sound, the mux, the sheet, the hashes.
void finishRecording() {
    if (!session || session->finished)
        return;
    Session& s = *session;
    s.finished = true;
    printProgress(true);
    if (s.states)
        std::fclose(s.states);
    std::vector<uint64_t> hashes;
    std::string error;
    if (!s.encoder.finish(hashes, error))
        fail("encoding failed: " + error);
    if (hashes.size() != s.frame)
        fail("the encoder took " + std::to_string(hashes.size()) + " of " + std::to_string(s.frame) + " frames");
    // Exactly as long as the video: the frames' count over the frame rate, in sample frames.
    const uint64_t soundFrames = s.frame * static_cast<uint64_t>(s.music.rate) / static_cast<uint64_t>(s.options.fps);
    if (!writeLoopedWav(s.wavPath, s.music, soundFrames, error))
        fail(error);
    const std::vector<std::string> mux = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", s.silentVideo,
                                          "-i", s.wavPath, "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a",
                                          "aac", "-b:a", "192k", "-movflags", "+faststart", "-f", "mp4",
                                          s.videoPart};
    if (!runToEnd(mux, error))
        fail("adding the sound failed: " + error);
    std::remove(s.silentVideo.c_str());
    std::remove(s.wavPath.c_str());
    if (!writeHashes(hashes, error) || !writeSheet(error))
        fail(error);
    if (std::rename(s.videoPart.c_str(), s.options.video.c_str()) != 0)
        fail("cannot rename " + s.videoPart + " to " + s.options.video);
    const double seconds = static_cast<double>(s.frame) / s.options.fps;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.started).count();
    std::fprintf(stderr,
                 "recorded %llu frames, %.2f s of video at %d fps in %.1f s (%.2f x its length)%s\n"
                 "video:  %s\nsheet:  %s\nhashes: %s\nconsole output of the show: %s\n",
                 static_cast<unsigned long long>(s.frame), seconds, s.options.fps, took, took / seconds,
                 s.musicNote.c_str(), s.options.video.c_str(), s.sheetPath.c_str(), s.hashPath.c_str(),
                 s.consolePath.c_str());
}

bool writable(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fclose(f);
    std::remove(path.c_str());
    return true;
}

}  // namespace

void recordShow(const Options& options, const std::vector<ScriptKey>& keys, const char* programName) {
    session = new Session();
    Session& s = *session;
    s.options = options;
    s.keys = keys;
    s.program = programName;
    s.videoPart = options.video + ".part";
    s.silentVideo = options.video + ".video.part";
    s.wavPath = options.video + ".sound.part.wav";
    s.sheetPath = siblingPath(options.video, ".sheet.png");
    s.hashPath = siblingPath(options.video, ".hashes.txt");
    s.consolePath = siblingPath(options.video, ".console.txt");
    for (const std::string* p : {&s.videoPart, &s.sheetPath, &s.hashPath, &s.consolePath})
        if (!writable(*p))
            fail("cannot write " + *p + " (is the folder there and writable?)");
    if (!options.statesFile.empty() && !(s.states = std::fopen(options.statesFile.c_str(), "w")))
        fail("cannot write " + options.statesFile);
    if (!options.dumpDir.empty()) {
        mkdir(options.dumpDir.c_str(), 0777);
        if (!writable(options.dumpDir + "/.probe"))
            fail("cannot write into " + options.dumpDir);
    }
    uint32_t lastKeyMs = 0;
    for (const ScriptKey& k : keys)
        lastKeyMs = std::max(lastKeyMs, k.atMs);
    // After Escape: two flights of 120 frames and the hold of five seconds.
    const uint64_t showMs = options.lengthSeconds > 0 ? static_cast<uint64_t>(options.lengthSeconds * 1000.0)
                                                      : lastKeyMs + 5000u + 120u * 1000u / options.fps;
    s.expectedFrames = framesForMs(showMs, options.fps);

    // The show's console output goes to a file, so the progress line stays readable.
    if (!std::freopen(s.consolePath.c_str(), "w", stdout))
        fail("cannot write " + s.consolePath);

    std::string error;
    if (!s.encoder.start({s.silentVideo, options.width, options.height, options.fps}, error))
        fail(error);
    platform::setTimeSource(&recorderClock);

    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    glutInitWindowSize(options.width, options.height);
    glutInitWindowPosition(0, 0);
    glutInit(&argc, argv);
    // One buffer: the swap at the end of a frame is then a flush, and the finished frame stays in
    // the front buffer to be read back. The drawing itself is the same as in a double buffer.
    glutInitDisplayMode(variant::displayMode() & ~static_cast<unsigned>(GLUT_DOUBLE));
    glutCreateWindow(programName);
    s.started = std::chrono::steady_clock::now();

    initApplication();
    if (!decodeShowMusic(platform::dataPath(musicFile).c_str(), s.music, s.musicNote))
        s.musicNote = " -- silent sound track: " + s.musicNote;
    else
        s.musicNote.clear();
    if (titleScreen)
        titleScreen->loaderEntry = gatedLoader;
    onReshape(options.width, options.height);
    std::atexit(finishRecording);

    const int holdLoading = options.loadingFrames > 0 ? options.loadingFrames : options.fps;
    const uint64_t endFrame = options.lengthSeconds > 0 ? s.expectedFrames : UINT64_MAX;
    std::vector<uint8_t> pixels;
    while (s.frame < endFrame) {
        s.nowMs = frameStartMs(s.frame, options.fps);
        while (s.nextKey < s.keys.size() && s.keys[s.nextKey].atMs <= s.nowMs)
            onKeyboard(s.keys[s.nextKey++].key, 0, 0);
        if (screenState == LoadingFirst || screenState == LoadingSecond) {
            if (++s.loadingFramesSeen > holdLoading && !s.loaderReleased) {
                s.loaderReleased = true;
                releaseLoader();
            }
        } else if (screenState == End && !s.loaderReleased) {
            // Escape during loading: the loader must be able to end before the show does.
            s.loaderReleased = true;
            loaderGate.store(true, std::memory_order_release);
        }
        onIdle();
        // Which screen a frame shows is settled before it is drawn (the title and end screens step
        // their texts and the loading texts switch while drawing); the drive's status text only
        // after, when the display has wrapped the blink counter.
        const FrameState before = currentState();
        // While paused the show asks for no frame: the window keeps its picture.
        if (!paused || !s.haveLast) {
            onDisplay();
            readFrame(pixels);
            s.last = pixels;
            s.haveLast = true;
        }
        FrameState shown = currentState();
        if (before.screen != shown.screen) {
            shown = before;
        }
        emitFrame(s.last, shown);
    }
    loaderGate.store(true, std::memory_order_release);
    std::exit(0);
}

}  // namespace record
