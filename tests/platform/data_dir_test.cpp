// tests/platform/data_dir_test.cpp -- a show directory's own pack first, else the installed one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/data_dir.h"
#include "tests/support/test_paths.h"

namespace {

struct Case {
    const char* name;
    bool workingModels;       // the working directory holds models/
    bool workingModelsFile;   // ... or a plain file named models
    bool installedModels;     // <root>/share/teaser/models exists
    const char* program;      // relative to <root>; no slash: a bare name
    bool expectInstalled;     // else ""
};

const Case cases[] = {
    {"ShowDirectory", true, false, false, "bin/teaser", false},
    {"ShowDirectoryBeforeInstalledPack", true, false, true, "bin/teaser", false},
    {"InstalledPack", false, false, true, "bin/teaser", true},
    {"ModelsFileIsNoPack", false, true, true, "bin/teaser", true},
    {"NoPackAnywhere", false, false, false, "bin/teaser", false},
    {"ProgramWithoutDirectory", false, false, true, "teaser", false},
};

class DataDirectoryTest : public ::testing::TestWithParam<Case> {};

TEST_P(DataDirectoryTest, ChoosesThePack) {
    const Case& c = GetParam();
    const std::string root = testsupport::makeScratchDir(std::string("data_dir_") + c.name);
    const std::string working = root + "/working";
    ASSERT_EQ(mkdir(working.c_str(), 0755), 0);
    if (c.workingModels) {
        ASSERT_EQ(mkdir((working + "/models").c_str(), 0755), 0);
    }
    if (c.workingModelsFile) {
        ASSERT_TRUE(testsupport::writeFile(working + "/models", "not a directory"));
    }
    for (const char* dir : {"/bin", "/share", "/share/teaser", "/share/teaser/models"}) {
        if (std::string(dir) == "/share/teaser/models" && !c.installedModels)
            break;
        ASSERT_EQ(mkdir((root + dir).c_str(), 0755), 0);
    }
    const std::string program = std::string(c.program).find('/') == std::string::npos ? c.program
                                                                                      : root + "/" + c.program;

    const std::string found = platform::findDataDirectory(working, program, "../share/teaser");
    EXPECT_EQ(found, c.expectInstalled ? root + "/bin/../share/teaser/" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, DataDirectoryTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(DataDirectory, AssetPathsLieUnderTheChosenDirectory) {
    platform::setDataDirectory("/opt/show/share/teaser/");
    EXPECT_EQ(platform::dataPath("sound/rage.mp3"), "/opt/show/share/teaser/sound/rage.mp3");
    platform::setDataDirectory("");
    // A show directory: the paths the programs have always opened, relative to it.
    EXPECT_EQ(platform::dataPath("models/schrift/Just.3ds"), "models/schrift/Just.3ds");
}

TEST(DataDirectory, TheBuildKnowsTheInstalledLayoutAndThisProgramItsFile) {
    // Relative to the programs' directory, so the installed tree may be moved as a whole.
    const std::string fromPrograms = platform::installedDataFromPrograms;
    ASSERT_FALSE(fromPrograms.empty());
    EXPECT_NE(fromPrograms.front(), '/');
    EXPECT_EQ(fromPrograms.substr(fromPrograms.find_last_of('/') + 1), "teaser");
    const std::string self = platform::executablePath();
    EXPECT_EQ(self.substr(self.find_last_of('/') + 1), "test_platform");
}

}  // namespace
