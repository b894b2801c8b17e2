// tests/gl11/gles_frames_test.cpp -- the show drawn through gl11 on OpenGL ES 3 gives the picture of
// the programs' OpenGL 1.1: frames of the whole show, stage by stage, against the recorder's, with
// the context lost and the layer's objects made again on a new one on the way.
//
// Both play the recorder's whole-show script on its fixed clock, so frame n is the same moment of
// the show in both; each stage's frame must match the recording's. Below the band of the overlay's
// text the two are all but equal (measured: a mean difference of 0.06 at most, no pixel off by more
// than 48; a frame of the same view a few seconds apart is off by 0.65 and 1% of its pixels). The
// text band (the top eighth) differs more: gl11 draws the glyphs of another font (see
// tools/make_overlay_font.cpp), so there only the text's place is held.
//
// After the titles' frame and the free loop's the context is replaced by a new one and gl11 makes
// its objects again (gl11::restoreDevice), as on a page whose WebGL context was lost and restored:
// the frames after each are drawn by what the layer made again, with the blur's texture or the
// accumulation buffer starting empty, which the blur fades long before the next frame compared.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "record/frame_pictures.h"
#include "tests/support/test_paths.h"
#include "tests/support/whole_show.h"

namespace {

constexpr int width = testsupport::wholeShowWidth;
constexpr int height = testsupport::wholeShowHeight;

struct Program {
    const char* name;
    const char* recorder;
    const char* gles;
};
const Program programs[] = {{"Teaser", "teaser_record", "show_frames_gles_teaser"},
                            {"TeaserAccum", "teaser_accum_record", "show_frames_gles_teaser_accum"}};

// Frames of the whole-show script at 60 frames a second, one for each stage (multiples of 60, which
// the recorder dumps): titles flying, a loading text, the free loop with shadows and blur, the
// synchronisation, the camera's follow, its wait, after the script's restart with shadows off and
// with blur off, and the end screen's texts flying in.
struct Stage {
    const char* name;
    uint64_t frame;
};
const Stage stages[] = {{"Titles", 300},      {"Loading", 480},       {"FreeLoop", 600},  {"Synchronising", 1020},
                        {"CameraRun", 2700},  {"Waiting", 4500},      {"NoShadows", 5160}, {"NoBlur", 5280},
                        {"EndScreen", 5640}};
// The frames after which the context is replaced: at the title and in the drive.
const uint64_t restores[] = {300, 600};

struct Difference {
    double mean = 0;     // over every channel of every pixel, 0 to 255
    int largest = 0;     // the largest difference of one channel
    double share = 0;    // of the pixels, those where a channel differs by more than 32
};

// Rows `top` to `bottom` (exclusive) of the pictures, top row first.
Difference compare(const record::Picture& a, const record::Picture& b, int top, int bottom) {
    Difference d;
    size_t differing = 0;
    double sum = 0;
    const size_t begin = static_cast<size_t>(top) * a.width * 3, end = static_cast<size_t>(bottom) * a.width * 3;
    for (size_t p = begin; p < end; p += 3) {
        int most = 0;
        for (size_t k = 0; k < 3; ++k) {
            const int delta = std::abs(a.rgb[p + k] - b.rgb[p + k]);
            sum += delta;
            most = std::max(most, delta);
        }
        d.largest = std::max(d.largest, most);
        differing += most > 32;
    }
    d.mean = sum / static_cast<double>(end - begin);
    d.share = static_cast<double>(differing) / static_cast<double>((end - begin) / 3);
    return d;
}

int run(const std::string& dir, const std::string& command) {
    const int status = std::system(("cd " + dir + " && " + command + " >run.log 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

class GlesFrames : public ::testing::TestWithParam<Program> {};

TEST_P(GlesFrames, EveryStageMatchesTheRecordingThroughContextRestores) {
    const Program& p = GetParam();
    namespace fs = std::filesystem;
    const testsupport::WholeShowRecording recording = testsupport::wholeShowRecording(p.recorder);
    ASSERT_EQ(recording.status, 0) << recording.output;
    const std::string dir = testsupport::makeScratchDir(std::string("gles_frames_") + p.name);
    for (const char* folder : {"models", "sound", "fonts"})
        fs::create_symlink(fs::path(testsupport::packDir()) / folder, fs::path(dir) / folder);
    fs::create_directory(dir + "/gles");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string frames;
    for (uint64_t frame : restores)
        frames += " --restore-at " + std::to_string(frame);
    for (const Stage& s : stages)
        frames += " " + std::to_string(s.frame);
    ASSERT_EQ(run(dir, testsupport::buildDir() + "/" + p.gles + " --size " + size + " --out gles" + frames), 0)
        << testsupport::readFile(dir + "/run.log");
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        char name[64];
        std::snprintf(name, sizeof name, "/frame_%06llu.ppm", static_cast<unsigned long long>(s.frame));
        record::Picture recorded, drawn;
        ASSERT_TRUE(record::readPpmFile(recording.dir + "/frames" + name, recorded)) << name;
        ASSERT_TRUE(record::readPpmFile(dir + "/gles" + name, drawn)) << name;
        ASSERT_EQ(drawn.width, recorded.width);
        ASSERT_EQ(drawn.height, recorded.height);
        const int textBand = height / 8;
        const Difference scene = compare(recorded, drawn, textBand, height);
        const Difference text = compare(recorded, drawn, 0, textBand);
        std::printf("%s frame %llu: below the text mean %.3f, largest %d, %.3f%% off by more than 32; "
                    "text band mean %.2f, %.1f%% off\n",
                    s.name, static_cast<unsigned long long>(s.frame), scene.mean, scene.largest, 100 * scene.share,
                    text.mean, 100 * text.share);
        EXPECT_LT(scene.mean, 0.25) << "frame " << s.frame;
        EXPECT_LT(scene.share, 0.001) << "frame " << s.frame;
        EXPECT_LT(text.mean, 20.0) << "frame " << s.frame;
        EXPECT_LT(text.share, 0.15) << "frame " << s.frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, GlesFrames, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<Program>& p) { return std::string(p.param.name); });

}  // namespace
