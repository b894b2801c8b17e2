// platform/data_dir.h -- where the programs read their asset pack (models/, sound/) from.
//
// Stands in for the working directory as the one place assets are read from. Started from a show
// directory (one that holds models/), a program reads its assets there, as it always has; an
// installed program started anywhere else reads the pack installed beside it. The log stays in
// the working directory either way. Set on the main thread before any asset is read (and before
// the loader thread starts); read-only afterwards, from any thread.
#pragma once
#include <string>

namespace platform {

// Where the installed pack lies, relative to the directory of the installed programs
// ("../share/teaser" for the usual bin/ and share/ layout); fixed by the build.
extern const char* const installedDataFromPrograms;

// "" when `workingDir` holds a directory models/. Else `exePath`'s directory joined with
// `dataFromPrograms`, with a trailing slash, when that holds models/. Else "": the assets are
// then looked for, and reported missing, in the working directory.
std::string findDataDirectory(const std::string& workingDir, const std::string& exePath,
                              const std::string& dataFromPrograms);
// The running program's own file (/proc/self/exe); "" when it cannot be read.
std::string executablePath();

// findDataDirectory for this process: the working directory, this program, the installed layout.
void chooseDataDirectory();
void setDataDirectory(const std::string& directory);  // "" or a path ending in '/'
const std::string& dataDirectory();

// `relative` ("sound/rage.mp3", "models/sky.3ds") under the data directory.
std::string dataPath(const std::string& relative);

}  // namespace platform
