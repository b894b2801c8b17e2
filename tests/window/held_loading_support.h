// tests/window/held_loading_support.h -- a show directory whose loading lasts until the test lets it end.
//
// models/ becomes a folder of links to the pack, except that the camera path file, the last file
// the loader reads, is a named pipe: the loader thread waits on it until release(). Test thread only.
#pragma once
#include <string>

namespace windowtest {

class HeldLoading {
public:
    explicit HeldLoading(const std::string& dir); // dir: a show directory from makeShowDir
    ~HeldLoading();                               // releases a loader still waiting
    HeldLoading(const HeldLoading&) = delete;
    HeldLoading& operator=(const HeldLoading&) = delete;

    bool ready() const { return made; }

    // Waits until the loader has opened the pipe: a writer can open it only once a reader has.
    // The loader then waits for the file's bytes. False on timeout.
    bool waitForLoader(double seconds);

    // Hands the loader the camera path; loading then ends. Does nothing before waitForLoader.
    void release();

private:
    std::string pipePath;
    std::string content;
    bool made = false;
    int writer = -1;
};

} // namespace windowtest
