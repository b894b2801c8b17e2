// tests/app/loading_steps_test.cpp -- the page's stepped loader (app/loading_steps.cpp), built
// natively for these tests: one step per poll, the hand-off on the poll that finds every step
// done, the hold, a failing step, and the same scene as the loader thread builds from the same pack.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor.h"
#include "app/globals.h"
#include "app/load_jobs.h"
#include "app/loading.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "platform/loader_thread.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "tests/app/loading_alike.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace loadingalike {
// The shared tests are defined in this namespace and the macro names their class unqualified, so
// the instantiation has to stand in it too. Six cases through two tests make twelve runs against
// the stepped loader.
INSTANTIATE_TEST_SUITE_P(Steps, LoadingAlikeTest, ::testing::ValuesIn(cases), caseName);
}  // namespace loadingalike

namespace {

// The eight objects in the order of the jobs' steps (app/load_jobs.h): step i builds the i-th.
std::vector<const void*> builtObjects() {
    // The globals are read at the time of the call, so each result is a snapshot. Comparing two
    // snapshots compares addresses, not contents.
    return {leadActor, secondActor, terrain, sky, camera, street2Path, streetPath, cameraPath};
}

int objectsBuilt() {
    int count = 0;
    for (const void* object : builtObjects())
        count += object != nullptr;
    return count;
}

// The polls of ready() up to the first that answers true (at most twice the steps, then that many).
int pollsUntilReady() {
    int polls = 0;
    // The limit ends the loop if the loader never becomes ready. With eight steps it then returns
    // 16, which fails a caller that expects 8.
    while (polls < 2 * loadStepCount) {
        ++polls;
        if (loading::ready())
            return polls;
    }
    return polls;
}

int otherJobRuns = 0;
int otherJob() {
    ++otherJobRuns;
    return 0;
}

class LoadingStepsTest : public ::testing::Test {
protected:
    // The loader is reset before the objects are released, so no run is left that could go on
    // building into the emptied scene. Tests that never call hold() count on starting without a
    // hold.
    void SetUp() override {
        loading::reset();
        sceneObjects.releaseLoaded();
        otherJobRuns = 0;
    }
    void TearDown() override {
        loading::reset();
        sceneObjects.releaseLoaded();
    }
};

TEST_F(LoadingStepsTest, NothingStartedIsNeitherReadyNorWaitedFor) {
    EXPECT_FALSE(loading::started());
    EXPECT_FALSE(loading::ready());
    loading::waitForEnd();  // returns at once
    EXPECT_FALSE(loading::ready());
    EXPECT_EQ(objectsBuilt(), 0);
}

TEST_F(LoadingStepsTest, EachPollRunsOneStepAndTheLastOneHandsOff) {
    testsupport::ScopedWorkDir workDir(testsupport::packDir());
    loading::start(loaderThreadMain);
    EXPECT_EQ(objectsBuilt(), 0) << "the start runs nothing: the first step waits for the first poll";
    // After poll n exactly the first n objects exist: after poll 3, objects 0 to 2 are set and 3
    // to 7 are still null. The eighth poll both runs the last step and answers true, so the
    // hand-off costs no poll of its own.
    for (int poll = 1; poll <= loadStepCount; ++poll) {
        EXPECT_EQ(loading::ready(), poll == loadStepCount) << "poll " << poll;
        const std::vector<const void*> objects = builtObjects();
        for (int object = 0; object < loadStepCount; ++object)
            EXPECT_EQ(objects[object] != nullptr, object < poll) << "object " << object << ", poll " << poll;
    }
    // Unchanged addresses after one more poll show that the finished loader did not build the
    // scene again.
    const std::vector<const void*> handedOff = builtObjects();
    EXPECT_TRUE(loading::ready());
    EXPECT_EQ(builtObjects(), handedOff) << "no step runs twice";
}

TEST_F(LoadingStepsTest, HeldItRunsEveryStepAndHandsOffOnlyOnceLetGo) {
    testsupport::ScopedWorkDir workDir(testsupport::packDir());
    loading::hold(true);
    loading::start(loaderThreadMain);
    // The five polls beyond the last step matter: by then nothing is left to run, so the hold
    // alone keeps the answer false.
    for (int poll = 1; poll <= loadStepCount + 5; ++poll)
        ASSERT_FALSE(loading::ready()) << "held, poll " << poll;
    EXPECT_EQ(objectsBuilt(), loadStepCount) << "the steps ran on while held";
    loading::hold(false);
    // With all the steps done during the hold, the first poll after it must answer true.
    EXPECT_TRUE(loading::ready());
}

TEST_F(LoadingStepsTest, WaitForEndRunsTheStepsLeftAtOnce) {
    testsupport::ScopedWorkDir workDir(testsupport::packDir());
    loading::start(loaderThreadMain);
    // Three polls run three of the eight steps and leave five for waitForEnd(), which must carry
    // on from there and not begin again.
    for (int poll = 0; poll < 3; ++poll)
        ASSERT_FALSE(loading::ready());
    EXPECT_EQ(objectsBuilt(), 3);
    loading::waitForEnd();
    EXPECT_EQ(objectsBuilt(), loadStepCount);
    EXPECT_TRUE(loading::ready());
}

// Only the show's own entry is split into steps. Another one is called as a whole inside the first
// poll, not by start(), and that same poll already answers true.
TEST_F(LoadingStepsTest, AnyOtherEntryRunsWholeAtTheFirstPoll) {
    loading::start(otherJob);
    EXPECT_EQ(otherJobRuns, 0);
    EXPECT_TRUE(loading::ready());
    EXPECT_EQ(otherJobRuns, 1);
    EXPECT_TRUE(loading::ready());
    // Waiting after the end must return without calling the job again.
    loading::waitForEnd();
    EXPECT_EQ(otherJobRuns, 1) << "it runs once";
}

// A step whose file is missing reports it on its own poll; the steps after it still run.
TEST_F(LoadingStepsTest, AFailingStepReportsOnItsOwnPollAndTheRestRunOn) {
    testsupport::ScopedWorkDir workDir(testsupport::makeScratchDir("loading_steps_without_pack"));
    testsupport::ReportCapture reports;
    loading::start(loaderThreadMain);
    // One poll runs one step, so whatever has been reported by now comes from the first model
    // alone.
    ASSERT_FALSE(loading::ready());
    const std::vector<std::string> afterFirst = reports.lines();
    ASSERT_FALSE(afterFirst.empty()) << "the first step's model is missing";
    for (const std::string& line : afterFirst) {
        EXPECT_NE(line.find("plux.3DS"), std::string::npos) << line;
        EXPECT_EQ(line.find("terrain.3DS"), std::string::npos) << line;
    }
    // One poll was spent above, so seven more are expected: 1 + 7 = 8. A missing file neither ends
    // the run early nor costs an extra poll.
    EXPECT_EQ(1 + pollsUntilReady(), loadStepCount);
    EXPECT_EQ(objectsBuilt(), loadStepCount);
    EXPECT_GT(reports.lines().size(), afterFirst.size());
}

// ---- The same scene as the loader thread builds: every model's geometry, every path's samples
// and the camera, compared object by object.

class Digest {
public:
    // The value carries over from one call to the next, so the order of the fields counts as well
    // as their bytes. The product wraps modulo 2 to the 64th, which is well defined for unsigned
    // numbers.
    void add(const void* data, size_t bytes) {
        const auto* byte = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i)
            value = (value ^ byte[i]) * 1099511628211ull;  // FNV-1a, 64 bits
    }
    // This hashes the raw bytes of the field. Pass only plain values without padding or pointers:
    // an address differs between two equal scenes and would make their digests differ.
    template <typename T>
    void add(const T& field) {
        add(&field, sizeof field);
    }
    template <typename T>
    void addArray(const T* array, int count) {
        // A null or empty array adds nothing, so callers add the counts themselves.
        if (array && count > 0)
            add(array, sizeof(T) * static_cast<size_t>(count));
    }
    // The standard start value of 64-bit FNV-1a, which is also the digest of no data at all.
    uint64_t value = 14695981039346656037ull;
};

uint64_t modelDigest(const Model3ds& model) {
    Digest digest;
    digest.add(model.objectCount);
    digest.add(model.materialCount);
    // The counts of each object go in ahead of its arrays, so the same bytes divided differently
    // between arrays do not pass as equal.
    for (const MeshObject& object : model.objects) {
        digest.add(object.vertexCount);
        digest.add(object.faceCount);
        digest.add(object.texCoordCount);
        digest.addArray(object.vertices.get(), object.vertexCount);
        digest.addArray(object.normals.get(), object.vertexCount);
        digest.addArray(object.texCoords.get(), object.texCoordCount);
        // The lengths are in elements, not bytes. A face has three corners, and the colors take
        // three values per corner: two faces give 6 corner vertices and 18 color values.
        digest.addArray(object.cornerVertices.get(), 3 * object.faceCount);
        digest.addArray(object.cornerNormals.get(), 3 * object.faceCount);
        digest.addArray(object.cornerTexCoords.get(), 3 * object.faceCount);
        digest.addArray(object.cornerColors.get(), 9 * object.faceCount);
    }
    return digest.value;
}

// Control points and samples both go in, so a difference in reading the file and one in computing
// the curve each show. The slope and step arrays must hold at least sampleCount elements.
uint64_t pathDigest(const PathCurve& path) {
    Digest digest;
    digest.add(path.controlCount);
    digest.add(path.sampleCount);
    digest.addArray(path.controlPoints, path.controlCount);
    digest.addArray(path.samplePoints, path.sampleCount);
    digest.addArray(path.slopeX, path.sampleCount);
    digest.addArray(path.stepX, path.sampleCount);
    digest.addArray(path.stepY, path.sampleCount);
    digest.addArray(path.stepZ, path.sampleCount);
    return digest.value;
}

// The fields are added one by one, so a field added to Camera is not compared until it is listed
// here.
uint64_t cameraDigest(const Camera& view) {
    Digest digest;
    digest.add(view.eye);
    digest.add(view.center);
    digest.add(view.up);
    digest.add(view.panTicks);
    digest.add(view.mode);
    return digest.value;
}

using SceneDigest = std::vector<std::pair<std::string, uint64_t>>;

SceneDigest sceneDigest() {
    // The digests below dereference all eight globals. An incomplete scene is recorded as a
    // failure and returned as an empty list, which the caller must check before comparing.
    if (objectsBuilt() != loadStepCount) {
        ADD_FAILURE() << "only " << objectsBuilt() << " of the scene's objects were built";
        return {};
    }
    // Each digest carries its object's name, so a failed comparison shows which object differs.
    return {{"leadActor", modelDigest(leadActor->model)}, {"secondActor", modelDigest(secondActor->model)},
            {"terrain", modelDigest(terrain->model)},     {"sky", modelDigest(sky->model)},
            {"camera", cameraDigest(*camera)},            {"street2Path", pathDigest(*street2Path)},
            {"streetPath", pathDigest(*streetPath)},      {"cameraPath", pathDigest(*cameraPath)}};
}

TEST_F(LoadingStepsTest, BuildsTheSceneTheLoaderThreadBuildsFromTheSamePack) {
    testsupport::ScopedWorkDir workDir(testsupport::packDir());
    // The native loader: the same entry on a thread of its own, as app/loading_thread.cpp runs it.
    {
        platform::LoaderThread thread;
        ASSERT_TRUE(thread.start(loaderThreadMain));
        // The wait must come before the scene is read: until the thread has ended it may still be
        // writing the globals.
        thread.waitForEnd();
        ASSERT_TRUE(thread.hasEnded());
    }
    const SceneDigest threaded = sceneDigest();
    ASSERT_FALSE(threaded.empty());
    ASSERT_GT(leadActor->model.objectCount, 0) << "empty models would compare equal to any empty scene";
    // The digests are plain numbers and outlive the objects. Without this release, objects left by
    // the thread could be taken for the stepped loader's work.
    sceneObjects.releaseLoaded();

    loading::start(loaderThreadMain);
    EXPECT_EQ(pollsUntilReady(), loadStepCount);
    EXPECT_EQ(sceneDigest(), threaded);
}

}  // namespace
