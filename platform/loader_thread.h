// platform/loader_thread.h -- a thread whose end can be polled without blocking.
//
// Stands in for a thread handle and its exit-code query. Once hasEnded() has returned true,
// every write the thread made is visible to the caller.
#pragma once
#include <atomic>
#include <thread>

namespace platform {

constexpr int stillActive = 259;

class LoaderThread {
public:
    using Entry = int (*)();
    LoaderThread() = default;
    ~LoaderThread();
    LoaderThread(const LoaderThread&) = delete;
    LoaderThread& operator=(const LoaderThread&) = delete;

    bool start(Entry entry);  // false if no thread could be started (or one was started already)
    bool hasEnded();          // never blocks while the thread runs
    int exitCode();           // stillActive (259) until the thread has ended, then its result
    void waitForEnd();        // blocks until a started thread has ended; at once if none was started
    bool started() const { return worker.joinable() || finished; }

private:
    std::thread worker;
    std::atomic<bool> ended{false};
    bool finished = false;  // joined
    int code = stillActive;
};

}  // namespace platform
