// record/crash_report.h -- a crash of the recorder says where it happened before it ends.
//
// A recording runs unattended, often in CI where no core file is kept: on a fatal signal the
// recorder writes one line and the stack of the thread that crashed to standard error, then ends
// by the same signal, so its exit status is what it would have been without the report.
#pragma once

namespace record {

// Installs the report for those of SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT that have no handler
// yet. Call once, early, from the main thread.
void installCrashReport();
// Runs in the handler after the stack has been written and before the signal ends the process
// (null: nothing). It must use only calls that are safe in a signal handler.
void setCrashCleanup(void (*cleanup)(int signal));

}  // namespace record
