// assets/three_ds_loader.h -- reads a binary 3DS file into a Model3ds.
//
// The door for untrusted files: whatever a file holds, nothing is read or written outside a
// buffer. The whole file is read into memory first and parsed there with every read checked
// against the file's end and the enclosing chunk. Makes no OpenGL call; every import has its own
// state, so two loaders can import on two threads at once (one loader runs one import at a time).
#pragma once
#include <cstddef>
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
    // the normals. True when the file opened and began with the main chunk. A damaged file keeps
    // what was read before the damage; every fault, and every repair the reader makes (a name cut
    // or without its zero, a colour or list filled in, faces dropped), is reported as a warning.
    bool Import3DS(Model3ds& model, const char* path);
    // Same, from bytes in memory (the fuzzer's and the tests' door); `name` is used in reports.
    bool Import3DSFromMemory(Model3ds& model, const unsigned char* data, size_t size, const char* name);

    // The file-level loop over the sub-chunks of `parent`; does nothing outside an import.
    void ProcessNextChunk(Model3ds& model, ChunkHeader& parent);

private:
    struct Source;  // one import's bytes, read position and fault state (three_ds_loader.cpp)

    bool nextSubChunk(ChunkHeader& parent, ChunkHeader& current);
    bool enterNested(ChunkHeader& current);
    void ProcessObjectChunks(Model3ds& model, size_t objectIndex, ChunkHeader& parent);
    void ProcessMaterialChunks(Model3ds& model, ChunkHeader& parent);
    bool ReadChunkHeader(ChunkHeader& header);
    uint32_t ReadName(ChunkHeader& chunk, char* buffer);
    void warnIfCut(const ChunkHeader& chunk, size_t at, uint32_t length);
    void readText(ChunkHeader& chunk, char* field);
    void readVersion(ChunkHeader& chunk);
    void ReadDiffuseColor(MaterialInfo& material, ChunkHeader& chunk);
    bool readCount(ChunkHeader& chunk, const MeshObject& object, uint32_t& count);
    void ReadVertexList(MeshObject& object, ChunkHeader& chunk);
    void ReadFaceList(MeshObject& object, ChunkHeader& chunk);
    void ReadTexCoordList(MeshObject& object, ChunkHeader& chunk);
    void ReadMaterialGroup(Model3ds& model, MeshObject& object, ChunkHeader& chunk);
    void skipRest(ChunkHeader& chunk);
    void repairObjects(Model3ds& model);

    Source* file = nullptr;  // the import in progress, or none
};
