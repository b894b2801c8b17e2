// tests/assets/vec3_test.cpp -- the five Vec3 operations and where they round.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/model3ds.h"

namespace {

// Checks vector arithmetic against a table of exact float results, plus one degenerate input kept
// outside the table. Each row calls its operation while the table is initialised, so the test body
// only compares stored values.
struct Case {
    const char* name;
    Vec3 result;
    Vec3 expected;
};

class Vec3Test : public ::testing::TestWithParam<Case> {};

// Exact comparison with no tolerance, though 0 and -0 count as equal.
TEST_P(Vec3Test, GivesTheExactFloats) {
    EXPECT_EQ(GetParam().result.x, GetParam().expected.x);
    EXPECT_EQ(GetParam().result.y, GetParam().expected.y);
    EXPECT_EQ(GetParam().result.z, GetParam().expected.z);
}

// In SumRoundsToFloat, floats at 16777216 (2^24) are 2 apart, so adding 1 ties and rounds back to
// even. CrossInDouble expects z = (n+2)(n-2) - n*n = -4 with n = 16777213; products rounded to
// float would lose that.
const Case cases[] = {
    {"CrossOfXAndY", vecCross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}},
    {"CrossIsAntiSymmetric", vecCross({0, 1, 0}, {1, 0, 0}), {0, 0, -1}},
    {"DivideByNegativeFlips", vecDivide({2, 4, 6}, -2), {-1, -2, -3}},
    {"Difference", vecDifference({1, 2, 3}, {0.5f, 4, -3}), {0.5f, -2, 6}},
    {"SumRoundsToFloat", vecSum({16777216.0f, 1, 0}, {1, 1e-8f, 0}), {16777216.0f, 1, 0}},
    {"NormalizeThreeFourFive", vecNormalize({3, 0, 4}), {0.6f, 0, 0.8f}},
    // The differences of huge products cancel exactly in double before rounding.
    {"CrossInDouble", vecCross({16777215.0f, 16777213.0f, 0}, {16777213.0f, 16777211.0f, 0}),
     {0, 0, static_cast<float>(16777215.0 * 16777211.0 - 16777213.0 * 16777213.0)}},
};
// Row names become test names, so they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, Vec3Test, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Callers must rule out zero length themselves; either NaN or infinity passes here.
TEST(Vec3, NormalizeOfZeroIsNotFinite) {
    const Vec3 n = vecNormalize({0, 0, 0});
    EXPECT_FALSE(std::isfinite(n.x));
    EXPECT_FALSE(std::isfinite(n.y));
    EXPECT_FALSE(std::isfinite(n.z));
}

}  // namespace
