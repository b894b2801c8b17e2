// assets/three_ds_loader.cpp -- the 3DS reader: chunk loops over a file held in memory.
//
// Chunks are counted as they are read: each loop adds what its handlers consumed to the parent's
// count, and a handler that leaves bytes of its chunk unread (the face list) lets the parent's loop
// meet them as siblings. Every read is checked against the enclosing chunk and the file's end; a
// chunk that does not fit its parent, or a file that ends inside a chunk, stops the import and the
// model keeps what was read before it.
#include "assets/three_ds_loader.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

#include "assets/normals.h"
#include "log/message_log.h"
#include "platform/file_read.h"

namespace {

// An id has meaning just in the loop that has a case for it: ProcessNextChunk, ProcessObjectChunks
// and ProcessMaterialChunks each know a few of these. A texture coordinate list met directly under
// the main chunk, for example, is skipped like an unknown chunk.
constexpr uint16_t mainChunk = 0x4D4D;
constexpr uint16_t versionChunk = 0x0002;
constexpr uint16_t objectInfoChunk = 0x3D3D;
constexpr uint16_t objectChunk = 0x4000;
constexpr uint16_t materialChunk = 0xAFFF;
constexpr uint16_t triangleMeshChunk = 0x4100;
constexpr uint16_t vertexListChunk = 0x4110;
constexpr uint16_t faceListChunk = 0x4120;
constexpr uint16_t materialGroupChunk = 0x4130;
constexpr uint16_t texCoordListChunk = 0x4140;
constexpr uint16_t materialNameChunk = 0xA000;
constexpr uint16_t diffuseColorChunk = 0xA020;
constexpr uint16_t textureMapChunk = 0xA200;
constexpr uint16_t textureFileChunk = 0xA300;

constexpr uint32_t headerSize = 6;    // 16-bit id and 32-bit length
constexpr uint32_t vertexSize = 12;   // three 32-bit floats
constexpr uint32_t texCoordSize = 8;  // two 32-bit floats
constexpr uint32_t faceSize = 8;      // three corners and the flags, 16 bits each
// Real files nest five levels deep; every level costs only six bytes, so a hostile file could
// otherwise recurse until the stack runs out.
constexpr int maxChunkDepth = 32;
// The highest version accepted without a remark: 3 passes quietly, 4 gives a warning, and the
// import goes on in both cases.
constexpr int newestVersion = 3;

const char* const importSource = "Import3DS";

#if defined(__GNUC__)
// The format string is parameter 3 and its values start at parameter 4. In the member functions of
// Source the hidden this pointer counts as parameter 1, so their numbers are shifted by one.
__attribute__((format(printf, 3, 4)))
#endif
void report(void (*sink)(const char*, const char*), const char* source, const char* format, ...) {
    // The formatted text is held in a local string until the sink returns, because the sink is
    // handed a bare pointer into it. Passing the sink as a parameter lets errors and warnings
    // share this one formatter.
    va_list arguments;
    va_start(arguments, format);
    const std::string message = reportMessageV(format, arguments);
    va_end(arguments);
    sink(source, message.c_str());
}

// Low byte first, whatever the byte order of the machine: the bytes 02 01 give 2 + 256 = 258. The
// caller must have checked that two bytes are there.
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t le32(const unsigned char* p) {
    // Each byte is widened to unsigned before the shift; a plain unsigned char would become a
    // signed int, and a top byte of 0x80 or more shifted by 24 would run into its sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

float leFloat(const unsigned char* p) {
    // The bits are put together as an integer first and then copied, since reading the bytes
    // through a float pointer would break the aliasing and alignment rules. The bytes 00 00 80 3F
    // become 0x3F800000, which is 1.0.
    const uint32_t bits = le32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Needs consumed to be no more than length. The subtraction is unsigned, so a chunk of length 2
// with its 6 header bytes counted would seem to have about four billion bytes left; hence the
// length checks that follow the header reads.
uint32_t remaining(const ChunkHeader& chunk) { return chunk.length - chunk.consumed; }

}  // namespace

// The state of one import: the borrowed bytes, the read position, the stop flag and the nesting
// depth. pos and the consumed count of the chunk being read move forward together, and that is
// what keeps the loops lined up with the file.
struct ThreeDsLoader::Source {
    const unsigned char* data;
    size_t size;
    const char* name;
    size_t pos = 0;
    bool stopped = false;
    int depth = 0;

    size_t left() const { return size - pos; }
    // Bytes of `chunk` that are still unread and present in the file.
    uint32_t available(const ChunkHeader& chunk) const {
        // The minimum is taken in size_t, so a large file is not truncated before the comparison;
        // the result is no more than the chunk's unread length and therefore fits 32 bits.
        return static_cast<uint32_t>(std::min<size_t>(remaining(chunk), left()));
    }
    // Stops the import at a fault, with one warning; the model keeps what was read.
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    void stop(size_t at, const char* format, ...) {
        // Only the first fault is reported. Once the flag is set, nextSubChunk returns false in
        // each loop, so the nested calls unwind one after another without adding warnings of their
        // own.
        if (stopped)
            return;
        stopped = true;
        va_list arguments;
        va_start(arguments, format);
        const std::string detail = reportMessageV(format, arguments);
        va_end(arguments);
        report(reportWarning, importSource, "%s, byte %zu: %s; keeping what was read before it", name, at,
               detail.c_str());
    }
    // A repair that lets the import go on: one warning naming the file.
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    void warn(const char* format, ...) const {
        va_list arguments;
        va_start(arguments, format);
        const std::string detail = reportMessageV(format, arguments);
        va_end(arguments);
        report(reportWarning, importSource, "%s: %s", name, detail.c_str());
    }
    // The next n bytes of `chunk` (n no more than its unread length), or null when the file ends first.
    const unsigned char* take(ChunkHeader& chunk, uint32_t n) {
        // The length check comes before any pointer is formed. On failure pos goes to the end of
        // the file while chunk.consumed stays as it was; on success both grow by n. The returned
        // pointer refers to the caller's buffer and is not a copy.
        if (left() < n) {
            stop(size, "the file ends inside chunk 0x%04X", chunk.id);
            pos = size;
            return nullptr;
        }
        const unsigned char* bytes = data + pos;
        pos += n;
        chunk.consumed += n;
        return bytes;
    }
};

// Reads the whole file and hands it on. The buffer is local, so it lives just as long as the
// parse; what the model keeps has to be copied out of it.
bool ThreeDsLoader::Import3DS(Model3ds& model, const char* path) {
    platform::FileBytes bytes;
    if (!platform::readWholeFile(path, bytes)) {
        report(reportError, importSource, "Unable to find the file: %s!", path ? path : "");
        return false;
    }
    return Import3DSFromMemory(model, bytes.data(), bytes.size(), path);
}

// Returns false only when the data does not begin with a main chunk header. A file that breaks off
// later still gives true, with the part of the model read so far. Objects and materials are
// appended; nothing already in the model is cleared here.
bool ThreeDsLoader::Import3DSFromMemory(Model3ds& model, const unsigned char* data, size_t size,
                                         const char* name) {
    if (!name)
        name = "";
    if (!data || size < headerSize || le16(data) != mainChunk) {
        report(reportError, importSource, "Unable to load PRIMARY chuck from file: %s!", name);
        return false;
    }
    Source source{data, size, name};
    // The handlers reach the source through this member, which points at a local variable. It is
    // valid from here until it is set back to null before the return.
    file = &source;
    ChunkHeader main;
    // Cannot fail, as the size was checked above. The main chunk has no parent to be measured
    // against, so a length beyond the end of the file is noticed later, when a header or some data
    // runs out.
    ReadChunkHeader(main);
    if (main.length < headerSize)
        source.stop(0, "the main chunk has length %u", main.length);
    else
        ProcessNextChunk(model, main);
    if (!source.stopped && source.pos < size)
        source.warn("%zu bytes after the main chunk (which ends at byte %zu) are ignored", size - source.pos,
                    source.pos);
    // The repair comes first, so that the normals are worked out from faces whose corners all
    // exist. It also runs after a stopped import, and it needs file for its warnings, so it must
    // come before the pointer is cleared.
    repairObjects(model);
    generateNormals(model);
    file = nullptr;
    return true;
}

bool ThreeDsLoader::ReadChunkHeader(ChunkHeader& header) {
    // Clears what the previous sibling left, since the loops reuse one header variable. The length
    // read here is not checked; the caller must compare it with headerSize and with the parent
    // before using remaining.
    header = ChunkHeader{};
    if (file->left() < headerSize) {
        file->stop(file->pos, "the file ends inside a chunk header");
        file->pos = file->size;
        return false;
    }
    const unsigned char* bytes = file->data + file->pos;
    header.id = le16(bytes);
    header.length = le32(bytes + 2);
    header.consumed = headerSize;
    file->pos += headerSize;
    return true;
}

// Gives a loop its next child, or false when the parent is used up or the import has stopped. The
// parent's count does not yet include the child: the loop adds it once the handler is done, so
// each loop must end with that addition.
bool ThreeDsLoader::nextSubChunk(ChunkHeader& parent, ChunkHeader& current) {
    if (file->stopped || parent.consumed >= parent.length)
        return false;
    // Measured before the child's header is read, because a child's length includes its own
    // header. A parent of length 30 with 6 bytes consumed has 24 left, so a child of length 24
    // fits exactly and one of 25 stops the import.
    const uint32_t left = remaining(parent);
    const size_t at = file->pos;
    if (left < headerSize) {
        file->stop(at, "%u bytes left in chunk 0x%04X cannot hold a chunk", left, parent.id);
        return false;
    }
    if (!ReadChunkHeader(current))
        return false;
    if (current.length < headerSize || current.length > left) {
        file->stop(at, "chunk 0x%04X has length %u where its parent 0x%04X has %u bytes left", current.id,
                   current.length, parent.id, left);
        return false;
    }
    return true;
}

// On true the caller must lower depth again after its nested loop. On false the chunk has already
// been skipped and depth is unchanged. With a limit of 32, levels 0 to 31 may go one deeper and a
// chunk met at level 32 is skipped.
bool ThreeDsLoader::enterNested(ChunkHeader& current) {
    if (file->depth < maxChunkDepth) {
        ++file->depth;
        return true;
    }
    // Subtracting consumed from the position gives the start of the chunk, even for an object
    // whose name was read before this call.
    report(reportWarning, importSource, "%s, byte %zu: chunk 0x%04X nested deeper than %d levels is skipped",
           file->name, file->pos - current.consumed, current.id, maxChunkDepth);
    skipRest(current);
    return false;
}

// Moves past whatever a handler left, and does nothing when the chunk is already used up. If the
// file is too short the import stops and consumed keeps its value.
void ThreeDsLoader::skipRest(ChunkHeader& chunk) {
    const uint32_t n = remaining(chunk);
    if (file->left() < n) {
        file->stop(file->size, "the file ends inside chunk 0x%04X", chunk.id);
        file->pos = file->size;
        return;
    }
    file->pos += n;
    chunk.consumed = chunk.length;
}

// Handles the main chunk and, by calling itself, the object info chunk, so materials and objects
// are accepted at either level. Outside an import there is no source to read from, and the call
// returns at once.
void ThreeDsLoader::ProcessNextChunk(Model3ds& model, ChunkHeader& parent) {
    if (!file)
        return;
    ChunkHeader current;
    while (nextSubChunk(parent, current)) {
        switch (current.id) {
        case versionChunk:
            readVersion(current);
            break;
        case objectInfoChunk:
            // Every sub-chunk is handled by its id: exporters often put a material or an object
            // first, and the mesh version chunk (0x3D3E) is skipped as any unknown chunk.
            if (enterNested(current)) {
                ProcessNextChunk(model, current);
                --file->depth;
            }
            break;
        case objectChunk: {
            model.objects.emplace_back();
            ++model.objectCount;
            const size_t index = model.objects.size() - 1;
            // The name stands between the object's header and its sub-chunks, so it must be read
            // before the nested loop starts; otherwise its letters would be taken for a chunk
            // header.
            ReadName(current, model.objects[index].name);
            if (enterNested(current)) {
                ProcessObjectChunks(model, index, current);
                --file->depth;
            }
            break;
        }
        case materialChunk:
            model.materials.emplace_back();
            ++model.materialCount;
            if (enterNested(current)) {
                ProcessMaterialChunks(model, current);
                --file->depth;
            }
            break;
        default:
            skipRest(current);
            break;
        }
        parent.consumed += current.consumed;
    }
}

// Works on one object for both the object chunk and the mesh chunk inside it, so the lists are
// accepted at either level. The object is passed by its index and looked up again on each round.
void ThreeDsLoader::ProcessObjectChunks(Model3ds& model, size_t objectIndex, ChunkHeader& parent) {
    ChunkHeader current;
    while (nextSubChunk(parent, current)) {
        MeshObject& object = model.objects[objectIndex];
        switch (current.id) {
        case triangleMeshChunk:
            if (enterNested(current)) {
                ProcessObjectChunks(model, objectIndex, current);
                --file->depth;
            }
            break;
        case vertexListChunk:
            ReadVertexList(object, current);
            break;
        case faceListChunk:
            ReadFaceList(object, current);
            break;
        case materialGroupChunk:
            ReadMaterialGroup(model, object, current);
            break;
        case texCoordListChunk:
            ReadTexCoordList(object, current);
            break;
        default:
            skipRest(current);
            break;
        }
        parent.consumed += current.consumed;
    }
}

void ThreeDsLoader::ProcessMaterialChunks(Model3ds& model, ChunkHeader& parent) {
    ChunkHeader current;
    while (nextSubChunk(parent, current)) {
        // The material being filled is the last one, which ProcessNextChunk appended just before
        // the call. Nothing in this loop adds a material, so the nested call for a texture map
        // writes to the same entry.
        MaterialInfo& material = model.materials.back();
        switch (current.id) {
        case materialNameChunk:
            readText(current, material.name);
            break;
        case diffuseColorChunk:
            ReadDiffuseColor(material, current);
            break;
        case textureMapChunk:
            if (enterNested(current)) {
                ProcessMaterialChunks(model, current);
                --file->depth;
            }
            break;
        case textureFileChunk:
            readText(current, material.textureFile);
            break;
        default:
            skipRest(current);
            break;
        }
        parent.consumed += current.consumed;
    }
}

// The buffer must hold nameFieldSize bytes. Returns the bytes used up, which count the zero but
// not the cut: the name Box with its zero gives 4. Unlike readText it leaves the rest of the chunk
// unread, because more data follows the name.
uint32_t ThreeDsLoader::ReadName(ChunkHeader& chunk, char* buffer) {
    // Up to and including the zero byte, within the chunk; longer names are cut to the field.
    const size_t at = file->pos;
    const uint32_t limit = file->available(chunk);
    const unsigned char* start = file->data + file->pos;
    const void* zero = std::memchr(start, 0, limit);
    const uint32_t length = zero ? static_cast<uint32_t>(static_cast<const unsigned char*>(zero) - start) : limit;
    const uint32_t stored = std::min<uint32_t>(length, nameFieldSize - 1);
    std::memcpy(buffer, start, stored);
    buffer[stored] = '\0';
    const uint32_t read = zero ? length + 1 : length;
    file->pos += read;
    chunk.consumed += read;
    // read has already been added to consumed, so adding it back gives the unread length before
    // the name. If the file offered fewer bytes than that, the missing zero is due to the file's
    // end and not to the chunk's.
    if (!zero && limit < remaining(chunk) + read) {
        file->stop(file->pos, "the file ends inside chunk 0x%04X", chunk.id);
        return read;
    }
    if (!zero)
        file->warn("the name at byte %zu has no terminating zero inside its chunk 0x%04X; the chunk's last %u bytes "
                   "are taken as the name",
                   at, chunk.id, length);
    warnIfCut(chunk, at, length);
    return read;
}

void ThreeDsLoader::warnIfCut(const ChunkHeader& chunk, size_t at, uint32_t length) {
    if (length > nameFieldSize - 1)
        file->warn("the name of %u bytes at byte %zu in chunk 0x%04X is cut to %u", length, at, chunk.id,
                   nameFieldSize - 1);
}

// For chunks that hold nothing but a text: all of the remaining bytes are taken, including any
// after the zero. The field is cleared before the copy, so a second text replaces the first
// completely and the stored one ends in a zero.
void ThreeDsLoader::readText(ChunkHeader& chunk, char* field) {
    const size_t at = file->pos;
    const uint32_t n = remaining(chunk);
    const unsigned char* bytes = file->take(chunk, n);
    if (!bytes)
        return;
    const void* zero = std::memchr(bytes, 0, n);
    const uint32_t length = zero ? static_cast<uint32_t>(static_cast<const unsigned char*>(zero) - bytes) : n;
    const uint32_t stored = std::min<uint32_t>(length, nameFieldSize - 1);
    std::memset(field, 0, nameFieldSize);
    std::memcpy(field, bytes, stored);
    if (!zero && n > 0)
        file->warn("the name at byte %zu has no terminating zero inside its chunk 0x%04X; the chunk's %u bytes are "
                   "taken as the name",
                   at, chunk.id, n);
    warnIfCut(chunk, at, length);
}

void ThreeDsLoader::readVersion(ChunkHeader& chunk) {
    const uint32_t n = remaining(chunk);
    const unsigned char* bytes = file->take(chunk, n);
    // The value is looked at only when the chunk holds exactly four bytes. It is compared as a
    // signed number, so one with the top bit set counts as negative and gives no warning.
    if (bytes && n == 4 && static_cast<int32_t>(le32(bytes)) > newestVersion)
        reportWarning("ProcessNextChunk", "This 3DS file is over version 3 so it may load incorrectly");
}

// The colour sits in a chunk of its own inside this one, so two headers are involved. Anything
// after that first inner chunk stays unread and is met by ProcessMaterialChunks as a sibling.
void ThreeDsLoader::ReadDiffuseColor(MaterialInfo& material, ChunkHeader& chunk) {
    const uint32_t left = remaining(chunk);
    if (left < headerSize) {
        file->warn("chunk 0x%04X at byte %zu holds no colour chunk; the material keeps colour 0 0 0", chunk.id,
                   file->pos - headerSize);
        skipRest(chunk);
        return;
    }
    const size_t at = file->pos;
    ChunkHeader color;
    if (!ReadChunkHeader(color))
        return;
    if (color.length < headerSize || color.length > left) {
        file->stop(at, "colour chunk 0x%04X has length %u where its parent 0x%04X has %u bytes left", color.id,
                   color.length, chunk.id, left);
        return;
    }
    // The first three data bytes: red, green, blue of the 24-bit colour form.
    const uint32_t n = std::min<uint32_t>(remaining(color), sizeof material.color);
    if (const unsigned char* bytes = file->take(color, n)) {
        std::memcpy(material.color, bytes, n);
        if (n < sizeof material.color)
            file->warn("colour chunk 0x%04X at byte %zu holds %u of its 3 bytes; the missing ones are 0", color.id,
                       at, n);
    }
    // The inner chunk must be finished before its count is added to the outer one; otherwise the
    // outer count would fall behind the position in the file.
    skipRest(color);
    chunk.consumed += color.consumed;
}

// On false count is not set and the caller must return: either the chunk was too short and has
// been skipped, or the file ended and the import has stopped.
bool ThreeDsLoader::readCount(ChunkHeader& chunk, const MeshObject& object, uint32_t& count) {
    if (remaining(chunk) < 2) {
        report(reportWarning, importSource, "%s: chunk 0x%04X of object \"%s\" has no count", file->name, chunk.id,
               object.name);
        skipRest(chunk);
        return false;
    }
    const unsigned char* bytes = file->take(chunk, 2);
    if (bytes)
        count = le16(bytes);
    return bytes != nullptr;
}

void ThreeDsLoader::ReadVertexList(MeshObject& object, ChunkHeader& chunk) {
    if (object.vertices)
        file->warn("object \"%s\" has a second vertex list (chunk 0x%04X); it replaces the first, of %d entries",
                   object.name, chunk.id, object.vertexCount);
    // The old list is dropped before the new count is read, so a second list without a usable
    // count leaves the object with no vertices and not with the earlier ones.
    object.vertexCount = 0;
    object.vertices.reset();
    uint32_t count = 0;
    if (!readCount(chunk, object, count))
        return;
    const uint32_t dataLength = remaining(chunk);
    // The allocation follows the bytes that are really there and not the stated count. A count of
    // 65535 with 24 bytes left gives 24 / 12 = 2 vertices. At 16 bits the count times 12 also
    // stays well within 32 bits.
    const uint32_t present = std::min(count, file->available(chunk) / vertexSize);
    if (dataLength != count * vertexSize)
        report(reportWarning, importSource, "%s: vertex list of object \"%s\" holds %u bytes for %u vertices; %u kept",
               file->name, object.name, dataLength, count, std::min(count, dataLength / vertexSize));
    Vec3* vertices = new Vec3[present];
    object.vertices.reset(vertices);
    object.vertexCount = static_cast<int>(present);
    const unsigned char* bytes = file->take(chunk, present * vertexSize);
    // The file's z is up; ours is y: (x, y, z) in the file becomes (x, z, -y).
    for (uint32_t i = 0; i < present; ++i, bytes += vertexSize)
        vertices[i] = {leFloat(bytes), leFloat(bytes + 8), -leFloat(bytes + 4)};
    // Passes over bytes beyond the stated count. When the file itself was too short, this is also
    // where the import stops, after the complete vertices have been kept.
    skipRest(chunk);
}

void ThreeDsLoader::ReadTexCoordList(MeshObject& object, ChunkHeader& chunk) {
    if (object.texCoords)
        file->warn("object \"%s\" has a second texture coordinate list (chunk 0x%04X); it replaces the first, of %d entries",
                   object.name, chunk.id, object.texCoordCount);
    object.texCoordCount = 0;
    object.texCoords.reset();
    uint32_t count = 0;
    if (!readCount(chunk, object, count))
        return;
    const uint32_t dataLength = remaining(chunk);
    const uint32_t present = std::min(count, file->available(chunk) / texCoordSize);
    if (dataLength != count * texCoordSize)
        report(reportWarning, importSource,
               "%s: texture coordinates of object \"%s\" hold %u bytes for %u pairs; %u kept", file->name,
               object.name, dataLength, count, std::min(count, dataLength / texCoordSize));
    Vec2* texCoords = new Vec2[present];
    object.texCoords.reset(texCoords);
    object.texCoordCount = static_cast<int>(present);
    // Cannot return null, because present was limited by what the file still holds. With present
    // at 0 nothing is read through the pointer.
    const unsigned char* bytes = file->take(chunk, present * texCoordSize);
    for (uint32_t i = 0; i < present; ++i, bytes += texCoordSize)
        texCoords[i] = {leFloat(bytes), leFloat(bytes + 4)};
    skipRest(chunk);
}

void ThreeDsLoader::ReadFaceList(MeshObject& object, ChunkHeader& chunk) {
    if (object.faces)
        file->warn("object \"%s\" has a second face list (chunk 0x%04X); it replaces the first, of %d entries",
                   object.name, chunk.id, object.faceCount);
    object.faceCount = 0;
    object.faces.reset();
    uint32_t count = 0;
    if (!readCount(chunk, object, count))
        return;
    const uint32_t present = std::min(count, file->available(chunk) / faceSize);
    // Compares with the chunk's length, while present also depends on the file's end. A chunk long
    // enough in a file that breaks off is therefore not cut, but still has present below count.
    const bool cut = remaining(chunk) < count * faceSize;
    if (cut)
        report(reportWarning, importSource, "%s: face list of object \"%s\" holds %u of its %u faces", file->name,
               object.name, remaining(chunk) / faceSize, count);
    Face* faces = new Face[present];
    object.faces.reset(faces);
    object.faceCount = static_cast<int>(present);
    const unsigned char* bytes = file->take(chunk, present * faceSize);
    for (uint32_t i = 0; i < present; ++i, bytes += faceSize) {
        faces[i].vertexIndex[0] = le16(bytes);
        faces[i].vertexIndex[1] = le16(bytes + 2);
        faces[i].vertexIndex[2] = le16(bytes + 4);
        // bytes 6 and 7: the face flags, not used
    }
    // Only the count and the faces are read: the material groups and other sub-chunks stored after
    // them are met by the object's loop as siblings. A list cut short holds nothing after its faces.
    if (cut || present < count)
        skipRest(chunk);
}

// Ties the object to a material by name. The search covers just the materials read so far, so a
// material stored after the object is not found. When an object has several groups, a later one
// can replace the index set by an earlier one.
void ThreeDsLoader::ReadMaterialGroup(Model3ds& model, MeshObject& object, ChunkHeader& chunk) {
    char name[nameFieldSize] = {};
    ReadName(chunk, name);
    if (file->stopped)
        return;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number.
    const size_t count = std::min(static_cast<size_t>(std::max(model.materialCount, 0)), model.materials.size());
    for (size_t i = 0; i < count; ++i) {
        const MaterialInfo& material = model.materials[i];
        // ReadName and readText cut long names at the same length, so two equal names too long for
        // the field still match. The first material with the name wins.
        if (std::strncmp(name, material.name, nameFieldSize) == 0) {
            object.materialIndex = static_cast<int>(i);
            if (material.textureFile[0] != '\0')
                object.textured = true;
            break;
        }
        object.materialIndex = -1;
    }
    // The group's face count and face indices are not kept.
    skipRest(chunk);
}

void ThreeDsLoader::repairObjects(Model3ds& model) {
    for (MeshObject& object : model.objects) {
        // Faces that name vertices the object does not have would be read out of bounds by every
        // consumer; they are dropped. Most files have none, so the faces are only moved when needed.
        const auto inRange = [&object](const Face& face) {
            // As unsigned numbers a negative index becomes very large, so one comparison covers
            // both ends. With no vertices the count is 0 and every face is dropped.
            const unsigned count = static_cast<unsigned>(object.vertexCount);
            return static_cast<unsigned>(face.vertexIndex[0]) < count &&
                   static_cast<unsigned>(face.vertexIndex[1]) < count &&
                   static_cast<unsigned>(face.vertexIndex[2]) < count;
        };
        int kept = 0;
        while (kept < object.faceCount && inRange(object.faces[kept]))
            ++kept;
        // Closes the gaps in place and keeps the order. With five faces of which number 2 is out
        // of range, kept starts at 2, faces 3 and 4 move to places 2 and 3, and kept ends at 4, so
        // one face is reported as dropped.
        for (int f = kept; f < object.faceCount; ++f)
            if (inRange(object.faces[f]))
                object.faces[kept++] = object.faces[f];
        if (kept < object.faceCount) {
            report(reportWarning, importSource, "%s: object \"%s\" has %d faces naming vertices beyond its %d; dropped",
                   file->name, object.name, object.faceCount - kept, object.vertexCount);
            object.faceCount = kept;
        }
        // Texture coordinates are indexed by vertex: a short list is padded with zeros.
        if (object.texCoords && object.texCoordCount < object.vertexCount) {
            report(reportWarning, importSource,
                   "%s: object \"%s\" has %d texture coordinates for %d vertices; the missing ones are 0",
                   file->name, object.name, object.texCoordCount, object.vertexCount);
            // The empty parentheses make the new entries start at zero. The old coordinates are
            // copied before the move, which frees their array. An object without coordinates gets
            // none, and a list longer than the vertices is left as it is.
            std::unique_ptr<Vec2[]> padded(new Vec2[object.vertexCount]());
            std::copy(object.texCoords.get(), object.texCoords.get() + object.texCoordCount, padded.get());
            object.texCoords = std::move(padded);
            object.texCoordCount = object.vertexCount;
        }
    }
}
