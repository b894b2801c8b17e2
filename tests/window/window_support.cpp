// tests/window/window_support.cpp -- start a program under X, find its window, keys, pixels, output.
#include "tests/window/window_support.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/support/test_paths.h"

namespace windowtest {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double pollSeconds = 0.02;
constexpr int shiftKeyLevel = 1;

// An X error (a window that went away between two calls, say) must fail the call, not end the
// test program as Xlib's default handler would.
int lastXError = 0;
int recordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

// A 32-bit CARDINAL property of a window, or false when it has none.
bool cardinalProperty(Display* dpy, Window w, Atom property, unsigned long& value) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(dpy, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                          &remaining, &data);
    const bool found = status == Success && type == XA_CARDINAL && format == 32 && count == 1 && data;
    if (found)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return found;
}

} // namespace

Display* display() {
    static Display* connection = [] {
        const char* name = getenv("DISPLAY");
        if (!name || !*name)
            return static_cast<Display*>(nullptr);
        // A busy server can refuse a connection now and then; a test must not skip for that.
        Display* opened = XOpenDisplay(name);
        for (int attempt = 1; !opened && attempt < 10; ++attempt) {
            sleepFor(0.1 * attempt);
            opened = XOpenDisplay(name);
        }
        if (opened)
            XSetErrorHandler(recordXError);
        return opened;
    }();
    return connection;
}

int screenWidth() { return display() ? DisplayWidth(display(), DefaultScreen(display())) : 0; }
int screenHeight() { return display() ? DisplayHeight(display(), DefaultScreen(display())) : 0; }

std::string programPath(const std::string& name) { return testsupport::buildDir() + "/" + name; }

std::string makeShowDir(const std::string& name) {
    namespace fs = std::filesystem;
    const std::string dir = testsupport::makeScratchDir(name);
    std::error_code ignored;
    for (const char* assets : {"models", "sound"})
        fs::create_directory_symlink(fs::path(testsupport::packDir()) / assets, fs::path(dir) / assets,
                                     ignored);
    return dir;
}

Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    const size_t offset = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
}

Program::~Program() { kill(); }

bool Program::start(const Launch& launch) {
    if (child > 0)
        return false;
    stdoutPath = launch.workDir + "/stdout.txt";
    stderrPath = launch.workDir + "/stderr.txt";
    int input[2];
    if (pipe(input) != 0)
        return false;

    std::vector<std::string> argStrings{launch.program};
    argStrings.insert(argStrings.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (auto& arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    fflush(stdout);
    fflush(stderr);
    const pid_t parent = getpid();
    child = fork();
    if (child < 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on, apart from putenv on our own copies.
        // A test process that is killed (a stopped ctest, a timeout) takes its program with it,
        // so no window of an earlier run stays open on the display to be taken for a later one.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(125);
        close(input[1]);
        dup2(input[0], STDIN_FILENO);
        close(input[0]);
        const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || chdir(launch.workDir.c_str()) != 0)
            _exit(126);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(out);
        close(err);
        for (const auto& entry : launch.env)
            putenv(const_cast<char*>(entry.c_str()));
        execv(launch.program.c_str(), argv.data());
        _exit(127);
    }
    close(input[0]);
    // The answer goes in whole before the program reads it; a program that has ended already
    // makes the write fail, which waitForWindow then reports.
    signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    while (written < launch.input.size()) {
        const ssize_t n = write(input[1], launch.input.data() + written, launch.input.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    close(input[1]);
    return true;
}

void Program::reap(int status) {
    ended = true;
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    topWindow = 0;
}

bool Program::running() {
    if (child <= 0 || ended)
        return false;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
        reap(status);
        return false;
    }
    return true;
}

int Program::waitForExit(double seconds) {
    const auto deadline = deadlineAfter(seconds);
    while (running()) {
        if (Clock::now() > deadline)
            return -1;
        sleepFor(pollSeconds);
    }
    return ended ? exitStatus : -1;
}

void Program::kill() {
    if (!running())
        return;
    ::kill(child, SIGTERM);
    if (waitForExit(2) < 0) {
        ::kill(child, SIGKILL);
        int status = 0;
        if (waitpid(child, &status, 0) == child)
            reap(status);
    }
}

bool Program::findWindow() {
    Display* dpy = display();
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return false;
    // By process, not by name: another program of the same name on this display, or the window of
    // an earlier run that the server has not yet taken down, would take our keys. The program sets
    // the property just after its window appears, so a window without it is looked at again later.
    for (unsigned i = 0; i < count && !topWindow; ++i) {
        unsigned long windowPid = 0;
        if (cardinalProperty(dpy, children[i], pidAtom, windowPid) &&
            windowPid == static_cast<unsigned long>(child))
            topWindow = children[i];
    }
    if (children)
        XFree(children);
    return topWindow != 0;
}

bool Program::waitForWindow(double seconds) {
    Display* dpy = display();
    if (!dpy)
        return false;
    const auto deadline = deadlineAfter(seconds);
    while (Clock::now() < deadline) {
        if (!running())
            return false;
        if (topWindow || findWindow()) {
            XWindowAttributes attributes;
            lastXError = 0;
            if (XGetWindowAttributes(dpy, topWindow, &attributes) && !lastXError &&
                attributes.map_state == IsViewable)
                return true;
        }
        sleepFor(pollSeconds);
    }
    return false;
}

Geometry Program::geometry() {
    Geometry g;
    Display* dpy = display();
    XWindowAttributes attributes;
    if (!dpy || !topWindow || !XGetWindowAttributes(dpy, topWindow, &attributes))
        return g;
    Window unused = 0;
    XTranslateCoordinates(dpy, topWindow, DefaultRootWindow(dpy), 0, 0, &g.x, &g.y, &unused);
    g.width = attributes.width;
    g.height = attributes.height;
    return g;
}

bool Program::waitForSize(int width, int height, double seconds) {
    const auto deadline = deadlineAfter(seconds);
    while (Clock::now() < deadline) {
        const Geometry g = geometry();
        if (g.width == width && g.height == height)
            return true;
        sleepFor(pollSeconds);
    }
    return false;
}

bool Program::resize(int width, int height) {
    Display* dpy = display();
    if (!dpy || !topWindow || width <= 0 || height <= 0)
        return false;
    lastXError = 0;
    XResizeWindow(dpy, topWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(dpy, False);
    return lastXError == 0;
}

bool Program::pressKey(XKeySym symbol) {
    Display* dpy = display();
    if (!dpy || !topWindow)
        return false;
    const KeyCode code = XKeysymToKeycode(dpy, symbol);
    if (code == 0)
        return false;
    const bool shift = XkbKeycodeToKeysym(dpy, code, 0, 0) != symbol &&
                       XkbKeycodeToKeysym(dpy, code, 0, shiftKeyLevel) == symbol;
    const KeyCode shiftCode = XKeysymToKeycode(dpy, XK_Shift_L);

    // Without a window manager nothing gives the window the focus; the test does.
    const Geometry g = geometry();
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), g.x + g.width / 2, g.y + g.height / 2, CurrentTime);
    lastXError = 0;
    XSetInputFocus(dpy, topWindow, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    if (shift)
        XTestFakeKeyEvent(dpy, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(dpy, shiftCode, False, CurrentTime);
    XSync(dpy, False);
    return lastXError == 0;
}

bool Program::pressChar(char c) {
    if (static_cast<unsigned char>(c) == show::escapeKey)
        return pressKey(XK_Escape);
    // Printable ASCII characters are their own key symbols.
    return pressKey(static_cast<KeySym>(static_cast<unsigned char>(c)));
}

Image Program::capture() {
    Image image;
    Display* dpy = display();
    const Geometry g = geometry();
    if (!dpy || g.width <= 0 || g.height <= 0)
        return image;
    lastXError = 0;
    XImage* pixels = XGetImage(dpy, topWindow, 0, 0, g.width, g.height, AllPlanes, ZPixmap);
    if (!pixels)
        return image;
    image.width = g.width;
    image.height = g.height;
    image.rgb.resize(static_cast<size_t>(g.width) * g.height * 3);
    // The masks say where each channel sits; shift each down to 8 bits.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask)
            return uint8_t{0};
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const unsigned long value = (pixel & mask) >> shift;
        const unsigned long maxValue = mask >> shift;
        return static_cast<uint8_t>(value * 255 / maxValue);
    };
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            uint8_t* out = &image.rgb[(static_cast<size_t>(y) * g.width + x) * 3];
            out[0] = channel(pixel, pixels->red_mask);
            out[1] = channel(pixel, pixels->green_mask);
            out[2] = channel(pixel, pixels->blue_mask);
        }
    XDestroyImage(pixels);
    return image;
}

// Still means unchanged for twice the longest wait between changes seen so far, and at least half
// a second: on a loaded machine one slow frame stays on screen for several captures, and that is
// not a stop.
bool Program::waitForStill(Image& still, double seconds) {
    const auto deadline = deadlineAfter(seconds);
    Image previous = capture();
    auto lastChange = Clock::now();
    double longestGap = 0.25;
    while (Clock::now() < deadline && running()) {
        sleepFor(0.05);
        Image next = capture();
        if (next.rgb.empty())
            continue;
        const auto now = Clock::now();
        const double unchangedFor = std::chrono::duration<double>(now - lastChange).count();
        if (next.width != previous.width || next.height != previous.height || next.rgb != previous.rgb) {
            longestGap = std::max(longestGap, unchangedFor);
            lastChange = now;
            previous = std::move(next);
        } else if (unchangedFor >= 2 * longestGap) {
            still = std::move(next);
            return true;
        }
    }
    return false;
}

std::string Program::output() const { return testsupport::readFile(stdoutPath); }
std::string Program::errorOutput() const { return testsupport::readFile(stderrPath); }

std::vector<std::string> Program::outputLines() const {
    std::vector<std::string> lines;
    const std::string text = output();
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool Program::waitForOutput(const std::function<bool(const std::string&)>& done, double seconds) {
    const auto deadline = deadlineAfter(seconds);
    while (Clock::now() < deadline) {
        if (done(output()))
            return true;
        sleepFor(pollSeconds);
    }
    return done(output());
}

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::vector<int> framesPerSecondReports(const std::string& output) {
    static const std::string prefix = "Current Frames Per Second: ";
    std::vector<int> reports;
    for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1)) {
        const size_t lineEnd = output.find('\n', at);
        if (lineEnd == std::string::npos)
            break; // a line still being written
        reports.push_back(atoi(output.c_str() + at + prefix.size()));
    }
    return reports;
}

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(seconds * 1e6)));
}

} // namespace windowtest
