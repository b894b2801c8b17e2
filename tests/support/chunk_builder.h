// tests/support/chunk_builder.h -- writes 3DS bytes chunk by chunk, for the files the asset tool's
// 3DS writer never writes: the reader's faults and oddities, and fuzz seeds.
//
// A well-formed model comes from the writer (tools/writers/three_ds_writer.h). This builder stays
// for what the reader must meet all the same: unknown ids, wrong lengths, counts that disagree with
// the data, truncated files, names without their zero, groups naming no material, chunks in
// another order, and chunks other exporters write and ours does not (smoothing groups, keyframes,
// several material groups in one mesh). Each helper returns the bytes of one chunk (little-endian,
// the 6-byte header counting itself). Vertices are given in the file's axes (z up).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport::chunks {

inline std::string u16(uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string u32(uint32_t value) {
    return u16(static_cast<uint16_t>(value & 0xFFFF)) + u16(static_cast<uint16_t>(value >> 16));
}

inline std::string f32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return u32(bits);
}

// Text with its zero terminator.
inline std::string text(const std::string& value) { return value + std::string(1, '\0'); }

// A chunk whose length field says `length`, whatever the body holds.
inline std::string chunkWithLength(uint16_t id, uint32_t length, const std::string& body) {
    return u16(id) + u32(length) + body;
}

inline std::string chunk(uint16_t id, const std::string& body) {
    return chunkWithLength(id, static_cast<uint32_t>(body.size() + 6), body);
}

using FileVertex = std::array<float, 3>;  // file axes: x, y, z with z up
using TexCoord = std::array<float, 2>;
using Triangle = std::array<uint16_t, 3>;

inline std::string vertexData(const std::vector<FileVertex>& vertices) {
    std::string data;
    for (const auto& v : vertices)
        data += f32(v[0]) + f32(v[1]) + f32(v[2]);
    return data;
}

inline std::string vertexList(const std::vector<FileVertex>& vertices) {
    return chunk(0x4110, u16(static_cast<uint16_t>(vertices.size())) + vertexData(vertices));
}

inline std::string texCoordData(const std::vector<TexCoord>& texCoords) {
    std::string data;
    for (const auto& t : texCoords)
        data += f32(t[0]) + f32(t[1]);
    return data;
}

inline std::string texCoordList(const std::vector<TexCoord>& texCoords) {
    return chunk(0x4140, u16(static_cast<uint16_t>(texCoords.size())) + texCoordData(texCoords));
}

inline std::string faceData(const std::vector<Triangle>& faces) {
    std::string data;
    for (const auto& f : faces)
        data += u16(f[0]) + u16(f[1]) + u16(f[2]) + u16(0x0007);
    return data;
}

// The face list; `subChunks` (material groups, smoothing groups) are stored inside it after the faces.
inline std::string faceList(const std::vector<Triangle>& faces, const std::string& subChunks = "") {
    return chunk(0x4120, u16(static_cast<uint16_t>(faces.size())) + faceData(faces) + subChunks);
}

inline std::string materialGroup(const std::string& material, const std::vector<uint16_t>& faces) {
    std::string body = text(material) + u16(static_cast<uint16_t>(faces.size()));
    for (uint16_t f : faces)
        body += u16(f);
    return chunk(0x4130, body);
}

// A named object whose triangle mesh holds `meshChunks`.
inline std::string object(const std::string& name, const std::string& meshChunks) {
    return chunk(0x4000, text(name) + chunk(0x4100, meshChunks));
}

inline std::string color24(uint8_t red, uint8_t green, uint8_t blue) {
    return chunk(0x0011, std::string{static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue)});
}

inline std::string material(const std::string& name, uint8_t red, uint8_t green, uint8_t blue,
                            const std::string& textureFile = "") {
    std::string body = chunk(0xA000, text(name)) + chunk(0xA020, color24(red, green, blue));
    if (!textureFile.empty())
        body += chunk(0xA200, chunk(0xA300, text(textureFile)));
    return chunk(0xAFFF, body);
}

inline std::string version(uint32_t number) { return chunk(0x0002, u32(number)); }

// The object-info chunk, led by its mesh version chunk as exporters write it.
inline std::string objectInfo(const std::string& body) { return chunk(0x3D3D, chunk(0x3D3E, u32(3)) + body); }

// A whole file: the main chunk with a version 3 chunk and `body`.
inline std::string file(const std::string& body) { return chunk(0x4D4D, version(3) + body); }

inline const unsigned char* bytes(const std::string& data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

}  // namespace testsupport::chunks
