// assets/texture.cpp -- finding a texture file whose stored name differs from the disk's in case.
#include "assets/texture.h"

#include <dirent.h>
#include <unistd.h>

#include <strings.h>

std::string findFileIgnoringCase(const std::string& path, int* matchCount) {
    if (matchCount)
        *matchCount = 0;
    if (access(path.c_str(), F_OK) == 0) {
        if (matchCount)
            *matchCount = 1;
        return path;
    }
    // Real 3DS files store upper-case 8.3 names; the files on disk keep the case they were made with.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return {};
    std::string found;
    int matches = 0;
    while (const dirent* entry = readdir(directory)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            ++matches;
            found = entry->d_name;
        }
    }
    closedir(directory);
    if (matchCount)
        *matchCount = matches;
    // Two files that differ only in case leave no way to choose: none is taken.
    if (matches != 1)
        return {};
    return slash == std::string::npos ? found : folder + "/" + found;
}
