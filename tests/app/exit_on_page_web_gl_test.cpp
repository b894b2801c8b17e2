// tests/app/exit_on_page_web_gl_test.cpp -- the show's end where exitProcess returns: the web page's
// twin (platform/process_web.cpp), linked into this program in place of the POSIX one, in a real
// GL context. An unreadable picture ends the show once, and the loading and the hand-off to the
// drive stop at it: no further picture is read, nothing more is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actor.h"
#include "app/display.h"
#include "app/globals.h"
#include "assets/texture.h"
#include "fixtures/bmp_builder.h"
#include "platform/process.h"
#include "tests/actors/test_meshes.h"
#include "tests/support/gl_context.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace {

namespace bmp = testsupport::bmp;

std::vector<int> ends;  // the statuses the hook was called with
void countEnd(int status) { ends.push_back(status); }

std::string pictureFile() {
    return bmp::file(bmp::Picture(8, std::vector<bmp::Rgb>(8, bmp::Rgb{200, 50, 50})), bmp::Layout::Rgb24);
}

// A folder with models/ holding readable pictures under `present` and junk under `junk`.
std::string sceneFolder(const std::string& name, const std::vector<std::string>& present,
                        const std::vector<std::string>& junk = {}) {
    const std::string dir = testsupport::makeScratchDir(name);
    testsupport::makeScratchDir(name + "/models");
    for (const std::string& file : present)
        testsupport::writeFile(dir + "/models/" + file, pictureFile());
    for (const std::string& file : junk)
        testsupport::writeFile(dir + "/models/" + file, "GIF89a, no bitmap");
    return dir;
}

// A box whose materials name these pictures, as a rider's model would.
Model3ds texturedBox(const std::vector<std::string>& pictures) {
    std::vector<MeshObject> objects;
    objects.push_back(actortest::makeBox({-1, 0, -1}, {1, 2, 1}));
    Model3ds model = actortest::makeModel(std::move(objects));
    model.materials.resize(pictures.size());
    model.materialCount = static_cast<int>(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        std::snprintf(model.materials[i].textureFile, nameFieldSize, "%s", pictures[i].c_str());
    return model;
}

size_t linesNaming(const testsupport::ReportCapture& reports, const std::string& file) {
    size_t n = 0;
    for (const std::string& line : reports.lines())
        n += line.find(file) != std::string::npos ? 1 : 0;
    return n;
}

class ExitOnPage : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        resetProgramState();
        ends.clear();
        before = platform::setExitHook(countEnd);
    }
    void TearDown() override {
        delete leadActor;
        delete secondActor;
        leadActor = secondActor = nullptr;
        resetProgramState();
        platform::setExitHook(before);
        GlTest::TearDown();
    }
    platform::ExitHook before = nullptr;
};

struct SecondFault {
    const char* name;
    std::vector<std::string> present, junk;  // gone.bmp is always missing; other.bmp is the second fault
};

const SecondFault secondFaults[] = {
    {"AlsoMissing", {"here.bmp"}, {}},
    {"NotABitmap", {"here.bmp"}, {"other.bmp"}},
};

class UnreadablePictures : public ExitOnPage, public ::testing::WithParamInterface<SecondFault> {};

// The first unreadable picture ends the show (the hook once, status 1) and is said; the second is
// never read, so it is neither said nor a second end; the readable one before them was read.
TEST_P(UnreadablePictures, EndTheShowOnceAtTheFirst) {
    testsupport::ScopedWorkDir work(sceneFolder(std::string("exit_on_page_") + GetParam().name,
                                                GetParam().present, GetParam().junk));
    Model3ds model = texturedBox({"here.bmp", "gone.bmp", "other.bmp"});
    TextureTable table = {};
    testsupport::ReportCapture reports;
    loadTextures(model, table);
    EXPECT_EQ(ends, std::vector<int>{1});
    EXPECT_TRUE(platform::exitStarted());
    EXPECT_NE(table[0], 0u) << "the readable picture before the fault";
    EXPECT_EQ(table[1], 0u);
    EXPECT_EQ(table[2], 0u);
    EXPECT_EQ(linesNaming(reports, "Unable to read the picture: models/gone.bmp!"), 1u);
    EXPECT_EQ(linesNaming(reports, "other.bmp"), 0u) << "a picture after the end was read";

    // A later call (another part of the show on its way out) is no second end.
    platform::exitProcess(1);
    EXPECT_EQ(ends, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadablePictures, ::testing::ValuesIn(secondFaults),
                         [](const ::testing::TestParamInfo<SecondFault>& p) { return std::string(p.param.name); });

// The hand-off to the drive: the second rider's picture is missing, so the lead rider after it
// gets no texture and no lists, and the show ends once.
TEST_F(ExitOnPage, HandOffStopsAtTheFirstUnreadablePicture) {
    testsupport::ScopedWorkDir work(sceneFolder("exit_on_page_hand_off", {"lead.bmp"}));
    secondActor = new Actor(texturedBox({"gone.bmp", "gone_too.bmp"}));
    leadActor = new Actor(texturedBox({"lead.bmp"}));
    testsupport::ReportCapture reports;
    handOffToDrive();
    EXPECT_EQ(ends, std::vector<int>{1});
    EXPECT_EQ(leadActor->textures[0], 0u) << "the hand-off went on after the end";
    EXPECT_EQ(linesNaming(reports, "gone.bmp"), 2u);  // why, then which picture
    EXPECT_EQ(linesNaming(reports, "gone_too.bmp"), 0u);
}

// The same hand-off with every picture there: the lead rider gets its texture and nothing ends;
// a driver that sets its hook again starts afresh after an end.
TEST_F(ExitOnPage, HandOffOfReadablePicturesLoadsThemAndEndsNothing) {
    testsupport::ScopedWorkDir work(sceneFolder("exit_on_page_readable", {"lead.bmp", "second.bmp"}));
    secondActor = new Actor(texturedBox({"second.bmp"}));
    leadActor = new Actor(texturedBox({"lead.bmp"}));
    handOffToDrive();
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(platform::exitStarted());
    EXPECT_NE(leadActor->textures[0], 0u);
    EXPECT_NE(secondActor->textures[0], 0u);

    platform::exitProcess(0);
    platform::setExitHook(countEnd);
    EXPECT_FALSE(platform::exitStarted());
    platform::exitProcess(0);
    EXPECT_EQ(ends, (std::vector<int>{0, 0}));
}

}  // namespace
