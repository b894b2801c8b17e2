// tests/scenery/ground_sheet_test.cpp -- the terrain's up-facing sheet: which faces, where it ends,
// how many layers lie over a point, how high it rises near one.
#include "scenery/ground_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "tests/scenery/ground_meshes.h"

namespace {

using groundtest::flipped;
using groundtest::grid;
using groundtest::modelOf;
using groundtest::Triangle;

// A 3 x 3 grid of 2-unit cells over [-3, 3]^2 at y = 0.
std::vector<Triangle> square(int skipI = -1, int skipJ = -1) {
    return grid(3, -3, 3, -3, 3, 0, skipI, skipJ);
}

std::vector<Triangle> joined(std::vector<Triangle> a, const std::vector<Triangle>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A flap folded back over the left column from the ground's outer edge x = -3: the edge has two
// faces, both on its inner side.
const std::vector<Triangle> rimFlap = {{{-3, 0, -1}, {-3, 0, 1}, {-1.5f, 0.5f, 0}}};

// A flap over the middle cell, up-facing, that shares the cell's left edge (x = -1, z from -1 to
// 1) and lies on the same side of it as the cell: the sheet folds back over itself there.
const std::vector<Triangle> flap = {{{-1, 0, -1}, {-1, 0, 1}, {0.5f, 0.5f, 0}}};

double boundaryLength(const GroundSheet& sheet) {
    double length = 0;
    for (const GroundSheet::Segment& s : sheet.boundary())
        length += std::hypot(s.x1 - s.x0, s.z1 - s.z0);
    return length;
}

struct SheetCase {
    const char* name;
    std::vector<std::vector<Triangle>> objects;
    float floor;
    size_t faces;
    double boundaryLength;
    double x, z;  // a point to ask about
    int layers;
    double distance;  // from the point to the boundary
};

const SheetCase sheetCases[] = {
    {"FlatSquare", {square()}, 0, 18, 24, 0.5, 0.25, 1, 2.5},
    // The middle cell left out: the hole's four sides are boundary too.
    {"SquareWithAHole", {square(1, 1)}, 0, 16, 32, 0.5, 0.25, 0, 0.5},
    {"BesideTheHole", {square(1, 1)}, 0, 16, 32, 1.5, 0.25, 1, 0.5},
    {"OffTheEdge", {square()}, 0, 18, 24, 5, 0, 0, 2},
    // Split across two objects (as a texture seam or a second material splits a ground): the
    // faces still meet by position, so no boundary runs between them.
    {"SplitAcrossObjects", {grid(3, -3, 0, -3, 3, 0), grid(3, 0, 3, -3, 3, 0)}, 0, 36, 24, 0.5, 0.5, 1, 2.5},
    // Facing down, or standing on edge: not ground.
    {"DownFacing", {flipped(square())}, 0, 0, 0, 0.5, 0.25, 0, std::numeric_limits<double>::infinity()},
    {"Walls",
     {{{{-3, 0, 0}, {3, 0, 0}, {3, 5, 0}}}},
     0,
     0,
     0,
     0,
     1,
     0,
     std::numeric_limits<double>::infinity()},
    // A floor lower than the ground's corners: it is not the ground that reaches it.
    {"NotReachingTheFloor", {square()}, -1, 0, 0, 0.5, 0.25, 0, std::numeric_limits<double>::infinity()},
    // A folded sheet lies twice over the fold; the shared edge and the flap's own edges bound it.
    {"OverTheFold", {joined(square(), flap)}, 0, 19, 24 + 2 + 2 * std::hypot(1.5, 1.0), -0.5, 0, 2, 0.5},
    {"BesideTheFold", {joined(square(), flap)}, 0, 19, 24 + 2 + 2 * std::hypot(1.5, 1.0), 2.2, 2, 1, 0.8},
    {"FoldAtTheRim", {joined(square(), rimFlap)}, 0, 19, 24 + 2 * std::hypot(1.5, 1.0), -2.5, 0, 2, 0.5},
    // Up-facing pieces beside the ground: a roof above it (not reaching the floor) and a small
    // piece on the ground's level elsewhere (a smaller group). Neither belongs to the sheet.
    {"RoofAndStone",
     {square(), grid(1, -2, 2, -2, 2, 4), grid(1, 10, 10.5f, 0, 0.5f, 0)},
     0,
     18,
     24,
     0.5,
     0.25,
     1,
     2.5},
    // Corners that are not numbers: the face is left out.
    {"NotANumber", {joined(square(), {{{NAN, 0, 0}, {0, 0, 1}, {1, 0, 1}}})}, 0, 18, 24, 0.5, 0.25, 1, 2.5},
};

// Each case twice: the triangles' corners shared within an object where they meet, or not.
class GroundSheetTest : public ::testing::TestWithParam<std::tuple<SheetCase, bool>> {};

TEST_P(GroundSheetTest, KeepsTheGroundItsEdgesAndItsLayers) {
    const SheetCase& c = std::get<0>(GetParam());
    const GroundSheet sheet(modelOf(c.objects, std::get<1>(GetParam())), c.floor);
    EXPECT_EQ(sheet.faceCount(), c.faces);
    EXPECT_EQ(sheet.empty(), c.faces == 0);
    EXPECT_NEAR(boundaryLength(sheet), c.boundaryLength, 1e-6);
    EXPECT_EQ(sheet.layersAt(c.x, c.z), c.layers);
    if (std::isinf(c.distance))
        EXPECT_TRUE(std::isinf(sheet.distanceToBoundary(c.x, c.z)));
    else
        EXPECT_NEAR(sheet.distanceToBoundary(c.x, c.z), c.distance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, GroundSheetTest,
                         ::testing::Combine(::testing::ValuesIn(sheetCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SheetCase, bool>>& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "SharedCorners" : "OwnCorners");
                         });

TEST(GroundSheetQueries, PointsOnAnEdgeAreUndecided) {
    const GroundSheet sheet(modelOf({square()}), 0);
    EXPECT_EQ(sheet.layersAt(-1, 0.5), -1) << "on an edge between two cells";
    EXPECT_EQ(sheet.layersAt(0, 0), -1) << "on a cell's diagonal";
    EXPECT_EQ(sheet.layersAt(-3, 0.5), -1) << "on the outer edge";
    EXPECT_EQ(sheet.layersAt(-1 + 1e-3, 0.5), 1);
    EXPECT_EQ(sheet.layersAt(NAN, 0.5), -1);
}

TEST(GroundSheetQueries, HighestNearTakesTheFacesWhoseBoundsMeetTheSquare) {
    // A slope rising along x: cells of 1 unit over [0, 4] x [0, 1], corners at height x.
    std::vector<Triangle> slope;
    for (int i = 0; i < 4; ++i) {
        const float x0 = static_cast<float>(i), x1 = x0 + 1;
        const Vec3 a = {x0, x0, 0}, b = {x1, x1, 0}, c = {x1, x1, 1}, d = {x0, x0, 1};
        slope.push_back({a, d, c});
        slope.push_back({a, c, b});
    }
    const GroundSheet sheet(modelOf({slope}), 0);
    ASSERT_EQ(sheet.faceCount(), 8u);
    EXPECT_EQ(sheet.highestNear(0.5, 0.5, 0.25), 1);
    EXPECT_EQ(sheet.highestNear(1.5, 0.5, 0.75), 3);
    EXPECT_EQ(sheet.highestNear(0.5, 0.5, 10), 4);
    EXPECT_EQ(sheet.highestNear(20, 0.5, 1), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(sheet.highestNear(0.5, NAN, 1), std::numeric_limits<double>::infinity());
    EXPECT_EQ(sheet.floorHeight(), 0);
}

TEST(GroundSheetQueries, AManyCelledGroundAnswersAsTheWholeDoes) {
    // Many faces, so the grid has many cells: every answer must still count every face.
    const GroundSheet sheet(modelOf({grid(40, -100, 100, -50, 50, 2)}, true), 2);
    ASSERT_EQ(sheet.faceCount(), 3200u);
    EXPECT_EQ(sheet.boundary().size(), 160u);
    // A point in every cell, off its edges and its diagonal.
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(sheet.layersAt(-100 + 5 * i + 1.3, -50 + 2.5 * j + 1.9), 1) << i << ", " << j;
    EXPECT_EQ(sheet.layersAt(100.5, 0), 0);
    EXPECT_NEAR(sheet.distanceToBoundary(90, 10), 10, 1e-9);
    EXPECT_EQ(sheet.highestNear(-100, -50, 1), 2);
}

}  // namespace
