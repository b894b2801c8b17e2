// tests/window/window_support.h -- window tests: start a program under the X server named by
// DISPLAY, find its window, send it keys, read its pixels and its console output back.
//
// The X side uses Xlib and XTest only. A test that needs the server derives from WindowTest,
// which skips when DISPLAY is unset or the server cannot be reached. Test thread only.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/show.h"
#include "record/contact_sheet.h"

// Xlib's macros (None, Bool, Status...) clash with GoogleTest's names, so this header names the
// X types by their plain values and leaves <X11/Xlib.h> to the .cpp.
struct _XDisplay;

namespace windowtest {

using XWindow = unsigned long; // an X Window id
using XKeySym = unsigned long; // an X KeySym, e.g. 0xff1b for Escape

// The server named by DISPLAY, connected once per test program; nullptr without one.
_XDisplay* display();
// The size of the default screen in pixels (1280 x 1024 under the test command's Xvfb).
int screenWidth();
int screenHeight();

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display())
            GTEST_SKIP() << "no X server (DISPLAY unset or unreachable)";
    }
};

// The programs of the build directory, e.g. programPath("teaser").
std::string programPath(const std::string& name);

// A fresh working directory below the build's test-work folder, with the asset pack's models/
// and sound/ linked in: the program finds its assets and writes its own messages.log there.
std::string makeShowDir(const std::string& name);

struct Launch {
    std::string program;           // path of the executable; the window's title is this path
    std::string workDir;           // working directory
    std::string input;             // written to standard input, which is then closed
    std::vector<std::string> env;  // "NAME=value", added to (or replacing in) this environment
    std::vector<std::string> args; // command-line arguments after the program path
};

struct Geometry {
    int x = 0, y = 0; // top-left corner in root coordinates
    int width = 0, height = 0;
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// A capture: the recorder's picture record (R G B, top row first), so that record::writePpm keeps
// one for looking at a failure.
struct Image : record::Picture {
    Rgb at(int x, int y) const; // (0, 0) is the top-left pixel
};

// One started program. Its standard output and standard error go to files in its working
// directory (stdout.txt, stderr.txt). The destructor kills a program that is still running.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool start(const Launch& launch); // false if the program could not be started
    pid_t pid() const { return child; }

    // Waits until the program's top-level window (found by its _NET_WM_PID, or by its title,
    // the program path) is mapped. False on timeout or when the program ends first.
    bool waitForWindow(double seconds = 30);
    XWindow window() const { return topWindow; }
    Geometry geometry();
    // Waits until the window has this size; false on timeout.
    bool waitForSize(int width, int height, double seconds = 10);
    // Asks the server to give the window this size (there is no window manager to refuse it);
    // the program sees it as a reshape. waitForSize tells when it has happened.
    bool resize(int width, int height);

    // Presses and releases a key through XTest, with the window focused and the pointer over it;
    // letters and symbols that need Shift get it. Returns false when no key gives the symbol.
    bool pressKey(XKeySym symbol);
    bool pressChar(char c); // printable ASCII, or show::escapeKey for Escape

    // The window's pixels as the X server has them now.
    Image capture();
    // Waits until the picture stops changing (the program draws no new frames, e.g. after key 0):
    // unchanged for twice the longest time it took to change meanwhile, at least half a second.
    // Keeps that picture in `still`; false on timeout.
    bool waitForStill(Image& still, double seconds = 60);

    std::string output() const;                   // everything written to stdout so far
    std::vector<std::string> outputLines() const; // the complete lines so far
    std::string errorOutput() const;              // stderr so far
    // Waits until `done` holds for the output so far; false on timeout.
    bool waitForOutput(const std::function<bool(const std::string&)>& done, double seconds);

    bool running(); // started and not yet ended
    // Waits for the program to end: its exit status, 128 + the signal when a signal ended it,
    // or -1 on timeout (the program then still runs).
    int waitForExit(double seconds);
    void kill();

private:
    bool findWindow();
    void reap(int status);

    pid_t child = -1;
    bool ended = false;
    int exitStatus = -1;
    std::string stdoutPath;
    std::string stderrPath;
    XWindow topWindow = 0;
};

// The lines of `text`, the last one also when no line break ends it.
std::vector<std::string> textLines(const std::string& text);

// The frames-per-second lines of the output, "Current Frames Per Second: N", as their N.
std::vector<int> framesPerSecondReports(const std::string& output);

// Sleeps the test thread.
void sleepFor(double seconds);

} // namespace windowtest
