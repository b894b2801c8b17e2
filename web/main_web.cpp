// web/main_web.cpp -- the show on a web page: one more driver of the show's front door (app/show.h).
//
// The page (web/teaser.html) asks the full-screen question, loads the asset pack into the
// program's file system and this program into the page. The program draws with WebGL 2 through
// the OpenGL 1.1 layer of gl11/, runs the show on the browser's animation frames, takes the page's
// keys, and tells the page when the show has ended. Everything runs on the page's one thread.
//
// The browser may take the WebGL context away (a phone does when the viewer switches apps): the
// program then asks for it back, pauses the show's frames until it is back, has gl11 make its
// objects again and goes on where the show was. The fixed clock skips no frame for it; on the page's
// clock the drive's pacing rule holds, which catches up no missed tick.
//
// Page settings (Module.settings, from the page's address): fixedClock moves the show's clock on
// by one frame interval per animation frame, as the recorder's clock does, and holds the loading
// screen for holdLoading frames, so that frame n shows what the recorder's frame n shows; bench
// times the drive's frames instead of playing the show (bench/).
// The window has the settings' size (800 x 600) until the page asks for another (Module.windowSize, in
// full screen: page/window_size.js); the show is reshaped at each change, as GLUT's reshape does.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/show.h"
#include "app/variant.h"
#include "assets/overlay_font.h"
#include "gl11/gl11.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "play/drive_bench.h"
#include "play/frame_clock.h"
#include "play/script.h"
#include "play/scripted_show.h"

namespace {

constexpr int fixedFps = 60;
constexpr unsigned variantAccumBit = 4;  // GLUT_ACCUM in the variant's display mode

struct Settings {
    int width = 800, height = 600;  // the window's size in pixels (the programs' first window)
    bool fixedClock = false;
    int holdLoading = 0;
    bool bench = false;
    // With the fixed clock, a script presses the keys, as the recorder's do: "whole" for the whole
    // show's, else a script's lines with ';' between them.
    std::string script;
    std::string benchKeys;  // the row's keys
    int benchFrom = 2040, benchWarmup = 60, benchFrames = 300;
};

// clang-format off
EM_JS(int, teaser_setting_int, (const char* name, int fallback), {
    var settings = Module.settings || {};
    var value = settings[UTF8ToString(name)];
    return value === undefined ? fallback : (value | 0);
});
EM_JS(int, teaser_setting_string, (const char* name, char* out, int size), {
    var settings = Module.settings || {};
    var value = settings[UTF8ToString(name)];
    if (value === undefined)
        return 0;
    stringToUTF8(String(value), out, size);
    return 1;
});
EM_JS(int, teaser_answered, (), { return Module.answered ? 1 : 0; });
// The window's size the page asks for (page/window_size.js: full screen's); 0 when it asks for none.
EM_JS(int, teaser_wanted_window, (int* width, int* height), {
    var size = Module.windowSize;
    if (!size || !(size.width > 0) || !(size.height > 0))
        return 0;
    HEAP32[width >> 2] = size.width | 0;
    HEAP32[height >> 2] = size.height | 0;
    return 1;
});
EM_JS(int, teaser_frame_limit, (), {
    return Module.frameLimit === undefined ? -1 : Module.frameLimit;
});
EM_JS(void, teaser_page_ended, (int status, double holdMs), {
    if (Module.onShowEnded)
        Module.onShowEnded(status, holdMs);
});
EM_JS(void, teaser_page_failed, (const char* what), {
    if (Module.onShowFailed)
        Module.onShowFailed(UTF8ToString(what));
});
EM_JS(void, teaser_page_context, (int lost), {
    var hook = lost ? Module.onContextLost : Module.onContextRestored;
    if (hook)
        hook();
});
EM_JS(void, teaser_bench_result, (const char* name, double value), {
    if (Module.onBench)
        Module.onBench(UTF8ToString(name), value);
});
// clang-format on

Settings settings;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE glContext = 0;
bool contextLost = false;  // from the context's loss until gl11 has made its objects again
bool started = false;
bool prepared = false;  // show::prepare has run
int framesWaiting = 0;  // frames before the answer
bool ended = false;
uint64_t fixedFrame = 0;
play::ScriptedShow* scripted = nullptr;
double holdMs = 0;  // the show's last sleep: the end screen's hold, which the page keeps before it says so
std::vector<uint8_t> pixels;

Settings readSettings() {
    Settings s;
    s.width = teaser_setting_int("width", s.width);
    s.height = teaser_setting_int("height", s.height);
    s.fixedClock = teaser_setting_int("fixedClock", 0) != 0;
    s.holdLoading = teaser_setting_int("holdLoading", s.fixedClock ? fixedFps : 0);
    s.bench = teaser_setting_int("bench", 0) != 0;
    char text[1024] = {};
    if (teaser_setting_string("benchKeys", text, sizeof text))
        s.benchKeys = text;
    if (teaser_setting_string("script", text, sizeof text)) {
        s.script = text;
        std::replace(s.script.begin(), s.script.end(), ';', '\n');
    }
    s.benchFrom = teaser_setting_int("benchFrom", s.benchFrom);
    s.benchWarmup = teaser_setting_int("benchWarmup", s.benchWarmup);
    s.benchFrames = teaser_setting_int("benchFrames", s.benchFrames);
    return s;
}

// The page's clock: its high-resolution time, counted as the native clock counts (from
// platform::startReadingMs). A sleep cannot block a page: it is kept as the hold the page honours
// once the show has ended (only the end screen sleeps, right before it ends the show).
double pageStart = emscripten_get_now();
uint32_t pageMilliseconds() {
    return platform::startReadingMs + static_cast<uint32_t>(emscripten_get_now() - pageStart);
}
void keepHold(uint32_t ms) { holdMs += ms; }
const platform::TimeSource pageClock = {pageMilliseconds, keepHold};

void keepHoldOnFixedClock(uint32_t ms) {
    holdMs += ms;
    play::setClockTime(play::clockTime() + ms);
}

void onShowExit(int status) {
    ended = true;
    emscripten_cancel_main_loop();
    teaser_page_ended(status, holdMs);
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    // Escape gives no key press of its own; every other key comes as a key press with its character.
    // The browser's key code for Escape is the same number as GLUT's.
    if (!started || ended || event->keyCode != show::escapeKey)
        return EM_FALSE;
    show::key(show::escapeKey);
    return EM_TRUE;
}

EM_BOOL onKeyPress(int, const EmscriptenKeyboardEvent* event, void*) {
    if (!started || ended || event->charCode == 0 || event->charCode > 255)
        return EM_FALSE;
    show::key(static_cast<unsigned char>(event->charCode));
    return EM_TRUE;
}

// The window takes the size the page asks for, or else the settings' again, as a native window
// takes the screen's size in full screen and its own when it leaves: the canvas and the layer's
// buffers at that size, and the show's own reshape.
bool followWindowSize() {
    int width = settings.width, height = settings.height;
    teaser_wanted_window(&width, &height);
    if (width == gl11::windowWidth() && height == gl11::windowHeight())
        return true;
    std::string error;
    emscripten_set_canvas_element_size("#canvas", width, height);
    if (!gl11::resizeWindow(width, height, error)) {
        teaser_page_failed(("The show's window cannot take the size " + std::to_string(width) + " x " +
                            std::to_string(height) + ": " + error).c_str());
        return false;
    }
    show::resize(width, height);
    return true;
}

// Prevents the default, which would keep the context lost for good.
EM_BOOL onContextLost(int, const void*, void*) {
    contextLost = true;
    teaser_page_context(1);
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    // Extensions belong to the context that enabled them: the restored one enables gl11's again.
    emscripten_webgl_enable_extension(glContext, "EXT_color_buffer_float");
    std::string error;
    if (!gl11::restoreDevice(error)) {
        ended = true;
        emscripten_cancel_main_loop();
        teaser_page_failed(("The picture cannot be restored: " + error).c_str());
        return EM_TRUE;
    }
    contextLost = false;
    teaser_page_context(0);
    return EM_TRUE;
}

void startShow() {
    show::start();
    show::resize(settings.width, settings.height);
    if (settings.fixedClock) {
        const play::ScriptResult script =
            play::parseScript(settings.script == "whole" ? std::string(play::wholeShowScript) : settings.script);
        if (!script.error.empty())
            std::printf("the page's script: %s\n", script.error.c_str());
        scripted = new play::ScriptedShow(script.keys, fixedFps, settings.holdLoading);
    }
    started = true;
}

// The benchmark: bench/drive_frames' procedure (play/drive_bench.h), each frame timed from the
// start of its drawing to the end of a read-back of one pixel, which waits for the drawing.
void runBench() {
    show::start();
    show::resize(settings.width, settings.height);
    for (char key : settings.benchKeys)
        show::key(static_cast<unsigned char>(key));
    play::DriveStretch stretch;
    stretch.fps = fixedFps;
    stretch.from = settings.benchFrom;
    stretch.warmup = settings.benchWarmup;
    stretch.frames = settings.benchFrames;
    play::DriveBenchDriver driver;
    driver.drawAndWait = [] {
        show::draw();
        gl11::readWindow();  // waits for the frame's drawing
    };
    driver.loaded = [](double ms) { teaser_bench_result("load_ms", ms); };
    driver.timedFrame = [](int, double ms) {
        teaser_bench_result("frame_ms", ms);
        return true;
    };
    play::runDriveBench(stretch, driver);
    teaser_bench_result("done", 0);
}

void frame() {
    // No frame while the context is lost: the show waits where it is.
    if (ended || contextLost)
        return;
    if (!started) {
        // While the question waits, the show gets ready: all that the answer does not change, once
        // the question has had a frame to show itself.
        if (!prepared && ++framesWaiting >= 2) {
            show::prepare();
            prepared = true;
        }
        if (!teaser_answered())
            return;
        startShow();
        // The title's picture may have ended the show already (the exit hook stopped the loop).
        if (ended)
            return;
    }
    if (!followWindowSize()) {
        ended = true;
        emscripten_cancel_main_loop();
        return;
    }
    if (settings.fixedClock) {
        // A test may stop the show at a frame to read it back.
        const int limit = teaser_frame_limit();
        if (limit >= 0 && fixedFrame > static_cast<uint64_t>(limit))
            return;
        const bool wanted = scripted->advance(fixedFrame);
        if (wanted)
            show::draw();
        ++fixedFrame;
        return;
    }
    if (show::advance())
        show::draw();
}

}  // namespace

// For the page's tests: the window's last picture (RGBA, bottom row first) and where the show is.
extern "C" {
EMSCRIPTEN_KEEPALIVE const uint8_t* teaser_read_window() {
    pixels = gl11::readWindow();
    return pixels.data();
}
EMSCRIPTEN_KEEPALIVE int teaser_window_width() { return gl11::windowWidth(); }
EMSCRIPTEN_KEEPALIVE int teaser_window_height() { return gl11::windowHeight(); }
EMSCRIPTEN_KEEPALIVE const char* teaser_stage() { return show::stageName(show::stage()); }
// The next frame the fixed clock draws (frames before it are done).
EMSCRIPTEN_KEEPALIVE double teaser_fixed_frame() { return static_cast<double>(fixedFrame); }
EMSCRIPTEN_KEEPALIVE double teaser_frames_drawn() { return static_cast<double>(show::framesDrawn()); }
EMSCRIPTEN_KEEPALIVE int teaser_started() { return started ? 1 : 0; }
// The page put other show files in place (a maker's folder, or the pack back): what the show made
// ready from the files before is made again from these before it starts.
EMSCRIPTEN_KEEPALIVE void teaser_show_files_changed() {
    if (started)
        return;
    prepared = false;
    framesWaiting = 0;
}
// What gl11 keeps to make its objects again after a lost context, in bytes: texture pixels and
// display lists' vertices, the most held so far.
EMSCRIPTEN_KEEPALIVE double teaser_kept_texture_bytes() {
    return static_cast<double>(gl11::keptCopies().peakTexturePixels);
}
EMSCRIPTEN_KEEPALIVE double teaser_kept_vertex_bytes() {
    return static_cast<double>(gl11::keptCopies().peakVertices);
}
}

int main() {
    settings = readSettings();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    glContext = emscripten_webgl_create_context("#canvas", &attributes);
    if (glContext <= 0 || emscripten_webgl_make_context_current(glContext) != EMSCRIPTEN_RESULT_SUCCESS) {
        teaser_page_failed("This browser gives the page no WebGL 2 context, which the show draws with.");
        return 1;
    }
    emscripten_set_canvas_element_size("#canvas", settings.width, settings.height);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, onContextRestored);
    std::string error;
    gl11::BitmapFont font;
    if (!gl11::start(settings.width, settings.height, (variant::displayMode() & variantAccumBit) != 0, error) ||
        !readOverlayFont("fonts/overlay18.bmp", "fonts/overlay18.txt", font, error) ||
        !gl11::setBitmapFont(font, error)) {
        teaser_page_failed(("The show cannot draw here: " + error).c_str());
        return 1;
    }
    platform::setExitHook(onShowExit);
    if (settings.fixedClock || settings.bench)
        play::installFixedClock(keepHoldOnFixedClock);
    else
        platform::setTimeSource(&pageClock);
    if (settings.bench) {
        runBench();
        return 0;
    }
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKeyPress);
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}
