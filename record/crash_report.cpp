// record/crash_report.cpp -- the fatal-signal handler: a line, the stack, the signal again.
#include "record/crash_report.h"

#include <execinfo.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace record {

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int maxFrames = 64;

void (*volatile cleanupAfterReport)(int) = nullptr;

// The handler's stack on the main thread, so that a stack overflow there is reported too.
alignas(16) char handlerStack[64 * 1024];

void writeText(const char* text) {
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Only calls that are safe in a signal handler: write, backtrace (primed below, so it loads
// nothing here) and backtrace_symbols_fd, which allocates nothing.
void onFatalSignal(int signal) {
    writeText("\nteaser_record: crashed (SIG");
    const char* name = sigabbrev_np(signal);
    writeText(name ? name : "?");
    writeText("); the stack of the thread that crashed, innermost first:\n");
    void* frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    if (void (*cleanup)(int) = cleanupAfterReport)
        cleanup(signal);
    // SA_RESETHAND has put the default action back: the signal ends the process as it would have.
    raise(signal);
}

}  // namespace

void setCrashCleanup(void (*cleanup)(int signal)) { cleanupAfterReport = cleanup; }

void installCrashReport() {
    // The first backtrace loads the unwinder; that must not happen inside the handler.
    void* frame[1];
    backtrace(frame, 1);
    stack_t alternate{};
    alternate.ss_sp = handlerStack;
    alternate.ss_size = sizeof handlerStack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action{};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals) {
        // A handler already in place is left alone: under a sanitizer it is the sanitizer's, whose
        // report says more than this one.
        struct sigaction current{};
        if (sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_DFL)
            sigaction(signal, &action, nullptr);
    }
}

}  // namespace record
