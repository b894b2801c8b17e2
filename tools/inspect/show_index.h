// tools/inspect/show_index.h -- the index of a show directory (show.json) that a page reads to
// fetch the show from its host and check each download: every file's path, size and SHA-256.
//
// {"format": "teaser-show-index", "version": 1, "files": [{"path", "size", "sha256"}, ...]}: the
// regular files under models/ and sound/, paths relative to the directory with "/" separators,
// sorted by their bytes, names in their exact case. Main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace inspect {

constexpr const char* showIndexFile = "show.json";

struct IndexedFile {
    std::string path;    // relative to the show directory, "/" separators
    uint64_t size = 0;   // bytes
    std::string sha256;  // 64 lowercase hex digits
};

// Lists and hashes the files of `directory`. False, with `problem` saying which file and why, when
// a folder cannot be listed, a file cannot be read whole, or a name is not UTF-8 (no page could
// ask its host for it).
bool indexShow(const std::string& directory, std::vector<IndexedFile>& files, std::string& problem);

// The index as JSON text, ending in a line break.
std::string showIndexJson(const std::vector<IndexedFile>& files);

// Writes `text` to `directory`/show.json through a temporary file renamed over it, so that a
// failed write leaves any index from before as it was. False with `problem` on a failure.
bool writeShowIndex(const std::string& directory, const std::string& text, std::string& problem);

}  // namespace inspect
