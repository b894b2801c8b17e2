// tests/tools/sha256_test.cpp -- the show index's SHA-256 against the published test vectors, whole
// and fed in pieces of every awkward size.
#include <gtest/gtest.h>

#include <string>

#include "tools/inspect/sha256.h"

namespace {

struct Vector {
    const char* name;
    std::string message;
    const char* digest;
};

const Vector vectors[] = {
    {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"TwoBlocks448Bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"Message896Bits",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"OneMillionA", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

class Sha256Vector : public ::testing::TestWithParam<Vector> {};

TEST_P(Sha256Vector, WholeMessageGivesThePublishedDigest) {
    EXPECT_EQ(inspect::sha256Hex(GetParam().message), GetParam().digest);
}

// Pieces that end inside a block, on a block's end and across the length field's place.
TEST_P(Sha256Vector, MessageInPiecesGivesTheSameDigest) {
    const std::string& message = GetParam().message;
    for (size_t piece : {1, 3, 55, 56, 63, 64, 65, 1000}) {
        inspect::Sha256 hash;
        for (size_t at = 0; at < message.size(); at += piece)
            hash.update(message.data() + at, std::min(piece, message.size() - at));
        EXPECT_EQ(hash.hexDigest(), GetParam().digest) << "in pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(Published, Sha256Vector, ::testing::ValuesIn(vectors),
                         [](const ::testing::TestParamInfo<Vector>& p) { return std::string(p.param.name); });

}  // namespace
