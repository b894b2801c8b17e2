// platform/file_read.cpp -- a whole file read into memory.
#include "platform/file_read.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

constexpr size_t unknownSizeStep = size_t{1} << 16;

// One reading loop for both kinds of buffer: FileBytes leaves what it grows by uninitialised, a
// string zeroes it.
template <class Buffer> bool readInto(const char* path, Buffer& bytes, int* readError) {
    bytes.clear();
    if (readError)
        *readError = 0;
    FILE* stream = path ? fopen(path, "rb") : nullptr;
    if (!stream)
        return false;
    // One byte more than a regular file's size, so that the read that meets the end needs no growth.
    struct stat info {};
    size_t capacity = unknownSizeStep;
    if (fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        capacity = static_cast<size_t>(info.st_size) + 1;
    bytes.resize(capacity);
    size_t size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(bytes.size() * 2);
        const size_t got = fread(bytes.data() + size, 1, bytes.size() - size, stream);
        if (got == 0)
            break;
        size += got;
    }
    if (ferror(stream) && readError)
        *readError = errno != 0 ? errno : EIO;
    fclose(stream);
    bytes.resize(size);
    return true;
}

}  // namespace

bool readWholeFile(const char* path, FileBytes& bytes, int* readError) { return readInto(path, bytes, readError); }

bool readWholeFile(const char* path, std::string& bytes, int* readError) { return readInto(path, bytes, readError); }

}  // namespace platform
