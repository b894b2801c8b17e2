// tests/actors/shadow_volumes_test.cpp -- neighbours, planes and silhouette quads, without OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor.h"
#include "fixtures/neighbour_scan.h"
#include "assets/three_ds_loader.h"
#include "tests/actors/test_meshes.h"
#include "tests/support/test_paths.h"

namespace {

using actortest::Corners;
using actortest::makeBox;
using actortest::makeMesh;
using actortest::makeTetrahedron;

// NaN compares unequal to everything, itself included, so a corner holding it has no usable
// position for edge matching.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Passes on only the positions and corner indices, so links, planes and facing values of the
// source do not reach the copy. The out-of-range corners of some cases are carried over unchanged.
MeshObject copyMesh(const MeshObject& from) {
    std::vector<Vec3> vertices(from.vertices.get(), from.vertices.get() + from.vertexCount);
    std::vector<Corners> faces;
    for (int f = 0; f < from.faceCount; ++f)
        faces.push_back(
            {from.faces[f].vertexIndex[0], from.faces[f].vertexIndex[1], from.faces[f].vertexIndex[2]});
    return makeMesh(vertices, faces);
}

// The wrap lets callers ask for k + 1 as the end of edge k: edge 2 runs from corner 2 to corner 3
// % 3 = 0. The vertex index is not checked, so the face must have its corners within the vertices.
Vec3 corner(const MeshObject& object, int face, int k) {
    return object.vertices[object.faces[face].vertexIndex[k % 3]];
}

// ---- edgesMatch ----

struct EdgeCase {
    // The edges compared are a-b and c-d.
    const char* name;
    Vec3 a, b, c, d;
    bool match;
};

// Either direction counts as a match, since neighbouring faces of a closed mesh run along their
// shared edge in opposite directions. Comparison is by float value: -0 equals 0, NaN equals
// nothing, and a difference of a single float step is enough to fail, which rules out any
// tolerance.
const EdgeCase edgeCases[] = {
    {"SameDirection", {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, true},
    {"OppositeDirection", {1, 2, 3}, {4, 5, 6}, {4, 5, 6}, {1, 2, 3}, true},
    {"OneEndDiffers", {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 7}, false},
    {"SharesOneEndOnly", {1, 2, 3}, {4, 5, 6}, {4, 5, 6}, {7, 8, 9}, false},
    {"NegativeZeroEqualsZero", {0, 1, 0}, {1, 0, 0}, {-0.0f, 1, -0.0f}, {1, -0.0f, 0}, true},
    {"NaNNeverMatches", {nan, 1, 0}, {1, 0, 0}, {nan, 1, 0}, {1, 0, 0}, false},
    {"NaNReversedNeverMatches", {1, 0, 0}, {0, nan, 0}, {0, nan, 0}, {1, 0, 0}, false},
    {"DegenerateEdge", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, true},
    {"NearlyEqualIsNotEqual", {1, 0, 0}, {0, 0, 0}, {std::nextafter(1.0f, 2.0f), 0, 0}, {0, 0, 0}, false},
};

class EdgesMatchTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgesMatchTest, ComparesPositionsExactly) {
    const EdgeCase& c = GetParam();
    EXPECT_EQ(edgesMatch(c.a, c.b, c.c, c.d), c.match);
    // Swapping the two edges must not change the answer.
    EXPECT_EQ(edgesMatch(c.c, c.d, c.a, c.b), c.match);
}

INSTANTIATE_TEST_SUITE_P(Table, EdgesMatchTest, ::testing::ValuesIn(edgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& p) {
                             return std::string(p.param.name);
                         });

// ---- closed meshes: links both ways, planes facing out ----

struct ClosedCase {
    const char* name;
    // A plain function pointer, to which the lambdas in the table convert because they capture
    // nothing. A test calls it to get a fresh mesh that it may change.
    MeshObject (*make)();
};

const ClosedCase closedCases[] = {
    {"Cube",
     [] {
         return makeBox({-1, -1, -1}, {1, 1, 1});
     }},
    {"CubeWithSeams",
     [] {
         return makeBox({-1, 0, -2}, {3, 1, 2}, true);
     }},
    {"Tetrahedron", makeTetrahedron},
};

class ClosedMeshTest : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedMeshTest, EveryEdgeIsLinkedBothWays) {
    MeshObject mesh = GetParam().make();
    // Set to a lit value first, so the 3 expected below must come from linkNeighbours.
    for (int f = 0; f < mesh.faceCount; ++f)
        mesh.faces[f].facing = 0;
    linkNeighbours(mesh);
    for (int i = 0; i < mesh.faceCount; ++i) {
        EXPECT_EQ(mesh.faces[i].facing, 3);
        for (int k = 0; k < 3; ++k) {
            const int l = mesh.faces[i].neighbours[k];
            // Asserted rather than expected, because l is used as a face index further down.
            ASSERT_GE(l, 0) << "face " << i << " edge " << k;
            ASSERT_LT(l, mesh.faceCount);
            ASSERT_NE(l, i);
            // Counts the edges of face l that lead back to face i. On these closed meshes two
            // faces share at most one edge, so exactly one link must return, and it must lie on
            // the same edge. Positions are compared rather than vertex indices, because the faces
            // on either side of a seam may use different vertices at the same place.
            int back = 0;
            for (int m = 0; m < 3; ++m) {
                if (mesh.faces[l].neighbours[m] == i) {
                    ++back;
                    EXPECT_TRUE(edgesMatch(corner(mesh, i, k), corner(mesh, i, k + 1), corner(mesh, l, m),
                                           corner(mesh, l, m + 1)));
                }
            }
            EXPECT_EQ(back, 1) << "face " << l << " links back to face " << i;
        }
    }
}

// The average of the vertices lies inside these convex meshes, so a normal points outwards when
// its dot product with the step from that centre to the face's centre is positive. The sign of the
// normal decides which faces are lit, so a reversed corner order would turn the shadow inside out.
TEST_P(ClosedMeshTest, PlanesHoldTheCornersAndFaceOut) {
    MeshObject mesh = GetParam().make();
    computePlanes(mesh);
    double centre[3] = {0, 0, 0};
    for (int v = 0; v < mesh.vertexCount; ++v) {
        centre[0] += mesh.vertices[v].x / mesh.vertexCount;
        centre[1] += mesh.vertices[v].y / mesh.vertexCount;
        centre[2] += mesh.vertices[v].z / mesh.vertexCount;
    }
    for (int f = 0; f < mesh.faceCount; ++f) {
        const double* plane = mesh.faces[f].plane;
        double faceCentre[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = corner(mesh, f, k);
            // Exact zero is expected, without a tolerance. That holds for the boxes because their
            // small whole coordinates give products and sums that double represents exactly; a new
            // case with rounded coordinates could fail here.
            EXPECT_EQ(plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3], 0.0) << "face " << f;
            faceCentre[0] += p.x / 3.0;
            faceCentre[1] += p.y / 3.0;
            faceCentre[2] += p.z / 3.0;
        }
        const double outward = plane[0] * (faceCentre[0] - centre[0]) +
                               plane[1] * (faceCentre[1] - centre[1]) +
                               plane[2] * (faceCentre[2] - centre[2]);
        EXPECT_GT(outward, 0) << "face " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClosedMeshTest, ::testing::ValuesIn(closedCases),
                         [](const ::testing::TestParamInfo<ClosedCase>& p) {
                             return std::string(p.param.name);
                         });

// The normal is the cross product of two edges and is not scaled to length 1: its length 6 is
// twice the triangle's area of 3. The last coefficient makes the plane pass through the corners,
// here -(6 * 5) = -30.
TEST(FacePlanes, FollowTheCounterClockwiseSideAndScale) {
    // Corners (0,0,0), (2,0,0), (0,3,0): (a, b, c) = (2,0,0) x (0,3,0) = (0, 0, 6).
    MeshObject mesh = makeMesh({{0, 0, 5}, {2, 0, 5}, {0, 3, 5}}, {{0, 1, 2}});
    computePlanes(mesh);
    const double* plane = mesh.faces[0].plane;
    EXPECT_EQ(plane[0], 0.0);
    EXPECT_EQ(plane[1], 0.0);
    EXPECT_EQ(plane[2], 6.0);
    EXPECT_EQ(plane[3], -30.0);
}

// ---- the linear search gives the links of the direct scan ----

std::vector<Vec3> gridVertices(int columns, int rows) {
    // Vertices go row by row with columns + 1 to a row, x being the column and z the row.
    // gridFaces computes its indices from this order, so the two must change together.
    std::vector<Vec3> vertices;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            vertices.push_back({static_cast<float>(c), 0, static_cast<float>(r)});
    return vertices;
}

std::vector<Corners> gridFaces(int columns, int rows) {
    std::vector<Corners> faces;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // v is the cell's first corner and v + columns + 1 the vertex one row on. With 7
            // columns, row 1 and column 2 give v = 10 and the faces {10, 18, 11} and {11, 18, 19},
            // which share the diagonal 11-18 in opposite directions.
            const int v = r * (columns + 1) + c;
            faces.push_back({v, v + columns + 1, v + 1});
            faces.push_back({v + 1, v + columns + 1, v + columns + 2});
        }
    return faces;
}

// Random triangles over a few positions drawn from a handful of coordinates (with -0 and NaN), so
// many edges are shared by three or more faces, in both directions, with repeated corners and
// some corners out of range.
MeshObject randomMesh(uint32_t seed, int faceCount) {
    // The generator's numbers are reduced with % instead of a standard distribution, whose results
    // may differ between libraries. A given seed therefore produces the same mesh everywhere.
    std::mt19937 random(seed);
    const float values[] = {0.0f, -0.0f, 1.0f, 2.0f, 1.0f, 0.5f, nan};
    std::vector<Vec3> vertices;
    for (int v = 0; v < 14; ++v) {
        // NaN is the last of the seven values, and only vertex 13 draws from all seven. The other
        // vertices stop at the sixth, so at most one vertex can hold a NaN.
        auto pick = [&] { return values[random() % (v == 13 ? 7 : 6)]; };
        vertices.push_back({pick(), pick(), pick()});
    }
    std::vector<Corners> faces;
    for (int f = 0; f < faceCount; ++f) {
        Corners c;
        for (int& index : c) {
            index = static_cast<int>(random() % 15);  // 14: one beyond the vertices
            // About one index in fifty is moved down by 20, which makes it negative, between -20
            // and -6. Both ends of the valid range are thus crossed.
            if (random() % 50 == 0)
                index -= 20;
        }
        faces.push_back(c);
    }
    return makeMesh(vertices, faces);
}

struct LinkCase {
    const char* name;
    MeshObject (*make)();
};

// The cases go beyond closed meshes on purpose: when several faces share an edge, which of them is
// linked depends on the order of the search, and the linear search has to reproduce that order as
// well.
const LinkCase linkCases[] = {
    {"ClosedCube",
     [] {
         return makeBox({0, 0, 0}, {1, 2, 3});
     }},
    {"ClosedTetrahedron", makeTetrahedron},
    {"OpenGrid", [] { return makeMesh(gridVertices(7, 5), gridFaces(7, 5)); }},
    {"TextureSeams",
     [] {
         return makeBox({-1, -1, -1}, {1, 1, 1}, true);
     }},
    // Four faces on the edge (0,0,0)-(1,0,0), two in each direction, plus a copy of the first face.
    {"NonManifoldEdge",
     [] {
         return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
                         {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 5}, {0, 1, 2}, {2, 1, 4}});
     }},
    {"SignedZeros",
     [] {
         return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.0f, -0.0f, -0.0f}, {1, -0.0f, 0}, {0, 0, 1}},
                         {{0, 1, 2}, {4, 3, 5}});
     }},
    {"NaNCorner",
     [] {
         return makeMesh({{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}, {nan, 0, 0}}, {{0, 1, 2}, {1, 0, 3}, {2, 1, 0}});
     }},
    {"DegenerateFaces",
     [] {
         return makeMesh({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}});
     }},
    {"CornersOutOfRange",
     [] {
         return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                         {{0, 1, 2}, {1, 0, 3}, {-1, 0, 1}, {2, 1, 65535}, {1, 0, 2}});
     }},
    {"Random1", [] { return randomMesh(1, 300); }},
    {"Random2", [] { return randomMesh(2, 1000); }},
    {"Random3", [] { return randomMesh(20240607, 60); }},
};

class LinkEquivalenceTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkEquivalenceTest, SameLinksAsTheDirectScan) {
    MeshObject linear = GetParam().make();
    // Copied before anything is linked, so both searches start from the same geometry and neither
    // sees the other's links.
    MeshObject direct = copyMesh(linear);
    for (int f = 0; f < linear.faceCount; ++f)
        linear.faces[f].facing = direct.faces[f].facing = 1;
    // Both meshes start with facing 1, so the 3 checked below is written by linkNeighbours itself.
    linkNeighbours(linear);
    scanNeighbours(direct);
    for (int f = 0; f < linear.faceCount; ++f) {
        EXPECT_EQ(linear.faces[f].facing, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(linear.faces[f].neighbours[k], direct.faces[f].neighbours[k])
                << "face " << f << " edge " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LinkEquivalenceTest, ::testing::ValuesIn(linkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& p) {
                             return std::string(p.param.name);
                         });

// The riders of the asset pack, as the program reads them: real seams, open edges and all.
class PackRiderTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PackRiderTest, SameLinksAsTheDirectScan) {
    Model3ds linear, direct;
    const std::string path = testsupport::packDir() + "/models/" + GetParam();
    // The file is read twice, so each search works on a model of its own and the faces correspond
    // index by index.
    ThreeDsLoader loader;
    ASSERT_TRUE(loader.Import3DS(linear, path.c_str()));
    ASSERT_TRUE(ThreeDsLoader().Import3DS(direct, path.c_str()));
    ASSERT_GE(linear.objectCount, 5) << "the draw spins mesh objects 3 and 4";
    int links = 0;
    for (int o = 0; o < linear.objectCount; ++o) {
        MeshObject& a = linear.objects[o];
        MeshObject& b = direct.objects[o];
        linkNeighbours(a);
        scanNeighbours(b);
        for (int f = 0; f < a.faceCount; ++f)
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(a.faces[f].neighbours[k], b.faces[f].neighbours[k])
                    << "object " << o << " face " << f;
                // Two searches that both found nothing would agree as well; counting the real
                // links rules out passing that way.
                links += a.faces[f].neighbours[k] >= 0;
            }
    }
    EXPECT_GT(links, 0);
}

INSTANTIATE_TEST_SUITE_P(Pack, PackRiderTest, ::testing::Values("plux.3DS", "plux_red.3DS"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             // Test names may not contain a dot, so the name is cut there:
                             // plux.3DS becomes plux.
                             return std::string(p.param).substr(0, std::string(p.param).find('.'));
                         });

TEST(LinkNeighbours, LaterSearchesOverwriteEarlierLinksOnASharedEdge) {
    // Three faces on the edge (0,0,0)-(1,0,0). Face 0 links to face 1 (its first match) and face 1
    // back to 0; face 2's search then finds face 0 first and takes over face 0's link.
    MeshObject mesh =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    linkNeighbours(mesh);
    EXPECT_EQ(mesh.faces[0].neighbours[0], 2);
    // Face 1 still points to face 0 although face 0 now points to face 2, so links are not mutual
    // where more than two faces meet. Code that follows them must not assume a way back.
    EXPECT_EQ(mesh.faces[1].neighbours[0], 0);
    EXPECT_EQ(mesh.faces[2].neighbours[0], 0);
    // -2 marks an edge that was searched without finding a partner.
    for (int f = 0; f < 3; ++f)
        for (int k = 1; k < 3; ++k)
            EXPECT_EQ(mesh.faces[f].neighbours[k], -2) << "face " << f << " edge " << k;
}

// Corner 7 of face 0 lies beyond the three vertices. Its two edges through that corner stay open
// and its plane stays zero, while the edge 0-1 still links to face 1.
TEST(LinkNeighbours, CornersWithoutPositionLinkNothingAndHaveNoPlane) {
    MeshObject mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 7}, {1, 0, 2}});
    linkNeighbours(mesh);
    computePlanes(mesh);
    EXPECT_EQ(mesh.faces[0].neighbours[0], 1);  // the edge 0-1 has both ends
    EXPECT_EQ(mesh.faces[0].neighbours[1], -2);
    EXPECT_EQ(mesh.faces[0].neighbours[2], -2);
    for (double coefficient : mesh.faces[0].plane)
        EXPECT_EQ(coefficient, 0.0);
    // Face 1 faces -z; face 0 has no plane and so is never lit, whatever side the light is on.
    std::vector<ShadowQuad> quads;
    // The light at z = 10 is behind face 1. For face 0 the zero plane gives 0, which is not
    // strictly in front, so no face is lit.
    collectShadowQuads(mesh, 0.25f, 0.25f, 10, true, quads);
    EXPECT_TRUE(quads.empty());
    // Now face 1 is lit. Its edge shared with face 0 borders an unlit face and its other two have
    // no neighbour, so all three are extruded.
    collectShadowQuads(mesh, 0.25f, 0.25f, -10, true, quads);
    ASSERT_EQ(quads.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(edgesMatch(quads[k].a, quads[k].b, corner(mesh, 1, k), corner(mesh, 1, k + 1)))
            << "edge " << k;
    EXPECT_EQ(mesh.faces[0].facing, 3);
    EXPECT_EQ(mesh.faces[1].facing, 3);
}

// ---- classification and silhouette quads ----

struct FacingCase {
    // Facing 0 means lit and 1 means unlit.
    const char* name;
    Vec3 light;
    int facing;
};

// The face (0,0,0), (1,0,0), (0,1,0): its front side is +z.
const FacingCase facingCases[] = {
    {"InFront", {0.2f, 0.2f, 1}, 0},
    {"Behind", {0.2f, 0.2f, -1}, 1},
    {"InPlaneOnTheFace", {0.2f, 0.2f, 0}, 1},
    {"InPlaneFarAway", {-50, 80, 0}, 1},
    {"JustInFront", {0, 0, std::numeric_limits<float>::denorm_min()}, 0},
    {"NaN", {nan, 0, 1}, 1},
};

class FacingTest : public ::testing::TestWithParam<FacingCase> {};

// This face's plane is (0, 0, 1, 0), so its value at the light is simply the light's z. Only a
// value above 0 counts as lit: 0 itself does not, while the smallest positive float does. With NaN
// the comparison is false, which leaves the face unlit.
TEST_P(FacingTest, LitOnlyStrictlyInFront) {
    MeshObject mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    computePlanes(mesh);
    const Vec3 l = GetParam().light;
    classifyFace(mesh.faces[0], l.x, l.y, l.z);
    EXPECT_EQ(mesh.faces[0].facing, GetParam().facing);
}

INSTANTIATE_TEST_SUITE_P(Table, FacingTest, ::testing::ValuesIn(facingCases),
                         [](const ::testing::TestParamInfo<FacingCase>& p) {
                             return std::string(p.param.name);
                         });

// Silhouettes need both steps: the planes decide which faces are lit, and the links tell which
// face lies across an edge. Without links, the edges between two lit faces would be extruded too.
MeshObject preparedCube() {
    MeshObject cube = makeBox({-1, -1, -1}, {1, 1, 1});
    linkNeighbours(cube);
    computePlanes(cube);
    return cube;
}

// Compares single points, so unlike edgesMatch it can tell an edge from its reverse. The ring and
// corner-order checks depend on that.
bool samePosition(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

struct RingCase {
    const char* name;
    Vec3 light;
    size_t edges;  // silhouette edges; 0: the light sees no face
};

// An edge counts when only one of its two faces is lit, so the diagonals within a side drop out.
// From above, one side is lit and has 4 edges. From an edge two sides are lit, 4 + 4 less the
// shared edge counted twice, which is 6. From a corner three sides leave an outline of 6. A light
// in the plane of the top sees no side from the front.
const RingCase ringCases[] = {
    {"FromAbove", {0.3f, 10, -0.2f}, 4},     {"FromACorner", {5, 6, 7}, 6},   {"FromAnEdge", {5, 6, 0}, 6},
    {"InsideTheCube", {0.5f, -0.25f, 0}, 0}, {"InTheTopPlane", {0, 1, 0}, 0},
};

class SilhouetteTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(SilhouetteTest, ClosedMeshGivesAClosedRingExtrudedAwayFromTheLight) {
    MeshObject cube = preparedCube();
    const Vec3 l = GetParam().light;
    std::vector<ShadowQuad> first, second;
    // Two passes as for drawing: the first keeps the classification, the second clears it. Both
    // must produce the same edges in the same order, or the two passes over the volume would not
    // cancel out.
    collectShadowQuads(cube, l.x, l.y, l.z, false, first);
    collectShadowQuads(cube, l.x, l.y, l.z, true, second);
    ASSERT_EQ(first.size(), GetParam().edges);
    ASSERT_EQ(second.size(), first.size());
    for (size_t q = 0; q < first.size(); ++q) {
        const ShadowQuad& quad = first[q];
        EXPECT_TRUE(samePosition(quad.a, second[q].a) && samePosition(quad.b, second[q].b))
            << "pass 2, quad " << q;
        // The far points: the offset to the light times 50, rounded to float, added to the corner.
        const std::pair<Vec3, Vec3> ends[] = {{quad.a, quad.aFar}, {quad.b, quad.bFar}};
        // For the light (5, 6, 7) and the corner (1, 1, -1), the far point is (1 - 4 * 50, 1 - 5 *
        // 50, -1 - 8 * 50) = (-199, -249, -401). The equality is exact, so the expression keeps
        // the order of operations expected of the code.
        for (const auto& [end, farEnd] : ends) {
            EXPECT_EQ(farEnd.x, end.x + (end.x - l.x) * 50.0f);
            EXPECT_EQ(farEnd.y, end.y + (end.y - l.y) * 50.0f);
            EXPECT_EQ(farEnd.z, end.z + (end.z - l.z) * 50.0f);
        }
        // A ring: each quad's end is exactly one other quad's start.
        int next = 0, previous = 0;
        // Exactly one follower and one predecessor per quad means the outline has no gap, no
        // branch and no quad turned the wrong way round.
        for (const ShadowQuad& other : first) {
            next += samePosition(quad.b, other.a);
            previous += samePosition(quad.a, other.b);
        }
        EXPECT_EQ(next, 1) << "quad " << q;
        EXPECT_EQ(previous, 1) << "quad " << q;
    }
    for (int f = 0; f < cube.faceCount; ++f)
        EXPECT_EQ(cube.faces[f].facing, 3) << "face " << f;
}

INSTANTIATE_TEST_SUITE_P(Table, SilhouetteTest, ::testing::ValuesIn(ringCases),
                         [](const ::testing::TestParamInfo<RingCase>& p) {
                             return std::string(p.param.name);
                         });

// The last argument decides what stays behind: false leaves 0 or 1 in the faces, true puts them
// back to 3.
TEST(Silhouette, CountingPassLeavesTheClassificationAndResetPassClearsIt) {
    MeshObject cube = preparedCube();
    std::vector<ShadowQuad> quads;
    collectShadowQuads(cube, 5, 6, 7, false, quads);
    int lit = 0;
    for (int f = 0; f < cube.faceCount; ++f) {
        ASSERT_TRUE(cube.faces[f].facing == 0 || cube.faces[f].facing == 1) << "face " << f;
        lit += cube.faces[f].facing == 0;
    }
    EXPECT_EQ(lit, 6);  // three sides, two triangles each
    collectShadowQuads(cube, 5, 6, 7, true, quads);
    for (int f = 0; f < cube.faceCount; ++f)
        EXPECT_EQ(cube.faces[f].facing, 3) << "face " << f;
}

TEST(Silhouette, OpenEdgesOfALitFaceAreAlwaysExtruded) {
    // A lone triangle (-2 on every edge) and a triangle whose links were never searched (-1) or
    // point outside the object: each lit face gives its three edges and reads no other face.
    MeshObject lone = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    linkNeighbours(lone);
    computePlanes(lone);
    MeshObject unsearched = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    computePlanes(unsearched);
    // The only face has index 0, so 1 is the first index past the end and -7 is a negative value
    // other than the known markers. Both must count as open edges instead of being used to read a
    // face.
    unsearched.faces[0].neighbours[1] = 1;
    unsearched.faces[0].neighbours[2] = -7;
    for (MeshObject* mesh : {&lone, &unsearched}) {
        std::vector<ShadowQuad> quads;
        collectShadowQuads(*mesh, 0.2f, 0.2f, 3, true, quads);
        ASSERT_EQ(quads.size(), 3u);
        // In the face's own corner order, so the quads turn the same way as the face.
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(samePosition(quads[k].a, corner(*mesh, 0, k)));
            EXPECT_TRUE(samePosition(quads[k].b, corner(*mesh, 0, k + 1)));
        }
        // Emptied first, so the three quads of the lit call cannot affect the check that follows.
        quads.clear();
        collectShadowQuads(*mesh, 0.2f, 0.2f, -3, true, quads);
        EXPECT_TRUE(quads.empty()) << "an unlit face gives nothing";
        // The reset also reaches a face that was unlit and gave no quads.
        EXPECT_EQ(mesh->faces[0].facing, 3);
    }
}

}  // namespace
