// tests/app/reshape_test.cpp -- the projection's aspect for a window size.
#include <gtest/gtest.h>

#include "app/reshape.h"

namespace {

struct AspectCase {
    const char* name;
    int width, height;
    double aspect;
};
// The integer quotient of width by height, as a double; windows taller than wide, where that is
// 0, keep the square view of 1.0.
const AspectCase aspectCases[] = {
    {"Window800x600", 800, 600, 1.0},   {"Window1024x768", 1024, 768, 1.0}, {"Wide1920x800", 1920, 800, 2.0},
    {"Wide1920x1080", 1920, 1080, 1.0}, {"Wide2400x800", 2400, 800, 3.0},   {"Square", 500, 500, 1.0},
    {"Taller600x800", 600, 800, 1.0},   {"Thin1x1000", 1, 1000, 1.0},       {"NoWidth", 0, 600, 1.0},
    {"NoHeight", 800, 0, 1.0},
};

class ReshapeAspectTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(ReshapeAspectTest, IntegerQuotientOrSquare) {
    EXPECT_EQ(projectionAspect(GetParam().width, GetParam().height), GetParam().aspect);
}

INSTANTIATE_TEST_SUITE_P(Table, ReshapeAspectTest, ::testing::ValuesIn(aspectCases),
                         [](const ::testing::TestParamInfo<AspectCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
