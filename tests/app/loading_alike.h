// tests/app/loading_alike.h -- what the two loaders do alike (app/loading.h: a thread natively,
// steps between frames on the page): one table of named cases, instantiated by each loader's test
// program (loading_test.cpp for the thread, loading_steps_test.cpp for the steps).
//
// Both are polled as the title screen polls them: ready() once a frame, until it answers true.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "actors/actor.h"
#include "app/globals.h"
#include "app/load_jobs.h"
#include "app/loading.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "tests/app/pack_scene.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace loadingalike {

inline int jobRuns = 0;  // a plain write of the small jobs, made visible by ready() or waitForEnd()

inline int quickJob() {
    ++jobRuns;
    return 0;
}
// A job whose result says it failed: the loader does not look at it, and ends all the same.
inline int failingJob() {
    ++jobRuns;
    return 1;
}

enum class Folder { Pack, Empty };  // where the jobs run: the asset pack, or a folder without it

struct Case {
    const char* name;
    int (*entry)();
    Folder folder;
    bool held;  // hold(true) before the start
    void (*check)(const testsupport::ReportCapture& reports);  // what the jobs left, once ended
};

// Names the case in a failure's message, not its bytes.
inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

inline void ranOnce(const testsupport::ReportCapture&) { EXPECT_EQ(jobRuns, 1); }

inline void sceneFromThePack(const testsupport::ReportCapture& reports) { expectTheSceneOfThePack(reports); }

// Missing files never fail the jobs: every object is built, empty, and each missing file is reported.
inline void emptySceneWithReports(const testsupport::ReportCapture& reports) {
    ASSERT_NE(leadActor, nullptr);
    ASSERT_NE(cameraPath, nullptr);
    EXPECT_EQ(leadActor->model.objectCount, 0);
    EXPECT_EQ(cameraPath->controlCount, 0);
    EXPECT_GE(reports.lines().size(), 7u) << "four models and three point files";
}

inline const Case cases[] = {
    {"QuickJob", quickJob, Folder::Empty, false, ranOnce},
    {"QuickJobHeld", quickJob, Folder::Empty, true, ranOnce},
    {"FailingJob", failingJob, Folder::Empty, false, ranOnce},
    {"ShowLoaderFromThePack", loaderThreadMain, Folder::Pack, false, sceneFromThePack},
    {"ShowLoaderHeld", loaderThreadMain, Folder::Pack, true, sceneFromThePack},
    {"ShowLoaderWithoutThePack", loaderThreadMain, Folder::Empty, false, emptySceneWithReports},
};

inline std::string caseName(const ::testing::TestParamInfo<Case>& p) { return p.param.name; }

class LoadingAlikeTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        loading::reset();
        sceneObjects.releaseLoaded();
        jobRuns = 0;
    }
    void TearDown() override {
        loading::reset();
        sceneObjects.releaseLoaded();
    }
    std::string folder() const {
        const Case& c = GetParam();
        return c.folder == Folder::Pack ? testsupport::packDir()
                                        : testsupport::makeScratchDir(std::string("loading_alike_") + c.name);
    }
    // Polls once a millisecond, as frames would; generous, as sanitizer builds load slowly.
    static bool pollUntilReady() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!loading::ready()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_P(LoadingAlikeTest, EndsReadyUnlessHeldWithEveryWriteOfTheJobsVisible) {
    const Case& c = GetParam();
    testsupport::ScopedWorkDir workDir(folder());
    testsupport::ReportCapture reports;
    loading::hold(c.held);
    EXPECT_FALSE(loading::started());
    loading::start(c.entry);
    EXPECT_TRUE(loading::started());
    if (c.held) {
        loading::waitForEnd();
        for (int poll = 0; poll < 10; ++poll)
            ASSERT_FALSE(loading::ready()) << "held, poll " << poll;
    } else {
        ASSERT_TRUE(pollUntilReady());
    }
    c.check(reports);
    loading::hold(false);
    EXPECT_TRUE(loading::ready());
    EXPECT_TRUE(loading::ready()) << "ready stays ready";
    loading::hold(true);
    EXPECT_FALSE(loading::ready()) << "held again after the end";
}

TEST_P(LoadingAlikeTest, AResetForgetsTheRunAndTheNextStartRunsTheJobsAfresh) {
    const Case& c = GetParam();
    testsupport::ScopedWorkDir workDir(folder());
    {
        testsupport::ReportCapture firstRun;
        loading::start(c.entry);
        loading::waitForEnd();
    }
    loading::reset();
    EXPECT_FALSE(loading::started());
    EXPECT_FALSE(loading::ready());
    sceneObjects.releaseLoaded();
    jobRuns = 0;

    testsupport::ReportCapture reports;
    loading::hold(c.held);
    loading::start(c.entry);
    loading::waitForEnd();
    EXPECT_EQ(loading::ready(), !c.held);
    c.check(reports);
}

}  // namespace loadingalike
