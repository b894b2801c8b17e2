// tests/record/record_e2e_test.cpp -- the whole show recorded by each recorder, checked stage by
// stage on its pictures; two recordings give the same frames; bad input ends with a clear message; a
// new recording replaces the previous one's files whole or not at all.
//
// The recorder's fixed clock makes every frame number exact: the state line it writes per frame
// says which stage a frame belongs to, and the pictures it dumps around each change of state
// (the frame before and the frame after) show what the change did.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/show.h"
#include "assets/show_files.h"
#include "record/frame_pictures.h"
#include "tests/support/test_paths.h"
#include "tests/support/whole_show.h"

namespace {

constexpr int width = 320;  // small frames keep the run short; the drive's pace depends on the rate only
constexpr int height = 240;
constexpr int fps = 60;
static_assert(width == testsupport::wholeShowWidth && height == testsupport::wholeShowHeight &&
              fps == testsupport::wholeShowFps, "the whole-show checks measure the shared recording's frames");
constexpr int holdFrames = static_cast<int>(endHoldMilliseconds) * fps / 1000;  // the end screen's hold
constexpr double escapeSeconds = 93.0;  // the whole-show script's Escape

struct Program {
    const char* name;
    const char* recorder;
    bool accum;
};
const Program programs[] = {{"Teaser", "teaser_record", false}, {"TeaserAccum", "teaser_accum_record", true}};

// One line of --states: what the show said each frame showed.
struct FrameRow {
    uint64_t frame;
    uint32_t ms;
    std::string stage;  // the show's stage name
    int moved, loadingText, handOff;
    std::string status;  // the status text, spaces as underscores, "-" for none
    int panning, leadParked, secondParked, shadows, blur, sky, terrain, sheetStage;

    bool drive() const {
        for (int i = 0; i < show::stageCount; ++i)
            if (stage == show::stageName(static_cast<show::Stage>(i)))
                return show::isDrive(static_cast<show::Stage>(i));
        return false;
    }
    bool statusShown() const { return status != "-"; }
};

// The dumped frames, as the recorder's PPM writer writes them and its reader reads them back.
using Image = record::Picture;

const uint8_t* pixelAt(const Image& im, int x, int y) { return &im.rgb[(static_cast<size_t>(y) * im.width + x) * 3]; }
int luma(const Image& im, int x, int y) {
    const uint8_t* p = pixelAt(im, x, y);
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs a command line in `dir`; standard error joins standard output.
Outcome run(const std::string& dir, const std::string& command) {
    Outcome o;
    FILE* pipe = popen(("cd " + dir + " && " + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return o;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        o.output.append(buffer, n);
    const int status = pclose(pipe);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}

// A working directory with the pack's models/ and sound/, and its own messages.log.
std::string showDir(const std::string& name) {
    const std::string dir = testsupport::makeScratchDir(name);
    namespace fs = std::filesystem;
    fs::create_symlink(fs::path(testsupport::packDir()) / "models", fs::path(dir) / "models");
    fs::create_symlink(fs::path(testsupport::packDir()) / "sound", fs::path(dir) / "sound");
    return dir;
}

std::string recorderPath(const Program& p) { return testsupport::buildDir() + "/" + p.recorder; }

std::string sizeArgs() {
    return " --size " + std::to_string(width) + "x" + std::to_string(height) + " --fps " + std::to_string(fps);
}

std::vector<FrameRow> readStates(const std::string& path) {
    std::vector<FrameRow> rows;
    std::ifstream in(path);
    FrameRow r{};
    while (in >> r.frame >> r.ms >> r.stage >> r.moved >> r.loadingText >> r.handOff >> r.status >> r.panning >>
           r.leadParked >> r.secondParked >> r.shadows >> r.blur >> r.sky >> r.terrain >> r.sheetStage)
        rows.push_back(r);
    return rows;
}

std::vector<std::string> readHashes(const std::string& path) {
    std::vector<std::string> hashes;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string frame, ms, hash;
        fields >> frame >> ms >> hash;
        hashes.push_back(hash);
    }
    return hashes;
}

// --- Measures on pictures -------------------------------------------------------------------

// The status text's place: raster position (-45, 40) at depth -50 in the identity view, 90 degrees
// and the aspect of 1, so 5% in from the left and 10% down from the top; Helvetica 18 above and
// to the right of it.
struct RedExtent {
    int count = 0;
    int right = -1;
};
RedExtent statusInk(const Image& im) {
    RedExtent e;
    const int baseline = im.height / 10;
    for (int y = std::max(0, baseline - 18); y <= std::min(im.height - 1, baseline + 5); ++y)
        for (int x = std::max(0, im.width / 20 - 3); x < im.width * 3 / 4; ++x) {
            const uint8_t* p = pixelAt(im, x, y);
            if (p[0] >= 250 && p[1] <= 5 && p[2] <= 5) {
                ++e.count;
                e.right = std::max(e.right, x);
            }
        }
    return e;
}

double meanLuma(const Image& im, int y0, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < im.width; ++x)
            sum += luma(im, x, y);
    return sum / (static_cast<double>(y1 - y0) * im.width);
}

// Pixels of `lit` that `dark` shows at about a fifth (the shadow pass keeps 20% of a colour).
int darkenedPixels(const Image& lit, const Image& dark) {
    int n = 0;
    for (int y = 0; y < lit.height; ++y)
        for (int x = 0; x < lit.width; ++x) {
            const int a = luma(lit, x, y), b = luma(dark, x, y);
            if (a >= 40 && b * 3 <= a)
                ++n;
        }
    return n;
}

// Pixels that are not near black in `before` and near black in `after`, in rows y0..y1.
int turnedBlack(const Image& before, const Image& after, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < before.width; ++x)
            n += luma(before, x, y) > 30 && luma(after, x, y) < 8;
    return n;
}

// Pixels that differ clearly between `a` and `b` in rows y0..y1 (and columns up to x1, if given).
int differingPixels(const Image& a, const Image& b, int y0, int y1, int x1 = -1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < (x1 < 0 ? a.width : x1); ++x) {
            const uint8_t *p = pixelAt(a, x, y), *q = pixelAt(b, x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }
    return n;
}

// The per-pixel median of pictures of one view: what stands still in them. Riders that move
// through the pictures are in each pixel in only a few of them, so the median shows the view
// without them.
Image medianImage(const std::vector<Image>& images) {
    Image m = images.front();
    std::vector<uint8_t> values(images.size());
    for (size_t i = 0; i < m.rgb.size(); ++i) {
        for (size_t k = 0; k < images.size(); ++k)
            values[k] = images[k].rgb[i];
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        m.rgb[i] = values[values.size() / 2];
    }
    return m;
}

double median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// --- The whole show --------------------------------------------------------------------------

class WholeShow : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        const testsupport::WholeShowRecording recording = testsupport::wholeShowRecording(GetParam().recorder);
        dir = recording.dir;
        output = recording.output;
        ASSERT_EQ(recording.status, 0) << recording.output;
        rows = readStates(dir + "/states.txt");
        hashes = readHashes(dir + "/show.hashes.txt");
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(rows.size(), hashes.size()) << "a hash for every frame";
    }

    bool picture(uint64_t frame, Image& image) const {
        char name[64];
        std::snprintf(name, sizeof name, "/frames/frame_%06llu.ppm", static_cast<unsigned long long>(frame));
        return record::readPpmFile(dir + name, image);
    }
    // Frames of the run whose state passes `pick` and whose picture was dumped.
    template <class Pick>
    std::vector<uint64_t> dumped(Pick pick) const {
        std::vector<uint64_t> frames;
        Image im;
        for (const FrameRow& r : rows) {
            char name[64];
            std::snprintf(name, sizeof name, "/frames/frame_%06llu.ppm", static_cast<unsigned long long>(r.frame));
            if (pick(r) && std::filesystem::exists(dir + name))
                frames.push_back(r.frame);
        }
        return frames;
    }
    // The first frame at which `pick` starts to hold after a frame where it did not.
    template <class Pick>
    std::vector<uint64_t> onsets(Pick pick) const {
        std::vector<uint64_t> frames;
        for (size_t i = 1; i < rows.size(); ++i)
            if (pick(rows[i]) && !pick(rows[i - 1]))
                frames.push_back(rows[i].frame);
        return frames;
    }

    void checkVideo();   // the MP4's streams, rate and length, the sheet, the console lines
    void checkStages();  // every stage of the show on its pictures

    std::string dir, output;
    std::vector<FrameRow> rows;
    std::vector<std::string> hashes;
};

void WholeShow::checkVideo() {
    const Outcome probe = run(dir, "ffprobe -v error -show_entries stream=codec_type,codec_name,pix_fmt,width,height,"
                                   "r_frame_rate,avg_frame_rate,nb_frames,duration -of default=nw=1 show.mp4");
    ASSERT_EQ(probe.status, 0) << probe.output;
    const std::string& p = probe.output;
    EXPECT_NE(p.find("codec_name=h264"), std::string::npos) << p;
    EXPECT_NE(p.find("pix_fmt=yuv420p"), std::string::npos) << p;
    EXPECT_NE(p.find("width=320\nheight=240"), std::string::npos) << p;
    EXPECT_NE(p.find("r_frame_rate=60/1\navg_frame_rate=60/1"), std::string::npos) << p;
    EXPECT_NE(p.find("nb_frames=" + std::to_string(rows.size()) + "\n"), std::string::npos) << p;
    EXPECT_NE(p.find("codec_type=audio"), std::string::npos) << p;
    EXPECT_NE(p.find("codec_name=aac"), std::string::npos) << p;
    // Escape, the two flights of 50 and 70 frames, the hold of five seconds.
    const double seconds = static_cast<double>(rows.size()) / fps;
    EXPECT_NEAR(seconds, escapeSeconds + (endFlightFrames[0] + endFlightFrames[1]) / double(fps) + endHoldMilliseconds / 1000.0,
                2.0 / fps);
    // The sound track is the music, not silence.
    const Outcome volume = run(dir, "ffmpeg -hide_banner -nostdin -i show.mp4 -map 0:a -af volumedetect -f null -");
    const size_t at = volume.output.find("mean_volume: ");
    ASSERT_NE(at, std::string::npos) << volume.output;
    EXPECT_GT(std::atof(volume.output.c_str() + at + 13), -30.0) << volume.output.substr(at, 40);
    EXPECT_TRUE(std::filesystem::exists(dir + "/show.sheet.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/show.mp4.part")) << "no leftovers";
    EXPECT_NE(output.find("video:  show.mp4"), std::string::npos) << output;
    EXPECT_NE(output.find("sheet:  show.sheet.png"), std::string::npos) << output;
}

void WholeShow::checkStages() {
    Image first, im, other;
    ASSERT_TRUE(picture(0, first));
    ASSERT_EQ(first.width, width);

    // Titles fly in over the background picture, then the key-d model shows.
    {
        SCOPED_TRACE("titles");
        EXPECT_GT(meanLuma(first, 0, height), 20.0) << "the background picture";
        const std::vector<uint64_t> key = onsets([](const FrameRow& r) { return r.stage == "WaitingForD"; });
        ASSERT_EQ(key.size(), 1u);
        int flights = 0;
        for (int frames : titleFlightFrames)
            flights += frames;
        EXPECT_EQ(key[0], static_cast<uint64_t>(flights)) << "the six flights, one after the other";
        ASSERT_TRUE(picture(key[0], im));
        const int changed = differingPixels(first, im, 0, height);
        EXPECT_GT(changed, width * height / 100) << "titles and key model over the picture";
        EXPECT_LT(changed, width * height / 2) << "the picture stays behind them";
    }
    // The two loading texts take turns, 15 frames each, each different on the picture.
    {
        SCOPED_TRACE("loading");
        std::vector<int> runs;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].loadingText != 0) {
                if (runs.empty() || rows[i].loadingText != rows[i - 1].loadingText)
                    runs.push_back(0);
                ++runs.back();
            }
        ASSERT_GE(runs.size(), 4u);
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            EXPECT_EQ(runs[i], loadingTextFrames) << "run " << i;
        const std::vector<uint64_t> firstText = onsets([](const FrameRow& r) { return r.loadingText == 1; });
        const std::vector<uint64_t> secondText = onsets([](const FrameRow& r) { return r.loadingText == 2; });
        ASSERT_FALSE(firstText.empty());
        ASSERT_FALSE(secondText.empty());
        Image a, b, key;
        ASSERT_TRUE(picture(firstText[0], a));
        ASSERT_TRUE(picture(secondText[0], b));
        ASSERT_TRUE(picture(400, key));
        EXPECT_GT(differingPixels(a, b, height / 2, height), 8) << "two different texts (they differ by a dot)";
        EXPECT_GT(differingPixels(key, b, height / 2, height), 50) << "not the key-d model";
        EXPECT_GT(differingPixels(key, a, height / 2, height), 50) << "not the key-d model";
        // Left of the frames-per-second counter, the titles stay.
        EXPECT_EQ(differingPixels(a, b, 0, height / 3, width * 4 / 5), 0) << "the titles stay";
    }
    // The hand-off: the frame on which the title screen sees the loader end shows the background
    // alone, with the counter; the next frame is the drive's.
    {
        SCOPED_TRACE("hand-off");
        const std::vector<uint64_t> drive = onsets([](const FrameRow& r) { return r.drive(); });
        ASSERT_EQ(drive.size(), 1u);
        const uint64_t handOff = drive[0] - 1;
        EXPECT_EQ(rows[handOff].stage, "Loading") << "frame " << handOff;
        ASSERT_EQ(rows[handOff].handOff, 1) << "frame " << handOff;
        const std::vector<uint64_t> loading =
            dumped([&](const FrameRow& r) { return r.loadingText != 0 && r.frame < handOff; });
        ASSERT_FALSE(loading.empty());
        Image text, handOffPicture, driveStart;
        ASSERT_TRUE(picture(loading.back(), text));
        ASSERT_TRUE(picture(handOff, handOffPicture));
        ASSERT_TRUE(picture(drive[0], driveStart));
        // On the first frame the titles still wait outside the window, the second one just above
        // its top edge: below the top eighth that frame is the background alone.
        EXPECT_EQ(differingPixels(first, handOffPicture, height / 8, height), 0) << "the background alone";
        EXPECT_GT(differingPixels(text, handOffPicture, height / 8, height), width * height / 100)
            << "frame " << loading.back() << " has titles and a loading text, the hand-off frame neither";
        // (The accumulation blur mixes the earlier frames into the first drive frame.)
        EXPECT_GT(differingPixels(handOffPicture, driveStart, height / 8, height), width * height / 4)
            << "the next frame is the drive";
    }
    // The drive's status texts: red, at their place, one per stage of the script, blinking once
    // started. Every dumped drive frame is checked.
    {
        SCOPED_TRACE("status texts");
        std::map<int, std::vector<int>> rightEdges;  // by text: 0 press, 1 synchronise, 2 following, 3 waiting
        const std::map<std::string, int> texts = {
            {"Press_d_to_start", 0}, {"Synchronize...", 1}, {"Following...", 2}, {"Waiting...", 3}};
        const std::map<std::string, std::string> textOfStage = {{"FreeLoop", "Press_d_to_start"},
                                                                {"Synchronising", "Synchronize..."},
                                                                {"CameraRun", "Following..."},
                                                                {"Waiting", "Waiting..."}};
        int shown = 0, hidden = 0;
        for (uint64_t f : dumped([](const FrameRow& r) { return r.drive(); })) {
            const FrameRow& r = rows[f];
            ASSERT_TRUE(picture(f, im));
            const RedExtent e = statusInk(im);
            if (r.statusShown()) {
                ++shown;
                EXPECT_GT(e.count, 40) << "frame " << f << ": no red text";
                EXPECT_EQ(r.status, textOfStage.at(r.stage)) << "frame " << f << ": the text of its stage";
                ASSERT_EQ(texts.count(r.status), 1u) << r.status;
                const int text = texts.at(r.status);
                rightEdges[text].push_back(e.right);
            } else {
                ++hidden;
                EXPECT_EQ(e.count, 0) << "frame " << f << ": the text should blink off";
            }
        }
        EXPECT_GT(shown, 20);
        EXPECT_GT(hidden, 20);
        ASSERT_EQ(rightEdges.size(), 4u) << "all four texts seen";
        std::vector<int> typical;
        for (const auto& text : rightEdges) {
            for (int edge : text.second)
                EXPECT_EQ(edge, text.second.front()) << "text " << text.first << " keeps its width";
            typical.push_back(text.second.front());
        }
        // "Press d to start" is the longest, "Waiting..." the shortest; all four differ.
        EXPECT_GT(typical[0], typical[1]);
        EXPECT_GT(typical[1], typical[2]);
        EXPECT_GT(typical[2], typical[3]);
    }
    // Until the camera run the camera stands at its vantage point, so the free loop's pictures after
    // the synchronise request share one view; their median is that view without the riders, who
    // move through it. Pixels below the status text that differ from it are riders (with their
    // shadows and blur trails) or a view that has moved.
    {
        SCOPED_TRACE("drive view");
        // The lead is parked alone twice: while the second rider ends its loop, and after both were
        // parked, while the second rider starts again on its own.
        const auto leadParks = onsets([](const FrameRow& r) { return r.leadParked && !r.secondParked; });
        const auto bothPark = onsets([](const FrameRow& r) { return r.leadParked && r.secondParked; });
        ASSERT_EQ(leadParks.size(), 2u);
        ASSERT_EQ(bothPark.size(), 1u);
        const uint64_t parkFrame = leadParks[0];
        const uint64_t bothFrame = bothPark[0];
        const std::vector<uint64_t> loop = dumped([&](const FrameRow& r) {
            return r.stage == "Synchronising" && !r.leadParked && r.frame < parkFrame;
        });
        ASSERT_GE(loop.size(), 5u);
        ASSERT_EQ(loop.back(), parkFrame - 1) << "the frame before the lead is parked";
        std::vector<Image> loopPictures(loop.size());
        for (size_t i = 0; i < loop.size(); ++i)
            ASSERT_TRUE(picture(loop[i], loopPictures[i]));
        const Image still = medianImage(loopPictures);
        const int top = height / 10 + 6;  // below the status text and the counter
        auto departure = [&](const Image& shown) { return differingPixels(still, shown, top, height); };
        // Frames at least ten frames apart (three ticks and more) from a list of dumped frames.
        auto spaced = [](const std::vector<uint64_t>& frames) {
            std::vector<uint64_t> kept;
            for (uint64_t f : frames)
                if (kept.empty() || f >= kept.back() + 10)
                    kept.push_back(f);
            return kept;
        };
        // How much consecutive pictures of `frames` differ, the median over the list.
        auto motion = [&](const std::vector<uint64_t>& frames) {
            std::vector<int> changes;
            Image a, b;
            for (size_t i = 1; i < frames.size(); ++i) {
                if (!picture(frames[i - 1], a) || !picture(frames[i], b)) {
                    ADD_FAILURE() << "no picture of frame " << frames[i - 1] << " or " << frames[i];
                    return -1.0;
                }
                changes.push_back(differingPixels(a, b, top, height));
            }
            return median(changes);
        };
        const double loopMotion = motion(spaced(loop));

        // The synchronisation parks the riders below the ground. Both are far from the camera, out
        // of sight, on the ticks that park them; in the free loop before, they show in every frame.
        {
            SCOPED_TRACE("parking");
            for (size_t i = 0; i < loop.size(); ++i)
                EXPECT_GT(departure(loopPictures[i]), 50) << "frame " << loop[i] << ": riders drive by";
            const std::vector<uint64_t> bothParked =
                dumped([](const FrameRow& r) { return r.leadParked && r.secondParked; });
            ASSERT_FALSE(bothParked.empty());
            for (uint64_t f : bothParked) {
                ASSERT_TRUE(picture(f, im));
                EXPECT_EQ(departure(im), 0) << "frame " << f << ": both riders are parked, yet one shows";
            }
            // While the lead is parked the second rider drives its loop to the end, out of sight at
            // last: then no rider shows at all.
            const std::vector<uint64_t> leadParked = dumped([&](const FrameRow& r) {
                return r.leadParked && !r.secondParked && r.frame >= parkFrame && r.frame < bothFrame;
            });
            ASSERT_FALSE(leadParked.empty());
            int fewest = width * height;
            for (uint64_t f : leadParked) {
                ASSERT_TRUE(picture(f, im));
                fewest = std::min(fewest, departure(im));
            }
            EXPECT_EQ(fewest, 0) << "the parked lead shows while the second rider is out of sight";
        }
        // The camera run: 50 ticks of pan-in at the vantage point, then the camera travels its path.
        // The path leaves the vantage point along the line of sight, so the pan-in, which moves the
        // look-at point along the path's first step, keeps the free loop's view; the follow leaves it.
        {
            SCOPED_TRACE("camera run");
            const auto run = onsets([](const FrameRow& r) { return r.stage == "CameraRun"; });
            const auto pan = onsets([](const FrameRow& r) { return r.drive() && r.panning; });
            ASSERT_EQ(run.size(), 1u);
            ASSERT_EQ(pan.size(), 1u);
            EXPECT_EQ(pan[0], run[0]) << "the pan-in begins with the camera run";
            const auto panFrames =
                std::count_if(rows.begin(), rows.end(), [](const FrameRow& r) { return r.panning; });
            EXPECT_EQ(panFrames, 150) << "50 ticks, one every third frame";
            const std::vector<uint64_t> panning = dumped([](const FrameRow& r) { return r.drive() && r.panning; });
            ASSERT_GE(panning.size(), 3u);
            for (uint64_t f : panning) {
                ASSERT_TRUE(picture(f, im));
                EXPECT_LT(departure(im), width * height / 50) << "frame " << f << ": the view should stay";
            }
            // From ten ticks into the follow on, the view is far from the vantage point's and moves on.
            const uint64_t followFrom = pan[0] + static_cast<uint64_t>(panFrames) + 30;
            const std::vector<uint64_t> follow = dumped([&](const FrameRow& r) {
                return r.stage == "CameraRun" && !r.panning && r.frame >= followFrom;
            });
            ASSERT_GE(follow.size(), 10u);
            for (uint64_t f : follow) {
                ASSERT_TRUE(picture(f, im));
                EXPECT_GT(departure(im), width * height / 4) << "frame " << f << ": the camera has left";
            }
            const double followMotion = motion(spaced(follow));
            EXPECT_GT(followMotion, width * height / 5) << "the follow's view keeps moving";
            EXPECT_LT(loopMotion, width * height / 50) << "the free loop's view stands still";
        }
    }
    // Shadows: switching them off lightens the darkened pixels by the riders, switching them on
    // darkens them again; one frame apart, so the riders have hardly moved. Across the blur's
    // switch, one frame apart as well, nothing of the kind happens.
    {
        SCOPED_TRACE("shadows");
        const auto off = onsets([](const FrameRow& r) { return r.drive() && !r.shadows; });
        const auto on = onsets([](const FrameRow& r) { return r.drive() && r.shadows; });
        const auto noBlur = onsets([](const FrameRow& r) { return r.drive() && !r.blur; });
        ASSERT_EQ(off.size(), 1u);
        ASSERT_FALSE(on.empty());
        ASSERT_EQ(noBlur.size(), 1u);
        const uint64_t back = on.back();
        ASSERT_TRUE(picture(off[0] - 1, im) && picture(off[0], other));
        const int gone = darkenedPixels(other, im);
        ASSERT_TRUE(picture(back - 1, im) && picture(back, other));
        const int returned = darkenedPixels(im, other);
        ASSERT_TRUE(picture(noBlur[0] - 1, im) && picture(noBlur[0], other));
        const int control = std::max(darkenedPixels(im, other), darkenedPixels(other, im));
        EXPECT_GT(gone, 40) << "shadows on: darkened pixels that go at s";
        EXPECT_GT(returned, 40) << "shadows back on at s: none while they were off";
        EXPECT_LT(control * 4, std::min(gone, returned)) << "the riders' own motion darkens little";
    }
    // Blur: with it off, a frame without a drive tick repeats the one before exactly (the camera
    // stands still in the free loop); with it on, the blur keeps changing the picture.
    {
        SCOPED_TRACE("blur");
        int offFrames = 0, offRepeats = 0, onFrames = 0, onRepeats = 0;
        for (size_t i = 1; i < rows.size(); ++i) {
            const FrameRow& r = rows[i];
            if (r.stage != "FreeLoop" || rows[i - 1].blur != r.blur)
                continue;
            const bool repeat = hashes[i] == hashes[i - 1];
            (r.blur ? onFrames : offFrames) += 1;
            (r.blur ? onRepeats : offRepeats) += repeat;
        }
        ASSERT_GT(offFrames, fps / 2);
        // Ticks come every third frame at 60 a second; the texture blur captures every second one.
        EXPECT_GE(offRepeats * 2, offFrames) << "blur off: two frames in three have no tick and repeat";
        EXPECT_LT(onRepeats * 2, onFrames) << "blur on: the blur keeps changing the picture";
        const auto off = onsets([](const FrameRow& r) { return r.drive() && !r.blur; });
        ASSERT_EQ(off.size(), 1u);
        ASSERT_TRUE(picture(off[0] - 1, im) && picture(off[0], other));
        EXPECT_GT(differingPixels(im, other, 0, height), 20) << "blur on and off differ";
    }
    // Sky (h) and terrain (t): the parts they cover are black after a second without them (the
    // accumulation blur fades them out over some frames rather than at once).
    {
        SCOPED_TRACE("sky and terrain");
        const auto noSky = onsets([](const FrameRow& r) { return r.drive() && !r.sky; });
        const auto sky = onsets([](const FrameRow& r) { return r.drive() && r.sky; });
        ASSERT_EQ(noSky.size(), 1u);
        ASSERT_FALSE(sky.empty());
        ASSERT_TRUE(picture(noSky[0] - 1, im) && picture(sky.back() - 1, other));
        EXPECT_GT(turnedBlack(im, other, 0, height / 2), width * height / 10) << "sky off";
        const auto noTerrain = onsets([](const FrameRow& r) { return r.drive() && !r.terrain; });
        const auto terrain = onsets([](const FrameRow& r) { return r.drive() && r.terrain; });
        ASSERT_EQ(noTerrain.size(), 1u);
        ASSERT_FALSE(terrain.empty());
        ASSERT_TRUE(picture(noTerrain[0] - 1, im) && picture(terrain.back() - 1, other));
        EXPECT_GT(turnedBlack(im, other, height / 2, height), width * height / 10) << "terrain off";
        EXPECT_LT(turnedBlack(im, other, 0, height / 3), width * height / 30) << "the sky stays";
    }
    // The end screen: its texts arrive over the picture, the last picture holds five seconds.
    {
        SCOPED_TRACE("end screen");
        const auto end = onsets([](const FrameRow& r) { return r.stage == "EndScreen" && r.moved; });
        const auto rest = onsets([](const FrameRow& r) { return r.stage == "EndScreen" && !r.moved; });
        ASSERT_EQ(end.size(), 1u);
        ASSERT_EQ(rest.size(), 1u);
        EXPECT_EQ(rest[0] - end[0], static_cast<uint64_t>(endFlightFrames[0] + endFlightFrames[1]))
            << "the two flights, one after the other";
        ASSERT_TRUE(picture(end[0], im) && picture(rest[0], other));
        EXPECT_GT(differingPixels(im, other, 0, height), width * height / 100) << "the texts arrive";
        EXPECT_LT(differingPixels(first, other, 0, height), width * height / 2) << "over the picture";
        // The frame on which the second text takes its last step shows both at rest; the
        // recording then holds it for five seconds until the show ends itself.
        EXPECT_EQ(rows.size() - rest[0], static_cast<size_t>(holdFrames)) << "five seconds, then the exit";
        for (size_t i = rest[0]; i < rows.size(); ++i)
            ASSERT_EQ(hashes[i], hashes[rest[0] - 1]) << "frame " << i << " of the hold";
    }
    // No error line in the show's own log.
    const std::string log = testsupport::readFile(dir + "/messages.log");
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

// The recording that the whole-show checks here and the GLES driver's comparison read, made afresh:
// ctest runs this first, as their setup, so the long part runs once per program.
class RecordWholeShow : public ::testing::TestWithParam<Program> {};

TEST_P(RecordWholeShow, Once) {
    const testsupport::WholeShowRecording recording = testsupport::wholeShowRecording(GetParam().recorder, true);
    ASSERT_EQ(recording.status, 0) << recording.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, RecordWholeShow, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<Program>& p) { return std::string(p.param.name); });

// One recording per program serves both groups of checks.
TEST_P(WholeShow, VideoWithSoundAndEveryStageOnThePicture) {
    {
        SCOPED_TRACE("video");
        checkVideo();
    }
    checkStages();
}

INSTANTIATE_TEST_SUITE_P(Programs, WholeShow, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<Program>& p) { return std::string(p.param.name); });

// --- The end screen's hold, wherever Escape comes -----------------------------------------------

// On the recorder's fixed clock the hold is exact: from the frame that shows both texts at rest,
// five seconds of frames, then the show's own end. The window tests see the same programs on the
// wall clock, where only a lower bound can be measured without sampling by the clock.
struct EscapeCase {
    const char* name;
    const char* recorder;
    const char* script;
    const char* args;
};
const EscapeCase escapeCases[] = {
    {"AtTitle", "teaser_record", "2 Escape\n", ""},
    {"AtTitleAccum", "teaser_accum_record", "2 Escape\n", ""},
    // The hand-off held far beyond Escape: the end screen comes while the loading texts show.
    {"DuringLoading", "teaser_record", "7.5 d\n8 Escape\n", " --loading-frames 100000"},
    {"DuringDrive", "teaser_record", "7.5 d\n10.5 Escape\n", ""},
};

class RecorderEndScreen : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RecorderEndScreen, HoldsFiveSecondsAfterItsTextsThenTheShowEnds) {
    const EscapeCase& c = GetParam();
    const std::string dir = showDir(std::string("record_end_") + c.name);
    ASSERT_TRUE(testsupport::writeFile(dir + "/keys.txt", c.script));
    const Outcome o = run(dir, testsupport::buildDir() + "/" + c.recorder + sizeArgs() +
                                   " --script keys.txt --states states.txt --out x.mp4" + c.args);
    ASSERT_EQ(o.status, 0) << o.output;
    const std::vector<FrameRow> rows = readStates(dir + "/states.txt");
    size_t escape = rows.size(), rest = rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].stage == "EndScreen" && escape == rows.size())
            escape = i;
        if (rows[i].stage == "EndScreen" && !rows[i].moved && rest == rows.size())
            rest = i;
    }
    ASSERT_LT(escape, rows.size()) << "no end screen";
    ASSERT_GT(escape, 0u);
    const std::string before = rows[escape - 1].stage;
    if (std::string(c.name) == "DuringLoading") {
        EXPECT_EQ(before, "Loading");
    } else if (std::string(c.name) == "DuringDrive") {
        EXPECT_TRUE(rows[escape - 1].drive()) << before;
    } else {
        EXPECT_NE(before.find("Title"), std::string::npos) << before;
    }
    ASSERT_LT(rest, rows.size()) << "the texts never came to rest";
    EXPECT_EQ(rest - escape, static_cast<size_t>(endFlightFrames[0] + endFlightFrames[1])) << "the two flights";
    EXPECT_EQ(rows.size() - rest, static_cast<size_t>(holdFrames)) << "five seconds, then the exit";
    const std::vector<std::string> hashes = readHashes(dir + "/x.hashes.txt");
    ASSERT_EQ(hashes.size(), rows.size());
    for (size_t i = rest; i < hashes.size(); ++i)
        ASSERT_EQ(hashes[i], hashes[rest]) << "frame " << i << " of the hold";
}

INSTANTIATE_TEST_SUITE_P(Table, RecorderEndScreen, ::testing::ValuesIn(escapeCases),
                         [](const ::testing::TestParamInfo<EscapeCase>& p) { return std::string(p.param.name); });

// --- Two recordings, bad input -----------------------------------------------------------------

class Recorder : public ::testing::TestWithParam<Program> {};

TEST_P(Recorder, TwoRecordingsOfOneScriptGiveTheSameFrames) {
    // Through the titles, loading and into the drive with its blur.
    const std::string dir = showDir(std::string("record_twice_") + GetParam().name);
    const std::string common = recorderPath(GetParam()) + sizeArgs() + " --length 9.5";
    const Outcome a = run(dir, common + " --out a.mp4");
    ASSERT_EQ(a.status, 0) << a.output;
    const Outcome b = run(dir, common + " --out b.mp4");
    ASSERT_EQ(b.status, 0) << b.output;
    const std::vector<std::string> first = readHashes(dir + "/a.hashes.txt");
    EXPECT_EQ(first.size(), static_cast<size_t>(9.5 * fps));
    EXPECT_EQ(first, readHashes(dir + "/b.hashes.txt"));
}

// The recorders install the crash report before anything else: a fatal signal while one waits for
// its X server (a stand-in that sends the signal to the recorder that started it, then waits) gives
// the line and a stack naming the recorder, and the signal still ends it.
TEST_P(Recorder, ACrashSaysWhereAndTheSignalStillEndsIt) {
    const std::string dir = showDir(std::string("record_crash_") + GetParam().name);
    const std::string bin = dir + "/bin";
    std::filesystem::create_directory(bin);
    ASSERT_TRUE(testsupport::writeFile(bin + "/Xvfb", "#!/bin/sh\nkill -SEGV $PPID\nexec sleep 60\n"));
    std::filesystem::permissions(bin + "/Xvfb", std::filesystem::perms::owner_all);
    const Outcome o = run(dir, "env PATH=" + bin + ":/usr/bin:/bin " + recorderPath(GetParam()) + sizeArgs() +
                                   " --out x.mp4 --length 1");
    EXPECT_EQ(o.status, 128 + SIGSEGV) << o.output;
    EXPECT_NE(o.output.find("teaser_record: crashed (SIGSEGV); the stack of the thread that crashed"),
              std::string::npos)
        << o.output;
    EXPECT_NE(o.output.find(std::string(GetParam().recorder) + "("), std::string::npos) << "a frame of the recorder\n"
                                                                                       << o.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, Recorder, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<Program>& p) { return std::string(p.param.name); });

struct BadCase {
    const char* name;
    const char* script;   // written to bad.txt when not null
    const char* args;
    const char* path;     // PATH for the recorder: "" keeps it; "noffmpeg" and "badffmpeg" make one
    const char* message;
};
const BadCase badCases[] = {
    {"BadScriptLine", "0 n\nlater d\n", "--script bad.txt", "", "line 2: not a time"},
    {"UnknownKeyName", "0 n\n1 Return\n", "--script bad.txt", "", "unknown key name \"Return\""},
    {"UnwritableOutput", nullptr, "--out no/such/folder/x.mp4", "", "cannot write no/such/folder/x.mp4"},
    {"ScriptWithoutEnd", "0 d\n", "--script bad.txt", "", "never presses Escape"},
    {"FfmpegMissing", nullptr, "--length 1", "noffmpeg", "ffmpeg not found"},
    {"FfmpegFailing", nullptr, "--length 1", "badffmpeg", "encoding failed: ffmpeg failed with status 3"},
    {"FpsWithoutItsScript", nullptr, "--fps 30", "", "times are for 60 frames a second"},
};

class RecorderBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(RecorderBadInput, EndsWithAMessageAndNoVideo) {
    const BadCase& c = GetParam();
    const std::string dir = showDir(std::string("record_bad_") + c.name);
    if (c.script) {
        ASSERT_TRUE(testsupport::writeFile(dir + "/bad.txt", c.script));
    }
    std::string env;
    if (std::string(c.path) != "") {
        // A PATH with Xvfb but without (or with a broken) ffmpeg.
        const std::string bin = dir + "/bin";
        std::filesystem::create_directory(bin);
        std::filesystem::create_symlink("/usr/bin/Xvfb", bin + "/Xvfb");
        if (std::string(c.path) == "badffmpeg") {
            ASSERT_TRUE(testsupport::writeFile(bin + "/ffmpeg", "#!/bin/sh\nexit 3\n"));
            std::filesystem::permissions(bin + "/ffmpeg", std::filesystem::perms::owner_all);
        }
        env = "env PATH=" + bin + " ";
    }
    const Outcome o = run(dir, env + recorderPath(programs[0]) + sizeArgs() + " --out x.mp4 " + c.args);
    EXPECT_NE(o.status, 0) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.mp4")) << "no video that looks complete";
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.mp4.part"));
}

INSTANTIATE_TEST_SUITE_P(Table, RecorderBadInput, ::testing::ValuesIn(badCases),
                         [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// --- A recording that fails ---------------------------------------------------------------

// Every ending but the show's own end and the end of --length is a failure: the recorder stops
// ffmpeg, removes what it had written, says why in one line that quotes the show's last error and
// names the show's console file, and ends with a non-zero status.
struct FailureCase {
    const char* name;
    const char* brokenFile;  // a file of the pack replaced by 100 random bytes ("" none; "-" no pack at all)
    const char* fakeXvfb;    // the body of an Xvfb wrapper put first on PATH ("" for the real one)
    const char* waitFor;     // a stage name the states file must show before `then` ("" none)
    const char* then;        // shell to run once it does: the fault
    const char* args;
    int status;
    const char* reason;
    const char* quoted;  // in the show's last error line ("" none)
};
// The wrapper records its process id: exec keeps it for the real server.
#define REAL_XVFB "echo $$ > xvfb.pid\nexec /usr/bin/Xvfb \"$@\""
const FailureCase failureCases[] = {
    {"UnreadableTextureAtTheHandOff", "models/plux_red.bmp", "", "", "", "--length 20", 1,
     "the show ended with status 1", "Error in loadTexture: Unable to read the picture: models/plux_red.bmp!"},
    {"StartedWithoutThePack", "-", "", "", "", "--length 5", 1, "the show ended with status 1",
     "Error in loadTexture: Unable to read the picture: models/screenshot.bmp!"},
    {"DisplayWithoutGlx", "", REAL_XVFB " -extension GLX", "", "", "--length 5", 1, "GLUT: ", ""},
    {"XServerGoneWhileTheHandOffIsHeld", "", REAL_XVFB, "Loading", "kill -9 $(cat xvfb.pid)",
     "--length 60 --loading-frames 100000", 1, "the X server went away", ""},
    {"CrashInTheDrive", "", REAL_XVFB, "FreeLoop", "kill -SEGV $rec", "--length 30", 128 + SIGSEGV,
     "crashed (SIGSEGV)", ""},
};
#undef REAL_XVFB

class RecorderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RecorderFailure, LeavesNoVideoAndSaysWhyInOneLine) {
    const FailureCase& c = GetParam();
    namespace fs = std::filesystem;
    std::string dir;
    if (std::string(c.brokenFile).empty()) {
        dir = showDir(std::string("record_failure_") + c.name);
    } else {
        dir = testsupport::makeScratchDir(std::string("record_failure_") + c.name);
        if (std::string(c.brokenFile) != "-") {
            // The pack, file by file, with the one file broken.
            fs::create_symlink(fs::path(testsupport::packDir()) / "sound", fs::path(dir) / "sound");
            fs::create_directory(dir + "/models");
            for (const auto& entry : fs::directory_iterator(fs::path(testsupport::packDir()) / "models"))
                if ("models/" + entry.path().filename().string() != c.brokenFile)
                    fs::create_symlink(entry.path(), fs::path(dir) / "models" / entry.path().filename());
            std::string noise(100, '\0');
            for (size_t i = 0; i < noise.size(); ++i)
                noise[i] = static_cast<char>(i * 97 + 13);
            ASSERT_TRUE(testsupport::writeFile(dir + "/" + c.brokenFile, noise));
        }
    }
    std::string path;
    if (*c.fakeXvfb) {
        fs::create_directory(dir + "/bin");
        ASSERT_TRUE(testsupport::writeFile(dir + "/bin/Xvfb", std::string("#!/bin/sh\n") + c.fakeXvfb + "\n"));
        fs::permissions(dir + "/bin/Xvfb", fs::perms::owner_all);
        path = "PATH=" + dir + "/bin:$PATH ";
    }
    // The recorder in the background; the fault once the states file shows the stage (polled,
    // never timed); then the recorder's end, or a kill after a minute if it hangs.
    std::string script = path + recorderPath(programs[0]) + sizeArgs() + " --out x.mp4 --states states.txt " +
                         c.args + " >out.txt 2>&1 & rec=$!\n";
    if (*c.waitFor)
        script += std::string("for i in $(seq 1200); do grep -q ' ") + c.waitFor +
                  " ' states.txt 2>/dev/null && break; kill -0 $rec 2>/dev/null || break; sleep 0.05; done\n" +
                  c.then + "\n";
    script += "for i in $(seq 1200); do kill -0 $rec 2>/dev/null || break; sleep 0.05; done\n"
              "kill -0 $rec 2>/dev/null && { kill -9 $rec; echo HUNG; }\n"
              "wait $rec; echo \"status=$?\"\n";
    ASSERT_TRUE(testsupport::writeFile(dir + "/run.sh", script));
    const Outcome o = run(dir, "sh run.sh");
    const std::string out = testsupport::readFile(dir + "/out.txt");
    EXPECT_EQ(o.output.find("HUNG"), std::string::npos) << "the recorder did not end\n" << out;
    EXPECT_NE(o.output.find("status=" + std::to_string(c.status) + "\n"), std::string::npos) << o.output << out;
    const std::string line = std::string("teaser_record: the recording failed: ") + c.reason;
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << out;
    const std::string said = out.substr(at, out.find('\n', at) - at);
    EXPECT_NE(said.find("; the show's output: x.console.txt"), std::string::npos) << said;
    if (*c.quoted) {
        EXPECT_NE(said.find(std::string("the show's last error line: \"") + c.quoted + "\""), std::string::npos)
            << said;
    }
    for (const char* left : {"x.mp4", "x.mp4.part", "x.mp4.video.part", "x.mp4.sound.part.wav", "x.sheet.png",
                             "x.sheet.png.part.png", "x.hashes.txt", "x.hashes.txt.part"})
        EXPECT_FALSE(fs::exists(dir + "/" + left)) << left << " left behind";
    EXPECT_TRUE(fs::exists(dir + "/x.console.txt")) << "the show's own output stays";
}

INSTANTIATE_TEST_SUITE_P(Table, RecorderFailure, ::testing::ValuesIn(failureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

// --- The previous recording's files ------------------------------------------------------------

// A folder holds one recording's video, sheet and hash list: a new recording under the same name
// replaces them only when it publishes its own, all three together. One that fails, early or while
// publishing, leaves the previous set as it was and nothing of its own under a final name.
struct PublishCase {
    const char* name;
    bool badFfmpeg;     // an ffmpeg that fails: the recording fails midway
    const char* fault;  // shell run once the first frame is recorded ("" none)
    int status;
    const char* message;
    bool previousStays;  // else the new recording replaces the whole previous set
};
const PublishCase publishCases[] = {
    {"SuccessReplacesThePreviousSet", false, "", 0, "recorded ", false},
    {"FailureMidwayKeepsThePreviousSet", true, "", 1, "encoding failed", true},
    // The video's rename fails after the hash list and the sheet got theirs: a folder has taken
    // its name (the previous video's) during the recording.
    {"VideoRenameFailingPutsThePreviousSetBack", false, "rm x.mp4 && mkdir x.mp4", 1,
     "cannot rename x.mp4.part to x.mp4", true},
};

class RecorderPublish : public ::testing::TestWithParam<PublishCase> {};

TEST_P(RecorderPublish, ThePreviousSetIsReplacedWholeOrKept) {
    const PublishCase& c = GetParam();
    namespace fs = std::filesystem;
    const std::string dir = showDir(std::string("record_publish_") + c.name);
    const char* finals[] = {"x.mp4", "x.sheet.png", "x.hashes.txt"};
    for (const char* f : finals) {
        ASSERT_TRUE(testsupport::writeFile(dir + "/" + f, std::string("the previous recording's ") + f + "\n"));
    }
    std::string env;
    if (c.badFfmpeg) {
        fs::create_directory(dir + "/bin");
        fs::create_symlink("/usr/bin/Xvfb", dir + "/bin/Xvfb");
        ASSERT_TRUE(testsupport::writeFile(dir + "/bin/ffmpeg", "#!/bin/sh\nexit 3\n"));
        fs::permissions(dir + "/bin/ffmpeg", fs::perms::owner_all);
        env = "env PATH=" + dir + "/bin ";
    }
    // The fault once the states file shows the first frame (polled, never timed): well before the
    // end of a three-second recording.
    std::string script = env + recorderPath(programs[0]) + sizeArgs() +
                         " --out x.mp4 --states states.txt --length 3 >out.txt 2>&1 & rec=$!\n";
    if (*c.fault)
        script += std::string("for i in $(seq 1200); do test -s states.txt && break; "
                              "kill -0 $rec 2>/dev/null || break; sleep 0.05; done\n") +
                  c.fault + "\n";
    script += "wait $rec; echo \"status=$?\"\n";
    ASSERT_TRUE(testsupport::writeFile(dir + "/run.sh", script));
    const Outcome o = run(dir, "sh run.sh");
    const std::string out = testsupport::readFile(dir + "/out.txt");
    EXPECT_NE(o.output.find("status=" + std::to_string(c.status) + "\n"), std::string::npos) << o.output << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    for (const char* f : finals) {
        const std::string path = dir + "/" + f;
        if (*c.fault && std::string(f) == "x.mp4") {
            EXPECT_TRUE(fs::is_directory(path)) << "the folder in the way is left alone";
            continue;
        }
        const std::string previous = std::string("the previous recording's ") + f + "\n";
        if (c.previousStays) {
            EXPECT_TRUE(testsupport::readFile(path) == previous) << f << " is not the previous recording's";
        } else {
            EXPECT_TRUE(fs::is_regular_file(path)) << f;
            EXPECT_TRUE(testsupport::readFile(path) != previous) << f << " was not replaced";
        }
    }
    if (!c.previousStays) {
        EXPECT_EQ(readHashes(dir + "/x.hashes.txt").size(), static_cast<size_t>(3 * fps));
    }
    // Nothing partial and no previous file moved aside stays behind.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".part"), std::string::npos) << name << " left behind";
        EXPECT_EQ(name.find(".previous"), std::string::npos) << name << " left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RecorderPublish, ::testing::ValuesIn(publishCases),
                         [](const ::testing::TestParamInfo<PublishCase>& p) { return std::string(p.param.name); });

}  // namespace
