// tests/window/foundation_test.cpp -- the programs under X: the full-screen question, the window,
// the frames-per-second line and the pause key.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/window/window_support.h"

namespace {

using windowtest::framesPerSecondReports;
using windowtest::Program;

struct ProgramCase {
    const char* name;
    const char* program;
};
const ProgramCase programCases[] = {{"Teaser", "teaser"}, {"TeaserAccum", "teaser_accum"}};

std::string caseName(const ::testing::TestParamInfo<ProgramCase>& p) { return p.param.name; }

class FoundationTest : public windowtest::WindowTest {
protected:
    // Starts `program` in a show directory of its own with `answer` on standard input.
    bool startShow(Program& show, const std::string& program, const std::string& answer,
                   const std::string& dir) {
        return show.start({windowtest::programPath(program),
                           windowtest::makeShowDir(dir),
                           answer,
                           {"SDL_AUDIODRIVER=dummy"},
                           {}});
    }
    static size_t reportCount(const Program& show) { return framesPerSecondReports(show.output()).size(); }
};

class FoundationProgramTest : public FoundationTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(FoundationProgramTest, AnswerNoOpens800x600WindowAt10x10) {
    Program show;
    ASSERT_TRUE(startShow(show, GetParam().program, "n\n", std::string("window_no_") + GetParam().program));
    ASSERT_TRUE(show.waitForWindow()) << show.output() << show.errorOutput();
    ASSERT_TRUE(show.waitForSize(800, 600)) << show.geometry().width << "x" << show.geometry().height;
    // Frames are running, and the window has kept its size meanwhile.
    ASSERT_TRUE(show.waitForOutput(
        [](const std::string& out) { return framesPerSecondReports(out).size() >= 2; }, 10));
    const windowtest::Geometry g = show.geometry();
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);
    EXPECT_EQ(g.x, 10);
    EXPECT_EQ(g.y, 10);
    EXPECT_NE(show.output().find("Switch to FullScreen?: Running Fullscreen Mode? [y/n] \n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, FoundationProgramTest, ::testing::ValuesIn(programCases), caseName);

struct FullScreenCase {
    const char* name;
    const char* program;
    const char* input;
};
const FullScreenCase fullScreenCases[] = {
    {"AnswerY", "teaser", "y\n"},
    {"AnswerYesAccum", "teaser_accum", "YES\n"},
    {"NoAnswer", "teaser", ""},
};

class FoundationFullScreenTest : public FoundationTest,
                                 public ::testing::WithParamInterface<FullScreenCase> {};

// Anything but No, end of input included, makes the window cover the screen.
TEST_P(FoundationFullScreenTest, CoversTheScreen) {
    const int screenWidth = windowtest::screenWidth();
    const int screenHeight = windowtest::screenHeight();
    Program show;
    ASSERT_TRUE(
        startShow(show, GetParam().program, GetParam().input, std::string("window_full_") + GetParam().name));
    ASSERT_TRUE(show.waitForWindow()) << show.output() << show.errorOutput();
    EXPECT_TRUE(show.waitForSize(screenWidth, screenHeight))
        << show.geometry().width << "x" << show.geometry().height << " on " << screenWidth << "x"
        << screenHeight;
    EXPECT_EQ(show.geometry().x, 0);
    EXPECT_EQ(show.geometry().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FoundationFullScreenTest, ::testing::ValuesIn(fullScreenCases),
                         [](const ::testing::TestParamInfo<FullScreenCase>& p) {
                             return std::string(p.param.name);
                         });

// The first idle call reports at once with the count 1; then a report comes about once a second.
// The rule's own times are PacingTest's, on the show's clock. Here the program itself, measured
// only where no late poll can make it look wrong: reports that were not yet written when the test
// looked have more than a second of the program's clock between each two, so four of them take
// more than three seconds of the test's clock, however late the test sees them.
TEST_F(FoundationTest, FramesPerSecondLineAboutOnceASecond) {
    Program show;
    ASSERT_TRUE(startShow(show, "teaser", "n\n", "window_fps"));
    ASSERT_TRUE(show.waitForWindow()) << show.output() << show.errorOutput();
    ASSERT_TRUE(
        show.waitForOutput([](const std::string& out) { return !framesPerSecondReports(out).empty(); }, 10));
    const auto lookedAt = std::chrono::steady_clock::now();
    const size_t before = reportCount(show);  // every later report was written after lookedAt
    ASSERT_TRUE(show.waitForOutput(
        [&](const std::string& out) { return framesPerSecondReports(out).size() >= before + 4; }, 60))
        << "the reports stopped";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - lookedAt).count();
    EXPECT_GT(seconds, 3.0) << "four reports came faster than one a second";
    const std::vector<int> reports = framesPerSecondReports(show.output());
    EXPECT_EQ(reports.front(), 1);
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GT(reports[i], 0) << "report " << i;
}

// Key 0 stops the frame loop: no report while paused; 0 again resumes it.
TEST_F(FoundationTest, KeyZeroPausesAndResumes) {
    Program show;
    ASSERT_TRUE(startShow(show, "teaser", "n\n", "window_pause"));
    ASSERT_TRUE(show.waitForWindow()) << show.output() << show.errorOutput();
    ASSERT_TRUE(show.waitForOutput(
        [](const std::string& out) { return framesPerSecondReports(out).size() >= 2; }, 10));
    ASSERT_TRUE(show.pressChar('0'));
    // The key is handled once the reports stop; without the pause one comes every second.
    size_t pausedAt = reportCount(show);
    const auto quietFrom = std::chrono::steady_clock::now();
    auto lastChange = quietFrom;
    while (std::chrono::steady_clock::now() - lastChange < std::chrono::milliseconds(1500)) {
        ASSERT_LT(std::chrono::steady_clock::now() - quietFrom, std::chrono::seconds(20))
            << "the reports never stopped after key 0";
        windowtest::sleepFor(0.05);
        const size_t now = reportCount(show);
        if (now != pausedAt) {
            pausedAt = now;
            lastChange = std::chrono::steady_clock::now();
        }
    }
    windowtest::sleepFor(2.5);
    EXPECT_EQ(reportCount(show), pausedAt) << "reports went on while paused";
    ASSERT_TRUE(show.pressChar('0'));
    EXPECT_TRUE(show.waitForOutput(
        [pausedAt](const std::string& out) { return framesPerSecondReports(out).size() > pausedAt; }, 3));
}

// + prints its word without a newline; the harness's shifted keys reach the program.
TEST_F(FoundationTest, PlusKeyPrintsItsWord) {
    Program show;
    ASSERT_TRUE(startShow(show, "teaser", "n\n", "window_plus"));
    ASSERT_TRUE(show.waitForWindow()) << show.output() << show.errorOutput();
    ASSERT_TRUE(show.pressChar('+'));
    EXPECT_TRUE(
        show.waitForOutput([](const std::string& out) { return out.find("fuck") != std::string::npos; }, 5));
}

} // namespace
