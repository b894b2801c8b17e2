// tests/tools/writers_test.cpp -- what the asset tool's writers write, our own readers read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "assets/three_ds_loader.h"
#include "paths/point_file.h"
#include "platform/picture.h"
#include "tests/support/report_capture.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/point_file_writer.h"
#include "tools/writers/three_ds_writer.h"

namespace {

// ---- 3DS ------------------------------------------------------------------------------------

pack::Mesh triangleMesh(const std::string& name, const std::string& material, float offset) {
    pack::Mesh mesh;
    mesh.name = name;
    mesh.material = material;
    // The four vertices make 0 to 3 the valid corner numbers, and problemCases relies on this when
    // it adds a face that uses 4. The offset moves x of the first two vertices and y of the third,
    // so meshes built with different offsets have different positions.
    mesh.vertices = {{offset, 0.5f, -2.25f},
                     {1.75f + offset, -3.0f, 0.0f},
                     {0.0f, 4.5f + offset, 1e-3f},
                     {-7.0f, 2.0f, 3.0f}};
    mesh.faces = {{0, 1, 2}, {2, 3, 0}};
    return mesh;
}

// One parameter of the round trip test. The name also becomes the last part of the test's name, so
// it may hold just letters, digits and underscores and must differ from the other names in its
// suite.
struct ModelCase {
    const char* name;
    pack::Model model;
};

// The plain case: one material without a texture file and a mesh without texture coordinates, so
// the object is expected at index 0 and not textured.
ModelCase coloured() {
    pack::Model m;
    m.materials = {{"Red", 200, 10, 20, ""}};
    m.meshes = {triangleMesh("box", "Red", 0)};
    return {"Coloured", m};
}

ModelCase textured() {
    pack::Model m;
    m.materials = {{"Plain", 1, 2, 3, ""}, {"Grass", 40, 180, 30, "grass_tile.bmp"}};
    // The first mesh uses the second material and the second mesh the first, so a reader that
    // numbered materials by object order would fail: the expected indexes are 1, then 0.
    pack::Mesh ground = triangleMesh("ground", "Grass", 10);
    // One pair for each of the four vertices. Some values lie outside 0 to 1, so they must come
    // through without being clamped or wrapped.
    ground.texCoords = {{0, 0}, {1, 0}, {0.25f, 3.5f}, {-1, 2}};
    m.meshes = {ground, triangleMesh("post", "Plain", -5)};
    return {"Textured", m};
}

ModelCase several() {
    pack::Model m;
    m.materials = {{"A", 0, 0, 0, ""}, {"B", 255, 255, 255, "b.bmp"}, {"C", 9, 99, 199, ""}};
    pack::Mesh bare = triangleMesh("bare", "", 2);  // no material group
    pack::Mesh textured = triangleMesh("wheel", "B", 3);
    textured.texCoords = {{0.5f, 0.5f}, {1, 1}, {0, 1}, {1, 0}};
    pack::Mesh empty;  // an object without vertices or faces
    empty.name = "empty";
    // Two objects share a name, which is allowed for meshes though not for materials. The objects
    // must come back in this order, with material indexes 2, 0, 0, 1 and 0.
    m.meshes = {triangleMesh("same", "C", 1), triangleMesh("same", "A", 4), bare, textured, empty};
    return {"SeveralObjectsAndMaterials", m};
}

ModelCase longNames() {
    pack::Model m;
    // The object name, the material name and the texture file name are all as long as
    // pack::maxNameLength allows, so the reader must hold that length in each of the three places
    // without cutting it.
    const std::string longest(pack::maxNameLength, 'n');
    m.materials = {{longest, 5, 6, 7, std::string(pack::maxNameLength, 't')}};
    pack::Mesh mesh = triangleMesh(longest, longest, 0);
    mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.meshes = {mesh};
    return {"LongestNames", m};
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. With it a failure shows the case's name instead of a dump of the object's bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class ThreeDsRoundTrip : public ::testing::TestWithParam<ModelCase> {};

// Everything the model says comes back from the reader: names, colours, texture files, positions
// in the show's axes, faces, texture coordinates, and which material each object uses.
TEST_P(ThreeDsRoundTrip, ReaderGetsBackTheModel) {
    const pack::Model& in = GetParam().model;
    const std::string bytes = pack::encode3ds(in);

    // Must exist before the import, so that a complaint made while the loader runs is caught; the
    // model has to be read without one.
    testsupport::ReportCapture reports;
    Model3ds out;
    ThreeDsLoader loader;
    ASSERT_TRUE(loader.Import3DSFromMemory(out, reinterpret_cast<const unsigned char*>(bytes.data()),
                                           bytes.size(), "round trip"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.lines().empty()) << reports.lines().front();

    // An ASSERT rather than an EXPECT: the loop below indexes out.materials by the input's count,
    // so a wrong count has to end the test here. The object, vertex, face and texture coordinate
    // counts are guarded in the same way.
    ASSERT_EQ(out.materialCount, static_cast<int>(in.materials.size()));
    for (size_t i = 0; i < in.materials.size(); ++i) {
        const pack::Material& want = in.materials[i];
        const MaterialInfo& got = out.materials[i];
        EXPECT_EQ(std::string(got.name), want.name);
        EXPECT_EQ(std::string(got.textureFile), want.textureFile);
        EXPECT_EQ(got.color[0], want.red);
        EXPECT_EQ(got.color[1], want.green);
        EXPECT_EQ(got.color[2], want.blue);
    }

    ASSERT_EQ(out.objectCount, static_cast<int>(in.meshes.size()));
    for (size_t i = 0; i < in.meshes.size(); ++i) {
        const pack::Mesh& want = in.meshes[i];
        const MeshObject& got = out.objects[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(std::string(got.name), want.name);
        ASSERT_EQ(got.vertexCount, static_cast<int>(want.vertices.size()));
        for (size_t v = 0; v < want.vertices.size(); ++v) {
            // Compared exactly, without a tolerance. The change of axes only swaps coordinates and
            // flips a sign, which loses no bits of a float, and a zero that comes back as -0 still
            // compares equal.
            EXPECT_EQ(got.vertices[v].x, want.vertices[v][0]);
            EXPECT_EQ(got.vertices[v].y, want.vertices[v][1]);
            EXPECT_EQ(got.vertices[v].z, want.vertices[v][2]);
        }
        ASSERT_EQ(got.faceCount, static_cast<int>(want.faces.size()));
        for (size_t f = 0; f < want.faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(got.faces[f].vertexIndex[k], want.faces[f][k]);
        ASSERT_EQ(got.texCoordCount, static_cast<int>(want.texCoords.size()));
        for (size_t t = 0; t < want.texCoords.size(); ++t) {
            EXPECT_EQ(got.texCoords[t].u, want.texCoords[t][0]);
            EXPECT_EQ(got.texCoords[t].v, want.texCoords[t][1]);
        }
        int wantIndex = 0;  // an object without a group keeps material 0
        bool wantTextured = false;
        // Looks the material up by name to get the index the reader should report. In the
        // "several" model, "wheel" names B, which gives index 1 and textured, because B has a
        // texture file; the second "same" names A, which gives 0 and not textured.
        for (size_t m = 0; m < in.materials.size(); ++m)
            if (!want.material.empty() && in.materials[m].name == want.material) {
                wantIndex = static_cast<int>(m);
                wantTextured = !in.materials[m].textureFile.empty();
            }
        EXPECT_EQ(got.materialIndex, wantIndex);
        EXPECT_EQ(got.textured, wantTextured);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ThreeDsRoundTrip,
                         ::testing::Values(coloured(), textured(), several(), longNames()),
                         [](const ::testing::TestParamInfo<ModelCase>& p) {
                             return std::string(p.param.name);
                         });

// The show's y axis is up and the file's z: a point raised in the show is raised in the file.
TEST(ThreeDsWriter, StoresPositionsInTheFilesAxes) {
    pack::Model m;
    pack::Mesh mesh;
    mesh.name = "p";
    mesh.vertices = {{1, 2, 3}};
    m.meshes = {mesh};
    const std::string bytes = pack::encode3ds(m);
    // The chunk id 0x4110 is stored low byte first. The search takes the first match, so nothing
    // written earlier may contain this byte pair; the model has no materials and a one-letter
    // name. Adding to it could move the match.
    const size_t at = bytes.find(std::string("\x10\x41", 2));  // the vertex list chunk
    ASSERT_NE(at, std::string::npos);
    float file[3];
    // Skips the two-byte id, the four-byte chunk length and the two-byte vertex count. The copy
    // goes through memcpy because the floats need not be aligned within the string.
    std::memcpy(file, bytes.data() + at + 8, sizeof file);  // after the header and the count
    EXPECT_EQ(file[0], 1.0f);
    // The show's z becomes the file's y with its sign turned, and the show's y becomes the file's
    // z, so (1, 2, 3) is stored as (1, -3, 2).
    EXPECT_EQ(file[1], -3.0f);
    EXPECT_EQ(file[2], 2.0f);
}

struct ProblemCase {
    const char* name;
    pack::Model model;
    const char* expect;  // a word of the problem; empty: the model is fine
};

// Wraps one mesh in a model. Without the second argument the model has no materials, so a mesh
// that names one is then a fault, as the UnknownMaterial case uses.
pack::Model withMesh(pack::Mesh mesh, std::vector<pack::Material> materials = {}) {
    pack::Model m;
    m.materials = std::move(materials);
    m.meshes = {std::move(mesh)};
    return m;
}

// All vertices lie at the origin and all faces use vertex 0, so with at least one vertex every
// corner is valid and the counts are the one thing that can be wrong.
pack::Mesh sized(size_t vertices, size_t faces) {
    pack::Mesh mesh;
    mesh.name = "big";
    mesh.vertices.assign(vertices, {0, 0, 0});
    mesh.faces.assign(faces, {0, 0, 0});
    return mesh;
}

// Each faulty case starts from a model that fits and breaks one rule, so the expected word can be
// tied to that rule.
std::vector<ProblemCase> problemCases() {
    pack::Mesh badCorner = triangleMesh("m", "", 0);
    badCorner.faces.push_back({0, 1, 4});
    pack::Mesh fewTexCoords = triangleMesh("m", "", 0);
    fewTexCoords.texCoords = {{0, 0}};
    pack::Mesh notFinite = triangleMesh("m", "", 0);
    notFinite.vertices[2][1] = std::nanf("");
    pack::Mesh untexturedUse = triangleMesh("m", "T", 0);
    // The length is given because a string built from the literal alone would end at the zero byte
    // and hold just "a".
    pack::Mesh zeroInName = triangleMesh(std::string("a\0b", 3), "", 0);
    // Counts are tested on both sides of the limit: 65535 is the largest number 16 bits can hold
    // and must be accepted, while 65536 must be refused, for vertices and for faces.
    return {
        {"Fine", withMesh(triangleMesh("m", "M", 0), {{"M", 1, 2, 3, ""}}), ""},
        {"LargestMesh", withMesh(sized(65535, 65535)), ""},
        {"TooManyVertices", withMesh(sized(65536, 1)), "vertices"},
        {"TooManyFaces", withMesh(sized(3, 65536)), "faces"},
        {"CornerBeyondVertices", withMesh(badCorner), "uses vertex 4"},
        {"TexCoordsNotOnePerVertex", withMesh(fewTexCoords), "texture coordinates"},
        {"NotFinite", withMesh(notFinite), "finite"},
        {"UnknownMaterial", withMesh(triangleMesh("m", "Missing", 0)), "Missing"},
        {"TexturedWithoutTexCoords", withMesh(untexturedUse, {{"T", 1, 1, 1, "t.bmp"}}),
         "texture coordinates"},
        {"MaterialNamedTwice", withMesh(triangleMesh("m", "", 0), {{"M", 1, 1, 1, ""}, {"M", 2, 2, 2, ""}}),
         "twice"},
        {"NameTooLong", withMesh(triangleMesh(std::string(255, 'x'), "", 0)), "255 characters"},
        {"TextureNameTooLong", withMesh(triangleMesh("m", "", 0), {{"M", 1, 1, 1, std::string(300, 'f')}}),
         "300 characters"},
        {"ZeroByteInName", withMesh(zeroInName), "zero byte"},
    };
}

void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class ThreeDsProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ThreeDsProblems, NamesWhatDoesNotFit) {
    const std::string problem = pack::modelProblem(GetParam().model);
    const std::string expect = GetParam().expect;
    // The empty case needs its own branch: find("") succeeds at position 0 in any string, so
    // without it a model that fits would pass even if a problem were reported.
    if (expect.empty())
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(expect), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Models, ThreeDsProblems, ::testing::ValuesIn(problemCases()),
                         [](const ::testing::TestParamInfo<ProblemCase>& p) {
                             return std::string(p.param.name);
                         });

// A generator's fault fails the build with the reason instead of writing a file the reader misreads.
TEST(ThreeDsWriterDeathTest, StopsTheToolOnAModelThatDoesNotFit) {
    // EXPECT_EXIT runs its statement in a child process and matches the pattern against what that
    // process writes to stderr, so the exit does not end the test program. The pattern also
    // requires the offending count in the message.
    pack::Model m = withMesh(sized(65536, 1));
    EXPECT_EXIT(pack::encode3ds(m), ::testing::ExitedWithCode(1),
                "make_assets: cannot write a 3DS model: .*65536");
}

// ---- BMP ------------------------------------------------------------------------------------

struct ImageCase {
    const char* name;
    int width, height;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

// Widths 1 to 4 need 3, 2, 1 and 0 bytes of row padding.
const ImageCase imageCases[] = {
    {"OnePixel", 1, 1}, {"TwoByThree", 2, 3},  {"ThreeByTwo", 3, 2},
    {"FourByFour", 4, 4}, {"FiveByFour", 5, 4}, {"TallSeven", 1, 7}, {"Texture", 64, 32},
};

pack::Image patterned(int width, int height) {
    pack::Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The casts keep the low eight bits, so large images wrap: at x 63, y 31 the first
            // byte is 2551, stored as 247, and the third is -275, stored as 237. Each channel has
            // its own formula, so swapped channels or shifted rows show up.
            image.pixels.push_back(static_cast<uint8_t>(x * 40 + y));
            image.pixels.push_back(static_cast<uint8_t>(y * 50 + 7));
            image.pixels.push_back(static_cast<uint8_t>(255 - x * 3 - y * 11));
        }
    return image;
}

class BmpRoundTrip : public ::testing::TestWithParam<ImageCase> {};

// Every pixel comes back in its place and colour; rows are padded to four bytes as the format says.
TEST_P(BmpRoundTrip, ReaderGetsBackThePixels) {
    const pack::Image in = patterned(GetParam().width, GetParam().height);
    const std::string bytes = pack::encodeBmp(in);
    // Rounds the row up to a multiple of four; the integer division has to come before the
    // multiplication. Width 5 gives 15 bytes, (15 + 3) / 4 * 4 = 16, while width 4 gives 12 and
    // stays 12.
    const size_t rowBytes = (static_cast<size_t>(in.width) * 3 + 3) / 4 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header. For 2 x 3 pixels the file is 54
    // + 8 * 3 = 78 bytes.
    EXPECT_EQ(bytes.size(), 54 + rowBytes * in.height);

    platform::ImageRecord out;
    ASSERT_TRUE(platform::readBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out));
    EXPECT_EQ(out.width, in.width);
    EXPECT_EQ(out.height, in.height);
    // Has to stop the test on a mismatch, because std::equal below reads as many bytes from out as
    // in holds.
    ASSERT_EQ(out.pixels.size(), in.pixels.size());
    EXPECT_TRUE(std::equal(in.pixels.begin(), in.pixels.end(), out.pixels.begin()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpRoundTrip, ::testing::ValuesIn(imageCases),
                         [](const ::testing::TestParamInfo<ImageCase>& p) { return std::string(p.param.name); });

// The first row of an Image is the bottom of the picture: stored first, after the headers.
TEST(BmpWriter, StoresTheBottomRowFirstAsBlueGreenRed) {
    pack::Image image;
    image.width = 1;
    image.height = 2;
    image.pixels = {10, 20, 30, 200, 210, 220};  // bottom pixel, then top pixel
    const std::string bytes = pack::encodeBmp(image);
    ASSERT_EQ(bytes.size(), 54u + 2 * 4);
    // The bottom pixel 10, 20, 30 is stored reversed as 30, 20, 10. One padding byte follows its
    // three bytes, so the top row starts at 54 + 4 = 58.
    EXPECT_EQ(bytes.substr(54, 3), std::string("\x1e\x14\x0a", 3));
    EXPECT_EQ(bytes.substr(58, 3), std::string("\xdc\xd2\xc8", 3));
}

// The byte count is given apart from the sides, so a case can make the pixel data disagree with
// them.
struct ImageProblemCase {
    const char* name;
    int width, height;
    size_t bytes;
    const char* expect;  // a word of the problem; empty: the image is fine
};

void PrintTo(const ImageProblemCase& c, std::ostream* os) { *os << c.name; }

// A 3 x 2 image needs 3 * 2 * 3 = 18 bytes, and 17 and 19 miss that by one either way. NoWidth and
// TooWide carry the byte count that matches their sides, so the side check alone can object to
// them.
const ImageProblemCase imageProblemCases[] = {
    {"Fine", 3, 2, 18, ""},
    {"LargestSide", pack::maxImageSide, 1, pack::maxImageSide * 3, ""},
    {"NoWidth", 0, 2, 0, "each side"},
    {"NegativeHeight", 2, -2, 12, "each side"},
    {"TooWide", pack::maxImageSide + 1, 1, (pack::maxImageSide + 1) * 3, "each side"},
    {"TooFewBytes", 3, 2, 17, "not 18"},
    {"TooManyBytes", 3, 2, 19, "not 18"},
};

class BmpProblems : public ::testing::TestWithParam<ImageProblemCase> {};

TEST_P(BmpProblems, NamesWhatDoesNotFit) {
    pack::Image image;
    image.width = GetParam().width;
    image.height = GetParam().height;
    image.pixels.assign(GetParam().bytes, 0);
    const std::string problem = pack::imageProblem(image);
    const std::string expect = GetParam().expect;
    if (expect.empty())
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(expect), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Images, BmpProblems, ::testing::ValuesIn(imageProblemCases),
                         [](const ::testing::TestParamInfo<ImageProblemCase>& p) {
                             return std::string(p.param.name);
                         });

// ---- Point files ----------------------------------------------------------------------------

int readPoints(const std::string& text, std::vector<PathPoint>& points) {
    // Starts as null so that the copy and the delete[] below stay valid if the loader leaves it
    // untouched.
    PathPoint* read = nullptr;
    int count = loadPathPointsFromText(text.data(), text.size(), "round trip", read);
    // A zero or negative count copies nothing, but the count itself is returned unchanged, so a
    // test sees what the reader answered. The array belongs to this function and is freed once the
    // points are copied.
    points.assign(read, read + (count > 0 ? count : 0));
    delete[] read;
    return count;
}

struct PointCase {
    const char* name;
    std::vector<PathPoint> points;
};

std::vector<PointCase> pointCases() {
    // Multiples of 1/64 have at most six decimals, so they survive the fixed notation exactly.
    std::vector<PathPoint> many;
    // The three formulas repeat at different rates, so a lost or swapped point is noticed. For i =
    // 501 they give x = 1/64 = 0.015625, y = 20/8 - 2 = 0.5 and z = -73/4 + 12.5 = -5.75.
    for (int i = 0; i < 1001; ++i)
        many.push_back({(i - 500) / 64.0, (i % 37) / 8.0 - 2, -(i * 7 % 101) / 4.0 + 12.5});
    // A file without points must read back as a count of 0 with no report. Since -0.0 and 0
    // compare equal, either form of zero is accepted.
    return {
        {"None", {}},
        {"One", {{1.5, 3.5, -2.5}}},
        {"ZeroesAndSigns", {{0, 0, 0}, {-0.0, -1, 1}, {123456.015625, -98765.5, 0.125}}},
        {"ThousandAndOne", many},
    };
}

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class PointFileRoundTrip : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointFileRoundTrip, ReaderGetsBackThePoints) {
    const std::vector<PathPoint>& in = GetParam().points;
    const std::string text = pack::encodePointFile(in);
    testsupport::ReportCapture reports;
    std::vector<PathPoint> out;
    EXPECT_EQ(readPoints(text, out), static_cast<int>(in.size()));
    EXPECT_TRUE(reports.lines().empty()) << reports.lines().front();
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i].x, in[i].x) << i;
        EXPECT_EQ(out[i].y, in[i].y) << i;
        EXPECT_EQ(out[i].z, in[i].z) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Points, PointFileRoundTrip, ::testing::ValuesIn(pointCases()),
                         [](const ::testing::TestParamInfo<PointCase>& p) {
                             return std::string(p.param.name);
                         });

// Values with more decimals than the file keeps come back rounded to the sixth decimal, and every
// line stays inside the reader's 100-byte buffer.
TEST(PointFileWriter, RoundsToSixDecimalsWithinTheLineLimit) {
    // Rounding to six decimals moves a value by at most half a millionth, hence the tolerance of
    // 5e-7. 1e-7 comes back as 0, and 99999.9999996 carries over to 100000.000000, one digit
    // longer.
    const std::vector<PathPoint> in = {{1.0 / 3, -2.0 / 3, 1e-7},
                                       {-99999.9999994, 99999.9999996, 12345.6789012}};
    const std::string text = pack::encodePointFile(in);
    std::vector<PathPoint> out;
    ASSERT_EQ(readPoints(text, out), 2);
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_NEAR(out[i].x, in[i].x, 5e-7);
        EXPECT_NEAR(out[i].y, in[i].y, 5e-7);
        EXPECT_NEAR(out[i].z, in[i].z, 5e-7);
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        // The length counts the newline, which is why 1 is added. A last line without a newline
        // fails the ASSERT above.
        EXPECT_LE(end + 1 - start, pack::maxPointLine);
        start = end + 1;
    }
}

struct PointProblemCase {
    const char* name;
    PathPoint point;
    const char* expect;
};

// 1e30 is finite, so it gets past that check, but in fixed notation it takes 31 digits, a point
// and six decimals: 38 characters, and 114 for three values, before any separators.
const PointProblemCase pointProblemCases[] = {
    {"Fine", {-123456.5, 0, 654321.25}, ""},
    {"NotANumber", {0, std::nan(""), 0}, "finite"},
    {"Infinite", {0, 0, -HUGE_VAL}, "finite"},
    {"LineTooLong", {1e30, 1e30, 1e30}, "characters"},
};

void PrintTo(const PointProblemCase& c, std::ostream* os) { *os << c.name; }

class PointFileProblems : public ::testing::TestWithParam<PointProblemCase> {};

TEST_P(PointFileProblems, NamesWhatDoesNotFit) {
    // A valid point goes first, so the tested one has index 1. The message must then say "point
    // 1", which also fixes that points are counted from 0.
    const std::string problem = pack::pointFileProblem({{0, 0, 0}, GetParam().point});
    const std::string expect = GetParam().expect;
    if (expect.empty()) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find("point 1"), std::string::npos) << problem;
        EXPECT_NE(problem.find(expect), std::string::npos) << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Points, PointFileProblems, ::testing::ValuesIn(pointProblemCases),
                         [](const ::testing::TestParamInfo<PointProblemCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
