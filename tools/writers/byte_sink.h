// tools/writers/byte_sink.h -- little-endian numbers appended to a byte string (the writers' own).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace pack {

inline void putU8(std::string& out, uint8_t value) { out.push_back(static_cast<char>(value)); }

inline void putU16(std::string& out, uint16_t value) {
    putU8(out, static_cast<uint8_t>(value & 0xFF));
    putU8(out, static_cast<uint8_t>(value >> 8));
}

inline void putU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        putU8(out, static_cast<uint8_t>((value >> shift) & 0xFF));
}

inline void putI32(std::string& out, int32_t value) { putU32(out, static_cast<uint32_t>(value)); }

inline void putF32(std::string& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, bits);
}

// Overwrites four bytes at `offset` (a length field written before its content was known).
inline void patchU32(std::string& out, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace pack
