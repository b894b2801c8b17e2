// tests/app/load_jobs_gl_test.cpp -- loading on the loader thread while the main thread polls it
// through the title screen, the hand-off to the drive, and Escape during loading. Meant for a
// ThreadSanitizer build as well: the loader's writes and the main thread's reads meet here.
#include <GL/gl.h>
#include <GL/glu.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "actors/actor.h"
#include "actors/shadow_darkening.h"
#include "app/display.h"
#include "app/globals.h"
#include "app/keyboard.h"
#include "app/load_jobs.h"
#include "app/loading.h"
#include "app/show.h"
#include "assets/show_files.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "platform/clock.h"
#include "play/frame_clock.h"
#include "scenery/light.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "screens/end_screen.h"
#include "screens/title_screen.h"
#include "tests/support/gl_context.h"
#include "tests/support/test_paths.h"

namespace {

constexpr auto loadingLimit = std::chrono::seconds(120); // generous: sanitizer builds load slowly

class LoadingHandOff : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        sceneObjects.release();
        screenState = Title;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(90.0, 1.0, 10.0, 800.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        loading::reset();
        sceneObjects.release();
        screenState = Title;
        GlTest::TearDown();
    }

    bool titleFrame(TitleScreen &screen) {
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        applyIdentityView();
        return screen.runFrame(screenState);
    }
};

TEST_F(LoadingHandOff, DriveGetsTheSceneTheLoaderBuilt) {
    testsupport::ScopedWorkDir workDir(testsupport::packDir());
    TitleScreen screen(sceneLoader());
    screenState = LoadRequested;
    const auto start = std::chrono::steady_clock::now();
    int loadingFrames = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() - start < loadingLimit) {
        ended = titleFrame(screen);
        loadingFrames += screenState == LoadingFirst || screenState == LoadingSecond;
    }
    ASSERT_TRUE(ended) << "loading did not end";
    EXPECT_EQ(screenState, Drive);

    // The main thread's first look at the loaded objects: textures and lists, then one drive frame.
    handOffToDrive();
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(leadActor, nullptr);
    ASSERT_NE(secondActor, nullptr);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(street2Path, nullptr);
    ASSERT_NE(streetPath, nullptr);
    ASSERT_NE(cameraPath, nullptr);
    EXPECT_NE(terrain->displayList, 0u);
    EXPECT_NE(sky->displayList, 0u);
    EXPECT_NE(leadActor->bodyList, 0u);
    EXPECT_NE(secondActor->bodyList, 0u);
    EXPECT_EQ(cameraPath->sampleCount, 700);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    camera->applyView();
    float lightPosition[4] = {0, 30, 0, 1};
    EXPECT_EQ(terrain->draw(), 0);
    sky->draw();
    EXPECT_EQ(leadActor->draw(lightPosition, true), 0);
    secondActor->draw(lightPosition, true);
    drawShadowDarkening();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Set before the death test: the child runs the test again from its start and finds them the same.
std::string lateLoaderMarker;

// The children run on the fixed clock of the drivers' kit: the end screen's hold passes the show's
// time at once instead of five seconds of real time.
void passTime(uint32_t ms) { play::setClockTime(play::clockTime() + ms); }

// The milliseconds of the show's clock now.
uint32_t showMs() { return platform::milliseconds() - platform::startReadingMs; }

// Set by an exit handler registered after the loader has started, so that it runs before the
// loading's own exit wait: the process has begun to end, at this time of the show's clock.
std::string exitMarker;
std::atomic<bool> exitBegun{false};
void markExitBegun() {
    exitBegun = true;
    testsupport::writeFile(exitMarker, "exit at " + std::to_string(showMs()) + " ms\n");
}

// Longer than the rest of an exit takes: a process that did not wait for the loader would be gone
// before the loader's last write.
constexpr auto lastWriteDelay = std::chrono::milliseconds(200);

// The real jobs; then the loader outlasts the end screen's flight and hold (the show's clock has
// passed the hold) or, on any other way out, the start of the exit; then a last write that says
// when it came on the show's clock. The process may only end after it.
int lateLoader() {
    loaderThreadMain();
    while (showMs() < endHoldMilliseconds && !exitBegun)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(lastWriteDelay);
    testsupport::writeFile(lateLoaderMarker, "loader ended at " + std::to_string(showMs()) + " ms\n");
    return 0;
}

// The milliseconds of the show's clock that a marker ("<what> at N ms") gives, or -1.
long markedMs(const std::string& marker, const std::string& what) {
    const std::string prefix = what + " at ";
    if (marker.compare(0, prefix.size(), prefix) != 0 || marker.size() < prefix.size() + 4 ||
        marker.compare(marker.size() - 4, 4, " ms\n") != 0)
        return -1;
    return std::stol(marker.substr(prefix.size()));
}

TEST_F(LoadingHandOff, EscapeDuringLoadingEndsWithStatusZeroAfterTheLoader) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = testsupport::makeScratchDir("escape_during_loading");
    std::filesystem::create_symlink(std::filesystem::path(testsupport::packDir()) / "models",
                                    std::filesystem::path(dir) / "models");
    lateLoaderMarker = dir + "/loader-ended";
    exitMarker = dir + "/exit-begun";
    testsupport::ScopedWorkDir workDir(dir);

    EXPECT_EXIT(
        {
            play::installFixedClock(passTime);
            titleScreen = new TitleScreen(sceneLoader());
            titleScreen->loader.jobs = lateLoader;
            screenState = LoadRequested;
            while (screenState != LoadingFirst)
                titleFrame(*titleScreen);
            std::atexit(markExitBegun);
            titleFrame(*titleScreen);
            // Escape, as a key press handles it, while the loader still runs.
            pressKey(show::escapeKey);
            if (screenState != End || !endScreen)
                std::exit(3);
            for (;;) {
                glClear(GL_COLOR_BUFFER_BIT);
                glLoadIdentity();
                applyIdentityView();
                endScreen->runFrame();
            }
        },
        ::testing::ExitedWithCode(0), "");

    const std::string marker = testsupport::readFile(lateLoaderMarker);
    const long loaderEnd = markedMs(marker, "loader ended");
    ASSERT_GE(loaderEnd, 0) << "the process ended before the loader thread: " << marker;
    EXPECT_GE(loaderEnd, static_cast<long>(endHoldMilliseconds))
        << "the loader outlasted the end screen's hold, on the show's clock";
    EXPECT_EQ(markedMs(testsupport::readFile(exitMarker), "exit"), loaderEnd)
        << "the exit follows the loader's end with no wait of its own";
}

// Any other way out during loading (a closed window, an unreadable picture) ends through exit()
// as well: the process still waits for the loader thread before its exit handlers tear down.
TEST_F(LoadingHandOff, PlainExitDuringLoadingWaitsForTheLoader) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = testsupport::makeScratchDir("exit_during_loading");
    std::filesystem::create_symlink(std::filesystem::path(testsupport::packDir()) / "models",
                                    std::filesystem::path(dir) / "models");
    lateLoaderMarker = dir + "/loader-ended";
    exitMarker = dir + "/exit-begun";
    testsupport::ScopedWorkDir workDir(dir);

    EXPECT_EXIT(
        {
            play::installFixedClock(passTime);
            titleScreen = new TitleScreen(sceneLoader());
            titleScreen->loader.jobs = lateLoader;
            screenState = LoadRequested;
            while (screenState != LoadingFirst)
                titleFrame(*titleScreen);
            std::atexit(markExitBegun);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string marker = testsupport::readFile(lateLoaderMarker);
    EXPECT_GE(markedMs(marker, "loader ended"), 0) << "the process ended before the loader thread: " << marker;
    EXPECT_EQ(markedMs(testsupport::readFile(exitMarker), "exit"), 0) << "the exit came at once";
}

}  // namespace
