// tests/app/load_jobs_test.cpp -- the loading jobs: what they build, in which order, from which files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "app/load_jobs.h"
#include "app/globals.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "tests/app/pack_scene.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"
#include "tools/writers/point_file_writer.h"

namespace {

// The loader writes the scene into globals shared by the whole test program. Releasing before a
// test keeps objects of an earlier one from passing the non-null checks, and releasing afterwards
// leaves nothing for the next. LoadPathsTest inherits both.
class LoadJobsTest : public ::testing::Test {
protected:
    void SetUp() override { sceneObjects.releaseLoaded(); }
    void TearDown() override { sceneObjects.releaseLoaded(); }
};

TEST_F(LoadJobsTest, BuildsTheWholeSceneFromThePack) {
    // The jobs open their files by relative names such as models/street.ase, so the working
    // directory must be set before the loader runs.
    testsupport::ScopedWorkDir workDir(testsupport::packDir());
    testsupport::ReportCapture reports;
    EXPECT_EQ(loaderThreadMain(), 0);

    expectTheSceneOfThePack(reports);
    // A complete pack loads without a single report. Each stray line becomes a failure of its own,
    // so one run shows them all.
    for (const std::string& line : reports.lines())
        ADD_FAILURE() << "unexpected report: " << line;
}

TEST_F(LoadJobsTest, ReportsOfMissingFilesComeInLoadingOrder) {
    testsupport::ScopedWorkDir workDir(testsupport::makeScratchDir("load_jobs_empty"));
    testsupport::ReportCapture reports;
    EXPECT_EQ(loaderThreadMain(), 0) << "missing files never fail the loader";

    // Every object and path is still built, empty.
    EXPECT_NE(leadActor, nullptr);
    EXPECT_NE(secondActor, nullptr);
    EXPECT_NE(terrain, nullptr);
    EXPECT_NE(sky, nullptr);
    EXPECT_NE(camera, nullptr);
    ASSERT_NE(cameraPath, nullptr);
    // The sample count is fixed per path and does not depend on the file: 700 samples stand beside
    // zero control points.
    EXPECT_EQ(cameraPath->sampleCount, 700);
    EXPECT_EQ(cameraPath->controlCount, 0);

    // The model reports name their files; the point-file reports come after them, one per path.
    const std::vector<std::string> lines = reports.lines();
    // The parts are matched with case, and "plux.3DS" does not occur in "plux_red.3DS", so the two
    // models cannot stand in for each other.
    const char* expected[] = {"plux.3DS",       "plux_red.3DS",   "terrain.3DS",   "sky.3ds",
                              "initAnimations", "initAnimations", "initAnimations"};
    size_t next = 0;
    // The search only moves forward, which is what checks the order. Lines that match nothing are
    // skipped, so other reports may stand in between.
    for (const char* part : expected) {
        while (next < lines.size() && lines[next].find(part) == std::string::npos)
            ++next;
        ASSERT_LT(next, lines.size()) << "no report for " << part << " after the ones before it";
        // Stepping past the match uses it up: the three equal initAnimations entries need three
        // separate lines.
        ++next;
    }
}

struct PathFilesCase {
    const char* name;
    bool street2, street, cam;  // which point files exist
};

const PathFilesCase pathFilesCases[] = {
    {"AllThree", true, true, true},
    {"StreetMissing", true, false, true},
    {"CameraPathMissing", true, true, false},
    {"OnlyCameraPath", false, false, true},
};

class LoadPathsTest : public LoadJobsTest, public ::testing::WithParamInterface<PathFilesCase> {};

// All three paths are built in every case. A file read into the wrong path shows as a wrong
// control count, and a missing file must leave its own path at 0 without touching the other two.
TEST_P(LoadPathsTest, EachPathHoldsOnlyItsOwnFilesPoints) {
    const PathFilesCase& c = GetParam();
    const std::string dir = testsupport::makeScratchDir(std::string("load_paths_") + c.name);
    std::filesystem::create_directories(dir + "/models");
    // Point counts that tell the files apart.
    const std::vector<PathPoint> street2Points = {{0, 0, 0}, {10, 0, 5}, {20, 0, 0}};
    const std::vector<PathPoint> streetPoints = {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, 5}, {20, 0, 0}};
    const std::vector<PathPoint> camPoints = {{0, 10, 0}, {0, 10, 50}};
    const struct {
        bool present;
        const char* file;
        const std::vector<PathPoint>& points;
    } files[] = {{c.street2, "street_2.ase", street2Points},
                 {c.street, "street.ase", streetPoints},
                 {c.cam, "cam.ASE", camPoints}};
    for (const auto& file : files) {
        if (file.present) {
            const std::string path = dir + "/models/" + file.file;
            // A file that could not be written would look like a loader that failed to read it, so
            // the test stops here.
            ASSERT_TRUE(testsupport::writeFile(path, pack::encodePointFile(file.points)));
        }
    }

    testsupport::ScopedWorkDir workDir(dir);
    testsupport::ReportCapture reports;
    loadPaths();

    ASSERT_NE(street2Path, nullptr);
    ASSERT_NE(streetPath, nullptr);
    ASSERT_NE(cameraPath, nullptr);
    EXPECT_EQ(street2Path->sampleCount, 250);
    EXPECT_EQ(streetPath->sampleCount, 450);
    EXPECT_EQ(cameraPath->sampleCount, 700);
    EXPECT_EQ(street2Path->controlCount, c.street2 ? 3 : 0);
    EXPECT_EQ(streetPath->controlCount, c.street ? 5 : 0);
    EXPECT_EQ(cameraPath->controlCount, c.cam ? 2 : 0);
    // Each negated flag counts as 0 or 1. OnlyCameraPath gives 1 + 1 + 0 = 2, so two lines of each
    // kind are expected and four in all.
    const size_t missing = !c.street2 + !c.street + !c.cam;
    // Per missing file: which file and why, then the loading's own line.
    EXPECT_EQ(reports.count("Error in loadPathPoints: models/"), missing);
    EXPECT_EQ(reports.count("Error in initAnimations: file not opened"), missing);
    // The exact total also proves that the files that are present load without a report.
    EXPECT_EQ(reports.lines().size(), 2 * missing);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadPathsTest, ::testing::ValuesIn(pathFilesCases),
                         [](const ::testing::TestParamInfo<PathFilesCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
