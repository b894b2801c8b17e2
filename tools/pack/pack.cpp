// tools/pack/pack.cpp -- the asset pack without its paths: every other generator in a fixed order;
// the pack's checks and how a pack tool writes its files.
#include "tools/pack/pack.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tools/writers/tool_error.h"

namespace pack {

namespace {

// Any trouble in looking at or reading the old file counts as a difference, so writePack goes on
// to write it anew.
bool sameBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    // The sizes are compared first, so a file of another length is never read. When file_size
    // fails it returns the largest uintmax_t, which doesn't match either.
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) != bytes.size())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

// Written to a neighbour first and renamed over the old file, so that no reader sees half a file.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        failTool("cannot create " + path.parent_path().string() + ": " + error.message());
    std::filesystem::path temporary = path;
    // Appends to the name itself: "models/sky.3ds" becomes "models/sky.3ds.part" in the same
    // directory, so the rename stays within one file system.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, so the test below catches a failed open, write
        // or flush before the rename can replace the old file.
        out.close();
        if (!out)
            failTool("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
        failTool("cannot rename " + temporary.string() + " to " + path.string() + ": " + error.message());
}

}  // namespace

Files makePackWithoutPaths() {
    Files files;
    addTextModels(files);
    addRiders(files);
    addTerrain(files);
    addSky(files);
    addScreenshot(files);
    addMusic(files);
    return files;
}

void writePack(const std::string& tool, const std::string& outDir, const Files& files) {
    // The whole list is checked before the first write, so a faulty pack leaves outDir as it was.
    const std::string problem = packProblem(files);
    if (!problem.empty())
        failTool(problem);
    size_t written = 0;
    size_t total = 0;
    for (const OutputFile& file : files) {
        // Counts unchanged files too; only `written` leaves them out.
        total += file.bytes.size();
        const std::filesystem::path path = std::filesystem::path(outDir) / file.path;
        if (sameBytes(path, file.bytes))
            continue;
        writeFile(path, file.bytes);
        ++written;
    }
    std::printf("%s: %zu files, %zu bytes, %zu written\n", tool.c_str(), files.size(), total, written);
}

std::string packProblem(const Files& files) {
    std::set<std::string> paths;
    size_t total = 0;
    for (const OutputFile& file : files) {
        const std::string& path = file.path;
        if (path.empty())
            return "a file has no path";
        if (path.front() == '/' || path.find('\\') != std::string::npos)
            return "\"" + path + "\" is not a relative path with forward slashes";
        // Catches "../a", "a/../b" and "a/..", even where the path would end up inside the pack,
        // but lets a name like "a..b" pass. The size test keeps size() - 3 from wrapping on
        // shorter paths, which would make compare throw.
        if (path == ".." || path.compare(0, 3, "../") == 0 || path.find("/../") != std::string::npos ||
            (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
            return "\"" + path + "\" leaves the pack directory";
        if (!paths.insert(path).second)
            return "\"" + path + "\" is made twice";
        total += file.bytes.size();
    }
    // Exactly maxPackBytes still passes. Path faults are reported ahead of this one, since the sum
    // is known only after the loop.
    if (total > maxPackBytes)
        return "the pack holds " + std::to_string(total) + " bytes, more than " +
               std::to_string(maxPackBytes);
    return {};
}

}  // namespace pack
