// assets/three_ds_loader.h -- reads a binary 3DS file into a Model3ds.
//
// The door for untrusted files: whatever a file holds, nothing is read or written outside a
// buffer. Makes no OpenGL call; each import has its own scratch space, so two imports can run
// on two threads at once.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/model3ds.h"

struct ChunkHeader {
    uint16_t id = 0;
    uint32_t length = 0;    // bytes, the 6-byte header included
    uint32_t consumed = 0;  // bytes of this chunk read so far
};

class ThreeDsLoader {
public:
    // Reads `path` (opened exactly as given) into `model`, which must be empty, then computes
    // the normals. True when the file opened and began with the main chunk.
    bool Import3DS(Model3ds& model, const char* path);
    // Same, from bytes in memory (the fuzzer's and the tests' door); `name` is used in reports.
    bool Import3DSFromMemory(Model3ds& model, const unsigned char* data, size_t size, const char* name);

    // The chunk loops and readers are the reader's own (three_ds_loader.cpp); they may be
    // declared here as members as the reader needs.
    void ProcessNextChunk(Model3ds& model, ChunkHeader& parent);
};
