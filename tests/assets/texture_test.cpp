// tests/assets/texture_test.cpp -- finding texture files whose stored names differ in case.
#include "assets/texture.h"

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

// Each row names a folder's contents and the one entry that the lookup must pick from it. An exact
// spelling wins even when another entry matches ignoring case, and two inexact matches count as
// none.
struct Case {
    const char* name;
    std::vector<std::string> files;  // in the folder
    std::string wanted;
    std::string found;               // empty: none
};

class FindIgnoringCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(FindIgnoringCaseTest, FindsTheOneMatch) {
    // The case name goes into the folder name, so no row sees another row's files.
    const std::string dir = testsupport::makeScratchDir(std::string("case_") + GetParam().name);
    for (const auto& f : GetParam().files)
        ASSERT_TRUE(testsupport::writeFile(dir + "/" + f, "x"));
    const std::string found = findFileIgnoringCase(dir + "/" + GetParam().wanted);
    // The result carries the folder and the spelling stored on disk, not the wanted one. An
    // expected empty name stays empty instead of becoming the bare folder path.
    EXPECT_EQ(found, GetParam().found.empty() ? "" : dir + "/" + GetParam().found);
}

const Case cases[] = {
    {"Exact", {"wall.bmp", "WALL.BMP"}, "wall.bmp", "wall.bmp"},
    {"UpperCaseStoredName", {"CWALL02.jpg", "other.bmp"}, "CWALL02.JPG", "CWALL02.jpg"},
    {"LowerCaseStoredName", {"Sky.BMP"}, "sky.bmp", "Sky.BMP"},
    {"TwoCandidates", {"a.Bmp", "A.bmp"}, "a.bmp", ""},
    {"Missing", {"other.bmp"}, "wall.bmp", ""},
    {"SubFolder", {"sub"}, "sub", "sub"},
};
INSTANTIATE_TEST_SUITE_P(Table, FindIgnoringCaseTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(FindIgnoringCase, MissingFolderFindsNothing) {
    EXPECT_EQ(findFileIgnoringCase(testsupport::makeScratchDir("case_nofolder") + "/none/x.bmp"), "");
}

}  // namespace
