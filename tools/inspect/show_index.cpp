// tools/inspect/show_index.cpp -- listing, hashing and writing the index of a show directory.
#include "tools/inspect/show_index.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/inspect/sha256.h"

namespace inspect {

namespace {

namespace fs = std::filesystem;

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
        // ASCII in the test below.
        const auto c = static_cast<unsigned char>(text[i]);
        int more = 0;
        uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, point = c & 0x07;
        } else {
            // Neither ASCII nor a lead byte: a continuation byte out of place, or 0xF8 and above.
            return false;
        }
        // i + more is the index of the character's last byte, so it must lie below the size before
        // the loop reads that far.
        if (i + more >= text.size())
            return false;  // cut inside the character
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3, then 3 << 6 | 0x29 gives
            // 0xE9.
            point = point << 6 | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes; a smaller value is an overlong form. C0 AF
        // decodes to 0x2F, below 0x80, and is refused.
        const uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (point < least[more] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// JSON string of UTF-8 text: quotes, backslashes and control characters escaped, the rest as is.
std::string jsonUtf8(const std::string& text) {
    std::string out = "\"";
    // Taken as unsigned char so that the bytes of non-ASCII characters do not turn negative and
    // get escaped as control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Size and hash of the file, read in pieces.
bool hashFile(const fs::path& path, IndexedFile& file, std::string& problem) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        // The messages use file.path, so the caller must have set it before the call.
        problem = file.path + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    Sha256 hash;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        // The size is summed from the very bytes that are hashed, so both describe the same
        // content. It counts up from the 0 of a fresh IndexedFile.
        hash.update(buffer, n);
        file.size += n;
    }
    // fread() returns 0 at the end of the file and on an error alike; only ferror() tells them
    // apart.
    const bool failed = std::ferror(in) != 0;
    // Saved before fclose(), which may change errno.
    const int readErrno = errno;
    std::fclose(in);
    if (failed) {
        problem = file.path + ": cannot be read: " + std::strerror(readErrno);
        return false;
    }
    file.sha256 = hash.hexDigest();
    return true;
}

}  // namespace

// Any earlier content of `files` is dropped. After a false return it may hold part of the listing,
// unsorted, so callers should use it only on success.
bool indexShow(const std::string& directory, std::vector<IndexedFile>& files, std::string& problem) {
    files.clear();
    const fs::path root(directory);
    for (const char* folder : {"models", "sound"}) {
        std::error_code failure;
        if (!fs::is_directory(root / folder, failure))
            continue;  // the check has said that it is missing
        fs::recursive_directory_iterator walk(root / folder, failure), end;
        for (; !failure && walk != end; walk.increment(failure)) {
            if (!walk->is_regular_file(failure))
                continue;
            IndexedFile file;
            // Worked out from the text of the paths alone: with root "show", "show/models/a.3ds"
            // becomes "models/a.3ds".
            file.path = walk->path().lexically_relative(root).generic_string();
            if (!validUtf8(file.path)) {
                problem = file.path + ": the name is not UTF-8, so no page can ask its host for it";
                return false;
            }
            if (!hashFile(walk->path(), file, problem))
                return false;
            files.push_back(std::move(file));
        }
        // Covers a failure to open the folder as well as one while walking it, since either ends
        // the loop without an exception.
        if (failure) {
            problem = (root / folder).string() + ": cannot be listed: " + failure.message();
            return false;
        }
    }
    // Directory order is unspecified; sorting makes the same files give the same index text on
    // each run.
    std::sort(files.begin(), files.end(),
              [](const IndexedFile& a, const IndexedFile& b) { return a.path < b.path; });
    return true;
}

std::string showIndexJson(const std::vector<IndexedFile>& files) {
    std::string out = "{\"format\": \"teaser-show-index\", \"version\": 1,\n \"files\": [";
    // The separator goes before each entry but the first, so no comma trails the last one, and an
    // empty list gives an empty array.
    for (size_t i = 0; i < files.size(); ++i)
        out += std::string(i ? ",\n  " : "\n  ") + "{\"path\": " + jsonUtf8(files[i].path) +
               ", \"size\": " + std::to_string(files[i].size) + ", \"sha256\": \"" + files[i].sha256 + "\"}";
    return out + "\n ]}\n";
}

bool writeShowIndex(const std::string& directory, const std::string& text, std::string& problem) {
    const std::string target = directory + "/" + showIndexFile;
    // Kept beside the target because rename() cannot move a file across file systems.
    const std::string temporary = target + ".partial";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        problem = temporary + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Saved because the fclose() below may overwrite the reason for a short write.
    const int writeErrno = errno;
    // Closing flushes what is still buffered, so a full disk may show up only here. It runs after
    // a failed write too, to release the handle.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        // If the write went through, fclose() failed and errno is its own; otherwise the saved
        // value tells why.
        problem = temporary + ": cannot be written: " + std::strerror(written ? errno : writeErrno);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        problem = target + ": cannot be replaced: " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace inspect
