// tests/gl11/show_frames_gles.cpp -- the whole show drawn through gl11 on OpenGL ES 3, without a
// window: chosen frames written as pictures, to be held against the recorder's.
//
// Usage: show_frames_gles_<program> --size WxH --out DIR [--restore-at FRAME]... FRAME...
// Plays the recorder's whole-show script on the recorder's fixed clock at 60 frames a second, with
// the loading screen held for one second as the recorder holds it, so that frame n here is frame n
// of a recording; writes DIR/frame_NNNNNN.ppm for each frame asked for. Run where models/ and
// sound/ are; the overlay's font comes from fonts/ there too.
//
// --restore-at: after that frame the context goes (destroyed) and a new one comes, on which
// gl11::restoreDevice makes the layer's objects again, as the page does when WebGL gives its context
// back after a loss. The new context gives its names from the start again, so an object the layer
// failed to make again shows as another's. Prints what the layer kept for that, at its most.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/show.h"
#include "app/variant.h"
#include "assets/overlay_font.h"
#include "gl11/gl11.h"
#include "play/frame_clock.h"
#include "play/script.h"
#include "play/scripted_show.h"
#include "record/frame_pictures.h"
#include "tests/support/gles_context.h"

namespace {

constexpr int fps = 60;
constexpr unsigned accumulationBit = 4;  // GLUT_ACCUM in the variant's display mode

int fail(const std::string& message) {
    std::fprintf(stderr, "show_frames_gles: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 320, height = 240;
    std::string out = ".";
    std::set<uint64_t> wanted, restores;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            ++i;
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--restore-at" && i + 1 < argc)
            restores.insert(std::strtoull(argv[++i], nullptr, 10));
        else if (!a.empty() && a[0] != '-')
            wanted.insert(std::strtoull(a.c_str(), nullptr, 10));
        else
            return fail("usage: show_frames_gles --size WxH --out DIR [--restore-at FRAME]... FRAME...");
    }
    if (wanted.empty())
        return fail("no frame asked for");
    auto context = std::make_unique<testsupport::GlesContext>();
    if (!context->create())
        return fail("no OpenGL ES 3 context from EGL");
    std::string error;
    gl11::BitmapFont font;
    if (!gl11::start(width, height, (variant::displayMode() & accumulationBit) != 0, error) ||
        !readOverlayFont("fonts/overlay18.bmp", "fonts/overlay18.txt", font, error) ||
        !gl11::setBitmapFont(font, error))
        return fail(error);
    play::installFixedClock(nullptr);
    show::start();
    show::resize(width, height);
    play::ScriptedShow scripted(play::parseScript(play::wholeShowScript).keys, fps, fps);
    const uint64_t last = *wanted.rbegin();
    for (uint64_t frame = 0; frame <= last; ++frame) {
        if (scripted.advance(frame))
            show::draw();
        if (wanted.count(frame)) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%06llu.ppm", static_cast<unsigned long long>(frame));
            if (!record::writePpm(out + name, record::uprightPicture(gl11::readWindow(), width, height)))
                return fail("cannot write " + out + name);
        }
        if (restores.count(frame)) {
            context.reset();
            context = std::make_unique<testsupport::GlesContext>();
            if (!context->create())
                return fail("no OpenGL ES 3 context from EGL for the restore");
            if (!gl11::restoreDevice(error))
                return fail("the restore: " + error);
        }
    }
    const gl11::KeptCopies kept = gl11::keptCopies();
    std::printf("kept for a lost context: %zu bytes of texture pixels and %zu of vertices at the end, "
                "%zu and %zu at most\n",
                kept.texturePixels, kept.vertices, kept.peakTexturePixels, kept.peakVertices);
    return 0;
}
