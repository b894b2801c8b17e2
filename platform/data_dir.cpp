// platform/data_dir.cpp -- the data directory: the working directory's pack, or the installed one.
#include "platform/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

// Set by the build from its install directories.
const char* const installedDataFromPrograms = TEASER_DATA_FROM_PROGRAMS;

namespace {

// dataPath puts this in front of a relative name without adding a separator, so it is either empty
// or ends in '/'. Empty leaves names relative to the working directory.
std::string currentDataDirectory;

// An empty name is tested as ".", since "" + "/models" would look in the file system's root. stat
// follows symbolic links, so a link to a directory counts too.
bool holdsModels(const std::string& directory) {
    struct stat info {};
    const std::string models = (directory.empty() ? std::string(".") : directory) + "/models";
    return stat(models.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string findDataDirectory(const std::string& workingDir, const std::string& exePath,
                              const std::string& dataFromPrograms) {
    if (holdsModels(workingDir))
        return "";
    const size_t slash = exePath.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    // Keeping the slash means the string is never empty when back() reads it. "/usr/bin/show" with
    // "../share/teaser" gives "/usr/bin/../share/teaser/".
    std::string installed = exePath.substr(0, slash + 1) + dataFromPrograms;
    if (installed.back() != '/')
        installed += '/';
    return holdsModels(installed) ? installed : "";
}

std::string executablePath() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path without an error and adds no terminator, so a completely filled
    // buffer is taken as a cut path and refused.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return "";
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void chooseDataDirectory() {
    setDataDirectory(findDataDirectory(".", executablePath(), installedDataFromPrograms));
}

void setDataDirectory(const std::string& directory) { currentDataDirectory = directory; }

const std::string& dataDirectory() { return currentDataDirectory; }

std::string dataPath(const std::string& relative) { return currentDataDirectory + relative; }

}  // namespace platform
