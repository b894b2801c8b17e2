// tools/inspect/sha256.h -- SHA-256 of bytes, for the show index that a page checks downloads against.
//
// Our own small implementation (FIPS 180-4), so that the tools need no crypto library natively or
// on the web. Pure code, any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace inspect {

class Sha256 {
public:
    Sha256();
    void update(const void* data, size_t size);
    // The digest as 64 lowercase hex digits; the object is spent afterwards.
    std::string hexDigest();

private:
    void block(const unsigned char* chunk);
    uint32_t state[8];
    unsigned char pending[64];
    size_t pendingSize = 0;
    uint64_t totalBytes = 0;
};

std::string sha256Hex(const std::string& bytes);

}  // namespace inspect
