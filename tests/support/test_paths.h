// tests/support/test_paths.h -- where tests find the asset pack and make their scratch files.
#pragma once
#include <string>

class PathCurve;

namespace testsupport {

// The build directory, which holds the generated models/ and sound/ and the programs.
std::string packDir();
std::string buildDir();
std::string sourceDir();

// A fresh, empty directory for the running test, below the build's test-work folder.
std::string makeScratchDir(const std::string& name);

// A path of the pack as the loading job builds it: the point file models/<file>, `samples`
// samples. The caller owns (and deletes) it.
PathCurve* loadPackPath(const std::string& file, int samples);

// Writes bytes to a file; true on success.
bool writeFile(const std::string& path, const std::string& bytes);
// Every byte of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

// Changes the working directory for the lifetime of the object (the programs open models/ relative to it).
class ScopedWorkDir {
public:
    explicit ScopedWorkDir(const std::string& dir);
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

private:
    std::string previous;
};

}  // namespace testsupport
