// tests/app/loading_test.cpp -- the one loader thread: start, non-blocking readiness, the wait for
// its end, and a fresh run after a reset; and the cases it shares with the page's stepped loader.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/loading.h"
#include "tests/app/loading_alike.h"

namespace {

std::atomic<bool> gateOpen{false};
std::atomic<int> runs{0};
int jobWrite = 0;  // a plain write, made visible by ready() or waitForEnd()

int gatedJob() {
    while (!gateOpen.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    jobWrite = 17;
    runs.fetch_add(1);
    return 0;
}

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        loading::reset();
        gateOpen = false;
        runs = 0;
        jobWrite = 0;
    }
    void TearDown() override {
        gateOpen = true;
        loading::reset();
    }
};

TEST_F(LoadingTest, NothingStartedIsNeitherReadyNorWaitedFor) {
    EXPECT_FALSE(loading::started());
    EXPECT_FALSE(loading::ready());
    loading::waitForEnd();  // returns at once
    EXPECT_FALSE(loading::ready());
}

TEST_F(LoadingTest, ReadyOnlyAfterTheJobsEndAndWaitBlocksUntilThen) {
    loading::start(gatedJob);
    EXPECT_TRUE(loading::started());
    for (int poll = 0; poll < 20; ++poll)
        ASSERT_FALSE(loading::ready()) << "poll " << poll;
    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gateOpen = true;
    });
    loading::waitForEnd();
    EXPECT_EQ(jobWrite, 17);
    EXPECT_TRUE(loading::ready());
    opener.join();
}

TEST_F(LoadingTest, AResetLetsAFurtherStartRunTheJobsAfresh) {
    gateOpen = true;
    loading::start(gatedJob);
    loading::waitForEnd();
    loading::reset();
    EXPECT_FALSE(loading::started());
    loading::start(gatedJob);
    loading::waitForEnd();
    EXPECT_EQ(runs.load(), 2);
}

}  // namespace

// The cases in which the thread and the page's steps are alike (tests/app/loading_alike.h).
namespace loadingalike {
INSTANTIATE_TEST_SUITE_P(Thread, LoadingAlikeTest, ::testing::ValuesIn(cases), caseName);
}  // namespace loadingalike
