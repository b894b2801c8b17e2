// tests/actors/actor_test.cpp -- a rider's construction, tilt and spin, without OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "tests/actors/test_meshes.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"
#include "tools/writers/pack_model.h"
#include "tools/writers/three_ds_writer.h"

namespace {

using actortest::makeBox;
using actortest::makeModel;

// Building on a default model instead of a type code keeps the tilt and spin tests free of model
// files and of a working directory.
Actor makeEmptyActor() { return Actor(Model3ds{}); }

// One step of a tilt script: an update, or a restart with `restartTicks`; then the state after it.
struct TiltStep {
    int restartTicks;  // 0: an update
    int counter;
    int mode;
};

// The script begins after startTilt(ticks), whose own result, counter 1 and mode 1, is checked
// before the first step.
struct TiltCase {
    const char* name;
    int ticks;
    std::vector<TiltStep> steps;
};

constexpr int U = 0;  // an update

// With 10 ticks the counter climbs from 1 to 10 in nine updates, and the update that reaches 10
// already switches to mode 2. Ten more bring it down to 0 with the mode still 2, and one further
// update sets mode 0. After that, updates change nothing. A restart goes back to counter 1 and
// mode 1 from a fall or from idle.
const TiltCase tiltCases[] = {
    {"TenTicksThenTwentyFiveUpdates",
     10,
     {{U, 2, 1}, {U, 3, 1}, {U, 4, 1}, {U, 5, 1}, {U, 6, 1}, {U, 7, 1}, {U, 8, 1}, {U, 9, 1}, {U, 10, 2},
      {U, 9, 2}, {U, 8, 2}, {U, 7, 2}, {U, 6, 2}, {U, 5, 2}, {U, 4, 2}, {U, 3, 2}, {U, 2, 2}, {U, 1, 2},
      {U, 0, 2}, {U, 0, 0}, {U, 0, 0}, {U, 0, 0}, {U, 0, 0}, {U, 0, 0}, {U, 0, 0}}},
    {"RestartDuringFall",
     10,
     {{U, 2, 1}, {U, 3, 1}, {U, 4, 1}, {U, 5, 1}, {U, 6, 1}, {U, 7, 1}, {U, 8, 1}, {U, 9, 1}, {U, 10, 2},
      {U, 9, 2}, {U, 8, 2}, {U, 7, 2},
      {30, 1, 1}, {U, 2, 1}, {U, 3, 1}}},
    {"RestartWhileIdle",
     3,
     {{U, 2, 1}, {U, 3, 2}, {U, 2, 2}, {U, 1, 2}, {U, 0, 2}, {U, 0, 0}, {3, 1, 1}, {U, 2, 1}}},
    {"ShortestTilt", 2, {{U, 2, 2}, {U, 1, 2}, {U, 0, 2}, {U, 0, 0}, {U, 0, 0}}},
    {"TooShortIsTwo", 1, {{U, 2, 2}, {U, 1, 2}, {U, 0, 2}, {U, 0, 0}}},
};

class TiltProfileTest : public ::testing::TestWithParam<TiltCase> {};

TEST_P(TiltProfileTest, FollowsScript) {
    const TiltCase& c = GetParam();
    Actor actor = makeEmptyActor();
    actor.startTilt(c.ticks);
    EXPECT_EQ(actor.tiltCounter, 1);
    EXPECT_EQ(actor.tiltMode, 1);
    for (size_t s = 0; s < c.steps.size(); ++s) {
        const TiltStep& step = c.steps[s];
        // A restart replaces the update of that step, so the counter expected after it is 1, not
        // 2.
        if (step.restartTicks)
            actor.startTilt(step.restartTicks);
        else
            actor.update(0, 0, 0, 0);
        EXPECT_EQ(actor.tiltCounter, step.counter) << "step " << s + 1;
        EXPECT_EQ(actor.tiltMode, step.mode) << "step " << s + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TiltProfileTest, ::testing::ValuesIn(tiltCases),
                         [](const ::testing::TestParamInfo<TiltCase>& p) {
                             return std::string(p.param.name);
                         });

// The expected angles fit 80 * counter / ticks: 80 * 1 / 10 = 8 right after the start and 80 * 10
// / 10 = 80 at the top.
TEST(ActorTilt, DrawnAngleRisesToEightyAndEndsWithZeroBeforeIdle) {
    Actor actor = makeEmptyActor();
    EXPECT_FALSE(actor.tilting());
    actor.startTilt(10);
    EXPECT_TRUE(actor.tilting());
    EXPECT_DOUBLE_EQ(actor.tiltAngle(), 8.0);
    // The start already counts as 1, so nine updates reach 10.
    for (int i = 0; i < 9; ++i)
        actor.update(0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(actor.tiltAngle(), 80.0);
    for (int i = 0; i < 10; ++i)
        actor.update(0, 0, 0, 0);
    EXPECT_TRUE(actor.tilting()) << "falling with counter 0 still draws a rotation by 0";
    EXPECT_DOUBLE_EQ(actor.tiltAngle(), 0.0);
    // The counter is already 0 here; this extra update only ends the fall by changing the mode.
    actor.update(0, 0, 0, 0);
    EXPECT_FALSE(actor.tilting());
}

// Zero ticks are raised to 2, the shortest tilt, and one warning is given. The angle must still be
// a finite number, which a division by the requested 0 would not give.
TEST(ActorTilt, TooShortTiltIsReported) {
    testsupport::ReportCapture reports;
    Actor actor = makeEmptyActor();
    actor.startTilt(0);
    EXPECT_EQ(actor.tiltTicks, 2);
    EXPECT_EQ(reports.count("Warning in plux: "), 1u);
    EXPECT_TRUE(std::isfinite(actor.tiltAngle()));
}

// The angle is checked after each of the 36 updates: the 35th gives 350 and the 36th gives 0
// rather than 360. The same calls show that the four arguments land in position x, y, z and in the
// heading. These values are exact in float, so plain equality is enough.
TEST(ActorSpin, TurnsTenDegreesPerUpdateAndWrapsAfterThirtySix) {
    Actor actor = makeEmptyActor();
    for (int i = 1; i <= 36; ++i) {
        actor.update(1.5f, -2, 3, 45);
        EXPECT_EQ(actor.spinAngle, (i * 10) % 360) << "update " << i;
    }
    EXPECT_EQ(actor.spinAngle, 0);
    EXPECT_EQ(actor.position.x, 1.5f);
    EXPECT_EQ(actor.position.y, -2.0f);
    EXPECT_EQ(actor.position.z, 3.0f);
    EXPECT_EQ(actor.heading, 45.0f);
}

class BadTypeCodeTest : public ::testing::TestWithParam<int> {};

// The capture has to exist before the actor, because the constructor itself makes the report. The
// line count is asserted first, since lines[0] is read right after it.
TEST_P(BadTypeCodeTest, ReportsOnceAndHoldsNoObjects) {
    const std::string dir = testsupport::makeScratchDir("actor_bad_type");
    testsupport::ScopedWorkDir inDir(dir);
    testsupport::ReportCapture reports;
    Actor actor(GetParam());
    const std::vector<std::string> lines = reports.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Error in plux: wrong plux type\n");
    EXPECT_EQ(actor.model.objectCount, 0);
    EXPECT_TRUE(actor.model.objects.empty());
}

// The valid types are 1 and 2, so 0 and 3 are the nearest wrong codes on either side; -1 and 12
// add a negative and a larger one.
INSTANTIATE_TEST_SUITE_P(Codes, BadTypeCodeTest, ::testing::Values(3, 0, -1, 12));

// The file names of the two types, read relative to the working directory.
class TypeFileTest : public ::testing::TestWithParam<int> {};

TEST_P(TypeFileTest, ReadsItsOwnFileUnderModels) {
    const int type = GetParam();
    const std::string dir = testsupport::makeScratchDir("actor_type_" + std::to_string(type));
    ASSERT_TRUE(std::filesystem::create_directories(dir + "/models"));
    // Each file gets a different number of boxes, so the test sees which one was read.
    pack::Model boxes;
    // Type 2 reads plux.3DS with five boxes and type 1 reads plux_red.3DS with six, so a mix-up of
    // the names changes objectCount.
    const int fileBoxes = type == 2 ? 5 : 6;
    for (int b = 0; b < fileBoxes; ++b) {
        pack::Mesh mesh;
        mesh.name = "box" + std::to_string(b);
        // Boxes are 4 wide and start every 10 units along x, so box 1 spans 10 to 14 and touches
        // no other box.
        const MeshObject box = makeBox({b * 10.0f, 0, 0}, {b * 10.0f + 4, 4, 4});
        for (int v = 0; v < box.vertexCount; ++v)
            mesh.vertices.push_back({box.vertices[v].x, box.vertices[v].y, box.vertices[v].z});
        for (int f = 0; f < box.faceCount; ++f) {
            const int* corner = box.faces[f].vertexIndex;
            mesh.faces.push_back({static_cast<uint16_t>(corner[0]), static_cast<uint16_t>(corner[1]),
                                  static_cast<uint16_t>(corner[2])});
        }
        boxes.meshes.push_back(mesh);
    }
    // Checked before encoding, so a mistake in the test's own model fails here and is not taken
    // for a loading error.
    ASSERT_EQ(pack::modelProblem(boxes), "");
    ASSERT_TRUE(testsupport::writeFile(dir + "/models/" + (type == 2 ? "plux.3DS" : "plux_red.3DS"),
                                       pack::encode3ds(boxes)));

    testsupport::ScopedWorkDir inDir(dir);
    testsupport::ReportCapture reports;
    Actor actor(type);
    EXPECT_EQ(reports.count("Error in plux"), 0u);
    ASSERT_EQ(actor.model.objectCount, fileBoxes);
    // Prepared as the draw needs it: closed boxes are linked all round, planes are set and the
    // corner arrays exist.
    for (const MeshObject& object : actor.model.objects) {
        // A box has six sides of two triangles.
        ASSERT_EQ(object.faceCount, 12);
        EXPECT_NE(object.cornerVertices, nullptr);
        for (int f = 0; f < object.faceCount; ++f) {
            const Face& face = object.faces[f];
            // 3 stands for not classified; a light test would have left 0 or 1.
            EXPECT_EQ(face.facing, 3);
            for (int k = 0; k < 3; ++k)
                EXPECT_GE(face.neighbours[k], 0) << "face " << f << " edge " << k;
            // The squared length of the normal is zero only if the plane was left unset or the
            // face has no area.
            EXPECT_NE(face.plane[0] * face.plane[0] + face.plane[1] * face.plane[1] +
                          face.plane[2] * face.plane[2],
                      0.0);
        }
    }
}

// A valid type whose file is absent differs from a wrong type: the wrong-type error must not
// appear, yet the model ends up just as empty.
TEST_P(TypeFileTest, MissingFileLeavesTheModelEmpty) {
    const std::string dir = testsupport::makeScratchDir("actor_missing_" + std::to_string(GetParam()));
    testsupport::ScopedWorkDir inDir(dir);
    testsupport::ReportCapture reports;
    Actor actor(GetParam());
    EXPECT_EQ(reports.count("Error in plux"), 0u);
    EXPECT_EQ(actor.model.objectCount, 0);
    EXPECT_TRUE(actor.model.objects.empty());
}

INSTANTIATE_TEST_SUITE_P(Types, TypeFileTest, ::testing::Values(1, 2));

// Across indices 0 to 7, each object belongs to exactly one of the parts 0, 1 and 2, so nothing is
// drawn twice or left out. Part numbers outside that range include nothing.
TEST(ActorParts, SpinningObjectsAreThreeAndFourAndTheBodyIsTheRest) {
    for (int index = 0; index < 8; ++index) {
        EXPECT_EQ(partIncludes(0, index), index == 3) << index;
        EXPECT_EQ(partIncludes(1, index), index == 4) << index;
        EXPECT_EQ(partIncludes(2, index), index != 3 && index != 4) << index;
        EXPECT_FALSE(partIncludes(3, index));
        EXPECT_FALSE(partIncludes(-1, index));
    }
}

// The result is the smaller of objectCount and the number of records, and not below 0: a count of
// 5 with two records gives 2, and -3 gives 0. Loops bounded by it stay inside the vector.
TEST(ActorParts, ExistingObjectsNeverExceedTheRecordsHeld) {
    Model3ds model = makeModel({});
    model.objects.resize(2);
    model.objectCount = 5;
    EXPECT_EQ(existingObjects(model), 2);
    model.objectCount = 1;
    EXPECT_EQ(existingObjects(model), 1);
    model.objectCount = -3;
    EXPECT_EQ(existingObjects(model), 0);
}

TEST(TransformPoint, MultipliesColumnMajorMatrixByPoint) {
    // Columns: a rotation by 90 degrees about z, scale 2, translation (5, 6, 7), and w kept.
    const float matrix[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    const float point[4] = {1, 2, 3, 1};
    float out[4];
    transformPoint(matrix, point, out);
    EXPECT_FLOAT_EQ(out[0], 1.0f);   // -2 * 2 + 5
    EXPECT_FLOAT_EQ(out[1], 8.0f);   // 2 * 1 + 6
    EXPECT_FLOAT_EQ(out[2], 13.0f);  // 2 * 3 + 7
    EXPECT_FLOAT_EQ(out[3], 1.0f);
    // With w = 0 the translation column drops out, so x is -2 * 2 = -4 without the 5 added, and w
    // stays 0.
    const float direction[4] = {1, 2, 3, 0};
    transformPoint(matrix, direction, out);
    EXPECT_FLOAT_EQ(out[0], -4.0f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
}

}  // namespace
