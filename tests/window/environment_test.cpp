// tests/window/environment_test.cpp -- the real programs in a faulty environment: each fault is
// said in one line of our own, and no library beneath us adds lines of its own. No display, an
// unreachable one, one without GLX, one without the visual teaser_accum needs (a private Xvfb at
// depth 15 has no accumulation buffer), no sound device, and a log that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/private_display.h"
#include "tests/support/test_paths.h"
#include "tests/window/window_support.h"

namespace {

using windowtest::Program;

// Lines of `text` that start with `prefix`.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : windowtest::textLines(text)) {
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    }
    return found;
}

// A private X server started for one test, ended with it.
class PrivateServer {
public:
    ~PrivateServer() { record::stopXvfb(server); }
    bool start(const std::vector<std::string>& options, std::string& error) {
        std::vector<std::string> args = {"-nolisten", "tcp"};
        args.insert(args.end(), options.begin(), options.end());
        return record::startXvfb(args, server, error);
    }
    const std::string& display() const { return server.display; }

private:
    record::XServer server;
};

struct DisplayCase {
    const char* name;
    const char* program;
    std::vector<std::string> serverOptions;  // a private Xvfb with these; empty: none
    const char* display;                     // DISPLAY when there is no private server
    const char* line;                        // the one error line, "%D" standing for the display
};

class DisplayFaultTest : public ::testing::TestWithParam<DisplayCase> {};

// The program ends at once with a non-zero status and one line of its own on the console and in
// the log; nothing on standard error (freeglut's own message is not printed).
TEST_P(DisplayFaultTest, EndsWithOneLineOfItsOwn) {
    const DisplayCase& c = GetParam();
    PrivateServer server;
    std::string display = c.display;
    if (!c.serverOptions.empty()) {
        std::string error;
        ASSERT_TRUE(server.start(c.serverOptions, error)) << error;
        display = server.display();
    } else if (!display.empty() && std::filesystem::exists("/tmp/.X11-unix/X" + display.substr(1))) {
        GTEST_SKIP() << "a server answers on " << display;
    }
    std::string expected = c.line;
    if (const size_t at = expected.find("%D"); at != std::string::npos)
        expected.replace(at, 2, display);

    const std::string dir = windowtest::makeShowDir(std::string("environment_") + c.name);
    Program show;
    ASSERT_TRUE(show.start({windowtest::programPath(c.program), dir, "n\n",
                            {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, {}}));
    EXPECT_EQ(show.waitForExit(30), 1);
    EXPECT_EQ(linesStarting(show.output(), "Error in"), std::vector<std::string>{expected}) << show.output();
    EXPECT_EQ(show.errorOutput(), "");
    EXPECT_EQ(linesStarting(testsupport::readFile(dir + "/messages.log"), "Error in"),
              std::vector<std::string>{expected});
}

const DisplayCase displayCases[] = {
    {"NoDisplay", "teaser", {}, "", "Error in main: no X display to open a window on: DISPLAY is not set"},
    {"UnreachableDisplay", "teaser", {}, ":999", "Error in main: cannot connect to the X display \"%D\""},
    {"DisplayWithoutGlx", "teaser", {"-screen", "0", "640x480x24", "-extension", "GLX"}, "",
     "Error in main: the X display \"%D\" has no GLX extension, so it cannot show OpenGL"},
    {"NoAccumulationVisual", "teaser_accum", {"-screen", "0", "640x480x15", "+extension", "GLX"}, "",
     "Error in main: the X display \"%D\" has no OpenGL visual that is double-buffered RGBA with depth, "
     "stencil and accumulation buffers"},
};
INSTANTIATE_TEST_SUITE_P(Table, DisplayFaultTest, ::testing::ValuesIn(displayCases),
                         [](const ::testing::TestParamInfo<DisplayCase>& p) { return std::string(p.param.name); });

class EnvironmentTest : public windowtest::WindowTest {
protected:
    // Starts teaser in `dir` and waits until its frames run: it went on despite the fault.
    void runUntilFrames(Program& show, const std::string& dir, const std::vector<std::string>& env) {
        ASSERT_TRUE(show.start({windowtest::programPath("teaser"), dir, "n\n", env, {}}));
        ASSERT_TRUE(show.waitForOutput(
            [](const std::string& out) { return windowtest::framesPerSecondReports(out).size() >= 2; }, 60))
            << show.output() << show.errorOutput();
    }
};

// Without a sound card ALSA has nothing to open: the sound layer's error text and the program's
// own line, and not one line of ALSA's diagnostics.
TEST_F(EnvironmentTest, NoSoundDeviceIsSaidInTheProgramsOwnLines) {
    if (std::filesystem::exists("/proc/asound/cards") &&
        testsupport::readFile("/proc/asound/cards").find("no soundcards") == std::string::npos)
        GTEST_SKIP() << "this machine has a sound card";
    const std::string dir = windowtest::makeShowDir("environment_no_sound");
    Program show;
    runUntilFrames(show, dir, {"SDL_AUDIODRIVER=alsa"});
    EXPECT_NE(show.output().find("Error initializing output device.\nerror initializing sound...\n"), std::string::npos)
        << show.output();
    EXPECT_EQ(show.errorOutput(), "");
    EXPECT_TRUE(show.running());
}

struct GlutFaultCase {
    const char* name;
    std::vector<std::string> args;
    const char* line;
};
void PrintTo(const GlutFaultCase& c, std::ostream* out) { *out << c.name; }

// Fatal errors of GLUT's own on a good display (options it cannot take): GLUT's line as one of ours,
// since the display check finds nothing to name, and status 1. freeglut goes on after a handler
// that returns; a display that failed to open at that point once went on into a crash.
const GlutFaultCase glutFaultCases[] = {
    {"DisplayWithoutItsName", {"-display"}, "Error in GLUT: -display parameter must be followed by display name"},
    {"ContradictoryOptions",
     {"-direct", "-indirect"},
     "Error in GLUT: parameters ambiguity, -direct and -indirect cannot be both specified"},
};

class GlutFaultTest : public windowtest::WindowTest, public ::testing::WithParamInterface<GlutFaultCase> {};

TEST_P(GlutFaultTest, EndsTheProgramWithItsLine) {
    const std::string dir = windowtest::makeShowDir("environment_glut_error");
    Program show;
    ASSERT_TRUE(show.start({windowtest::programPath("teaser"), dir, "n\n", {"SDL_AUDIODRIVER=dummy"}, GetParam().args}));
    EXPECT_EQ(show.waitForExit(60), 1) << show.output() << show.errorOutput();
    const std::vector<std::string> expected = {GetParam().line};
    EXPECT_EQ(linesStarting(show.output(), "Error in"), expected) << show.output();
    EXPECT_EQ(show.errorOutput(), "");
    EXPECT_EQ(linesStarting(testsupport::readFile(dir + "/messages.log"), "Error in"), expected);
}
INSTANTIATE_TEST_SUITE_P(Table, GlutFaultTest, ::testing::ValuesIn(glutFaultCases),
                         [](const ::testing::TestParamInfo<GlutFaultCase>& p) { return std::string(p.param.name); });

// A log that cannot be opened (here a folder of its name, which not even root can append to):
// one warning on the console, and the show goes on reporting to the console alone.
TEST_F(EnvironmentTest, UnwritableLogIsSaidOnceAndTheShowGoesOn) {
    const std::string dir = windowtest::makeShowDir("environment_log_folder");
    std::filesystem::create_directory(dir + "/messages.log");
    Program show;
    runUntilFrames(show, dir, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(linesStarting(show.output(), "Warning in MessageLog"),
              std::vector<std::string>{"Warning in MessageLog: cannot open messages.log for appending (Is a "
                                       "directory); reports go to the console only"});
    EXPECT_EQ(show.errorOutput(), "");
    EXPECT_TRUE(show.running());
}

}  // namespace
