// tests/window/blur_test.cpp -- the motion blur of the real programs under X: a moving rider's
// trail, key p, and what key l steps in each program.
//
// A trail is picture content left by where the riders have been. It shows when the drive is
// paused (key 0): the riders stop and the program draws no more frames of its own, but it still
// redraws when the X server asks (an expose). Each such frame takes one blur step, so whatever
// the blur still holds of the riders' earlier places fades towards the settled picture, frame by
// frame. Without blur the paused picture is the same on every redraw. The test counts fading
// steps: pairs of successive redraws in which many pixels move towards the settled picture
// without reaching it and almost none move away.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/window/window_support.h"

// After the test headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
using windowtest::Image;
using windowtest::Program;

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;
constexpr int firstSceneRow = 70;  // rows above hold the status text and the frames-per-second digits

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int channelDistance(const windowtest::Rgb& a, const windowtest::Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

bool sameScene(const Image& a, const Image& b) {
    for (int y = firstSceneRow; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (channelDistance(a.at(x, y), b.at(x, y)) > 0)
                return false;
    return true;
}

// The drive is on screen: its red status text ("Press d to start") at the top left, where the
// title and loading screens show no red.
bool driveShown(const Image& image) {
    int ink = 0;
    for (int y = 40; y <= 62; ++y) {
        for (int x = 30; x < 180; ++x) {
            const windowtest::Rgb p = image.at(x, y);
            ink += p.r > 200 && p.g < 60 && p.b < 60;
        }
    }
    return ink > 100;
}

struct Fading {
    int steps = 0;          // fading steps seen after the pause
    long towardPixels = 0;  // pixels that moved towards the settled picture in those steps
    bool settled = false;   // the paused picture came to rest
};

// Pixels that move towards the settled picture by more than this, yet stay further from it than
// `residual`, count as fading; a step with pixels moving away by more than `away` is motion.
constexpr int toward = 3;
constexpr int residual = 6;
constexpr int away = 12;
constexpr int fadingPixelsAtLeast = 30;

Fading fadingOf(const std::vector<Image>& captures, const Image& settled) {
    Fading fading;
    for (size_t k = 0; k + 1 < captures.size(); ++k) {
        int closer = 0, further = 0;
        for (int y = firstSceneRow; y < settled.height; ++y) {
            for (int x = 0; x < settled.width; ++x) {
                const int before = channelDistance(captures[k].at(x, y), settled.at(x, y));
                const int after = channelDistance(captures[k + 1].at(x, y), settled.at(x, y));
                closer += before - after > toward && after > residual;
                further += after - before > away;
            }
        }
        if (closer >= fadingPixelsAtLeast && further * 10 <= closer) {
            ++fading.steps;
            fading.towardPixels += closer;
        }
    }
    return fading;
}

class BlurWindowTest : public windowtest::WindowTest {
protected:
    // Starts the program windowed, presses d on the title screen and waits for the drive.
    bool startDrive(Program& show, const std::string& program, const std::string& dir) {
        if (!show.start({windowtest::programPath(program),
                         windowtest::makeShowDir(dir),
                         "n\n",
                         {"SDL_AUDIODRIVER=dummy"},
                         {}}))
            return false;
        if (!show.waitForWindow() || !show.waitForSize(windowWidth, windowHeight) || !show.pressChar('d'))
            return false;
        const auto start = Clock::now();
        while (secondsSince(start) < 240 && show.running()) {
            if (driveShown(show.capture()))
                return true;
            windowtest::sleepFor(0.2);
        }
        return false;
    }

    // Pauses the drive and has the window redrawn once per expose until the picture rests (or
    // `redraws` redraws), capturing each redraw; then lets the drive go on again.
    Fading pauseAndRedraw(Program& show, int redraws = 80) {
        EXPECT_TRUE(show.pressChar('0'));
        Image paused;
        EXPECT_TRUE(show.waitForStill(paused)) << "the drive did not stop after key 0";
        std::vector<Image> captures = {paused};
        int unchanged = 0;
        while (static_cast<int>(captures.size()) <= redraws && unchanged < 5) {
            XClearArea(windowtest::display(), show.window(), 0, 0, 0, 0, True);
            XFlush(windowtest::display());
            windowtest::sleepFor(0.3);
            captures.push_back(show.capture());
            unchanged = sameScene(captures[captures.size() - 2], captures.back()) ? unchanged + 1 : 0;
        }
        EXPECT_TRUE(show.pressChar('0'));
        Fading fading = fadingOf(captures, captures.back());
        fading.settled = unchanged >= 5;
        return fading;
    }
};

// What key l printed in `text`: everything but the frames-per-second reports, which may follow
// the rates on the same line since the rates end in no line break.
std::string ratesPrinted(const std::string& text) {
    std::string rates;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        rates += line.substr(0, line.find("Current Frames Per Second"));
        at = end + 1;
    }
    return rates;
}

struct ProgramCase {
    const char* name;
    const char* program;
};
void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

const ProgramCase programCases[] = {{"Teaser", "teaser"}, {"TeaserAccum", "teaser_accum"}};

class BlurTrailTest : public BlurWindowTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(BlurTrailTest, MovingRiderLeavesATrailThatKeyPTakesAway) {
    Program show;
    ASSERT_TRUE(startDrive(show, GetParam().program, std::string("blur_trail_") + GetParam().program))
        << show.output() << show.errorOutput();
    // The riders drive with the blur on. A rider behind a building leaves no visible trail, so
    // the drive is stopped up to three times, a few seconds apart.
    Fading on;
    for (int attempt = 0; attempt < 3 && on.steps == 0; ++attempt) {
        windowtest::sleepFor(3);
        on = pauseAndRedraw(show);
        ASSERT_TRUE(on.settled);
    }
    EXPECT_GE(on.steps, 1) << "no trail faded after the riders stopped";
    ASSERT_TRUE(show.pressChar('p'));
    windowtest::sleepFor(2);
    const Fading off = pauseAndRedraw(show);
    ASSERT_TRUE(off.settled);
    EXPECT_EQ(off.steps, 0) << "the paused picture still faded with the blur off";
}

INSTANTIATE_TEST_SUITE_P(Programs, BlurTrailTest, ::testing::ValuesIn(programCases),
                         [](const ::testing::TestParamInfo<ProgramCase>& p) {
                             return std::string(p.param.name);
                         });

// teaser: l raises the capture rate by 10 and prints it; after 490 comes 0, and with no capture
// the layer holds one picture, which does not fade when the riders stop.
TEST_F(BlurWindowTest, TeaserKeyLStepsTheCaptureRateAndZeroStopsCapturing) {
    Program show;
    ASSERT_TRUE(startDrive(show, "teaser", "blur_key_l_teaser")) << show.output() << show.errorOutput();
    const std::string before = show.output();
    // From the start of the line that was being written when l was first pressed.
    const size_t from = before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
    auto printed = [&](const std::string& out) { return ratesPrinted(out.substr(from)); };
    ASSERT_TRUE(show.pressChar('l'));
    ASSERT_TRUE(show.waitForOutput([&](const std::string& out) { return printed(out) == "60"; }, 30));
    for (int press = 2; press <= 45; ++press)
        ASSERT_TRUE(show.pressChar('l'));
    std::string expected;
    for (int rate = 60; rate <= 490; rate += 10)
        expected += std::to_string(rate);
    expected += "0";
    ASSERT_TRUE(show.waitForOutput(
        [&](const std::string& out) { return printed(out).size() >= expected.size(); }, 60));
    EXPECT_EQ(printed(show.output()), expected);
    windowtest::sleepFor(2);  // the riders drive on; the layer keeps the picture of the last capture
    const Fading frozen = pauseAndRedraw(show);
    ASSERT_TRUE(frozen.settled);
    EXPECT_EQ(frozen.steps, 0) << "the blur picture changed although the capture rate is 0";
}

// teaser_accum: l steps the blur factor 0.6 -> 0.7 -> 0.8 -> 0.1 and prints nothing; at 0.8 a
// trail fades over many frames, at 0.1 it is gone almost at once.
TEST_F(BlurWindowTest, TeaserAccumKeyLStepsTheBlurFactor) {
    Program show;
    ASSERT_TRUE(startDrive(show, "teaser_accum", "blur_key_l_accum")) << show.output() << show.errorOutput();
    const std::string before = show.output();
    ASSERT_TRUE(show.pressChar('l'));
    ASSERT_TRUE(show.pressChar('l'));
    windowtest::sleepFor(2);
    const Fading strongest = pauseAndRedraw(show);
    ASSERT_TRUE(show.pressChar('l'));
    windowtest::sleepFor(2);
    const Fading weakest = pauseAndRedraw(show);
    ASSERT_TRUE(strongest.settled);
    ASSERT_TRUE(weakest.settled);
    EXPECT_GE(strongest.steps, 1);
    EXPECT_GT(strongest.towardPixels, 3 * weakest.towardPixels)
        << "0.8: " << strongest.steps << " steps, 0.1: " << weakest.steps << " steps";
    // Nothing but frames-per-second lines was printed meanwhile.
    for (const std::string& line : show.outputLines()) {
        if (line.rfind("Current Frames Per Second: ", 0) != 0) {
            EXPECT_NE(before.find(line), std::string::npos) << "printed: " << line;
        }
    }
}

}  // namespace
