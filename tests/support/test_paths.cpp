// tests/support/test_paths.cpp -- where tests find the asset pack and make their scratch files.
#include "tests/support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "paths/path_curve.h"
#include "paths/point_file.h"
#include "platform/file_read.h"

namespace testsupport {

std::string packDir() { return TEASER_PACK_DIR; }
std::string buildDir() { return TEASER_BUILD_DIR; }
std::string sourceDir() { return TEASER_SOURCE_DIR; }

PathCurve* loadPackPath(const std::string& file, int samples) {
    PathPoint* points = nullptr;
    const int count = loadPathPoints((packDir() + "/models/" + file).c_str(), points);
    auto* path = new PathCurve(count, points, samples, Linear, 0, 0);
    delete[] points;
    return path;
}

namespace {

// The running test's full name as one path component; empty outside a test.
std::string runningTestFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return {};
    std::string folder = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : folder)
        if (c == '/')
            c = '_';
    return folder;
}

} // namespace

// ctest runs each test as its own process, two at a time, and the cases of one fixture ask for the
// same name: the directory sits below the running test's own folder. A death-test child that
// re-runs the test finds the same directory as its parent.
std::string makeScratchDir(const std::string& name) {
    namespace fs = std::filesystem;
    std::string test = runningTestFolder();
    if (test.empty())
        test = "process" + std::to_string(getpid());
    const fs::path dir = fs::path(TEASER_BUILD_DIR) / "test-work" / test / name;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir.string();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::string bytes;
    platform::readWholeFile(path.c_str(), bytes);
    return bytes;
}

ScopedWorkDir::ScopedWorkDir(const std::string& dir) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer))
        previous = buffer;
    if (chdir(dir.c_str()) != 0)
        previous.clear();
}

ScopedWorkDir::~ScopedWorkDir() {
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        previous.clear();
}

}  // namespace testsupport
