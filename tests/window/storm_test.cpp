// tests/window/storm_test.cpp -- storms of random keys from the key table on every screen, window
// sizes the show was not made for, and pause and resume, on the test builds of both programs that
// report every OpenGL error a frame leaves. No crash, no hang, no error line, and the end screen
// still ends the show with status 0.
//
// TEASER_STORM_KEYS sets the keys per screen (default 300, a few seconds each), TEASER_STORM_SEED
// the random sequence (default 1); scripts/storm.sh runs long storms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "record/frame_pictures.h"
#include "tests/support/test_paths.h"
#include "tests/window/held_loading_support.h"
#include "tests/window/window_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using windowtest::HeldLoading;
using windowtest::Image;
using windowtest::Program;

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;
constexpr char escape = static_cast<char>(show::escapeKey);

// The key table: Escape, + and 0, and each letter key in both cases.
const std::string everyKey = escape + std::string("+0bBcCdDhHlLmMoOpPsStT");
// The table without the keys that leave a screen (Escape always, d on the title screen).
const std::string keysThatStayOnTitle = "+0bBcChHlLmMoOpPsStT";
const std::string keysThatStay = "+0bBcCdDhHlLmMoOpPsStT";
// What key + prints on the console, without a line break.
const std::string plusText = "fuck";

int environmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

int keysPerScreen() { return environmentNumber("TEASER_STORM_KEYS", 300); }
unsigned stormSeed() { return static_cast<unsigned>(environmentNumber("TEASER_STORM_SEED", 1)); }

size_t occurrences(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// The first few report lines in console or log text (+ and l print without a line break, so a
// report can start inside a line), or "" when there is none.
std::string firstReports(const std::string& text) {
    constexpr int shown = 5;
    std::string found;
    int count = 0;
    for (const std::string& line : windowtest::textLines(text)) {
        const size_t at = std::min(line.find("Error in "), line.find("Warning in "));
        if (at != std::string::npos && count++ < shown)
            found += line.substr(at) + "\n";
    }
    return count > shown ? found + "... " + std::to_string(count) + " report lines in all\n" : found;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Mean colours of four blocks near the corners, clear of the texts and the frame counter: they
// show the title's picture until the drive replaces it.
struct Corners {
    double mean[4][3] = {};
};

bool cornersOf(const Image& image, Corners& corners) {
    if (image.width != windowWidth || image.height != windowHeight)
        return false;
    constexpr int side = 60;
    const int blocks[4][2] = {{20, 20}, {620, 20}, {20, 520}, {720, 520}};
    for (int b = 0; b < 4; ++b) {
        double sum[3] = {0, 0, 0};
        for (int y = blocks[b][1]; y < blocks[b][1] + side; ++y) {
            for (int x = blocks[b][0]; x < blocks[b][0] + side; ++x) {
                const windowtest::Rgb p = image.at(x, y);
                sum[0] += p.r;
                sum[1] += p.g;
                sum[2] += p.b;
            }
        }
        for (int c = 0; c < 3; ++c)
            corners.mean[b][c] = sum[c] / (side * side);
    }
    return true;
}

// Blocks whose mean colour moved by more than 20 in some channel.
int changedCorners(const Corners& a, const Corners& b) {
    int changed = 0;
    for (int i = 0; i < 4; ++i) {
        bool moved = false;
        for (int c = 0; c < 3; ++c)
            moved = moved || std::abs(a.mean[i][c] - b.mean[i][c]) > 20;
        changed += moved;
    }
    return changed;
}

// Sends random keys and keeps count of what must follow from them: the pause that key 0 toggles,
// and the + presses, which each print plusText once the program has handled them.
class Storm {
public:
    Storm(Program& program, unsigned seed) : show(program), random(seed) {}

    // `count` keys drawn from `keys`, one at a time as fast as the server takes them.
    ::testing::AssertionResult send(const std::string& keys, int count) {
        std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
        for (int i = 0; i < count; ++i) {
            const char key = keys[pick(random)];
            if (auto pressed = press(key); !pressed)
                return pressed << " (key " << i + 1 << " of " << count << ")";
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult press(char key) {
        if (!show.running())
            return ::testing::AssertionFailure() << "the program ended during the storm";
        if (!show.pressChar(key)) {
            const std::string name = key == escape ? "Escape" : std::string(1, key);
            return ::testing::AssertionFailure() << "the key '" << name << "' could not be sent";
        }
        ++sent;
        pluses += key == '+';
        escapes += key == escape;
        paused = key == '0' ? !paused : paused;
        cullingPresses += key == 'b' || key == 'B';
        skyHidden = key == 'h' || key == 'H' ? !skyHidden : skyHidden;
        terrainHidden = key == 't' || key == 'T' ? !terrainHidden : terrainHidden;
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult resume() { return paused ? press('0') : ::testing::AssertionSuccess(); }

    // Face culling off again. Key b switches it at once on every screen: the first press turns it
    // off (it is off on the title already), the second on, and so on. On, it culls the title's
    // picture, whose corners run clockwise.
    ::testing::AssertionResult showTitlePicture() {
        return cullingPresses > 0 && cullingPresses % 2 == 0 ? press('b') : ::testing::AssertionSuccess();
    }

    // Sky and terrain drawn again, so that the drive looks unlike the title's picture.
    ::testing::AssertionResult showSkyAndTerrain() {
        if (skyHidden) {
            if (auto pressed = press('h'); !pressed)
                return pressed;
        }
        return terrainHidden ? press('t') : ::testing::AssertionSuccess();
    }

    // One more +, then waits until the program has printed a plusText for every + so far: every
    // key sent before has been handled, and the program still takes keys. It leaves the pause as
    // the storm left it: a paused program handles keys too.
    ::testing::AssertionResult handledAll(double seconds) {
        if (auto pressed = press('+'); !pressed)
            return pressed;
        const size_t expected = static_cast<size_t>(pluses);
        if (show.waitForOutput([&](const std::string& out) { return occurrences(out, plusText) >= expected; },
                               seconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "after " << sent << " keys the program printed "
                                             << occurrences(show.output(), plusText) << " of " << expected
                                             << " answers to + within " << seconds << " s: it hangs";
    }

    int sent = 0;
    int pluses = 0;
    int escapes = 0;
    bool paused = false;
    int cullingPresses = 0;
    bool skyHidden = false;
    bool terrainHidden = false;

private:
    Program& show;
    std::mt19937 random;
};

class StormTest : public windowtest::WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    bool startShow(Program& show, const std::string& dir) {
        showDir = dir;
        const std::string program = std::string(GetParam()) + "_glcheck";
        if (!show.start({windowtest::programPath(program), dir, "n\n", {"SDL_AUDIODRIVER=dummy"}, {}}))
            return false;
        return show.waitForWindow() && show.waitForSize(windowWidth, windowHeight);
    }

    // Waits until frames have run for a second (two frame-rate lines) and the corner blocks have
    // then stood still for two captures a tenth of a second apart: the title's picture is up.
    // Keeps the blocks.
    bool waitForTitle(Program& show, Corners& title) {
        auto framesRun = [](const std::string& out) {
            return windowtest::framesPerSecondReports(out).size() >= 2;
        };
        if (!show.waitForOutput(framesRun, 60))
            return false;
        Corners previous;
        bool havePrevious = false;
        const auto start = Clock::now();
        while (secondsSince(start) < 60 && show.running()) {
            Corners now;
            if (cornersOf(show.capture(), now)) {
                if (havePrevious && changedCorners(previous, now) == 0) {
                    title = now;
                    return true;
                }
                previous = now;
                havePrevious = true;
            }
            windowtest::sleepFor(0.1);
        }
        return false;
    }

    // True once three of the four corner blocks no longer show the title's picture.
    bool driveShown(Program& show, const Corners& title) {
        Corners now;
        return cornersOf(show.capture(), now) && changedCorners(title, now) >= 3;
    }

    // Waits until the drive shows (`drive`), or the title's picture (not `drive`). On a timeout the
    // last capture is saved as last.ppm in the show's directory.
    bool waitForScreen(Program& show, const Corners& title, bool drive, double seconds) {
        const auto start = Clock::now();
        Image image;
        while (secondsSince(start) < seconds && show.running()) {
            image = show.capture();
            Corners now;
            if (cornersOf(image, now)) {
                const int changed = changedCorners(title, now);
                if (drive ? changed >= 3 : changed == 0)
                    return true;
            }
            windowtest::sleepFor(0.03);
        }
        record::writePpm(showDir + "/last.ppm", image);
        return false;
    }

    // The window at a single pixel, taller than wide, larger than the screen, and back to its own
    // size, with a quarter of a storm at each size, some of it paused.
    void abuseWindow(Program& show, Storm& storm, const std::string& keys, int count) {
        const windowtest::Geometry sizes[] = {
            {0, 0, 1, 1},
            {0, 0, 150, 700},
            {0, 0, windowtest::screenWidth() + 400, windowtest::screenHeight() + 300},
            {0, 0, windowWidth, windowHeight},
        };
        for (const windowtest::Geometry& size : sizes) {
            ASSERT_TRUE(show.resize(size.width, size.height));
            ASSERT_TRUE(show.waitForSize(size.width, size.height, 30))
                << "the window did not take the size " << size.width << " x " << size.height;
            ASSERT_TRUE(storm.send(keys, count / 4 + 1));
            ASSERT_TRUE(storm.handledAll(60)) << "at " << size.width << " x " << size.height;
        }
    }

    // The end screen's exit, then no report line in the output or the log: no GL error, no
    // failed draw, nothing.
    void expectCleanExit(Program& show, const Storm& storm) {
        // Each Escape builds the end screen anew, which a long storm's thousands of them take a
        // while to do.
        EXPECT_EQ(show.waitForExit(180 + 0.05 * storm.escapes), 0)
            << "the end screen did not end the show with status 0";
        EXPECT_EQ(firstReports(show.output()), "");
        const std::string log = testsupport::readFile(showDir + "/messages.log");
        EXPECT_EQ(firstReports(log), "");
        EXPECT_TRUE(log.empty()) << log.substr(0, 1000);
    }

    // A show of this test's program on its title screen, its loader held until released.
    void openTitle(const std::string& name) {
        const std::string dir = windowtest::makeShowDir(name + "_" + GetParam());
        loading = std::make_unique<HeldLoading>(dir);
        ASSERT_TRUE(loading->ready());
        ASSERT_TRUE(startShow(showProgram, dir));
        ASSERT_TRUE(waitForTitle(showProgram, titleBlocks)) << "the title's picture never stood still";
    }

    std::string showDir;
    // Members end in reverse order: the program is killed before its loader is let go.
    std::unique_ptr<HeldLoading> loading;
    Program showProgram;
    Corners titleBlocks;
};

// Title, loading, the hand-off, the drive and the end screen, each under a storm of keys that keeps
// it on screen (the end screen's own storm includes Escape, which builds it anew each time); the
// title, loading and the drive also at odd window sizes.
TEST_P(StormTest, EveryScreenTakesAStormOfKeys) {
    ASSERT_NO_FATAL_FAILURE(openTitle("storm_screens"));
    Storm storm(showProgram, stormSeed());
    const int keys = keysPerScreen();

    ASSERT_TRUE(storm.send(keysThatStayOnTitle, keys));
    ASSERT_TRUE(storm.handledAll(60));
    ASSERT_NO_FATAL_FAILURE(abuseWindow(showProgram, storm, keysThatStayOnTitle, keys));
    ASSERT_TRUE(storm.resume());

    // Loading starts once the six titles are in; the loader then waits for the camera path.
    ASSERT_TRUE(storm.press('d'));
    ASSERT_TRUE(loading->waitForLoader(120)) << "the loader never opened the camera path";
    ASSERT_TRUE(storm.send(keysThatStay, keys));
    ASSERT_TRUE(storm.handledAll(60));
    ASSERT_NO_FATAL_FAILURE(abuseWindow(showProgram, storm, keysThatStay, keys));
    ASSERT_TRUE(storm.resume());
    ASSERT_TRUE(storm.showTitlePicture());
    ASSERT_TRUE(waitForScreen(showProgram, titleBlocks, false, 60))
        << "the title's picture did not come back";

    // The loader ends while the keys keep coming: the hand-off to the drive happens in the storm.
    loading->release();
    ASSERT_TRUE(storm.send(keysThatStay, keys));
    ASSERT_TRUE(storm.resume());
    ASSERT_TRUE(storm.showSkyAndTerrain());
    ASSERT_TRUE(waitForScreen(showProgram, titleBlocks, true, 120)) << "the drive never showed";

    ASSERT_NO_FATAL_FAILURE(abuseWindow(showProgram, storm, keysThatStay, keys));

    ASSERT_TRUE(storm.press(escape));
    ASSERT_TRUE(storm.send(everyKey, keys));
    ASSERT_TRUE(storm.resume());
    expectCleanExit(showProgram, storm);
}

// Keys d and Escape at the hand-off: Escape from the frame on which the drive first shows, with d
// pressed on every frame until then.
TEST_P(StormTest, EscapeAndDAtTheHandOff) {
    ASSERT_NO_FATAL_FAILURE(openTitle("storm_handoff"));
    Storm storm(showProgram, stormSeed());
    ASSERT_TRUE(storm.press('d'));
    ASSERT_TRUE(loading->waitForLoader(120)) << "the loader never opened the camera path";
    ASSERT_FALSE(driveShown(showProgram, titleBlocks))
        << "loading looks like the drive: the test cannot tell them apart";

    loading->release();
    const auto start = Clock::now();
    while (!driveShown(showProgram, titleBlocks)) {
        ASSERT_LT(secondsSince(start), 120) << "the drive never showed";
        ASSERT_TRUE(storm.press('d'));
    }
    ASSERT_TRUE(storm.send(std::string("dD") + escape, keysPerScreen()));
    expectCleanExit(showProgram, storm);
}

INSTANTIATE_TEST_SUITE_P(Programs, StormTest, ::testing::Values("teaser", "teaser_accum"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
