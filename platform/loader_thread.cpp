// platform/loader_thread.cpp -- a thread whose end can be polled without blocking.
#include "platform/loader_thread.h"

#include <system_error>

namespace platform {

LoaderThread::~LoaderThread() {
    // A thread still running is waited for rather than left to std::terminate.
    if (worker.joinable())
        worker.join();
}

bool LoaderThread::start(Entry entry) {
    if (!entry || started())
        return false;
    // std::thread reports a failed start only by throwing; it is turned into the false result here
    // and goes no further.
    try {
        worker = std::thread([this, entry] {
            code = entry();
            // The thread's last action: everything it wrote happens before a reader that sees the flag.
            ended.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool LoaderThread::hasEnded() {
    if (finished)
        return true;
    if (!worker.joinable() || !ended.load(std::memory_order_acquire))
        return false;
    // The flag is the thread's last write, so this join returns at once.
    worker.join();
    finished = true;
    return true;
}

void LoaderThread::waitForEnd() {
    if (!worker.joinable())
        return;
    worker.join();
    finished = true;
}

int LoaderThread::exitCode() { return hasEnded() ? code : stillActive; }

} // namespace platform
