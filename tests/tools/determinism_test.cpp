// tests/tools/determinism_test.cpp -- the asset pack is the same bytes on every run, and the build wrote it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"
#include "tools/pack/pack.h"

namespace {

// Two runs in one process give the same files, byte for byte, in the same order; and they are
// exactly the files the build's own run of the tool left in the build directory.
TEST(AssetPack, EveryRunWritesTheSameBytes) {
    const pack::Files first = pack::makePack();
    const pack::Files second = pack::makePack();
    EXPECT_EQ(pack::packProblem(first), "");
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].path);
        EXPECT_EQ(first[i].path, second[i].path);
        EXPECT_TRUE(first[i].bytes == second[i].bytes);
        EXPECT_FALSE(first[i].bytes.empty());
        EXPECT_TRUE(testsupport::readFile(testsupport::packDir() + "/" + first[i].path) == first[i].bytes);
    }
}

struct PackCase {
    const char* name;
    pack::Files files;
    const char* expect;  // a word of the problem; empty: the pack is fine
};

std::vector<PackCase> packCases() {
    return {
        {"Fine", {{"models/a.3ds", "x"}, {"models/schrift/a.3ds", "y"}, {"sound/a.mp3", "z"}}, ""},
        {"NoPath", {{"", "x"}}, "no path"},
        {"Absolute", {{"/models/a.3ds", "x"}}, "relative"},
        {"Backslash", {{"models\\a.3ds", "x"}}, "relative"},
        {"Climbing", {{"models/../../a.3ds", "x"}}, "leaves"},
        {"ClimbingAtTheEnd", {{"models/..", "x"}}, "leaves"},
        {"Twice", {{"models/a.3ds", "x"}, {"models/a.3ds", "y"}}, "twice"},
        {"TooLarge", {{"a", std::string(pack::maxPackBytes, 'a')}, {"b", "b"}}, "more than"},
    };
}

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class PackProblems : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackProblems, NamesTheFault) {
    const std::string problem = pack::packProblem(GetParam().files);
    const std::string expect = GetParam().expect;
    if (expect.empty())
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(expect), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Packs, PackProblems, ::testing::ValuesIn(packCases()),
                         [](const ::testing::TestParamInfo<PackCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
