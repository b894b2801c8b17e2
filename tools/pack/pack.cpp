// tools/pack/pack.cpp -- the whole asset pack: every generator in a fixed order, and its checks.
#include "tools/pack/pack.h"

#include <set>

namespace pack {

Files makePack() {
    Files files;
    addTextModels(files);
    addRiders(files);
    addTerrain(files);
    addSky(files);
    addPaths(files);
    addScreenshot(files);
    addMusic(files);
    return files;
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
        if (path == ".." || path.compare(0, 3, "../") == 0 || path.find("/../") != std::string::npos ||
            (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
            return "\"" + path + "\" leaves the pack directory";
        if (!paths.insert(path).second)
            return "\"" + path + "\" is made twice";
        total += file.bytes.size();
    }
    if (total > maxPackBytes)
        return "the pack holds " + std::to_string(total) + " bytes, more than " +
               std::to_string(maxPackBytes);
    return {};
}

}  // namespace pack
