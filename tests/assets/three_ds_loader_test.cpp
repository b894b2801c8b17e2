// tests/assets/three_ds_loader_test.cpp -- the 3DS reader on files the tests write chunk by chunk.
#include "assets/three_ds_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <thread>

#include "scenery/display_list.h"
#include "fixtures/chunk_builder.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace {

namespace ch = testsupport::chunks;

// Bytes to insert at each level of the sample file.
struct Extras {
    // The rows of unknownCases fill these by position, so reordering the members would move the
    // test bytes to another level without a compile error.
    std::string main, info, object, mesh, faceList, colour, material, textureMap;
};

// Two materials and two objects, touching every chunk kind the reader handles.
std::string sampleFile(const Extras& e = {}) {
    // The wall material and the box are assembled from raw chunks instead of the ready-made
    // builders, because the extra bytes must land in the middle of them: after the first colour,
    // between sub-chunks, or beside the texture file name.
    const std::string wall = ch::chunk(
        0xAFFF, ch::chunk(0xA000, ch::text("Wall")) + ch::chunk(0xA020, ch::color24(1, 2, 3) + e.colour) +
                    e.material + ch::chunk(0xA200, ch::chunk(0xA300, ch::text("wall.bmp")) + e.textureMap));
    // The extra mesh bytes sit between the vertex list and the face list, so a wrong skip would
    // lose the faces and texture coordinates that follow.
    const std::string box = ch::chunk(
        0x4000, ch::text("Box") + e.object +
                    ch::chunk(0x4100, ch::vertexList({{1, 2, 3}, {4, 5, 6}, {7, 8, 9.5f}, {0, 0, 1}}) + e.mesh +
                                          ch::faceList({{0, 1, 2}, {2, 3, 0}},
                                                       ch::materialGroup("Wall", {0, 1}) + e.faceList +
                                                           ch::chunk(0x4150, ch::u32(1) + ch::u32(1))) +
                                          ch::texCoordList({{0, 0}, {1, 0}, {1, 1}, {0.25f, 0.75f}})));
    const std::string plain = ch::object(
        "Plain", ch::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + ch::faceList({{0, 1, 2}}, ch::materialGroup("Red", {0})));
    // Both materials come before the objects, since a material group finds only names already
    // read. "Red" is written first and gets index 0, "Wall" index 1. The last chunk holds 40
    // filler bytes that the reader must pass over without a report.
    return ch::chunk(0x4D4D, ch::version(3) + e.main +
                                 ch::objectInfo(ch::material("Red", 200, 10, 20) + e.info + wall + box + plain) +
                                 ch::chunk(0xB000, std::string(40, 'k')));
}

// The outcome of one import: its return value, the model and the lines reported while it ran.
struct Loaded {
    bool ok = false;
    Model3ds model;
    std::vector<std::string> reports;
};

// Reads from a heap buffer of exactly the file's size, so a sanitizer build sees any overread.
Loaded load(const std::string& bytes) {
    // The capture has to exist before the import starts, or the reader's warnings would not be
    // among its lines.
    testsupport::ReportCapture capture;
    Loaded loaded;
    // With no input bytes this vector is empty and the reader gets a size of 0, as happens in the
    // first round of TruncatedAtEveryByte.
    const std::vector<unsigned char> exact(bytes.begin(), bytes.end());
    ThreeDsLoader loader;
    loaded.ok = loader.Import3DSFromMemory(loaded.model, exact.data(), exact.size(), "test.3ds");
    loaded.reports = capture.lines();
    return loaded;
}

size_t countStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    size_t n = 0;
    // A search limited to position 0 matches only at the start of the line, and the comparison
    // adds 1 or 0.
    for (const auto& line : lines)
        n += line.rfind(prefix, 0) == 0;
    return n;
}

// Every field the reader fills, floats by their bits (NaN normals included).
std::string describe(const Model3ds& model) {
    std::ostringstream out;
    // Hexadecimal floats are written without rounding, so two models give the same text only if
    // their coordinates are equal to the last bit.
    out << std::hexfloat << model.objectCount << ' ' << model.materialCount << '\n';
    for (const auto& m : model.materials)
        out << "M " << m.name << '|' << m.textureFile << '|' << int(m.color[0]) << ',' << int(m.color[1]) << ','
            << int(m.color[2]) << '\n';
    for (const auto& o : model.objects) {
        out << "O " << o.name << ' ' << o.vertexCount << ' ' << o.faceCount << ' ' << o.texCoordCount << ' '
            << o.materialIndex << ' ' << o.textured << '\n';
        for (int v = 0; v < o.vertexCount; ++v) {
            uint32_t bits[3];
            // A NaN would print as a word that hides its bits and compares unequal to itself.
            // Copying the three floats into integers makes equal normals give equal text in every
            // case.
            std::memcpy(bits, &o.normals[v], sizeof bits);
            out << o.vertices[v].x << ',' << o.vertices[v].y << ',' << o.vertices[v].z << " n" << bits[0] << ','
                << bits[1] << ',' << bits[2] << '\n';
        }
        for (int t = 0; t < o.texCoordCount; ++t)
            out << o.texCoords[t].u << ',' << o.texCoords[t].v << '\n';
        for (int f = 0; f < o.faceCount; ++f)
            out << o.faces[f].vertexIndex[0] << ',' << o.faces[f].vertexIndex[1] << ',' << o.faces[f].vertexIndex[2]
                << '\n';
    }
    return out.str();
}

// What every consumer relies on, whatever the file held.
void expectSound(Model3ds& model) {
    // A failed ASSERT leaves only this function. The caller goes on, so a caller that must stop
    // has to ask for the failure itself, as TruncatedAtEveryByte does.
    ASSERT_EQ(model.objectCount, static_cast<int>(model.objects.size()));
    ASSERT_EQ(model.materialCount, static_cast<int>(model.materials.size()));
    for (const auto& m : model.materials) {
        // The search is bounded by the field's size, so a name without its zero is detected here
        // without running past the field as strlen would.
        EXPECT_NE(std::memchr(m.name, 0, sizeof m.name), nullptr);
        EXPECT_NE(std::memchr(m.textureFile, 0, sizeof m.textureFile), nullptr);
    }
    for (const auto& o : model.objects) {
        EXPECT_NE(std::memchr(o.name, 0, sizeof o.name), nullptr);
        // A list may be null only when its count is 0. Normals are stricter: they must be there
        // even for an object without vertices.
        EXPECT_TRUE(o.vertexCount == 0 || o.vertices);
        EXPECT_TRUE(o.normals);
        EXPECT_TRUE(o.faceCount == 0 || o.faces);
        // -1 stands for a group whose material was not found. The upper bound is at least 1
        // because an object keeps index 0 even in a model without materials, where that index
        // points at nothing.
        EXPECT_GE(o.materialIndex, -1);
        EXPECT_LT(o.materialIndex, std::max(model.materialCount, 1));
        // Texture coordinates are looked up by vertex index, so a list that exists must cover each
        // vertex. One pair for three vertices is therefore expected to come out as three.
        if (o.texCoords) {
            EXPECT_GE(o.texCoordCount, o.vertexCount);
        }
        // Each corner must name an existing vertex. For an object with 0 vertices no index can
        // pass both checks, so such an object must have no faces at all.
        for (int f = 0; f < o.faceCount; ++f)
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(o.faces[f].vertexIndex[k], 0);
                EXPECT_LT(o.faces[f].vertexIndex[k], o.vertexCount);
            }
    }
    // Building the corner arrays puts the finished model through code outside the reader, so an
    // inconsistency that the checks above do not cover can still show up here.
    buildCornerArrays(model);
}

TEST(ThreeDsReader, ReadsEveryChunkKind) {
    Loaded l = load(sampleFile());
    ASSERT_TRUE(l.ok);
    // The message is evaluated only when the expectation fails, which means there is at least one
    // report and front() is valid.
    EXPECT_TRUE(l.reports.empty()) << l.reports.front();
    ASSERT_EQ(l.model.materialCount, 2);
    // Indices follow the order in the file: sampleFile writes "Red" before "Wall".
    EXPECT_STREQ(l.model.materials[0].name, "Red");
    EXPECT_STREQ(l.model.materials[0].textureFile, "");
    EXPECT_EQ(l.model.materials[0].color[0], 200);
    EXPECT_EQ(l.model.materials[0].color[2], 20);
    EXPECT_STREQ(l.model.materials[1].name, "Wall");
    EXPECT_STREQ(l.model.materials[1].textureFile, "wall.bmp");
    EXPECT_EQ(l.model.materials[1].color[1], 2);

    ASSERT_EQ(l.model.objectCount, 2);
    const MeshObject& box = l.model.objects[0];
    EXPECT_STREQ(box.name, "Box");
    ASSERT_EQ(box.vertexCount, 4);
    // (x, y, z) in the file is (x, z, -y) here.
    EXPECT_EQ(box.vertices[0].x, 1);
    // The first vertex is (1, 2, 3) in the file, so y takes the 3 and z takes the negated 2.
    EXPECT_EQ(box.vertices[0].y, 3);
    EXPECT_EQ(box.vertices[0].z, -2);
    EXPECT_EQ(box.vertices[2].y, 9.5f);
    ASSERT_EQ(box.faceCount, 2);
    // The second face was written as 2, 3, 0. The order of its corners has to survive, because it
    // decides which side is the front.
    EXPECT_EQ(box.faces[1].vertexIndex[0], 2);
    EXPECT_EQ(box.faces[1].vertexIndex[1], 3);
    EXPECT_EQ(box.faces[1].vertexIndex[2], 0);
    EXPECT_EQ(box.faces[1].facing, 3);
    EXPECT_EQ(box.faces[1].neighbours[2], -1);
    ASSERT_EQ(box.texCoordCount, 4);
    EXPECT_EQ(box.texCoords[3].u, 0.25f);
    EXPECT_EQ(box.texCoords[3].v, 0.75f);
    // The box's only material group names "Wall", which is index 1 and has a texture file, so the
    // object is also marked as textured.
    EXPECT_EQ(box.materialIndex, 1);
    EXPECT_TRUE(box.textured);

    const MeshObject& plain = l.model.objects[1];
    EXPECT_EQ(plain.materialIndex, 0);
    EXPECT_FALSE(plain.textured);
    // Without a texture coordinate list the pointer stays null; expectSound and other readers of
    // the model take that as "no coordinates".
    EXPECT_EQ(plain.texCoords, nullptr);
    // The normals are computed at the end of the read: the flat triangle faces up, (0, 1, 0) here.
    EXPECT_EQ(plain.normals[0].x, 0);
    // The file's (0, 1, 0) becomes (0, 0, -1), so the edges from the first corner are (1, 0, 0)
    // and (0, 0, -1). Their cross product is (0, 1, 0), already of length 1, which is why exact
    // comparison works.
    EXPECT_EQ(plain.normals[0].y, 1);
    EXPECT_EQ(plain.normals[0].z, 0);
}

TEST(ThreeDsReader, MainHeaderOnlyIsAnEmptyModel) {
    // A chunk header is 6 bytes, a 2-byte id and a 4-byte length that counts the header too. This
    // file is that header alone: valid, empty and not worth a warning.
    Loaded l = load(ch::chunk(0x4D4D, ""));
    EXPECT_TRUE(l.ok);
    EXPECT_EQ(l.model.objectCount, 0);
    EXPECT_TRUE(l.model.objects.empty());
    EXPECT_EQ(l.model.materialCount, 0);
    EXPECT_TRUE(l.reports.empty());
}

// Each row fills a single member of Extras, so a failing row points at the level where skipping
// went wrong.
struct UnknownCase {
    const char* name;
    Extras extras;
};

class UnknownChunkTest : public ::testing::TestWithParam<UnknownCase> {};

// An unknown chunk at any level is skipped by its length and reading resumes after it.
TEST_P(UnknownChunkTest, IsSkippedWithoutChangingTheModel) {
    // The same sample without extras is the reference. Equal descriptions show that nothing from
    // the extra chunk leaked in and that the chunks behind it were still read; the empty reports
    // show that skipping is silent.
    const Loaded base = load(sampleFile());
    const Loaded l = load(sampleFile(GetParam().extras));
    EXPECT_TRUE(l.ok);
    EXPECT_TRUE(l.reports.empty());
    EXPECT_EQ(describe(l.model), describe(base.model));
}

// These strings are used to build the table below. Objects in one source file are initialised in
// the order they are declared, so they must stay above it.
const std::string keyframes = ch::chunk(0xB000, ch::chunk(0xB00A, std::string(30, 'k')));
const std::string unknown = ch::chunk(0x7777, std::string(9, 'u'));
// Some rows use contents that could be mistaken for data: the colour 9 9 9 in chunk 0xA010 must
// not replace the material's 1 2 3, and neither may the second colour chunk. The last row's 300000
// bytes make sure that skipping does not depend on a buffer of fixed size.
const UnknownCase unknownCases[] = {
    {"MainLevel", {keyframes, "", "", "", "", "", "", ""}},
    {"ObjectInfoLevel", {"", unknown, "", "", "", "", "", ""}},
    {"ObjectLevel", {"", "", unknown, "", "", "", "", ""}},
    {"MeshLevel", {"", "", "", ch::chunk(0x4160, std::string(48, 'm')), "", "", "", ""}},
    {"InsideFaceList", {"", "", "", "", ch::chunk(0x4150, ch::u32(3) + ch::u32(3)), "", "", ""}},
    {"SecondColour", {"", "", "", "", "", ch::chunk(0x0012, "abc"), "", ""}},
    {"MaterialLevel", {"", "", "", "", "", "", ch::chunk(0xA010, ch::color24(9, 9, 9)), ""}},
    {"TextureMapLevel", {"", "", "", "", "", "", "", ch::chunk(0xA351, ch::u16(0))}},
    {"LongerThanAScratchArea", {std::string(ch::chunk(0x7000, std::string(300000, 's'))), "", "", "", "", "", "", ""}},
};
INSTANTIATE_TEST_SUITE_P(Table, UnknownChunkTest, ::testing::ValuesIn(unknownCases),
                         [](const ::testing::TestParamInfo<UnknownCase>& p) { return std::string(p.param.name); });

TEST(ThreeDsReader, EverySubChunkOfTheObjectInfoIsKept) {
    const std::string obj = ch::object("Tri", ch::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                  ch::faceList({{0, 1, 2}}, ch::materialGroup("Red", {0})));
    const std::string red = ch::material("Red", 255, 0, 0);
    // Exporters often put a material or an object first: neither may be lost.
    const Loaded materialFirst = load(ch::chunk(0x4D4D, ch::chunk(0x3D3D, red + obj)));
    // Here the material is the very first sub-chunk, so a reader that takes the first one for a
    // version and drops it would give a count of 0.
    EXPECT_EQ(materialFirst.model.materialCount, 1);
    EXPECT_EQ(materialFirst.model.objectCount, 1);
    EXPECT_EQ(materialFirst.model.objects[0].materialIndex, 0);
    const Loaded objectFirst = load(ch::chunk(0x4D4D, ch::chunk(0x3D3D, obj)));
    // Only the object count is checked here, since "Red" is not defined in this file.
    EXPECT_EQ(objectFirst.model.objectCount, 1);
    // Led by the mesh version chunk, the file reads as it always did.
    const Loaded versionFirst = load(ch::chunk(0x4D4D, ch::objectInfo(red + obj)));
    EXPECT_EQ(describe(versionFirst.model), describe(materialFirst.model));
    EXPECT_TRUE(versionFirst.reports.empty());
}

// The data is the raw content of the version chunk, so a row can vary its size as well as its
// value.
struct VersionCase {
    const char* name;
    std::string data;
    bool warns;
};

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, WarnsAboveVersionThree) {
    const std::string log = "messages.log";
    // The log's present size marks where this test's part begins. Searching only what comes after
    // it keeps an equal line from an earlier run from passing the test.
    const size_t logBefore = testsupport::readFile(log).size();
    ::testing::internal::CaptureStdout();
    // The loaded file is a main chunk with nothing but a version chunk in it, so no other chunk
    // can add a report.
    const Loaded l = load(ch::chunk(0x4D4D, ch::chunk(0x0002, GetParam().data)));
    const std::string console = ::testing::internal::GetCapturedStdout();
    const std::string line = "Warning in ProcessNextChunk: This 3DS file is over version 3 so it may load incorrectly\n";
    EXPECT_TRUE(l.ok);
    const std::string expected = GetParam().warns ? line : "";
    // The whole console output is compared, so a silent case fails on any output, not just on this
    // warning.
    EXPECT_EQ(console, expected);
    EXPECT_EQ(l.reports, GetParam().warns ? std::vector<std::string>{line} : std::vector<std::string>{});
    // Other test processes append to the same log at the same time: look for the line among theirs.
    // (A report goes to the console and the log under one lock, so the silent cases are seen above.)
    if (GetParam().warns) {
        EXPECT_NE(testsupport::readFile(log).substr(logBefore).find(line), std::string::npos);
    }
}

// 0xFFFFFFFF is taken as a signed number, -1, and so is not above 3. The value 4 counts only when
// the chunk holds exactly four bytes; in two or five bytes it is passed over without a warning.
const VersionCase versionCases[] = {
    {"Three", ch::u32(3), false},
    {"Four", ch::u32(4), true},
    {"Negative", ch::u32(0xFFFFFFFF), false},
    {"FourInTwoBytes", ch::u16(4), false},
    {"FourWithExtraBytes", ch::u32(4) + "x", false},
};
INSTANTIATE_TEST_SUITE_P(Table, VersionTest, ::testing::ValuesIn(versionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& p) { return std::string(p.param.name); });

// The groups are given by name in file order. The expected index and textured flag are those of
// the object after the last group.
struct GroupCase {
    const char* name;
    std::string materials;  // read before the object
    std::vector<std::string> groups;
    int materialIndex;
    bool textured;
};

class MaterialGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(MaterialGroupTest, ResolvesByName) {
    std::string groups;
    // All groups go into the face list of one object, each naming face 0, so they compete for the
    // object's single material index.
    for (const auto& g : GetParam().groups)
        groups += ch::materialGroup(g, {0});
    const std::string obj =
        ch::object("Tri", ch::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + ch::faceList({{0, 1, 2}}, groups));
    // "Late" follows the object, so its name is in the file but not yet known when the groups are
    // read.
    const Loaded l = load(ch::file(ch::objectInfo(GetParam().materials + obj + ch::material("Late", 1, 1, 1))));
    ASSERT_EQ(l.model.objectCount, 1);
    EXPECT_EQ(l.model.objects[0].materialIndex, GetParam().materialIndex);
    EXPECT_EQ(l.model.objects[0].textured, GetParam().textured);
}

const std::string plainMat = ch::material("Plain", 10, 20, 30);
const std::string texMat = ch::material("Tex", 1, 2, 3, "tex.bmp");
// The last group decides the index, while the textured flag stays set once a textured material was
// seen: "Tex" then "Plain" gives index 0 but still textured. An unknown name gives -1, unless no
// material has been read yet, when the index stays 0 as it does without any group. Names are
// compared with case.
const GroupCase groupCases[] = {
    {"NoGroup", plainMat + texMat, {}, 0, false},
    {"Untextured", plainMat + texMat, {"Plain"}, 0, false},
    {"Textured", plainMat + texMat, {"Tex"}, 1, true},
    {"Missing", plainMat + texMat, {"Nothing"}, -1, false},
    {"MissingWithoutMaterials", "", {"Nothing"}, 0, false},
    {"CaseMatters", plainMat + texMat, {"tex"}, -1, false},
    {"TexturedThenPlainStaysTextured", plainMat + texMat, {"Tex", "Plain"}, 0, true},
    {"TexturedThenMissing", plainMat + texMat, {"Tex", "Nothing"}, -1, true},
    {"MaterialReadLaterIsUnknown", plainMat, {"Late"}, -1, false},
};
INSTANTIATE_TEST_SUITE_P(Table, MaterialGroupTest, ::testing::ValuesIn(groupCases),
                         [](const ::testing::TestParamInfo<GroupCase>& p) { return std::string(p.param.name); });

TEST(ThreeDsReader, KeepsTwoObjectsOfOneName) {
    // The differing vertex counts, 1 and 2, tell the two objects apart, so merging them or
    // overwriting the first would show.
    const Loaded l = load(ch::file(ch::objectInfo(ch::object("Twin", ch::vertexList({{1, 1, 1}})) +
                                                  ch::object("Twin", ch::vertexList({{2, 2, 2}, {3, 3, 3}})))));
    ASSERT_EQ(l.model.objectCount, 2);
    EXPECT_STREQ(l.model.objects[1].name, "Twin");
    EXPECT_EQ(l.model.objects[0].vertexCount, 1);
    EXPECT_EQ(l.model.objects[1].vertexCount, 2);
}

// The message ends with its space, because the path and an exclamation mark are joined directly to
// it to form the full line.
struct FailureCase {
    const char* name;
    bool writeFile;
    std::string bytes;
    const char* message;  // after the path
};

class OpenFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The report is one line on the console and in the log; the model is untouched; the loader stays usable.
TEST_P(OpenFailureTest, ReportsAndLeavesTheModelEmpty) {
    const std::string dir = testsupport::makeScratchDir(std::string("three_ds_") + GetParam().name);
    const std::string path = dir + "/model.3ds";
    if (GetParam().writeFile) {
        ASSERT_TRUE(testsupport::writeFile(path, GetParam().bytes));
    }
    const size_t logBefore = testsupport::readFile("messages.log").size();
    testsupport::ReportCapture capture;
    Model3ds model;
    ThreeDsLoader loader;
    ::testing::internal::CaptureStdout();
    const bool ok = loader.Import3DS(model, path.c_str());
    const std::string console = ::testing::internal::GetCapturedStdout();
    const std::string line = "Error in Import3DS: " + std::string(GetParam().message) + path + "!\n";
    EXPECT_FALSE(ok);
    // Equality on the whole console output also proves that the failure is reported once and by no
    // other line.
    EXPECT_EQ(console, line);
    // Other test processes append to the same log at the same time: look for this line among theirs.
    EXPECT_NE(testsupport::readFile("messages.log").substr(logBefore).find(line), std::string::npos);
    EXPECT_EQ(model.objectCount, 0);
    EXPECT_TRUE(model.objects.empty());
    EXPECT_EQ(model.materialCount, 0);

    // A good file now takes the same path and is read with the same loader into the same model, so
    // anything left over from the failed attempt would show here.
    ASSERT_TRUE(testsupport::writeFile(path, sampleFile()));
    EXPECT_TRUE(loader.Import3DS(model, path.c_str()));
    EXPECT_EQ(model.objectCount, 2);
}

// FiveBytes is one byte short of a header. Its length is given explicitly because the literal
// contains zero bytes, and without it the string would end after three characters. OtherChunkFirst
// has a complete header, but with an id other than the main one.
const FailureCase failureCases[] = {
    {"Missing", false, "", "Unable to find the file: "},
    {"Empty", true, "", "Unable to load PRIMARY chuck from file: "},
    {"FiveBytes", true, std::string("MM\x06\0\0", 5), "Unable to load PRIMARY chuck from file: "},
    {"OtherChunkFirst", true, ch::chunk(0x3D3D, ""), "Unable to load PRIMARY chuck from file: "},
};
INSTANTIATE_TEST_SUITE_P(Table, OpenFailureTest, ::testing::ValuesIn(failureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

TEST(ThreeDsReader, CutsAMessageWithALongPath) {
    testsupport::ReportCapture capture;
    Model3ds model;
    ThreeDsLoader loader;
    const std::string path = "missing/" + std::string(400, 'p') + ".3ds";
    EXPECT_FALSE(loader.Import3DS(model, path.c_str()));
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    // The limit of 254 characters covers the message without the "Error in" prefix and the
    // newline. The text before the path takes 25, leaving 229 of the path's 412 characters, so the
    // extension and the closing exclamation mark are cut off.
    EXPECT_EQ(line, "Error in Import3DS: " + ("Unable to find the file: " + path).substr(0, 254) + "\n");
}

struct MalformedCase {
    const char* name;
    std::string bytes;
    int objectCount;   // -1: any
    int vertexCount;   // of the first object; -1: any
    int faceCount;     // of the first object; -1: any
    int texCoordCount; // of the first object; -1: any
};

class MalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Damaged files load what they hold without reading or writing outside a buffer, and say so.
TEST_P(MalformedTest, LoadsWhatItCanAndWarns) {
    const auto& p = GetParam();
    Loaded l = load(p.bytes);
    EXPECT_TRUE(l.ok);
    expectSound(l.model);
    // The name is the one load() passes in. More than one warning is allowed here, since a single
    // damaged length can lead to several repairs; RepairTest is the one that demands exactly one.
    EXPECT_GE(countStarting(l.reports, "Warning in Import3DS: test.3ds"), 1u);
    if (p.objectCount >= 0) {
        // This has to stop the test on a mismatch, because the first object is used below.
        ASSERT_EQ(l.model.objectCount, p.objectCount);
    }
    if (l.model.objectCount == 0)
        return;
    const MeshObject& o = l.model.objects[0];
    if (p.vertexCount >= 0) {
        EXPECT_EQ(o.vertexCount, p.vertexCount);
    }
    if (p.faceCount >= 0) {
        EXPECT_EQ(o.faceCount, p.faceCount);
    }
    if (p.texCoordCount >= 0) {
        EXPECT_EQ(o.texCoordCount, p.texCoordCount);
    }
}

// Wraps mesh chunks in one object named "Obj" inside an otherwise valid file, so the damage in a
// row is the only damage.
std::string mesh(const std::string& chunks) { return ch::file(ch::objectInfo(ch::object("Obj", chunks))); }
const std::vector<ch::FileVertex> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const std::string threeVertices = ch::vertexList(three);
const std::string oneFace = ch::faceList({{0, 1, 2}});
std::string deepMeshes(int depth) {
    // The vertices sit in the innermost chunk and each round wraps one more 0x4100 around them. At
    // 200 levels they are beyond the reader's limit of 32, so the object is kept with 0 vertices.
    std::string inner = threeVertices;
    for (int i = 0; i < depth; ++i)
        inner = ch::chunk(0x4100, inner);
    return ch::file(ch::objectInfo(ch::chunk(0x4000, ch::text("Deep") + inner)));
}

// A main chunk that claims too much is read up to the end of the file, but an inner chunk that
// claims more than its parent holds is dropped, and what was read before it stays. Lengths under 6
// cannot even cover the header and yield nothing. Counts give way to the data: with 9 vertices
// stated and 3 present, face 0 1 2 stays and 0 1 8 goes, although 8 is below the stated count.
// With only 2 vertices kept, even face 0 1 2 is dropped.
const MalformedCase malformedCases[] = {
    {"MainLength0", ch::chunkWithLength(0x4D4D, 0, ch::version(3)), 0, -1, -1, -1},
    {"MainLength5", ch::chunkWithLength(0x4D4D, 5, ch::version(3)), 0, -1, -1, -1},
    {"MainLengthHuge", ch::chunkWithLength(0x4D4D, 0xFFFFFFFF, ch::objectInfo(ch::object("Obj", threeVertices + oneFace))),
     1, 3, 1, -1},
    {"ObjectLength0", ch::file(ch::objectInfo(ch::chunkWithLength(0x4000, 0, ch::text("Obj")))), 0, -1, -1, -1},
    {"ObjectLength5", ch::file(ch::objectInfo(ch::chunkWithLength(0x4000, 5, ch::text("Obj")))), 0, -1, -1, -1},
    {"ObjectLengthBeyondParent", ch::file(ch::objectInfo(ch::chunkWithLength(0x4000, 0x7FFFFFFF, ch::text("Obj")))),
     0, -1, -1, -1},
    {"VertexListLengthHuge", mesh(ch::chunkWithLength(0x4110, 0xFFFFFFF0, ch::u16(3) + ch::vertexData(three))), 1, 0,
     0, -1},
    {"VertexListWithoutCount", mesh(ch::chunk(0x4110, "") + oneFace), 1, 0, 0, -1},
    {"VertexCountAboveData", mesh(ch::chunk(0x4110, ch::u16(9) + ch::vertexData(three)) + ch::faceList({{0, 1, 2}, {0, 1, 8}})),
     1, 3, 1, -1},
    {"VertexCountBelowData", mesh(ch::chunk(0x4110, ch::u16(2) + ch::vertexData(three)) + oneFace), 1, 2, 0, -1},
    {"FaceCountAboveData", mesh(threeVertices + ch::chunk(0x4120, ch::u16(5) + ch::faceData({{0, 1, 2}, {2, 1, 0}}))),
     1, 3, 2, -1},
    {"FaceListWithoutCount", mesh(threeVertices + ch::chunk(0x4120, "")), 1, 3, 0, -1},
    {"FaceIndexBeyondVertices", mesh(threeVertices + ch::faceList({{0, 1, 2}, {0, 3, 1}, {65535, 0, 1}})), 1, 3, 1, -1},
    {"FacesWithoutVertices", mesh(oneFace), 1, 0, 0, -1},
    {"TexCoordCountAboveData", mesh(threeVertices + oneFace + ch::chunk(0x4140, ch::u16(7) + ch::texCoordData({{1, 1}}))),
     1, 3, 1, 3},
    {"TexCoordsShorterThanVertices", mesh(threeVertices + oneFace + ch::texCoordList({{1, 1}})), 1, 3, 1, 3},
    {"SubChunkBeyondObject", mesh(threeVertices + ch::chunkWithLength(0x4120, 400, ch::u16(1) + ch::faceData({{0, 1, 2}}))),
     1, 3, 0, -1},
    {"StrayBytesAfterFaces", mesh(threeVertices + ch::faceList({{0, 1, 2}}, "xyz")), 1, 3, 1, -1},
    {"ColourLengthHuge",
     ch::file(ch::objectInfo(ch::chunk(0xAFFF, ch::chunk(0xA020, ch::chunkWithLength(0x0011, 99999, "abc"))))), 0, -1,
     -1, -1},
    {"NestedTooDeep", deepMeshes(200), 1, 0, 0, -1},
};
INSTANTIATE_TEST_SUITE_P(Table, MalformedTest, ::testing::ValuesIn(malformedCases),
                         [](const ::testing::TestParamInfo<MalformedCase>& p) { return std::string(p.param.name); });

// Every repair the reader makes to go on with a file names the file, the chunk or object and
// what was done, in one warning.
struct RepairCase {
    const char* name;
    std::string bytes;
    const char* warning;  // a distinctive part of the one warning line
};

class RepairTest : public ::testing::TestWithParam<RepairCase> {};

// Exactly one report is allowed, so each row's file must need a single repair. A row that also
// broke something else, such as a face losing its vertices, would fail on the extra warning.
TEST_P(RepairTest, IsWarnedAboutOnce) {
    Loaded l = load(GetParam().bytes);
    EXPECT_TRUE(l.ok);
    expectSound(l.model);
    ASSERT_EQ(l.reports.size(), 1u) << ::testing::PrintToString(l.reports);
    EXPECT_EQ(l.reports[0].rfind("Warning in Import3DS: test.3ds", 0), 0u) << l.reports[0];
    // Only a part of the line is compared, which leaves the reader free to word the rest.
    EXPECT_NE(l.reports[0].find(GetParam().warning), std::string::npos) << l.reports[0];
}

// The material chunk begins at byte 32 of the file and its header takes 6 bytes, so the given
// chunks start at byte 38, the offset that the warnings below quote.
std::string materialWith(const std::string& chunks) { return ch::file(ch::objectInfo(ch::chunk(0xAFFF, chunks))); }

// The byte offsets follow from 6-byte headers: a material's first sub-chunk is at 38, its content
// at 44, and one level deeper at 50. List sizes are plain products: 36 bytes are 3 vertices of 12,
// 32 bytes are 4 pairs of 8. The main chunk's end at 108 is 42 after the object's name, 6 for the
// mesh header, 44 for the vertex list and 16 for the face list. Changing a name or builder shifts
// these numbers.
const RepairCase repairCases[] = {
    // Names without their terminating zero, and names longer than their fields.
    {"ObjectNameWithoutZero", ch::file(ch::objectInfo(ch::chunk(0x4000, "Box"))),
     "the name at byte 38 has no terminating zero inside its chunk 0x4000; the chunk's last 3 bytes"},
    {"MaterialGroupNameWithoutZero", mesh(threeVertices + oneFace + ch::chunk(0x4130, "Wall")),
     "has no terminating zero inside its chunk 0x4130"},
    {"MaterialNameWithoutZero", materialWith(ch::chunk(0xA000, "Red")),
     "has no terminating zero inside its chunk 0xA000; the chunk's 3 bytes"},
    {"TextureFileWithoutZero", materialWith(ch::chunk(0xA200, ch::chunk(0xA300, "wall.bmp"))),
     "has no terminating zero inside its chunk 0xA300"},
    {"ObjectNameTooLong", ch::file(ch::objectInfo(ch::chunk(0x4000, ch::text(std::string(300, 'o'))))),
     "the name of 300 bytes at byte 38 in chunk 0x4000 is cut to 254"},
    {"MaterialNameTooLong", materialWith(ch::chunk(0xA000, ch::text(std::string(400, 'm')))),
     "the name of 400 bytes at byte 44 in chunk 0xA000 is cut to 254"},
    {"TextureFileTooLong", materialWith(ch::chunk(0xA200, ch::chunk(0xA300, ch::text(std::string(260, 't'))))),
     "the name of 260 bytes at byte 50 in chunk 0xA300 is cut to 254"},
    // Colours.
    {"DiffuseWithoutColour", materialWith(ch::chunk(0xA020, "")),
     "chunk 0xA020 at byte 38 holds no colour chunk; the material keeps colour 0 0 0"},
    {"ColourShort", materialWith(ch::chunk(0xA020, ch::chunk(0x0011, "ab"))),
     "colour chunk 0x0011 at byte 44 holds 2 of its 3 bytes; the missing ones are 0"},
    // Lists that disagree with their counts or with each other, and lists given twice.
    {"VertexCountAboveData", mesh(ch::chunk(0x4110, ch::u16(9) + ch::vertexData(three)) + oneFace),
     "vertex list of object \"Obj\" holds 36 bytes for 9 vertices; 3 kept"},
    {"VertexCountBelowData", mesh(ch::chunk(0x4110, ch::u16(2) + ch::vertexData(three))),
     "vertex list of object \"Obj\" holds 36 bytes for 2 vertices; 2 kept"},
    {"FaceCountAboveData", mesh(threeVertices + ch::chunk(0x4120, ch::u16(5) + ch::faceData({{0, 1, 2}}))),
     "face list of object \"Obj\" holds 1 of its 5 faces"},
    {"TexCoordCountAboveData", mesh(threeVertices + oneFace + ch::chunk(0x4140, ch::u16(3) + ch::texCoordData({{1, 1}, {0, 0}, {0, 1}, {1, 0}}))),
     "texture coordinates of object \"Obj\" hold 32 bytes for 3 pairs; 3 kept"},
    {"VertexListWithoutCount", mesh(ch::chunk(0x4110, "")), "chunk 0x4110 of object \"Obj\" has no count"},
    {"FaceIndexBeyondVertices", mesh(threeVertices + ch::faceList({{0, 1, 2}, {0, 3, 1}})),
     "object \"Obj\" has 1 faces naming vertices beyond its 3; dropped"},
    {"TexCoordsShorterThanVertices", mesh(threeVertices + oneFace + ch::texCoordList({{1, 1}})),
     "object \"Obj\" has 1 texture coordinates for 3 vertices; the missing ones are 0"},
    {"SecondVertexList", mesh(threeVertices + threeVertices + oneFace),
     "object \"Obj\" has a second vertex list (chunk 0x4110); it replaces the first, of 3 entries"},
    {"SecondFaceList", mesh(threeVertices + oneFace + oneFace),
     "object \"Obj\" has a second face list (chunk 0x4120); it replaces the first, of 1 entries"},
    {"SecondTexCoordList", mesh(threeVertices + oneFace + ch::texCoordList({{1, 1}, {0, 0}, {0, 1}}) +
                                ch::texCoordList({{1, 1}, {0, 0}, {0, 1}})),
     "has a second texture coordinate list (chunk 0x4140); it replaces the first, of 3 entries"},
    // Structure.
    {"NestedTooDeep", deepMeshes(200), "chunk 0x4100 nested deeper than 32 levels is skipped"},
    {"BytesAfterTheMainChunk", ch::file(ch::objectInfo(ch::object("Obj", threeVertices + oneFace))) + "junk",
     "4 bytes after the main chunk (which ends at byte 108) are ignored"},
};
INSTANTIATE_TEST_SUITE_P(Table, RepairTest, ::testing::ValuesIn(repairCases),
                         [](const ::testing::TestParamInfo<RepairCase>& p) { return std::string(p.param.name); });

// Each row holds one overlong name, in an object or in a material but not in both.
struct NameCase {
    const char* name;
    std::string bytes;
};

class LongNameTest : public ::testing::TestWithParam<NameCase> {};

// Names longer than their 255-byte fields are cut to 254 characters and the terminator.
TEST_P(LongNameTest, IsCutAtItsField) {
    Loaded l = load(GetParam().bytes);
    expectSound(l.model);
    // A row without an object must have a material, and at() throws if it has none instead of
    // reading outside the list.
    const char* name = l.model.objectCount ? l.model.objects[0].name : l.model.materials.at(0).name;
    const char* texture = l.model.objectCount ? "" : l.model.materials.at(0).textureFile;
    // In the material rows either the name or the texture file is filled and the other is empty,
    // so the sum is the length of the one that was cut.
    EXPECT_EQ(std::strlen(name) + std::strlen(texture), 254u);
}

// Two rows leave out the terminating zero as well. The 255 letters of the texture file are the
// shortest name that no longer fits, as the field needs its last byte for the zero.
const NameCase nameCases[] = {
    {"ObjectName", ch::file(ch::objectInfo(ch::chunk(0x4000, ch::text(std::string(300, 'o')))))},
    {"ObjectNameWithoutTerminator", ch::file(ch::objectInfo(ch::chunk(0x4000, std::string(300, 'o'))))},
    {"MaterialName", ch::file(ch::objectInfo(ch::chunk(0xAFFF, ch::chunk(0xA000, ch::text(std::string(400, 'm'))))))},
    {"TextureFile", ch::file(ch::objectInfo(ch::chunk(
                        0xAFFF, ch::chunk(0xA200, ch::chunk(0xA300, std::string(255, 't')))))),
    },
};
INSTANTIATE_TEST_SUITE_P(Table, LongNameTest, ::testing::ValuesIn(nameCases),
                         [](const ::testing::TestParamInfo<NameCase>& p) { return std::string(p.param.name); });

// Cut at every byte, a valid file still loads what it holds, says that it is damaged, and never
// reads past the cut.
TEST(ThreeDsReader, TruncatedAtEveryByte) {
    const std::string whole = sampleFile();
    const std::string full = describe(load(whole).model);
    // The loop stops before the full size, since the uncut file is valid and would give no
    // warning.
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        Loaded l = load(whole.substr(0, n));
        // Below 6 bytes there is no complete main header and the import fails. From 6 on the
        // header is readable but its length exceeds the data, so the import succeeds with a
        // warning.
        ASSERT_EQ(l.ok, n >= 6);
        expectSound(l.model);
        if (n >= 6) {
            // One cut must give one warning of this kind, the one with a byte position, however
            // many open chunks it runs through. Other warnings may come with it.
            EXPECT_EQ(countStarting(l.reports, "Warning in Import3DS: test.3ds, byte "), 1u);
        }
        EXPECT_LE(l.model.objectCount, 2);
        // This also catches failures inside expectSound, which return only from that function.
        // Stopping at the first bad length avoids repeating the same failure for the hundreds that
        // follow.
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(ThreeDsReader, TwoImportsAtOnceReadAsOneAtATime) {
    const std::string first = sampleFile();
    // The second file differs from the first in its objects, faces and materials, so data crossing
    // from one import to the other would change a description.
    const std::string second = mesh(threeVertices + ch::faceList({{0, 1, 2}, {2, 1, 0}}));
    // The expected texts are made before any thread starts, one import at a time.
    const std::string expectedFirst = describe(load(first).model);
    const std::string expectedSecond = describe(load(second).model);
    int wrongFirst = 0, wrongSecond = 0;
    // Each round has its own model and loader, so the two threads could only disturb each other
    // through state the reader shares between instances. Mismatches are counted instead of
    // reported from the threads, and 200 rounds give the imports many chances to overlap.
    auto run = [](const std::string& bytes, const std::string& expected, int& wrong) {
        for (int i = 0; i < 200; ++i) {
            Model3ds model;
            ThreeDsLoader loader;
            loader.Import3DSFromMemory(model, ch::bytes(bytes), bytes.size(), "thread.3ds");
            wrong += describe(model) != expected;
        }
    };
    // A thread copies its arguments, so the reference wrappers are needed for the counter to reach
    // the variable here, and they spare copies of the strings.
    std::thread a(run, std::cref(first), std::cref(expectedFirst), std::ref(wrongFirst));
    std::thread b(run, std::cref(second), std::cref(expectedSecond), std::ref(wrongSecond));
    // Both joins must come before the counters are read. Each counter is written by one thread
    // only and needs no lock, and the strings the threads refer to stay alive until then.
    a.join();
    b.join();
    EXPECT_EQ(wrongFirst, 0);
    EXPECT_EQ(wrongSecond, 0);
}

}  // namespace
