// platform/file_read.h -- a whole file read into memory, for the readers that parse bytes.
//
// Stands in for the C runtime's open-and-read loop of every reader of outside files (3DS models,
// BMP pictures, path point files), which then parse from memory. Any thread.
#pragma once
#include <vector>

namespace platform {

// Every byte of the file at `path` into `bytes` (replaced). False, with `bytes` empty, when the
// file cannot be opened (or `path` is null); errno then says why. A read that fails part way keeps
// what came before it and puts its errno in `readError` (0 when every read succeeded); callers
// that ignore it see a short file. Files that do not tell their size (pipes) are read until their
// end all the same.
bool readWholeFile(const char* path, std::vector<unsigned char>& bytes, int* readError = nullptr);

}  // namespace platform
