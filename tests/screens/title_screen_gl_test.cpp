// tests/screens/title_screen_gl_test.cpp -- the title screen's frames: fly-in, key d, loader start,
// polling, the alternating loading texts and the hand-over to the drive.
#include <GL/gl.h>
#include <GL/glu.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/globals.h"
#include "app/load_jobs.h"
#include "app/loading.h"
#include "platform/clock.h"
#include "scenery/light.h"
#include "screens/text_model.h"
#include "screens/title_screen.h"
#include "tests/screens/screen_fixtures.h"
#include "tests/support/gl_context.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace {

using screenfixtures::Color;

// Drives the title screen frame by frame and checks both the pixels and the ScreenState it leaves
// behind. The fixture writes every text as a square of a known ink, so a few sample pixels tell
// which text is showing. Tests put a small loader job in place of the real one, and the atomics
// below let them count its runs and hold it back. A run goes through the 400 flight frames, a load
// request, the polling of the loader and the frame that returns true and sets Drive.
constexpr Color titleInk = {250, 250, 250};
constexpr Color pressStartInk = {250, 200, 0};
constexpr Color loadingFirstInk = {250, 0, 0};
constexpr Color loadingSecondInk = {0, 250, 0};
// The six flights add up to 400 frames, which must equal the last entry of titleArrivals.
constexpr int titleFlightFrames = 70 + 50 + 70 + 70 + 70 + 70;
// Frame after which title i has arrived: the flights follow one another.
constexpr int titleArrivals[6] = {70, 120, 190, 260, 330, 400};

// The loader jobs the tests hand the title screen instead of the real scene.
std::atomic<int> loaderRuns{0};
// Keeps heldLoader running until a test, or TearDown, sets it.
std::atomic<bool> releaseLoader{false};
// Not atomic: the test that reads it expects the job to have run on its own thread, inside
// frame().
std::thread::id loaderThreadId;

int fastLoader() {
    loaderRuns.fetch_add(1);
    return 0;
}

// Stays busy until released, which gives a test as many loading frames as it wants, independent of
// the machine's speed.
int heldLoader() {
    loaderRuns.fetch_add(1);
    while (!releaseLoader.load())
        platform::sleepMilliseconds(1);
    return 0;
}

int recordingLoader() {
    loaderRuns.fetch_add(1);
    loaderThreadId = std::this_thread::get_id();
    return 0;
}

// Allows 2 per channel for rounding, so the inks and the picture colour must lie further apart
// than that.
bool near(testsupport::Rgba pixel, Color color) {
    auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    return close(pixel.r, color.r) && close(pixel.g, color.g) && close(pixel.b, color.b);
}

// Eye x and y at depth -50 to a pixel of the 256 x 256 view (the view spans -50 .. 50).
testsupport::Rgba eyePixel(double x, double y) {
    // 256 pixels over 100 units give 2.56 pixels per unit: eye (-7, -25) becomes pixel (110, 64).
    return testsupport::readPixel(static_cast<int>((x + 50) * 2.56), static_cast<int>((y + 50) * 2.56));
}

// Other stands for a mixture that fits none of the expected pictures, so that it fails a
// comparison instead of passing as Background.
enum class Seen { Background, PressStart, LoadingFirst, LoadingSecond, Other };

class TitleScreenTest : public testsupport::GlTest {
protected:
    // The order matters: the loading state is shared by all tests and is cleared first, and the
    // files, the working directory and the GL state are in place before the TitleScreen is built.
    void SetUp() override {
        GlTest::SetUp();
        loading::reset();
        loaderRuns = 0;
        releaseLoader = false;
        const std::string dir = testsupport::makeScratchDir("title_screen");
        ASSERT_TRUE(screenfixtures::writePicture(dir));
        // Squares of 10 eye units: each text's lower left corner sits at its position.
        const char* titles[6] = {"Just.3ds", "plux.3ds", "it.3ds", "by.3ds", "tolm.3DS", "nevi.3ds"};
        for (const char* file : titles)
            ASSERT_TRUE(screenfixtures::writeSquareText(dir, std::string("schrift/") + file, 50, titleInk));
        ASSERT_TRUE(screenfixtures::writeSquareText(dir, "schrift/pressdtostart.3DS", 50, pressStartInk));
        ASSERT_TRUE(screenfixtures::writeSquareText(dir, "schrift/loading1.3DS", 50, loadingFirstInk));
        ASSERT_TRUE(screenfixtures::writeSquareText(dir, "schrift/loading2.3DS", 50, loadingSecondInk));
        workDir = std::make_unique<testsupport::ScopedWorkDir>(dir);

        // The title GL state of the program: eye-space light, unlit picture, lit titles.
        screenfixtures::setScreenGlState(screenLight);
        // Built with the real scene loader; each test replaces loader.jobs before it requests
        // loading.
        screen = std::make_unique<TitleScreen>(sceneLoader());
    }

    // The loader is released first, so a test that stopped early does not leave heldLoader
    // looping. The rest is taken down before the base class.
    void TearDown() override {
        releaseLoader = true;
        screen.reset();
        loading::reset();
        workDir.reset();
        GlTest::TearDown();
    }

    // True means the title screen is finished. runFrame may also change `state`, which carries the
    // progress from one frame to the next.
    bool frame() {
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
        return screen->runFrame(state);
    }

    // What the frame shows below the titles: the key-d model sits at (-15, -30), the loading
    // texts at (-25, -30).
    Seen seen() {
        // The texts are 10 units wide, so the key-d model covers x -15 .. -5 and the loading texts
        // -25 .. -15. Each sample therefore lies in one of the two areas only.
        const testsupport::Rgba keyArea = eyePixel(-7, -25);
        const testsupport::Rgba loadingArea = eyePixel(-22, -25);
        if (near(keyArea, pressStartInk))
            return Seen::PressStart;
        if (near(loadingArea, loadingFirstInk))
            return Seen::LoadingFirst;
        if (near(loadingArea, loadingSecondInk))
            return Seen::LoadingSecond;
        if (near(keyArea, screenfixtures::pictureColor) && near(loadingArea, screenfixtures::pictureColor))
            return Seen::Background;
        return Seen::Other;
    }

    // The first title at rest covers eye (-31.7 .. -21.7, 20 .. 30).
    bool firstTitleSeen() { return !near(eyePixel(-26, 25), screenfixtures::pictureColor); }

    // Afterwards the titles are at rest, and the next frame is the first that can show the key-d
    // model or start the loader.
    void runThroughTitles() {
        for (int f = 1; f <= titleFlightFrames; ++f)
            ASSERT_FALSE(frame());
    }

    // A title still waiting for its turn counts as animating, so this is the number of titles that
    // have arrived.
    int restingTitles() const {
        int resting = 0;
        for (TextModel* title : screen->titleModels)
            resting += !title->isAnimating();
        return resting;
    }

    std::unique_ptr<testsupport::ScopedWorkDir> workDir;
    Light screenLight{Vec3{-55, -55, 50}};
    std::unique_ptr<TitleScreen> screen;
    ScreenState state = Title;
};

TEST_F(TitleScreenTest, TitlesFlyOneAfterAnotherThenTheKeyModelShows) {
    screen->loader.jobs = fastLoader;
    int arrived = 0;
    for (int f = 1; f <= titleFlightFrames; ++f) {
        ASSERT_FALSE(frame());
        // At frame 119 one title has arrived, at frame 120 two.
        while (arrived < 6 && titleArrivals[arrived] <= f)
            ++arrived;
        ASSERT_EQ(restingTitles(), arrived) << "frame " << f;
        // Holds up to and including frame 400; the key-d model first shows in frame 401.
        ASSERT_EQ(seen(), Seen::Background) << "frame " << f;
    }
    for (int f = 0; f < 5; ++f) {
        ASSERT_FALSE(frame());
        EXPECT_EQ(seen(), Seen::PressStart);
        EXPECT_TRUE(firstTitleSeen());
        EXPECT_EQ(state, Title);
    }
    EXPECT_FALSE(loading::started());
    EXPECT_EQ(loaderRuns.load(), 0);
}

TEST_F(TitleScreenTest, KeyDuringTheFlyInStartsLoadingTheFrameAfterTheSixthTitle) {
    screen->loader.jobs = heldLoader;
    state = LoadRequested;
    for (int f = 1; f <= titleFlightFrames; ++f) {
        ASSERT_FALSE(frame());
        // The request is kept, not acted on, until the last title has landed.
        ASSERT_EQ(state, LoadRequested) << "frame " << f;
        ASSERT_FALSE(loading::started()) << "frame " << f;
    }
    // The starting frame: background and titles, no loading text, and never the key-d model.
    ASSERT_FALSE(frame());
    EXPECT_EQ(state, LoadingFirst);
    EXPECT_TRUE(loading::started());
    EXPECT_EQ(seen(), Seen::Background);
    EXPECT_TRUE(firstTitleSeen());
    ASSERT_FALSE(frame());
    EXPECT_EQ(seen(), Seen::LoadingFirst);

    // Waiting here makes sure that the next frame finds the loader finished, whatever the thread
    // timing.
    releaseLoader = true;
    loading::waitForEnd();
    EXPECT_TRUE(frame());
    EXPECT_EQ(loaderRuns.load(), 1) << "the loader runs exactly once";
}

TEST_F(TitleScreenTest, FastLoaderGivesOneFrameOfBackgroundOnly) {
    screen->loader.jobs = fastLoader;
    runThroughTitles();
    state = LoadRequested;
    ASSERT_FALSE(frame());
    ASSERT_EQ(state, LoadingFirst);
    // The loader ends before it is first polled, so no frame with a loading text comes in between.
    loading::waitForEnd();

    EXPECT_TRUE(frame());
    EXPECT_EQ(state, Drive);
    EXPECT_EQ(seen(), Seen::Background);
    EXPECT_FALSE(firstTitleSeen()) << "the hand-over frame shows the picture alone";
    EXPECT_EQ(loaderRuns.load(), 1);
}

TEST_F(TitleScreenTest, SlowLoaderAlternatesTheTextsFifteenFramesEach) {
    screen->loader.jobs = heldLoader;
    runThroughTitles();
    state = LoadRequested;
    ASSERT_FALSE(frame());
    // 75 frames are five blocks of 15, starting and ending with the first text.
    for (int k = 0; k < 75; ++k) {
        ASSERT_FALSE(frame()) << "loading frame " << k;
        const bool firstText = (k / 15) % 2 == 0;
        ASSERT_EQ(seen(), firstText ? Seen::LoadingFirst : Seen::LoadingSecond) << "loading frame " << k;
        ASSERT_TRUE(firstTitleSeen()) << "loading frame " << k;
        // The state left by a frame is already that of the next one: frame 14 still shows the
        // first text but leaves LoadingSecond, since 15 / 15 is odd.
        const bool firstNext = ((k + 1) / 15) % 2 == 0;
        ASSERT_EQ(state, firstNext ? LoadingFirst : LoadingSecond) << "loading frame " << k;
    }
    releaseLoader = true;
    loading::waitForEnd();
    EXPECT_TRUE(frame());
    EXPECT_EQ(state, Drive);
}

TEST_F(TitleScreenTest, WithoutALoaderThreadTheJobsRunOnTheMainThread) {
    // A thread that has been started once cannot be started again: the title screen's start fails.
    loading::start(fastLoader);
    loading::waitForEnd();
    // Forgets the run that used up the thread, so the counts below belong to the title screen
    // alone.
    loaderRuns = 0;
    screen->loader.jobs = recordingLoader;
    runThroughTitles();

    testsupport::ReportCapture reports;
    state = LoadRequested;
    ASSERT_FALSE(frame());
    // No wait is needed: the jobs ran inside the frame() call, which returned only after they were
    // done.
    EXPECT_EQ(loaderRuns.load(), 1);
    EXPECT_EQ(loaderThreadId, std::this_thread::get_id());
    EXPECT_EQ(reports.count("Error in TitleScreen: "), 1u);
    EXPECT_EQ(state, LoadingFirst);

    // The failed start must still count as a finished load, otherwise the title screen would poll
    // forever.
    EXPECT_TRUE(frame()) << "the show goes on to the drive";
    EXPECT_EQ(state, Drive);
    EXPECT_EQ(loaderRuns.load(), 1);
}

}  // namespace
