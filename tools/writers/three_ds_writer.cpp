// tools/writers/three_ds_writer.cpp -- writes a Model as a binary 3DS file our reader understands.
#include "tools/writers/three_ds_writer.h"

#include <cmath>
#include <set>

#include "tools/writers/byte_sink.h"
#include "tools/writers/tool_error.h"

namespace pack {
namespace {

// Serialises a model as nested chunks in one string, each made of a 16-bit id, a 32-bit length and
// its content. beginChunk and endChunk bracket that content and must pair up innermost first,
// because a length takes in everything appended until it is patched. encode3ds runs modelProblem
// before writing a byte, and writeMaterial and writeMesh rely on it: they narrow counts to 16 bits
// and copy names without checking them again.
constexpr uint16_t mainChunk = 0x4D4D;
constexpr uint16_t versionChunk = 0x0002;
constexpr uint16_t objectInfoChunk = 0x3D3D;
constexpr uint16_t meshVersionChunk = 0x3D3E;
constexpr uint16_t namedObjectChunk = 0x4000;
constexpr uint16_t triangleMeshChunk = 0x4100;
constexpr uint16_t vertexListChunk = 0x4110;
constexpr uint16_t faceListChunk = 0x4120;
constexpr uint16_t materialGroupChunk = 0x4130;
constexpr uint16_t texCoordListChunk = 0x4140;
constexpr uint16_t materialChunk = 0xAFFF;
constexpr uint16_t materialNameChunk = 0xA000;
constexpr uint16_t diffuseChunk = 0xA020;
constexpr uint16_t textureMapChunk = 0xA200;
constexpr uint16_t textureFileChunk = 0xA300;
constexpr uint16_t color24Chunk = 0x0011;

constexpr uint32_t fileVersion = 3;      // the reader warns above 3
constexpr uint16_t allEdgesVisible = 7;  // face flags: edges AB, BC and CA shown in editors

// Opens a chunk; its length is patched in by `endChunk` once the content is written.
size_t beginChunk(std::string& out, uint16_t id) {
    putU16(out, id);
    // Steps back over the two id bytes just written, to where the chunk begins. It is an offset
    // and not a pointer, so it stays valid when the string grows and moves its storage.
    size_t start = out.size() - 2;
    putU32(out, 0);
    return start;
}

// The length field sits two bytes in, after the id, and counts the chunk's own six header bytes
// too. The version chunk, with its four bytes of content, gets a length of 10.
void endChunk(std::string& out, size_t start) {
    patchU32(out, start + 2, static_cast<uint32_t>(out.size() - start));
}

// The zero byte marks the end of the name, which is why nameProblem refuses a name that holds one
// itself.
void putName(std::string& out, const std::string& name) {
    out += name;
    putU8(out, 0);
}

// Returns an empty string when the name fits. An empty name passes, which lets a material go
// without a texture file.
std::string nameProblem(const std::string& what, const std::string& name) {
    if (name.size() > maxNameLength)
        return what + " is " + std::to_string(name.size()) + " characters long, at most " +
               std::to_string(maxNameLength) + " fit";
    if (name.find('\0') != std::string::npos)
        return what + " holds a zero byte";
    return {};
}

void writeMaterial(std::string& out, const Material& material) {
    size_t chunk = beginChunk(out, materialChunk);
    size_t name = beginChunk(out, materialNameChunk);
    putName(out, material.name);
    endChunk(out, name);
    size_t diffuse = beginChunk(out, diffuseChunk);
    size_t color = beginChunk(out, color24Chunk);
    putU8(out, material.red);
    putU8(out, material.green);
    putU8(out, material.blue);
    endChunk(out, color);
    endChunk(out, diffuse);
    // Without a texture file the whole map chunk is left out, rather than written with an empty
    // name.
    if (!material.textureFile.empty()) {
        size_t map = beginChunk(out, textureMapChunk);
        size_t file = beginChunk(out, textureFileChunk);
        putName(out, material.textureFile);
        endChunk(out, file);
        endChunk(out, map);
    }
    endChunk(out, chunk);
}

void writeMesh(std::string& out, const Mesh& mesh) {
    size_t object = beginChunk(out, namedObjectChunk);
    putName(out, mesh.name);
    size_t triangles = beginChunk(out, triangleMeshChunk);

    size_t vertices = beginChunk(out, vertexListChunk);
    putU16(out, static_cast<uint16_t>(mesh.vertices.size()));
    for (const auto& v : mesh.vertices) {
        // The change of axes is a rotation, not a mirroring, so the corner order of the faces can
        // stay as it is. The vertex (1, 2, 3) is written as 1, -3, 2.
        putF32(out, v[0]);
        putF32(out, -v[2]);
        putF32(out, v[1]);
    }
    endChunk(out, vertices);

    if (!mesh.texCoords.empty()) {
        size_t texCoords = beginChunk(out, texCoordListChunk);
        putU16(out, static_cast<uint16_t>(mesh.texCoords.size()));
        for (const auto& t : mesh.texCoords) {
            putF32(out, t[0]);
            putF32(out, t[1]);
        }
        endChunk(out, texCoords);
    }

    size_t faces = beginChunk(out, faceListChunk);
    putU16(out, static_cast<uint16_t>(mesh.faces.size()));
    for (const auto& f : mesh.faces) {
        putU16(out, f[0]);
        putU16(out, f[1]);
        putU16(out, f[2]);
        putU16(out, allEdgesVisible);
    }
    if (!mesh.material.empty()) {
        // The group is nested in the face list, so it must be written before that chunk is closed.
        size_t group = beginChunk(out, materialGroupChunk);
        putName(out, mesh.material);
        putU16(out, static_cast<uint16_t>(mesh.faces.size()));
        // The group lists every face, so one material covers the whole mesh. With at most 65535
        // faces the last index is 65534, which still fits 16 bits.
        for (size_t i = 0; i < mesh.faces.size(); ++i)
            putU16(out, static_cast<uint16_t>(i));
        endChunk(out, group);
    }
    endChunk(out, faces);

    endChunk(out, triangles);
    endChunk(out, object);
}

}  // namespace

// Goes through the materials first, because the mesh checks look up the names gathered there. It
// stops at the first problem, so a model with several reports one at a time.
std::string modelProblem(const Model& model) {
    std::set<std::string> names;
    std::set<std::string> texturedNames;
    for (const Material& material : model.materials) {
        std::string what = "material \"" + material.name + "\"";
        std::string problem = nameProblem(what + ": its name", material.name);
        if (problem.empty())
            problem = nameProblem(what + ": its texture file name", material.textureFile);
        if (!problem.empty())
            return problem;
        // insert reports false in second when the set already holds the name.
        if (!names.insert(material.name).second)
            return what + " is named twice; the reader would only ever find the first";
        if (!material.textureFile.empty())
            texturedNames.insert(material.name);
    }
    for (const Mesh& mesh : model.meshes) {
        std::string what = "mesh \"" + mesh.name + "\"";
        std::string problem = nameProblem(what + ": its name", mesh.name);
        if (!problem.empty())
            return problem;
        if (mesh.vertices.size() > maxMeshElements)
            return what + " has " + std::to_string(mesh.vertices.size()) + " vertices, at most " +
                   std::to_string(maxMeshElements) + " fit";
        if (mesh.faces.size() > maxMeshElements)
            return what + " has " + std::to_string(mesh.faces.size()) + " faces, at most " +
                   std::to_string(maxMeshElements) + " fit";
        // Coordinates are matched to vertices by position, so the two lists must be equally long
        // unless there are no coordinates at all.
        if (!mesh.texCoords.empty() && mesh.texCoords.size() != mesh.vertices.size())
            return what + " has " + std::to_string(mesh.texCoords.size()) + " texture coordinates for " +
                   std::to_string(mesh.vertices.size()) + " vertices";
        for (const auto& v : mesh.vertices)
            if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
                return what + " has a vertex that is not a finite number";
        for (const auto& t : mesh.texCoords)
            if (!std::isfinite(t[0]) || !std::isfinite(t[1]))
                return what + " has a texture coordinate that is not a finite number";
        // With 4 vertices the corners may be 0 to 3; a mesh without vertices cannot have a face.
        for (size_t f = 0; f < mesh.faces.size(); ++f)
            for (uint16_t corner : mesh.faces[f])
                if (corner >= mesh.vertices.size())
                    return what + ": face " + std::to_string(f) + " uses vertex " + std::to_string(corner) +
                           " of " + std::to_string(mesh.vertices.size());
        // An empty material name means the mesh has none, and its group chunk is then not written.
        if (!mesh.material.empty()) {
            if (!names.count(mesh.material))
                return what + " names the material \"" + mesh.material + "\", which the model lacks";
            // A mesh without faces is let through, as it has no surface to put the texture on.
            if (texturedNames.count(mesh.material) && mesh.texCoords.empty() && !mesh.faces.empty())
                return what + " uses the textured material \"" + mesh.material +
                       "\" but has no texture coordinates";
        }
    }
    return {};
}

std::string encode3ds(const Model& model) {
    std::string problem = modelProblem(model);
    if (!problem.empty())
        failTool("cannot write a 3DS model: " + problem);

    std::string out;
    // Stays open until the very end, so its length comes out as the size of the whole file.
    size_t whole = beginChunk(out, mainChunk);
    size_t version = beginChunk(out, versionChunk);
    putU32(out, fileVersion);
    endChunk(out, version);

    size_t objectInfo = beginChunk(out, objectInfoChunk);
    // The reader discards the first sub-chunk of the object info whole: the mesh version goes there.
    size_t meshVersion = beginChunk(out, meshVersionChunk);
    putU32(out, fileVersion);
    endChunk(out, meshVersion);
    for (const Material& material : model.materials)
        writeMaterial(out, material);
    for (const Mesh& mesh : model.meshes)
        writeMesh(out, mesh);
    // Closed only after the last mesh, so that its length spans the mesh version, the materials
    // and the objects.
    endChunk(out, objectInfo);

    endChunk(out, whole);
    return out;
}

}  // namespace pack
