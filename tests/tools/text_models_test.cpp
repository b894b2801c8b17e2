// tests/tools/text_models_test.cpp -- the eleven 3D texts of the pack, read as the screens read them.
//
// Each text is placed where its fly-in stops (walked with the show's own path sampling), drawn at
// eye-space (0, 0, -50) + position and scaled by 0.2, and projected with the screens' 90-degree,
// square view, in which the depth -50 spans -50..50.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assets/three_ds_loader.h"
#include "paths/path_curve.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace {

struct TextCase {
    const char* file;
    double start[2];
    double end[2];
    int steps;
};

// The fly-ins of the title screen and the end screen.
const TextCase texts[] = {
    {"Just.3ds", {-150, 20}, {-30, 20}, 70},
    {"plux.3ds", {-12, 50}, {-12, 19.5}, 50},
    {"it.3ds", {120, 20}, {10, 20}, 70},
    {"by.3ds", {-150, 10}, {-5, 10}, 70},
    {"tolm.3DS", {-150, 0}, {-40, 0}, 70},
    {"nevi.3ds", {-150, -10}, {-25, -10}, 70},
    {"pressdtostart.3DS", {-15, -30}, {-15, -30}, 70},
    {"loading1.3DS", {-25, -30}, {-25, -30}, 70},
    {"loading2.3DS", {-25, -30}, {-25, -30}, 70},
    {"comingsoon.3DS", {-100, 10}, {-35, 10}, 50},
    {"ss04.3DS", {50, -12}, {-15, -12}, 70},
};

void PrintTo(const TextCase& t, std::ostream* os) { *os << t.file; }

constexpr double textDepth = -50;
constexpr double textScale = 0.2;
constexpr double viewHalf = 50;
constexpr double centreTolerance = 0.1;  // eye units; a letter is about 6

struct Eye {
    double x, y, z;
};

// Where TextModel::step leaves the text: the walk over its fly-in path, held at the last sample.
Vec3 restingPosition(const TextCase& t) {
    Vec3 start = {static_cast<float>(t.start[0]), static_cast<float>(t.start[1]), 0};
    Vec3 end = {static_cast<float>(t.end[0]), static_cast<float>(t.end[1]), 0};
    PathPoint points[2] = {{start.x, start.y, start.z}, {end.x, end.y, end.z}};
    PathCurve flight(2, points, t.steps, 3, 0, 0);
    PathPoint at{};
    int index = 0;
    while (flight.step(at, nullptr, nullptr, nullptr, false, true, &index)) {
    }
    return {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
}

struct LoadedText {
    Model3ds model;
    std::vector<std::string> reports;
    bool read = false;
    Vec3 rest{};
    // Projected extents of everything the faces use.
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;

    Eye eyeOf(const Vec3& v) const {
        return {rest.x + textScale * v.x, rest.y + textScale * v.y, textDepth + textScale * v.z};
    }
};

const LoadedText& loaded(const TextCase& t) {
    static std::map<std::string, LoadedText> cache;
    auto [it, isNew] = cache.try_emplace(t.file);
    LoadedText& text = it->second;
    if (!isNew)
        return text;
    testsupport::ReportCapture reports;
    ThreeDsLoader loader;
    const std::string path = testsupport::packDir() + "/models/schrift/" + t.file;
    text.read = loader.Import3DS(text.model, path.c_str());
    text.reports = reports.lines();
    text.rest = restingPosition(t);
    for (const MeshObject& object : text.model.objects)
        for (int f = 0; f < object.faceCount; ++f)
            for (int corner : object.faces[f].vertexIndex) {
                Eye e = text.eyeOf(object.vertices[corner]);
                double x = e.x * viewHalf / -e.z, y = e.y * viewHalf / -e.z;
                text.left = std::min(text.left, x);
                text.right = std::max(text.right, x);
                text.bottom = std::min(text.bottom, y);
                text.top = std::max(text.top, y);
            }
    return text;
}

const TextCase& byFile(const std::string& file) {
    for (const TextCase& t : texts)
        if (file == t.file)
            return t;
    ADD_FAILURE() << file << " is not a text model";
    return texts[0];
}

double centre(const LoadedText& t) { return (t.left + t.right) / 2; }

class TextModelFile : public ::testing::TestWithParam<TextCase> {};

// Read by our reader without a report; coloured materials only, as the text models bind no texture.
TEST_P(TextModelFile, ReadsAsAnUntexturedColouredModel) {
    const LoadedText& text = loaded(GetParam());
    ASSERT_TRUE(text.read);
    EXPECT_TRUE(text.reports.empty()) << text.reports.front();
    ASSERT_GT(text.model.objectCount, 0);
    ASSERT_GT(text.model.materialCount, 0);
    for (const MaterialInfo& m : text.model.materials) {
        EXPECT_STREQ(m.textureFile, "");
        EXPECT_GT(m.color[0] + m.color[1] + m.color[2], 0) << m.name << " would draw black";
    }
    int faces = 0;
    for (const MeshObject& object : text.model.objects) {
        EXPECT_FALSE(object.textured) << object.name;
        EXPECT_GE(object.materialIndex, 0) << object.name;
        EXPECT_LT(object.materialIndex, text.model.materialCount) << object.name;
        faces += object.faceCount;
    }
    EXPECT_GT(faces, 100);
    EXPECT_LT(faces, 20000);
}

// At rest the whole text lies inside the view, with a margin.
TEST_P(TextModelFile, RestsInsideTheView) {
    const LoadedText& text = loaded(GetParam());
    ASSERT_GT(text.model.objectCount, 0);
    constexpr double margin = 3;
    EXPECT_GT(text.left, -viewHalf + margin);
    EXPECT_LT(text.right, viewHalf - margin);
    EXPECT_GT(text.bottom, -viewHalf + margin);
    EXPECT_LT(text.top, viewHalf - margin);
}

// The screens draw the texts without a depth test, in model order; so at rest every triangle turned
// away from the eye must come before every triangle turned towards it, or a hidden back or wall
// would be painted over a letter's front. And there is a front: area facing the eye.
TEST_P(TextModelFile, DrawsHiddenSurfacesBeforeVisibleOnes) {
    const LoadedText& text = loaded(GetParam());
    ASSERT_GT(text.model.objectCount, 0);
    bool seenFacing = false;
    int lateHidden = 0;
    double facingArea = 0;
    for (const MeshObject& object : text.model.objects)
        for (int f = 0; f < object.faceCount; ++f) {
            Eye p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = text.eyeOf(object.vertices[object.faces[f].vertexIndex[k]]);
            double u[3] = {p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
            double w[3] = {p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
            double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            double towardsEye = -(n[0] * p[0].x + n[1] * p[0].y + n[2] * p[0].z);
            if (towardsEye > 0) {
                seenFacing = true;
                facingArea += n[2] / 2;
            } else if (seenFacing && towardsEye < 0) {
                ++lateHidden;
            }
        }
    EXPECT_EQ(lateHidden, 0);
    EXPECT_GT(facingArea, 1.0);
}

// Fronts, backs and walls share no vertex, so the reader's averaged normals keep the letters'
// edges sharp: a front's corners face the viewer exactly, a wall's corners lie flat in z.
TEST_P(TextModelFile, KeepsLetterEdgesSharp) {
    const LoadedText& text = loaded(GetParam());
    ASSERT_GT(text.model.objectCount, 0);
    int fronts = 0, walls = 0, bent = 0;
    for (const MeshObject& object : text.model.objects)
        for (int f = 0; f < object.faceCount; ++f) {
            const int* corner = object.faces[f].vertexIndex;
            const Vec3 &a = object.vertices[corner[0]], &b = object.vertices[corner[1]],
                       &c = object.vertices[corner[2]];
            double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
            double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            bool isFront = n[2] > 0.999 * length, isWall = std::fabs(n[2]) < 1e-3 * length;
            fronts += isFront;
            walls += isWall;
            for (int k = 0; k < 3; ++k) {
                const Vec3& normal = object.normals[corner[k]];
                ASSERT_TRUE(std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z));
                if ((isFront && normal.z < 1 - 1e-5) || (isWall && std::fabs(normal.z) > 1e-5))
                    ++bent;
            }
        }
    EXPECT_GT(fronts, 0);
    EXPECT_GT(walls, 0);
    EXPECT_EQ(bent, 0);
}

// The letters are closed solids: taken by position, every edge of every triangle meets exactly one
// edge running the other way, so no crack between a front and its walls lets the background through.
TEST_P(TextModelFile, FormsClosedSolids) {
    const LoadedText& text = loaded(GetParam());
    ASSERT_GT(text.model.objectCount, 0);
    using Key = std::array<float, 3>;
    std::map<std::pair<Key, Key>, int> edges;  // directed edge by corner positions -> count
    for (const MeshObject& object : text.model.objects)
        for (int f = 0; f < object.faceCount; ++f)
            for (int k = 0; k < 3; ++k) {
                const Vec3& a = object.vertices[object.faces[f].vertexIndex[k]];
                const Vec3& b = object.vertices[object.faces[f].vertexIndex[(k + 1) % 3]];
                ++edges[{Key{a.x, a.y, a.z}, Key{b.x, b.y, b.z}}];
            }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            ++unmatched;
    }
    EXPECT_EQ(unmatched, 0) << "of " << edges.size() << " edges";
}

INSTANTIATE_TEST_SUITE_P(Pack, TextModelFile, ::testing::ValuesIn(texts),
                         [](const ::testing::TestParamInfo<TextCase>& p) {
                             std::string name = p.param.file;
                             return name.substr(0, name.find('.'));
                         });

struct LineCase {
    const char* name;
    std::vector<const char*> files;  // left to right
};

const LineCase lines[] = {
    {"JustPluxIt", {"Just.3ds", "plux.3ds", "it.3ds"}},
    {"By", {"by.3ds"}},
    {"Tolm", {"tolm.3DS"}},
    {"Nevi", {"nevi.3ds"}},
    {"PressDToStart", {"pressdtostart.3DS"}},
    {"ComingSoon", {"comingsoon.3DS"}},
    {"Ss04", {"ss04.3DS"}},
};

void PrintTo(const LineCase& line, std::ostream* os) { *os << line.name; }

class TextLine : public ::testing::TestWithParam<LineCase> {};

// Each line is centred in the view; the words of a line stand in order, a clear gap apart.
TEST_P(TextLine, IsCentredWithItsWordsInOrder) {
    const auto& files = GetParam().files;
    const LoadedText& first = loaded(byFile(files.front()));
    const LoadedText& last = loaded(byFile(files.back()));
    EXPECT_NEAR((first.left + last.right) / 2, 0, centreTolerance);
    for (size_t i = 1; i < files.size(); ++i) {
        const LoadedText& before = loaded(byFile(files[i - 1]));
        const LoadedText& after = loaded(byFile(files[i]));
        EXPECT_GT(after.left - before.right, 1.0) << files[i - 1] << " runs into " << files[i];
        EXPECT_LT(after.left - before.right, 5.0) << files[i - 1] << " and " << files[i] << " fall apart";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TextLine, ::testing::ValuesIn(lines),
                         [](const ::testing::TestParamInfo<LineCase>& p) {
                             return std::string(p.param.name);
                         });

// The title's lines and the end screen's two texts stack without touching.
TEST(TextLayout, LinesStackWithoutTouching) {
    const std::vector<std::vector<const char*>> stacks = {
        {"plux.3ds", "by.3ds", "tolm.3DS", "nevi.3ds", "pressdtostart.3DS"},
        {"Just.3ds", "by.3ds"},
        {"nevi.3ds", "loading2.3DS"},
        {"comingsoon.3DS", "ss04.3DS"},
    };
    for (const auto& stack : stacks)
        for (size_t i = 1; i < stack.size(); ++i) {
            const LoadedText& upper = loaded(byFile(stack[i - 1]));
            const LoadedText& lower = loaded(byFile(stack[i]));
            EXPECT_GT(upper.bottom - lower.top, 0.5) << stack[i - 1] << " touches " << stack[i];
        }
}

// The two loading states stand in one place and differ visibly: the word keeps its left edge,
// the second reaches further right (one more dot), and together they are centred.
TEST(TextLayout, LoadingStatesShareTheirPlaceAndDiffer) {
    const LoadedText& one = loaded(byFile("loading1.3DS"));
    const LoadedText& two = loaded(byFile("loading2.3DS"));
    ASSERT_GT(one.model.objectCount, 0);
    ASSERT_GT(two.model.objectCount, 0);
    EXPECT_NEAR(one.left, two.left, 0.01);
    EXPECT_NEAR(one.bottom, two.bottom, 0.01);
    EXPECT_GT(two.right - one.right, 0.8);
    EXPECT_NEAR((centre(one) + centre(two)) / 2, 0, centreTolerance);
}

}  // namespace
