// tests/platform/loader_thread_test.cpp -- the loader thread: non-blocking end test, exit code,
// visibility of the thread's writes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/loader_thread.h"

namespace {

using platform::LoaderThread;
using platform::stillActive;

// The thread entries take no argument, so they talk to the test through these.
std::atomic<bool> gateOpen{false};
std::atomic<bool> entryRunning{false};
std::vector<int>* sharedWork = nullptr; // plain writes, made visible only by the end test
constexpr int workSize = 1 << 16;

int gatedEntry() {
    entryRunning = true;
    while (!gateOpen.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < workSize; ++i)
        (*sharedWork)[i] = i * 3;
    return 0;
}
int returnsSeven() { return 7; }
int sleepsThenFinishes() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sharedWork->push_back(42);
    return 0;
}

bool waitUntilEnded(LoaderThread& thread) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!thread.hasEnded()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class LoaderThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        gateOpen = false;
        entryRunning = false;
        work.assign(workSize, -1);
        sharedWork = &work;
    }
    void TearDown() override {
        gateOpen = true;
        sharedWork = nullptr;
    }
    std::vector<int> work;
};

TEST_F(LoaderThreadTest, NotStartedIsStillActiveAndNeverEnds) {
    LoaderThread thread;
    EXPECT_FALSE(thread.started());
    EXPECT_FALSE(thread.hasEnded());
    EXPECT_EQ(thread.exitCode(), stillActive);
    EXPECT_FALSE(thread.start(nullptr));
}

TEST_F(LoaderThreadTest, RunningThreadIsPolledWithoutBlocking) {
    LoaderThread thread;
    ASSERT_TRUE(thread.start(gatedEntry));
    while (!entryRunning)
        std::this_thread::yield();
    // The entry waits for the gate, so a blocking poll would never come back.
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(thread.hasEnded());
        EXPECT_EQ(thread.exitCode(), stillActive);
    }
    gateOpen = true;
    ASSERT_TRUE(waitUntilEnded(thread));
    EXPECT_EQ(thread.exitCode(), 0);
    // Every plain write of the thread is visible once the end has been seen.
    for (int i = 0; i < workSize; ++i)
        ASSERT_EQ(work[i], i * 3) << "at " << i;
}

struct CodeCase {
    const char* name;
    LoaderThread::Entry entry;
    int code;
};
const CodeCase codeCases[] = {{"Zero", gatedEntry, 0}, {"Seven", returnsSeven, 7}};

class LoaderThreadCodeTest : public LoaderThreadTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(LoaderThreadCodeTest, EndedThreadGivesItsOwnCodeAndStartsOnlyOnce) {
    gateOpen = true;
    LoaderThread thread;
    ASSERT_TRUE(thread.start(GetParam().entry));
    ASSERT_TRUE(waitUntilEnded(thread));
    EXPECT_EQ(thread.exitCode(), GetParam().code);
    EXPECT_TRUE(thread.hasEnded()); // stays ended once joined
    EXPECT_TRUE(thread.started());
    EXPECT_FALSE(thread.start(returnsSeven));
    EXPECT_EQ(thread.exitCode(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderThreadCodeTest, ::testing::ValuesIn(codeCases),
                         [](const ::testing::TestParamInfo<CodeCase>& p) {
                             return std::string(p.param.name);
                         });

// Destroying the handle of a running thread waits for it instead of ending the process.
TEST_F(LoaderThreadTest, DestructorWaitsForARunningThread) {
    work.clear();
    {
        LoaderThread thread;
        ASSERT_TRUE(thread.start(sleepsThenFinishes));
    }
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0], 42);
}

} // namespace
