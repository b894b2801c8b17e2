// tests/tools/pack_constraints_test.cpp -- the scene assets of the built pack against what the show
// needs of them: riders, terrain, sky, street and camera paths, the title background.
//
// Everything is read back from the pack the build wrote, through the show's own readers; the drive
// is played by the show's own script (updateDrive) on the show's own actors, paths and camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "app/drive.h"
#include "assets/three_ds_loader.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "paths/point_file.h"
#include "platform/picture.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"
#include "tools/pack/scene_drive.h"
#include "tools/pack/scene_layout.h"
#include "tools/pack/scene_mesh.h"
#include "assets/show_files.h"
#include "tools/inspect/drive_replay.h"
#include "tools/inspect/inspect_file.h"
#include "tools/inspect/show_check.h"

namespace {

namespace scene = pack::scene;

constexpr double degreesPerRadian = 57.29577951308232;

// Names are relative to models/. The texture names stored in a model's materials go through here
// too, so they are looked up beside the models.
std::string packFile(const std::string& name) { return testsupport::packDir() + "/models/" + name; }

// A model read from the pack; the reports the read made.
struct ReadModel {
    Model3ds model;
    // Empty after a clean read. Callers assert this first, before they index into the model.
    std::vector<std::string> reports;
};

// The capture has to be alive before the import starts, or lines reported during the read would be
// missed. A bad read is not signalled by the return value, which is never null: it shows in the
// reports.
std::unique_ptr<ReadModel> readModel(const std::string& name) {
    auto read = std::make_unique<ReadModel>();
    testsupport::ReportCapture capture;
    ThreeDsLoader loader;
    loader.Import3DS(read->model, packFile(name).c_str());
    read->reports = capture.lines();
    return read;
}

scene::P3 toP3(Vec3 v) { return {v.x, v.y, v.z}; }

// k is 0 to 2. Indices are not range checked here, so a model must have been read without reports
// before its faces are walked.
scene::P3 corner(const MeshObject& object, const Face& face, int k) {
    return toP3(object.vertices[face.vertexIndex[k]]);
}

// Texture files named by a model's materials: each must be a 24-bit BMP in models/.
void expectTexturesPresent(const Model3ds& model) {
    for (const MaterialInfo& material : model.materials) {
        // A material with an empty texture name is a plain colour here and has no file to look
        // for.
        if (material.textureFile[0] == 0)
            continue;
        const std::string bytes = testsupport::readFile(packFile(material.textureFile));
        // The bits-per-pixel field of a BMP header fills bytes 28 and 29, so 30 bytes must be
        // there before byte 28 is read. A failed ASSERT returns from this helper only: the calling
        // test carries on, and the remaining materials go unchecked.
        ASSERT_GE(bytes.size(), 30u) << material.textureFile << " is missing";
        EXPECT_EQ(bytes[28], 24) << material.textureFile << " is not a 24-bit picture";
        platform::ImageRecord image;
        // The header byte alone proves little, so the show's own reader must also accept the whole
        // file.
        EXPECT_TRUE(
            platform::readBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image))
            << material.textureFile;
    }
}

void expectTexturedObjects(const Model3ds& model) {
    for (int i = 0; i < model.objectCount; ++i) {
        const MeshObject& object = model.objects[i];
        EXPECT_TRUE(object.textured) << object.name << " is untextured (white in the show)";
        // Texture coordinates are stored per vertex. With fewer of them than vertices, some
        // corners would have no place in the picture.
        EXPECT_EQ(object.texCoordCount, object.vertexCount) << object.name;
        // The 3DS format stores vertex and face counts in 16 bits, which makes 65535 the largest
        // count a file can hold.
        EXPECT_LE(object.vertexCount, 65535) << object.name;
        EXPECT_LE(object.faceCount, 65535) << object.name;
    }
}

// ---- Riders -------------------------------------------------------------------------------------

struct RiderCase {
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters and digits.
    const char* name;
    const char* file;
};
const RiderCase riderCases[] = {{"Lead", "plux.3DS"}, {"Second", "plux_red.3DS"}};

class RiderModel : public ::testing::TestWithParam<RiderCase> {
protected:
    // A fatal failure here makes gtest skip the test body. The bodies can therefore use objects 3
    // and 4 without checking the count again.
    void SetUp() override {
        read = readModel(GetParam().file);
        // The message after << is evaluated only when the assertion fails, so front() is never
        // called on an empty list.
        ASSERT_TRUE(read->reports.empty()) << read->reports.front();
        ASSERT_GE(read->model.objectCount, 5)
            << "the show spins objects 3 and 4 and draws the rest as the body";
    }
    // gtest builds a new fixture for each test, so each one reads the file afresh and shares no
    // model with the others.
    std::unique_ptr<ReadModel> read;
};

TEST_P(RiderModel, IsTexturedWithItsPalette) {
    expectTexturedObjects(read->model);
    expectTexturesPresent(read->model);
}

struct WheelCase {
    int object;
    scene::P3 pivot;
    double radius;
};

TEST_P(RiderModel, WheelsTurnAboutTheirPivotsAndStandOnTheGround) {
    // The radius is not a number of its own: a wheel that stands on y = 0 with its axle at height
    // pivot.y must have exactly that radius. Moving a pivot in the show therefore changes what is
    // asked of the model too.
    const WheelCase wheels[] = {{spinningObjectA, toP3(pivotOfObjectA), pivotOfObjectA.y},
                                {spinningObjectB, toP3(pivotOfObjectB), pivotOfObjectB.y}};
    for (const WheelCase& w : wheels) {
        const MeshObject& object = read->model.objects[w.object];
        // The lows start far above and the highs far below any real vertex, so the first vertex
        // replaces them. An object without vertices keeps these values and fails the checks below.
        double outer = 0, lowY = 1e9, lowZ = 1e9, highZ = -1e9, highY = -1e9, width = 0;
        for (int v = 0; v < object.vertexCount; ++v) {
            const scene::P3 p = toP3(object.vertices[v]);
            // The wheel turns about x, so its radius is measured in the y-z plane and x is left
            // out.
            outer = std::max(outer, std::hypot(p.y - w.pivot.y, p.z - w.pivot.z));
            lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
            lowZ = std::min(lowZ, p.z), highZ = std::max(highZ, p.z);
            // This is the largest distance to one side of the pivot, not the full width: the limit
            // of 20 below allows up to 40 from side to side.
            width = std::max(width, std::fabs(p.x - w.pivot.x));
        }
        EXPECT_NEAR(outer, w.radius, 0.6) << "wheel " << w.object << " radius";
        EXPECT_NEAR(lowY, 0, 0.6) << "wheel " << w.object << " touches the ground";
        // The outer distance alone would not catch a shifted wheel: one of radius r - 5 moved 5
        // along z still reaches r from the pivot. The middle of its extent in y and in z shows the
        // shift.
        EXPECT_NEAR((lowY + highY) / 2, w.pivot.y, 0.6) << "wheel " << w.object << " is centred on its pivot";
        EXPECT_NEAR((lowZ + highZ) / 2, w.pivot.z, 0.6) << "wheel " << w.object << " is centred on its pivot";
        EXPECT_LT(width, 20) << "wheel " << w.object << " turns about x, so it is thin along x";
    }
    // What the checker says of the same wheels (the show's own pivots).
    const std::vector<inspect::WheelFit> fits = inspect::wheelFits(read->model);
    // The loop below would pass on an empty list, so the number of wheels is fixed first.
    ASSERT_EQ(fits.size(), 2u);
    for (const inspect::WheelFit& fit : fits)
        EXPECT_TRUE(fit.fits) << "wheel " << fit.object << " is " << fit.offset << " units off its pivot";
    EXPECT_TRUE(inspect::riderFindings(read->model, GetParam().file).empty());
}

TEST_P(RiderModel, IsAboutTenUnitsLongWithItsFrontTowardsMinusZAndNothingUnderground) {
    double lowZ = 1e9, highZ = -1e9, lowY = 1e9;
    for (int i = 0; i < read->model.objectCount; ++i) {
        const MeshObject& object = read->model.objects[i];
        for (int v = 0; v < object.vertexCount; ++v) {
            lowZ = std::min<double>(lowZ, object.vertices[v].z);
            highZ = std::max<double>(highZ, object.vertices[v].z);
            lowY = std::min<double>(lowY, object.vertices[v].y);
        }
    }
    EXPECT_GT(lowY, -0.6);
    // The model is in its own units and riderScale turns them into world units, so a length from
    // 8.8 to 11.2 in the world passes.
    EXPECT_NEAR((highZ - lowZ) * scene::riderScale, 10, 1.2);
    // The front wheel (object 3) is the -z end.
    EXPECT_LT(lowZ, -280);
    // With the limit on lowZ this puts the model's origin near its rear: at least 280 of every 350
    // units lie ahead of it. The origin is the point that follows the path, so moving it would
    // shift the whole bike along the street.
    EXPECT_LT(highZ, 70);
}

// Each edge, matched by its end positions, joins exactly two faces that run it in opposite
// directions; and each object encloses a positive volume (its faces look outwards).
TEST_P(RiderModel, EveryObjectIsClosedTwoManifoldAndFacesOutwards) {
    using Key = std::array<float, 6>;
    for (int i = 0; i < read->model.objectCount; ++i) {
        const MeshObject& object = read->model.objects[i];
        // Keyed by position and not by vertex index, because vertices at the same place can be
        // stored more than once, for instance with different texture coordinates. By index, such a
        // seam would look like an open edge.
        std::map<Key, std::array<int, 2>> edges;  // counts of each direction
        double volume = 0;
        for (int f = 0; f < object.faceCount; ++f) {
            const Face& face = object.faces[f];
            for (int k = 0; k < 3; ++k) {
                const Vec3 a = object.vertices[face.vertexIndex[k]];
                const Vec3 b = object.vertices[face.vertexIndex[(k + 1) % 3]];
                const Key forward{a.x, a.y, a.z, b.x, b.y, b.z}, backward{b.x, b.y, b.z, a.x, a.y, a.z};
                // The smaller of the two orderings is the key, so both directions meet in one
                // entry. From (0,0,0) to (1,0,0) the forward key is smaller and [0] rises. A
                // neighbour running back from (1,0,0) has the smaller key as its backward one and
                // raises [1] of the same entry. An edge of zero length has equal keys, counts
                // under [1] and is reported as open.
                if (forward < backward)
                    ++edges[forward][0];
                else
                    ++edges[backward][1];
            }
            const scene::P3 p0 = corner(object, face, 0), p1 = corner(object, face, 1),
                            p2 = corner(object, face, 2);
            // Adds the signed volume of the tetrahedron between the origin and the face. Over a
            // closed surface the parts outside the object cancel, wherever the origin lies. The
            // sum is positive when the corners run counter-clockwise seen from outside, so it
            // means something only together with the edge check.
            volume += scene::dot(p0, scene::cross(p1, p2)) / 6;
        }
        int open = 0;
        for (const auto& edge : edges)
            open += edge.second[0] != 1 || edge.second[1] != 1;
        EXPECT_EQ(open, 0) << object.name << ": edges not joined by exactly two opposite faces";
        EXPECT_GT(volume, 0) << object.name << " faces inwards";
    }
    // The show's own neighbour search (through the checker) links every edge of every face.
    for (int i = 0; i < read->model.objectCount; ++i)
        EXPECT_EQ(inspect::openEdges(read->model.objects[i]), 0) << read->model.objects[i].name;
}

INSTANTIATE_TEST_SUITE_P(Pack, RiderModel, ::testing::ValuesIn(riderCases),
                         [](const ::testing::TestParamInfo<RiderCase>& p) {
                             // gtest needs a std::string here; the table holds plain C strings.
                             return std::string(p.param.name);
                         });

// ---- Terrain and sky ----------------------------------------------------------------------------

TEST(TerrainModel, IsTexturedEverywhereSmallAndInsideTheSky) {
    const auto read = readModel("terrain.3DS");
    ASSERT_TRUE(read->reports.empty()) << read->reports.front();
    ASSERT_GE(read->model.objectCount, 1);
    expectTexturedObjects(read->model);
    expectTexturesPresent(read->model);
    int faces = 0;
    // Horizontal distance from the origin, taken at the vertices. That is enough for whole
    // triangles, because the farthest point of a triangle from any given point is one of its
    // corners.
    double reach = 0;
    for (int i = 0; i < read->model.objectCount; ++i) {
        const MeshObject& object = read->model.objects[i];
        faces += object.faceCount;
        for (int v = 0; v < object.vertexCount; ++v)
            reach = std::max<double>(reach, std::hypot(object.vertices[v].x, object.vertices[v].z));
    }
    RecordProperty("faces", faces);
    EXPECT_LT(faces, 30000) << "the software renderer draws every triangle every frame";
    // The sky test below holds the dome to a radius of 500 within 1, so 495 leaves a gap of at
    // least 4 units.
    EXPECT_LT(reach, 495) << "the ground must end inside the sky dome";
}

TEST(SkyModel, IsATexturedDomeRoundTheOriginFacingInwards) {
    const auto read = readModel("sky.3ds");
    ASSERT_TRUE(read->reports.empty()) << read->reports.front();
    ASSERT_GE(read->model.objectCount, 1);
    expectTexturedObjects(read->model);
    expectTexturesPresent(read->model);
    for (int i = 0; i < read->model.objectCount; ++i) {
        const MeshObject& object = read->model.objects[i];
        for (int v = 0; v < object.vertexCount; ++v) {
            const Vec3 p = object.vertices[v];
            // Measured from the origin, so the dome's centre is fixed along with its radius. The
            // facing test below relies on that.
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 500, 1);
        }
        int outward = 0;
        for (int f = 0; f < object.faceCount; ++f) {
            const scene::P3 p0 = corner(object, object.faces[f], 0), p1 = corner(object, object.faces[f], 1),
                            p2 = corner(object, object.faces[f], 2);
            // The cross product is the face's normal, and the sum of the corners points from the
            // dome's centre towards the face (three times its middle, but only the sign counts). A
            // positive product means the face looks away from the centre. A face without area
            // gives 0 and is counted as wrong too.
            outward += scene::dot(scene::cross(p1 - p0, p2 - p0), p0 + p1 + p2) >= 0;
        }
        EXPECT_EQ(outward, 0) << "the show culls back faces: the dome's faces must look at the viewer inside";
    }
}

TEST(TitleBackground, IsADarkPictureTheTextsStandOutAgainst) {
    platform::ImageRecord image;
    ASSERT_TRUE(platform::readBmpFile(packFile("screenshot.bmp").c_str(), image));
    // The minimum size also keeps the divisions below away from zero, since the middle band then
    // has rows and pixels.
    ASSERT_GE(image.width, 256);
    ASSERT_GE(image.height, 256);
    double total = 0, middle = 0, bright = 0;
    int middleCount = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Pixels are three bytes each, without padding between rows, and red comes first, as
            // the weights on the next line assume.
            const unsigned char* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
            const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            total += luma;
            bright = std::max(bright, luma);
            // The rows behind the title lines. At a height of 256 these are rows 86 to 212, since
            // 256 / 3 is 85 and 256 * 5 / 6 is 213, both left out.
            if (y > image.height / 3 && y < image.height * 5 / 6)
                middle += luma, ++middleCount;
        }
    EXPECT_LT(total / (image.width * image.height), 50) << "too bright for the titles";
    EXPECT_LT(middle / middleCount, 55) << "too bright behind the title lines";
    // An all-black picture would pass both limits above, so at least one bright pixel is required.
    EXPECT_GT(bright, 150) << "no lights at all: a blank picture";
}

// ---- Street paths -------------------------------------------------------------------------------

struct StreetCase {
    const char* name;
    const char* file;
    int samples;
    int loopEnd;  // the free loop jumps back to 0 after this sample
};
// File names and sample counts come from the show's own constants, so they follow any change
// there. The loop ends are written out here and must be kept in step with the script by hand.
const StreetCase streetCases[] = {{"Lead", leadStreetPathFile.file, leadStreetPathFile.sampleCount, 151},
                                  {"Second", secondStreetPathFile.file, secondStreetPathFile.sampleCount, 301}};

class StreetPath : public ::testing::TestWithParam<StreetCase> {
protected:
    void SetUp() override {
        PathPoint* read = nullptr;
        pointCount = loadPathPoints(packFile(GetParam().file).c_str(), read);
        ASSERT_GE(pointCount, 2);
        // The raw points are kept beside the curve because some checks look at the file's segments
        // and others at the samples made from them.
        points.assign(read, read + pointCount);
        path = std::make_unique<PathCurve>(pointCount, read, GetParam().samples, Linear, 0, 0);
        // The loader hands over a new[] array. It is released only once both the copy and the
        // curve have been built from it.
        delete[] read;
    }
    int pointCount = 0;
    std::vector<PathPoint> points;
    std::unique_ptr<PathCurve> path;
};

TEST_P(StreetPath, HasNoLeftOverSamplesAndAnEvenSpeed) {
    EXPECT_EQ(inspect::leftOverSamples(pointCount, GetParam().samples), 0) << pointCount << " points";
    double shortest = 1e9, longest = 0;
    for (int s = 0; s < path->sampleCount; ++s) {
        // Only the ground plane counts, as the street is level. One step is the way covered per
        // sample, so steps of equal length mean an even speed.
        const double length = std::hypot(path->stepX[s], path->stepZ[s]);
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
    }
    // Besides ruling out a rider that stands still, this keeps the ratio below from dividing by
    // zero.
    EXPECT_GT(shortest, 0.5);
    EXPECT_LT(longest / shortest, 1.05);
}

// The heading comes from the slope x/z alone: a step towards -z would turn the rider backwards.
TEST_P(StreetPath, NeverRunsTowardsMinusZSoTheRiderFacesItsWay) {
    // The list is turned into text so that a failure prints the offending segments; no segments
    // give an empty text.
    EXPECT_EQ(inspect::ranges(inspect::backwardSegments(points)), "") << "segments towards -z";
    for (int s = 0; s < path->sampleCount; ++s) {
        PathPoint at{};
        double heading = 0;
        int index = 0;
        // The position is set before each step, so the heading read belongs to sample s whatever
        // the previous step left behind.
        path->setCurrent(s);
        path->step(at, &heading, nullptr, nullptr, false, false, &index);
        const double dx = path->stepX[s], dz = path->stepZ[s];
        EXPECT_GE(dz, 0) << "sample " << s;
        const double h = heading / degreesPerRadian;
        // At heading h the model's front, which is -z at heading 0, points to (-sin h, -cos h) in
        // x and z. Its dot product with the step must be positive. At 180 degrees the front is (0,
        // 1), and a step of (0, 1) gives 1.
        EXPECT_GT(-std::sin(h) * dx - std::cos(h) * dz, 0) << "sample " << s << " faces away from its motion";
    }
}

// On the terrain's roads at street height (or inside a building); and every jump of the script
// (the free loop's end, the wrap at the end) happens inside a building, out of sight.
TEST_P(StreetPath, RunsOnTheRoadsOfTheTerrainAndJumpsOnlyInsideBuildings) {
    const auto terrain = readModel("terrain.3DS");
    ASSERT_TRUE(terrain->reports.empty()) << terrain->reports.front();
    // The road surfaces: the terrain's objects textured with a road or the square's paving.
    std::vector<std::array<scene::P3, 3>> roads;
    for (int i = 0; i < terrain->model.objectCount; ++i) {
        const MeshObject& object = terrain->model.objects[i];
        // An object has one material, so the picture's name decides for the object as a whole
        // whether it counts as road. A new road picture has to be added to the list below, or the
        // riders seem to leave the road.
        const std::string file = terrain->model.materials[object.materialIndex].textureFile;
        if (file != "road1.bmp" && file != "road2.bmp" && file != "asphalt.bmp" && file != "paving.bmp")
            continue;
        for (int f = 0; f < object.faceCount; ++f)
            roads.push_back({corner(object, object.faces[f], 0), corner(object, object.faces[f], 1),
                             corner(object, object.faces[f], 2)});
    }
    // Without this, renamed pictures would show up as a flood of samples off the road instead of
    // one clear failure.
    ASSERT_FALSE(roads.empty());
    auto onRoad = [&](double x, double z) {
        for (const auto& t : roads) {
            // Each value tells on which side of one edge the point lies, seen from above. For the
            // triangle (0,0), (4,0), (0,4) the point (1,1) gives 4, 8 and 4 and is inside; (5,1)
            // gives 4, -8 and 8 and is outside.
            const double d0 = (t[1].x - t[0].x) * (z - t[0].z) - (t[1].z - t[0].z) * (x - t[0].x);
            const double d1 = (t[2].x - t[1].x) * (z - t[1].z) - (t[2].z - t[1].z) * (x - t[1].x);
            const double d2 = (t[0].x - t[2].x) * (z - t[2].z) - (t[0].z - t[2].z) * (x - t[2].x);
            // Both signs are accepted, so the winding of the triangle does not matter, and a point
            // on an edge counts as inside. Neighbouring triangles therefore leave no gap between
            // them.
            const bool inside = (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
            // One corner's height stands for the triangle, which holds for level road surfaces.
            if (inside && std::fabs(t[0].y - scene::streetHeight) < 1e-3)
                return true;
        }
        return false;
    };
    const scene::Layout& town = scene::townLayout();
    for (int s = 0; s < path->sampleCount; ++s) {
        const PathPoint& p = path->samplePoints[s];
        EXPECT_NEAR(p.y, scene::streetHeight, 1e-6) << "sample " << s;
        // The bike is about three units wide: road (or a building's floor) on every side.
        for (const scene::P2 side : {scene::P2{1.5, 0}, scene::P2{-1.5, 0}, scene::P2{0, 1.5}, scene::P2{0, -1.5}}) {
            // Half the bike's width in each direction along the axes, so a route too close to a
            // kerb fails even if its centre line is on the road.
            const scene::P2 q{p.x + side.x, p.z + side.z};
            EXPECT_TRUE(scene::buildingAt(town, q) >= 0 || onRoad(q.x, q.z))
                << "sample " << s << " at (" << p.x << ", " << p.z << ") is off the road";
        }
    }
    // These are the samples where a jump starts or lands: the free loop goes from loopEnd to 0,
    // the wrap from the last sample to 0.
    for (int s : {0, GetParam().loopEnd, GetParam().samples - 1}) {
        const PathPoint& p = path->samplePoints[s];
        EXPECT_GE(scene::buildingAt(town, {p.x, p.z}, 1.5), 0) << "sample " << s << " is out in the open";
    }
}

INSTANTIATE_TEST_SUITE_P(Pack, StreetPath, ::testing::ValuesIn(streetCases),
                         [](const ::testing::TestParamInfo<StreetCase>& p) {
                             return std::string(p.param.name);
                         });

// In the free loop the two riders run at any phase to each other: out of the buildings their
// routes keep apart everywhere, so they can never ride into each other.
TEST(StreetPaths, KeepTheRidersApartOutsideTheBuildings) {
    const scene::Layout& town = scene::townLayout();
    std::vector<PathPoint> open[2];
    int r = 0;
    // The table's order, lead then second, decides which list r fills.
    for (const StreetCase& c : streetCases) {
        PathPoint* read = nullptr;
        const int count = loadPathPoints(packFile(c.file).c_str(), read);
        for (int i = 0; i < count; ++i)
            if (scene::buildingAt(town, {read[i].x, read[i].z}) < 0)
                open[r].push_back(read[i]);
        delete[] read;
        ++r;
    }
    // An empty list would leave the nearest distance at 1e9 and the test would pass without
    // comparing anything.
    ASSERT_FALSE(open[0].empty());
    ASSERT_FALSE(open[1].empty());
    double nearest = 1e9;
    // Each point of one route is compared with each point of the other, not just those with the
    // same index, because the phase between the riders is open.
    for (const PathPoint& a : open[0])
        for (const PathPoint& b : open[1])
            nearest = std::min(nearest, std::hypot(a.x - b.x, a.z - b.z));
    EXPECT_GT(nearest, 8) << "a bike is about three units wide and ten long";
}

// ---- The drive ----------------------------------------------------------------------------------

using testsupport::loadPackPath;

struct RiderState {
    scene::P3 position;
    float heading;
    double tilt;  // degrees, 0 when not tilting
};

// One step of the replay, copied into the scene tools' types so that the geometry helpers can be
// used on it directly.
struct Tick {
    show::Stage stage;
    bool following;  // the camera follows its path (else it pans in at the vantage point)
    bool waiting;    // the camera has arrived at its last sample
    int cameraSample;
    scene::View view;
    RiderState riders[2];  // lead, second
};

// The show's script from program start: the free loop long enough for both free-loop jumps, then a
// synchronise request, the camera run and the waiting, until the script starts again.
class DriveRun : public ::testing::Test {
protected:
    // Runs once for the suite, since loading the pack and replaying the script are shared by the
    // tests below. The tests must only read what is set up here.
    static void SetUpTestSuite() {
        // While this object lives, relative file names are resolved from the pack's directory. It
        // therefore comes before the actors, paths and camera.
        testsupport::ScopedWorkDir workDir(testsupport::packDir());
        testsupport::ReportCapture reports;
        // The lead is Actor 2 and the second rider Actor 1, while the arrays in these tests hold
        // the lead at index 0 and the second at 1.
        lead = new Actor(2);
        second = new Actor(1);
        leadPath = loadPackPath(leadStreetPathFile.file, leadStreetPathFile.sampleCount);
        secondPath = loadPackPath(secondStreetPathFile.file, secondStreetPathFile.sampleCount);
        camPath = loadPackPath(cameraPathFile.file, cameraPathFile.sampleCount);
        cam = new Camera();
        terrainModel = readModel("terrain.3DS");
        skyModel = readModel("sky.3ds");
        // Taken after the last load. The reports are checked in SetUp, so a bad load fails each
        // test with its message.
        loadReports = reports.lines();
        reach[0] = inspect::riderReach(*lead);
        reach[1] = inspect::riderReach(*second);
        riderReach = std::max(reach[0], reach[1]);

        // The checker's replay of the show's script; the synchronise request comes after both free
        // loops have jumped back at least once.
        SceneObjects scene;
        scene.leadActor = lead;
        scene.secondActor = second;
        // Mind the crossing: the lead rides street2Path and the second rider streetPath. Swapped,
        // each rider would run on the other's route and loop.
        scene.street2Path = leadPath;
        scene.streetPath = secondPath;
        scene.cameraPath = camPath;
        scene.camera = cam;
        // 320 lies past both free-loop ends, 151 and 301.
        replay = inspect::replayDrive(scene, 320);
        for (const inspect::ReplayTick& r : replay) {
            Tick tick{};
            tick.stage = r.stage;
            tick.following = r.following;
            tick.waiting = r.waiting;
            tick.cameraSample = r.cameraSample;
            tick.view = {{r.eye.x, r.eye.y, r.eye.z}, {r.center.x, r.center.y, r.center.z}};
            for (int k = 0; k < 2; ++k)
                tick.riders[k] = {{r.riders[k].position.x, r.riders[k].position.y, r.riders[k].position.z},
                                  r.riders[k].heading, r.riders[k].tilt};
            run.push_back(tick);
        }
    }
    // The statics outlive the suite, and a repeated test run calls the setup again. Clearing the
    // run matters then, because the setup appends to it and old ticks would stay in front of the
    // new ones.
    static void TearDownTestSuite() {
        delete lead;
        delete second;
        delete leadPath;
        delete secondPath;
        delete camPath;
        delete cam;
        lead = second = nullptr;
        leadPath = secondPath = camPath = nullptr;
        cam = nullptr;
        terrainModel.reset();
        skyModel.reset();
        run.clear();
        replay.clear();
    }
    void SetUp() override {
        ASSERT_TRUE(loadReports.empty()) << "the pack did not load cleanly: " << loadReports.front();
        ASSERT_FALSE(run.empty());
        // Being back in the free loop at the end shows that the replay went through the camera run
        // and the waiting, and was not cut short. The check for an empty run has to come first,
        // because back() needs an element.
        ASSERT_EQ(run.back().stage, show::Stage::FreeLoop) << "the script never came back round";
    }

    // Ticks of the camera run until the camera has been handed its last sample, the pan-in included.
    static bool inCameraRun(const Tick& tick) { return tick.stage == show::Stage::CameraRun; }
    // The script's own test for a rider put away. The tests below leave such riders out of
    // distances, views and jumps, where their position would mean nothing.
    static bool parked(const RiderState& rider) {
        return isParkingPlace(rider.position.x, rider.position.y, rider.position.z);
    }

    static std::vector<scene::P3> riderPoints(const Actor& actor, const RiderState& state) {
        // The draw's transform: translate, scale, turn by the heading about y, tilt about x.
        const double h = state.heading / degreesPerRadian, t = state.tilt / degreesPerRadian;
        std::vector<scene::P3> points;
        for (int i = 0; i < actor.model.objectCount; ++i)
            for (int v = 0; v < actor.model.objects[i].vertexCount; ++v) {
                const Vec3 m = actor.model.objects[i].vertices[v];
                // The tilt comes first, while the point is still in the model's own axes, so the
                // bike leans about its own x axis whichever way it is heading. Done after the
                // turn, it would lean about the world's x axis.
                const double y1 = m.y * std::cos(t) - m.z * std::sin(t),
                             z1 = m.y * std::sin(t) + m.z * std::cos(t);
                // At heading 90 and no tilt, a point at (0, 0, -100) goes to x = -100, z = 0: the
                // front then looks towards -x. The heading check of the street paths uses the same
                // convention.
                const double x2 = m.x * std::cos(h) + z1 * std::sin(h),
                             z2 = -m.x * std::sin(h) + z1 * std::cos(h);
                points.push_back({state.position.x + x2 * scene::riderScale,
                                  state.position.y + y1 * scene::riderScale,
                                  state.position.z + z2 * scene::riderScale});
            }
        return points;
    }

    static std::vector<std::string> loadReports;
    static std::vector<Tick> run;
    static std::vector<inspect::ReplayTick> replay;
    // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite. The scene
    // handed to the replay only borrows them.
    static Actor *lead, *second;
    static PathCurve *leadPath, *secondPath, *camPath;
    static Camera* cam;
    static double reach[2];  // per rider (lead, second)
    static std::unique_ptr<ReadModel> terrainModel;
    static std::unique_ptr<ReadModel> skyModel;
    static double riderReach;  // world units from a rider's position to its farthest point
};

std::vector<std::string> DriveRun::loadReports;
std::vector<Tick> DriveRun::run;
std::vector<inspect::ReplayTick> DriveRun::replay;
Actor* DriveRun::lead = nullptr;
Actor* DriveRun::second = nullptr;
PathCurve* DriveRun::leadPath = nullptr;
PathCurve* DriveRun::secondPath = nullptr;
PathCurve* DriveRun::camPath = nullptr;
Camera* DriveRun::cam = nullptr;
double DriveRun::reach[2] = {0, 0};
std::unique_ptr<ReadModel> DriveRun::terrainModel;
std::unique_ptr<ReadModel> DriveRun::skyModel;
double DriveRun::riderReach = 0;

// Finds the point q of the triangle nearest to p and returns the distance. It tries the corners
// and edges in turn and falls through to the inside only when none of them is nearest. The order
// matters, since the later cases rely on the earlier ones having been ruled out.
double pointTriangleDistance(scene::P3 p, scene::P3 a, scene::P3 b, scene::P3 c) {
    using scene::dot;
    // Closest point on a triangle (the Voronoi-region walk).
    const scene::P3 ab = b - a, ac = c - a, ap = p - a;
    // How far p lies along the two edges that leave a. If neither is positive, p is behind a and
    // no point is nearer than a itself.
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return std::sqrt(dot(ap, ap));
    const scene::P3 bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return std::sqrt(dot(bp, bp));
    // Proportional to c's weight in the nearest point; zero or less means p lies beyond edge ab.
    // With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-3,0), d1 is 4, d3 is -12 and vc is
    // -192. So q is a quarter of the way along ab, at (1,0,0), and the distance is 3.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const scene::P3 q = a + ab * (d1 / (d1 - d3));
        return std::sqrt(dot(p - q, p - q));
    }
    const scene::P3 cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return std::sqrt(dot(cp, cp));
    // The same test for edge ac, with b's weight.
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const scene::P3 q = a + ac * (d2 / (d2 - d6));
        return std::sqrt(dot(p - q, p - q));
    }
    // The same for edge bc, with a's weight. The two differences measure how far p lies from b
    // towards c and from c towards b, so their share gives the place on the edge.
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const scene::P3 q = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return std::sqrt(dot(p - q, p - q));
    }
    // This is already the reciprocal, hence the multiplications below. For the same triangle and p
    // = (1,1,2), va, vb and vc are 128, 64 and 64. The weights of b and c are then 0.25 each, q is
    // (1,1,0) and the distance is 2.
    const double denominator = 1 / (va + vb + vc);
    const scene::P3 q = a + ab * (vb * denominator) + ac * (vc * denominator);
    return std::sqrt(dot(p - q, p - q));
}

TEST_F(DriveRun, CameraKeepsClearOfTheRidersAndOutOfTheirShadows) {
    const Actor* actors[2] = {lead, second};
    double nearest = 1e9;
    for (const Tick& tick : run) {
        if (!inCameraRun(tick))
            continue;
        for (int r = 0; r < 2; ++r) {
            if (parked(tick.riders[r]))
                continue;
            // Uses the vertices as drawn at this tick, with heading and tilt, rather than a sphere
            // round the rider, so the camera may come close beside the narrow bike.
            for (const scene::P3& p : riderPoints(*actors[r], tick.riders[r]))
                nearest = std::min(nearest, scene::distance(tick.view.eye, p));
        }
    }
    // Recorded in the test report even when the test passes, which shows how much room is left. It
    // is passed as text to keep the decimals.
    RecordProperty("nearestRider", std::to_string(nearest));
    // 25 leaves about 5 units over the distance at which the darkening starts to skip pixels.
    EXPECT_GT(nearest, 25) << "the shadow darkening skips pixels nearer than about 20 units";
    // The checker's own test of the eye against the riders' shadow volumes.
    const size_t inShadow = inspect::eyeInShadow(replay, reach).size();
    EXPECT_EQ(inShadow, 0) << "ticks with the eye inside a shadow volume (the shadows would invert)";
}

TEST_F(DriveRun, CameraKeepsClearOfTheSceneAndSeesAllOfItWithinTheFarPlane) {
    // A camera that stands still repeats its eye position. Repeats in a row are dropped, because
    // each eye is measured against every triangle of terrain and sky.
    std::vector<scene::P3> eyes;
    for (const Tick& tick : run)
        if (inCameraRun(tick) && (eyes.empty() || scene::distance(eyes.back(), tick.view.eye) > 1e-9))
            eyes.push_back(tick.view.eye);
    // Guards against a camera run so short that the limits below would prove little.
    ASSERT_GT(eyes.size(), 500u);
    double nearest = 1e9, farthest = 0;
    for (const ReadModel* read : {terrainModel.get(), skyModel.get()})
        for (int i = 0; i < read->model.objectCount; ++i) {
            const MeshObject& object = read->model.objects[i];
            for (int f = 0; f < object.faceCount; ++f) {
                const scene::P3 a = corner(object, object.faces[f], 0),
                                b = corner(object, object.faces[f], 1),
                                c = corner(object, object.faces[f], 2);
                for (const scene::P3& eye : eyes) {
                    // The nearest point can lie inside a face or on an edge, so this needs the
                    // full triangle distance. The farthest is always a corner, so the next line
                    // compares corners only.
                    nearest = std::min(nearest, pointTriangleDistance(eye, a, b, c));
                    farthest = std::max({farthest, scene::distance(eye, a), scene::distance(eye, b),
                                         scene::distance(eye, c)});
                }
            }
        }
    RecordProperty("nearestGeometry", std::to_string(nearest));
    RecordProperty("farthestGeometry", std::to_string(farthest));
    EXPECT_GT(nearest, scene::nearPlane) << "geometry would be cut by the near plane";
    EXPECT_LT(farthest, scene::farPlane) << "part of the scene lies beyond the far plane";
}

// While at least one rider is out of the buildings, one is in the picture (and not behind a
// building) on nearly every tick; the camera looks along its own path.
TEST_F(DriveRun, RidersAreInViewDuringTheCameraRun) {
    const scene::Layout& town = scene::townLayout();
    int outside = 0, seen = 0;
    for (const Tick& tick : run) {
        if (!inCameraRun(tick))
            continue;
        bool anyOut = false, anySeen = false;
        for (const RiderState& rider : tick.riders) {
            // A rider inside a building cannot be seen anyway, so it neither counts as out nor as
            // missing from the picture.
            if (parked(rider) || scene::buildingAt(town, {rider.position.x, rider.position.z}) >= 0)
                continue;
            anyOut = true;
            // One point two units above the rider's position stands for the whole bike, so a rider
            // partly cut off or partly covered is judged by that point alone.
            const scene::P3 middle = rider.position + scene::P3{0, 2, 0};
            bool hidden = false;
            for (const scene::Building& b : town.buildings)
                hidden = hidden || scene::segmentHitsBuilding(tick.view.eye, middle, b);
            anySeen = anySeen || (!hidden && scene::inFrustum(tick.view, middle, 0.05));
        }
        // The flags add 0 or 1, so a tick counts once even when both riders are out or in view.
        outside += anyOut;
        seen += anyOut && anySeen;
    }
    RecordProperty("ticksWithARiderOut", outside);
    RecordProperty("ticksWithARiderSeen", seen);
    // Also keeps the share below from dividing by zero. The limit there is strict: 460 of 500
    // ticks pass, 450 of 500 do not.
    ASSERT_GT(outside, 400);
    EXPECT_GT(static_cast<double>(seen) / outside, 0.9) << seen << " of " << outside << " ticks";
}

// A rider that jumps back along its path (free loop, wrap, the lead's rewind) does so inside a
// building, where nobody sees it vanish and reappear. The jumps of the waiting camera are the
// script's own and are not covered.
TEST_F(DriveRun, RidersJumpOnlyInsideBuildings) {
    const scene::Layout& town = scene::townLayout();
    int jumps = 0;
    // Starts at 1 because each tick is compared with the one before it.
    for (size_t t = 1; t < run.size(); ++t) {
        const Tick& before = run[t - 1];
        const Tick& now = run[t];
        if (now.stage != show::Stage::FreeLoop && now.stage != show::Stage::Synchronising && !inCameraRun(now))
            continue;
        for (int r = 0; r < 2; ++r) {
            const RiderState &a = before.riders[r], &b = now.riders[r];
            // A move of less than 3 units between two ticks is taken as ordinary riding. Moves to
            // or from the parking place are long too, but are no jumps along the path.
            if (parked(a) || parked(b) || scene::distance(a.position, b.position) < 3)
                continue;
            ++jumps;
            EXPECT_GE(scene::buildingAt(town, {a.position.x, a.position.z}, 1.5), 0)
                << "tick " << t << " rider " << r;
            EXPECT_GE(scene::buildingAt(town, {b.position.x, b.position.z}, 1.5), 0)
                << "tick " << t << " rider " << r;
        }
    }
    RecordProperty("jumps", jumps);
    // Without a minimum the test would pass if no jump were ever found. Two free-loop jumps, two
    // wraps and one rewind make five.
    EXPECT_GE(jumps, 5) << "free loop of each rider, both wraps and the lead's rewind";
}


}  // namespace
