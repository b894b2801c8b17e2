// tests/window/screens_test.cpp -- the title, loading and end screens of the real programs under X:
// the picture and the arriving titles, d through loading to the drive, and Escape from each screen
// to the end screen and a clean exit five seconds after its texts have arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/show_files.h"
#include "platform/picture.h"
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
// Time limits of the waits, generous: the titles' and the end screen's flights advance frame by
// frame, and on a busy machine the software renderer draws few frames a second. The loader starts
// once the six titles have arrived; the exit comes after the flights and the hold.
constexpr double loadingSeconds = 240;
constexpr double exitSeconds = 120;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Rows of the window (top row 0) that hold the text whose baseline lies at eye height `y` at depth
// -50: the view spans -50 .. 50 over the 600 rows.
struct Band {
    int top, bottom;
};
Band textBand(double baseline, double height) {
    return {static_cast<int>(300 - (baseline + height) * 6), static_cast<int>(300 - (baseline + 1) * 6)};
}

// Pixels of the band that differ clearly between two captures.
int changedPixels(const Image& a, const Image& b, Band band) {
    int changed = 0;
    for (int y = band.top; y <= band.bottom; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const windowtest::Rgb p = a.at(x, y), q = b.at(x, y);
            changed += std::abs(p.r - q.r) > 40 || std::abs(p.g - q.g) > 40 || std::abs(p.b - q.b) > 40;
        }
    }
    return changed;
}

// Pixels of the band within 40 of a colour in every channel.
int pixelsNear(const Image& image, Band band, windowtest::Rgb color) {
    int found = 0;
    for (int y = band.top; y <= band.bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const windowtest::Rgb p = image.at(x, y);
            found += std::abs(p.r - color.r) <= 40 && std::abs(p.g - color.g) <= 40 &&
                     std::abs(p.b - color.b) <= 40;
        }
    }
    return found;
}

bool sameImage(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// The background picture as the screens stretch it over the window: blocks of the window where no
// text ever comes, compared by their mean colour with the same part of the picture.
class PictureCheck {
public:
    PictureCheck() {
        loaded = platform::readBmpFile((testsupport::packDir() + "/models/screenshot.bmp").c_str(), picture);
    }
    bool ready() const { return loaded; }

    // True when every corner block of the window shows the picture.
    bool shownIn(const Image& image) const {
        // Clear of the texts' flights, the key and loading texts and the frame counter.
        const int blocks[][2] = {{20, 20}, {620, 20}, {20, 520}, {720, 520}};
        for (const auto& block : blocks) {
            if (!blockMatches(image, block[0], block[1]))
                return false;
        }
        return true;
    }

private:
    bool blockMatches(const Image& image, int left, int top) const {
        constexpr int side = 60;
        double window[3] = {0, 0, 0}, source[3] = {0, 0, 0};
        int windowCount = 0, sourceCount = 0;
        for (int y = top; y < top + side; ++y) {
            for (int x = left; x < left + side; ++x) {
                const windowtest::Rgb p = image.at(x, y);
                window[0] += p.r;
                window[1] += p.g;
                window[2] += p.b;
                ++windowCount;
            }
        }
        // Window row y shows picture row (1 - (y + 0.5) / 600) of the bottom-up picture.
        const int x0 = left * picture.width / windowWidth, x1 = (left + side) * picture.width / windowWidth;
        const int y0 = (windowHeight - top - side) * picture.height / windowHeight;
        const int y1 = (windowHeight - top) * picture.height / windowHeight;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t at = (static_cast<size_t>(y) * picture.width + x) * 3;
                for (int c = 0; c < 3; ++c)
                    source[c] += picture.pixels[at + c];
                ++sourceCount;
            }
        }
        if (windowCount == 0 || sourceCount == 0)
            return false;
        for (int c = 0; c < 3; ++c) {
            if (std::abs(window[c] / windowCount - source[c] / sourceCount) > 12)
                return false;
        }
        return true;
    }

    platform::ImageRecord picture;
    bool loaded = false;
};

// Text bands at the texts' resting places (baselines of the text models, letters about 0.7 em high).
const Band lastTitleBand = textBand(-10, 5);     // "nevi", the sixth title
const Band keyModelBand = textBand(-30, 4);      // "press d to start" and the loading texts
const Band statusTextBand = {40, 62};            // the drive's red status text at eye height 40
const Band labelTextBand = textBand(-12, 6);      // "ss04", the end screen's second text
constexpr windowtest::Rgb keyModelInk = {235, 240, 255};
constexpr windowtest::Rgb loadingInk = {130, 215, 255};
constexpr windowtest::Rgb labelTextInk = {189, 89, 52};  // its colour, lit at about three quarters
constexpr windowtest::Rgb statusRed = {255, 0, 0};

class ScreensTest : public windowtest::WindowTest {
protected:
    bool startShow(Program& show, const std::string& program, const std::string& dir) {
        showDir = dir;
        if (!show.start({windowtest::programPath(program), dir, "n\n", {"SDL_AUDIODRIVER=dummy"}, {}}))
            return false;
        return show.waitForWindow() && show.waitForSize(windowWidth, windowHeight);
    }

    // Polls the window until `done` holds for a capture; false on timeout.
    // The last capture is kept (in `last` when given) and, on a timeout, saved as last.ppm in `dir`.
    template <typename Done>
    bool waitForImage(Program& show, Done done, double seconds, Image* last = nullptr) {
        const auto start = Clock::now();
        Image image;
        while (secondsSince(start) < seconds && show.running()) {
            image = show.capture();
            if (done(image)) {
                if (last)
                    *last = image;
                return true;
            }
            windowtest::sleepFor(0.03);
        }
        record::writePpm(showDir + "/last.ppm", image);
        return false;
    }

    // After Escape: the end screen's picture with its second text near its resting place, then
    // the moment the frames stop (the hold blocks the program). Returns once the window has stood
    // still for a tenth of a second. `notBefore` comes in as a moment before Escape was pressed
    // and goes out as the start of the last capture that still showed another picture: the texts
    // arrived after it, however late any capture came. (The end of a capture that first showed
    // them at rest would be no such bound: a late capture would move it past the arrival.)
    bool waitForEndScreenAtRest(Program& show, Clock::time_point& notBefore) {
        auto endScreenShown = [&](const Image& image) {
            return picture.shownIn(image) && pixelsNear(image, labelTextBand, labelTextInk) > 100;
        };
        Image previous;
        auto previousStart = notBefore;
        // Generous: on a busy machine the software renderer draws the flights' frames slowly.
        const auto start = Clock::now();
        while (secondsSince(start) < 240 && show.running()) {
            const auto captureStart = Clock::now();
            Image image = show.capture();
            const bool same = sameImage(image, previous);
            if (endScreenShown(image) && same)
                return true;
            if (!same)
                notBefore = previousStart;  // that capture showed something else than this one
            previous = image;
            previousStart = captureStart;
            windowtest::sleepFor(0.1);
        }
        record::writePpm(showDir + "/last.ppm", previous);
        return false;
    }

    PictureCheck picture;
    std::string showDir;
};

TEST_F(ScreensTest, TitleShowsThePictureWhileTheSixTitlesArrive) {
    ASSERT_TRUE(picture.ready());
    Program show;
    ASSERT_TRUE(startShow(show, "teaser", windowtest::makeShowDir("screens_title")));
    // Stop the frames (key 0) once the first has been drawn, long before the sixth title has come.
    ASSERT_TRUE(waitForImage(show, [&](const Image& image) { return picture.shownIn(image); }, 30));
    ASSERT_TRUE(show.pressChar('0'));
    Image early;
    ASSERT_TRUE(show.waitForStill(early)) << "the frames did not stop after key 0";
    ASSERT_TRUE(show.pressChar('0'));

    Image late;
    auto keyModelShown = [&](const Image& image) {
        return pixelsNear(image, keyModelBand, keyModelInk) > 100;
    };
    ASSERT_TRUE(waitForImage(show, keyModelShown, 30, &late)) << "the key-d model never showed";
    record::writePpm(showDir + "/early.ppm", early);
    record::writePpm(showDir + "/late.ppm", late);
    EXPECT_TRUE(picture.shownIn(early));
    EXPECT_TRUE(picture.shownIn(late));
    EXPECT_GT(changedPixels(early, late, lastTitleBand), 300) << "the sixth title arrived after the pause";
    EXPECT_GT(changedPixels(early, late, keyModelBand), 300) << "the key-d model came after the titles";
    EXPECT_TRUE(show.running());
}

TEST_F(ScreensTest, KeyDLeadsThroughTheLoadingTextsToTheDrive) {
    ASSERT_TRUE(picture.ready());
    const std::string dir = windowtest::makeShowDir("screens_loading");
    HeldLoading loading(dir);
    ASSERT_TRUE(loading.ready());
    Program show;
    ASSERT_TRUE(startShow(show, "teaser", dir));
    ASSERT_TRUE(show.pressChar('d'));
    ASSERT_TRUE(loading.waitForLoader(loadingSeconds)) << "the loader never opened the camera path";

    // While the loader waits, the two loading texts take turns over the picture. The frame that
    // starts the loader shows neither, and the loader can reach its last file before the next
    // frame is out: wait for the first text, then watch the texts take turns.
    auto loadingShown = [&](const Image& image) {
        return pixelsNear(image, keyModelBand, loadingInk) > 100 && picture.shownIn(image);
    };
    Image previous;
    ASSERT_TRUE(waitForImage(show, loadingShown, 30, &previous)) << "no loading text came";
    int captures = 0, switches = 0;
    const auto start = Clock::now();
    while (switches < 2 && secondsSince(start) < 30) {
        const Image image = show.capture();
        ++captures;
        if (!loadingShown(image)) {
            record::writePpm(showDir + "/without_text.ppm", image);
            FAIL() << "capture " << captures << " during loading lacks the loading text or the picture";
        }
        switches += changedPixels(previous, image, keyModelBand) > 10;
        previous = image;
        windowtest::sleepFor(0.02);
    }
    EXPECT_GE(switches, 2) << "the loading texts did not take turns in " << captures << " captures";

    loading.release();
    // The drive: the picture is gone, and "Press d to start" shows in red at the top left.
    ASSERT_TRUE(waitForImage(
        show,
        [&](const Image& image) {
            return !picture.shownIn(image) && pixelsNear(image, statusTextBand, statusRed) > 20;
        },
        60))
        << "the drive never showed";
    EXPECT_TRUE(show.running());
    EXPECT_EQ(show.output().find("Error in"), std::string::npos) << show.output();
}

struct EscapeCase {
    const char* name;
    const char* program;
    bool pressD;       // press d first
    bool holdLoading;  // Escape while the loader thread waits for its last file
    bool waitForDrive;
};

const EscapeCase escapeCases[] = {
    {"AtTitle", "teaser", false, false, false},
    {"AtTitleAccum", "teaser_accum", false, false, false},
    {"DuringLoading", "teaser", true, true, false},
    {"DuringDrive", "teaser", true, false, true},
};

class ScreensEscapeTest : public ScreensTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(ScreensEscapeTest, EndScreenThenExitWithZeroFiveSecondsAfterItsTexts) {
    const EscapeCase& c = GetParam();
    ASSERT_TRUE(picture.ready());
    const std::string dir = windowtest::makeShowDir(std::string("screens_escape_") + c.name);
    HeldLoading loading(dir);
    ASSERT_TRUE(loading.ready());
    Program show;
    ASSERT_TRUE(startShow(show, c.program, dir));
    if (c.pressD) {
        ASSERT_TRUE(show.pressChar('d'));
    }
    if (c.holdLoading) {
        ASSERT_TRUE(loading.waitForLoader(loadingSeconds));
    }
    if (c.waitForDrive) {
        // Let the loader through at once; the named pipe is only waited for here.
        ASSERT_TRUE(loading.waitForLoader(loadingSeconds));
        loading.release();
        ASSERT_TRUE(waitForImage(show, [&](const Image& image) { return !picture.shownIn(image); }, loadingSeconds));
    }
    Clock::time_point arrivedAfter = Clock::now();
    ASSERT_TRUE(show.pressChar(show::escapeKey));
    if (c.holdLoading) {
        // The loader ends during the hold, as a short load does.
        windowtest::sleepFor(1.0);
        loading.release();
    }

    ASSERT_TRUE(waitForEndScreenAtRest(show, arrivedAfter))
        << "the end screen's texts never came to rest; the program wrote:\n" << show.output();
    const int status = show.waitForExit(exitSeconds);
    EXPECT_EQ(status, 0);
    // From a moment before the texts arrived to a moment after the exit: never shorter than the
    // hold, whenever the polls happen to look. Its exact length, five seconds to the frame, is
    // measured on the recorder's fixed clock (RecorderEndScreen in the recorder's tests), where
    // no poll can make it look longer either.
    EXPECT_GE(secondsSince(arrivedAfter), endHoldMilliseconds / 1000.0);
    EXPECT_EQ(show.errorOutput().find("terminate"), std::string::npos) << show.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(Table, ScreensEscapeTest, ::testing::ValuesIn(escapeCases),
                         [](const ::testing::TestParamInfo<EscapeCase>& p) {
                             return std::string(p.param.name);
                         });

// Escape while loading, with a loader that outlasts the end screen's hold: the program ends only
// after the loader thread, with status 0, and every line it wrote is whole.
TEST_F(ScreensTest, EndScreenWaitsForALoaderThatOutlastsTheHold) {
    ASSERT_TRUE(picture.ready());
    const std::string dir = windowtest::makeShowDir("screens_escape_long_loading");
    HeldLoading loading(dir);
    ASSERT_TRUE(loading.ready());
    Program show;
    ASSERT_TRUE(startShow(show, "teaser", dir));
    ASSERT_TRUE(show.pressChar('d'));
    ASSERT_TRUE(loading.waitForLoader(loadingSeconds));
    Clock::time_point arrivedAfter = Clock::now();
    ASSERT_TRUE(show.pressChar(show::escapeKey));

    ASSERT_TRUE(waitForEndScreenAtRest(show, arrivedAfter));
    EXPECT_EQ(show.waitForExit(7), -1) << "the program ended while its loader thread was still reading";
    loading.release();
    // That the program then adds no wait of its own after the loader is measured on the show's
    // clock (LoadingHandOff in the app's tests): here a busy machine could make the exit look late.
    EXPECT_EQ(show.waitForExit(exitSeconds), 0);

    // No line is torn or run into another.
    const std::string counterLine = "Current Frames Per Second: ";
    for (const std::string& line : show.outputLines()) {
        const size_t at = line.find(counterLine);
        if (at == std::string::npos)
            continue;
        EXPECT_EQ(at, 0u) << line;
        const std::string digits = line.substr(at + counterLine.size());
        EXPECT_TRUE(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) << line;
    }
    const std::string log = testsupport::readFile(dir + "/messages.log");
    EXPECT_TRUE(log.empty() || log.back() == '\n') << log;
}

}  // namespace
