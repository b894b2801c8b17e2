// platform/file_read.h -- a whole file read into memory, for the readers that parse bytes.
//
// Stands in for the C runtime's open-and-read loop of every reader of outside files (3DS models,
// BMP pictures, path point files, MP3 music), which then parse from memory, and of the tools, the
// recorder and the tests, which read whole files as bytes or text. Any thread.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An allocator that leaves new elements of trivial types uninitialised: a buffer about to be
// filled by a read need not be zeroed first (for a large file that is a pass over fresh memory).
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using FileBytes = std::vector<unsigned char, UninitialisedAllocator<unsigned char>>;

// Every byte of the file at `path` into `bytes` (replaced). False, with `bytes` empty, when the
// file cannot be opened (or `path` is null); errno then says why. A read that fails part way keeps
// what came before it and puts its errno in `readError` (0 when every read succeeded); callers
// that ignore it see a short file. Files that do not tell their size (pipes) are read until their
// end all the same.
bool readWholeFile(const char* path, FileBytes& bytes, int* readError = nullptr);
// The same into a string (text, or bytes that their reader takes as a string).
bool readWholeFile(const char* path, std::string& bytes, int* readError = nullptr);

}  // namespace platform
