// tests/install/installed_pack_test.cpp -- each program, installed into a scratch prefix and started
// from an empty directory, plays from the pack installed beside it: the title screen, the loading
// of the riders, terrain, sky and paths with their textures, the drive, and the end screen's exit.
//
// A window test: it needs the X server named by DISPLAY.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "record/frame_pictures.h"
#include "tests/support/test_paths.h"
#include "tests/window/window_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using windowtest::Image;
using windowtest::Program;

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;

struct Mean {
    double r = 0, g = 0, b = 0;
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

Mean meanColour(const Image& image, int y0, int y1) {
    Mean m;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x) {
            const windowtest::Rgb p = image.at(x, y);
            m.r += p.r;
            m.g += p.g;
            m.b += p.b;
        }
    const double n = static_cast<double>(y1 - y0) * image.width;
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

// The drive's first picture: "Press d to start" in pure red at the top left (the title screen's
// only red is the counter at the top right), the sky above and the grass of the terrain below.
// The title screen's night picture is dark in both bands, and reddish at the bottom.
bool driveShown(const Image& image) {
    int red = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 0; x < image.width / 2; ++x) {
            const windowtest::Rgb p = image.at(x, y);
            red += p.r >= 250 && p.g <= 5 && p.b <= 5;
        }
    const Mean sky = meanColour(image, image.height / 8, image.height / 3);
    const Mean ground = meanColour(image, image.height * 3 / 4, image.height);
    return red >= 20 && sky.luma() > 60 && ground.luma() > 55 && ground.g > ground.r && ground.g > ground.b;
}

// The show's error and warning reports, written alike to the console and the log.
bool hasReportLine(const std::string& text) {
    return text.find("Error in ") != std::string::npos || text.find("Warning in ") != std::string::npos;
}

class InstalledPack : public windowtest::WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstalledPack, PlaysFromAnEmptyDirectoryIntoTheDriveAndEnds) {
    namespace fs = std::filesystem;
    const std::string program = GetParam();
    const std::string scratch = testsupport::makeScratchDir(std::string("installed_") + program);
    const std::string prefix = scratch + "/prefix";
    const std::string start = scratch + "/empty";
    fs::create_directory(start);
    const std::string install = std::string(TEASER_CMAKE_COMMAND) + " --install " + testsupport::buildDir() +
                                " --prefix " + prefix + " > " + scratch + "/install.log 2>&1";
    const int installed = std::system(install.c_str());
    ASSERT_TRUE(WIFEXITED(installed) && WEXITSTATUS(installed) == 0)
        << testsupport::readFile(scratch + "/install.log");
    ASSERT_TRUE(fs::is_directory(prefix + "/share/teaser/models"));

    Program show;
    windowtest::Launch launch{prefix + "/bin/" + program, start, "n\n", {}, {}};
    if (!std::getenv("SDL_AUDIODRIVER"))
        launch.env.push_back("SDL_AUDIODRIVER=dummy");
    ASSERT_TRUE(show.start(launch));
    ASSERT_TRUE(show.waitForWindow()) << show.output() << show.errorOutput();
    ASSERT_TRUE(show.waitForSize(windowWidth, windowHeight));
    // d while the titles fly in: the loading starts as soon as they have arrived.
    ASSERT_TRUE(show.pressChar('d'));

    Image last;
    bool drive = false;
    const auto since = Clock::now();
    while (!drive && show.running() && Clock::now() - since < std::chrono::seconds(90)) {
        last = show.capture();
        drive = last.width == windowWidth && driveShown(last);
        if (!drive)
            windowtest::sleepFor(0.05);
    }
    if (!drive)
        record::writePpm(scratch + "/last.ppm", last);
    ASSERT_TRUE(drive) << "the drive never showed (last capture in last.ppm); the program wrote:\n"
                       << show.output() << show.errorOutput();

    ASSERT_TRUE(show.pressChar(show::escapeKey));
    EXPECT_EQ(show.waitForExit(60), 0) << "the end screen ends the program with status 0";

    const std::string console = show.output() + show.errorOutput();
    EXPECT_NE(console.find("Current Frames Per Second"), std::string::npos) << console;
    EXPECT_FALSE(hasReportLine(console)) << console;
    // The log belongs to the directory the program was started from, not to the installed pack.
    ASSERT_TRUE(fs::exists(start + "/messages.log")) << "no messages.log where the program was started";
    const std::string log = testsupport::readFile(start + "/messages.log");
    EXPECT_FALSE(hasReportLine(log)) << log;
    EXPECT_FALSE(fs::exists(prefix + "/share/teaser/messages.log")) << "a log written into the installed pack";
}

INSTANTIATE_TEST_SUITE_P(Programs, InstalledPack, ::testing::Values("teaser", "teaser_accum"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
