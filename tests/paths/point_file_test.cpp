// tests/paths/point_file_test.cpp -- the point file reader: column rules, header count, malformed input.
#include "paths/point_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"
#include "tools/writers/point_file_writer.h"

namespace {

// A data line as the exporter writes it: 21 characters of prefix, the tab that ends it at
// position 21, an index, then the columns A, B and C.
std::string knot(const std::string& a, const std::string& b, const std::string& c) {
    // Three tabs and the 18 characters of the tag fill positions 0 to 20. The index stands at 22,
    // so the tab at 23 is the first that counts as a separator, and column A begins after it.
    return "\t\t\t*SHAPE_VERTEX_KNOT\t0\t" + a + "\t" + b + "\t" + c + "\n";
}
// A line whose first 22 characters are `prefix` padded with x, followed by `rest`.
std::string at22(std::string prefix, const std::string& rest) {
    // The resize cuts a longer prefix as well as padding a shorter one, so `rest` starts at
    // position 22 either way.
    prefix.resize(22, 'x');
    return prefix + rest;
}

// These strings are built at run time in the order of their definition, so they must stay above
// `cases`, which is assembled from them.
const std::string header1 = "*SHAPE_VERTEXCOUNT 1\n";
const std::string header2 = "*SHAPE_VERTEXCOUNT 2\n";
// Column A becomes x, C becomes y, and B with its sign turned becomes z.
const std::string good = knot("1", "2", "3");  // (1, 3, -2)

struct Case {
    const char* name;
    std::string text;
    std::vector<PathPoint> points;  // what the reader must return
    int reportLine;                 // line number named in the one report; 0: no report
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case cases[] = {
    // Well-formed files.
    {"CountAfterFirstSpace", "ab\tc 2xyz 7\n" + good + knot("4", "5", "6"), {{1, 3, -2}, {4, 6, -5}}, 0},
    {"WhiteSpaceAndSignBeforeCount", "h \t +1\n" + good, {{1, 3, -2}}, 0},
    {"ColumnsMapToXUpMinusZ", header1 + knot("1.5", "2.5", "3.5"), {{1.5, 3.5, -2.5}}, 0},
    {"TabsInsideFirst22AreNotSeparators", header1 + at22("\t7\t7\t7\t", "\t1\t2\t3\n"), {{1, 3, -2}}, 0},
    {"TabAt21IsNotSeparatorTabAt22Is",
     header2 + at22("", "").substr(0, 21) + "\t5\t1\t2\t3\n" + at22("", "\t1\t2\t3\n"),
     {{1, 3, -2}, {1, 3, -2}},
     0},
    {"ColumnsOfDifferentLengths",
     header2 + knot("123456.789", "-98765.4321", "1000.5") + knot("1", "2", "3"),
     {{123456.789, 1000.5, 98765.4321}, {1, 3, -2}},
     0},
    {"ColumnCIsAfterLastTab", header1 + at22("", "\t1\t2\t9\t3\n"), {{1, 3, -2}}, 0},
    {"PlainDecimalFormsOnly",
     header2 + knot("+1.5e2", "-.5", "2.E1x") + knot("0x10", "inf", "1e"),
     {{150, 20, 0.5}, {0, 1, 0}},
     0},
    {"ColumnWithoutDigitsIsZero", header1 + knot("-", " .", "e5"), {{0, 0, 0}}, 0},
    {"ExtraLinesIgnored", header1 + good + "garbage\n" + knot("4", "5", "6"), {{1, 3, -2}}, 0},
    {"LastLineWithoutBreak", header1 + knot("1", "2", "3").substr(0, good.size() - 1), {{1, 3, -2}}, 0},
    {"LongestLineFits", header1 + at22("", "\t1\t2\t3" + std::string(98 - 28, ' ') + "\n"), {{1, 3, -2}}, 0},
    {"CountZero", "*SHAPE_VERTEXCOUNT 0\n" + good, {}, 0},
    // Malformed files: the points before the problem are kept.
    {"EmptyText", "", {}, 1},
    {"HeaderWithoutSpace", "*SHAPE_VERTEXCOUNT\t1\n" + good, {}, 1},
    {"HeaderWithoutDigits", "*SHAPE_VERTEXCOUNT many\n" + good, {}, 1},
    {"NegativeCount", "*SHAPE_VERTEXCOUNT -3\n" + good, {}, 1},
    {"AbsurdCount",
     "*SHAPE_VERTEXCOUNT 2000000000\n" + good + knot("4", "5", "6"),
     {{1, 3, -2}, {4, 6, -5}},
     4},
    {"CountBeyondInt", "*SHAPE_VERTEXCOUNT 99999999999999999999\n" + good, {{1, 3, -2}}, 3},
    {"FewerLinesThanCount",
     "*SHAPE_VERTEXCOUNT 3\n" + good + knot("4", "5", "6"),
     {{1, 3, -2}, {4, 6, -5}},
     4},
    {"LineWithoutTabs", header2 + good + "no tabs in this line at all, however long\n", {{1, 3, -2}}, 3},
    {"TabsOnlyBefore22", header2 + good + "short\t1\t2\t3\n", {{1, 3, -2}}, 3},
    {"TwoTabsOnly", header2 + good + at22("", "\t1\t2\n"), {{1, 3, -2}}, 3},
    {"LineLongerThanBuffer",
     header2 + good + at22("", "\t1\t2\t3" + std::string(99 - 28, ' ') + "\n"),
     {{1, 3, -2}},
     3},
    {"HeaderLongerThanBuffer", "*SHAPE_VERTEXCOUNT 1" + std::string(80, ' ') + "\n" + good, {}, 1},
};

class PointFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(PointFileTest, ReadsWhatTheColumnRulesGive) {
    const Case& c = GetParam();
    // Must exist before the reader runs, so that its reports are collected.
    testsupport::ReportCapture reports;
    PathPoint* points = nullptr;
    const int count = loadPathPointsFromText(c.text.data(), c.text.size(), "test.ase", points);
    // An array comes back even when the count is 0 or the text is malformed, and the caller frees
    // it with delete[].
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(count, static_cast<int>(c.points.size()));
    for (int i = 0; i < count; ++i) {
        EXPECT_DOUBLE_EQ(points[i].x, c.points[i].x) << "point " << i;
        EXPECT_DOUBLE_EQ(points[i].y, c.points[i].y) << "point " << i;
        EXPECT_DOUBLE_EQ(points[i].z, c.points[i].z) << "point " << i;
    }
    delete[] points;
    const std::vector<std::string> lines = reports.lines();
    if (c.reportLine == 0) {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
        ASSERT_EQ(lines.size(), 1u);
        const std::string where =
            "Error in loadPathPoints: test.ase line " + std::to_string(c.reportLine) + ": ";
        // Only the start is compared, which leaves the wording after the line number free.
        EXPECT_EQ(lines[0].compare(0, where.size(), where), 0) << lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PointFileTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Unlike malformed text, a file that cannot be opened yields no array: the count is 0 and the
// caller's pointer keeps its value, so there is nothing to free.
TEST(PointFileFromDisk, MissingFileIsReportedAndLeavesThePointer) {
    testsupport::ReportCapture reports;
    PathPoint sentinel{};
    PathPoint* points = &sentinel;
    // Only the directory is created, which makes the open fail for want of the file.
    const std::string path = testsupport::makeScratchDir("point_file_missing") + "/absent.ase";
    EXPECT_EQ(loadPathPoints(path.c_str(), points), 0);
    EXPECT_EQ(points, &sentinel);
    // Both reports are compared in full and in order, including the line breaks at their ends.
    EXPECT_EQ(reports.lines(),
              (std::vector<std::string>{"Error in loadPathPoints: " + path + ": cannot open the file: No such file or directory\n",
                                        "Error in initAnimations: file not opened\n\n"}));
}

TEST(PointFileFromDisk, ReadsWhatTheAssetToolWrites) {
    // The values cover negative numbers, fractions and a tiny z. Because the reader turns the sign
    // of column B, the second point comes back right only if the file holds -100.125 there.
    const std::vector<PathPoint> written = {{0, 0, 0}, {-12.5, 3.25, 100.125}, {4096.5, -7, -0.000001}};
    const std::string path = testsupport::makeScratchDir("point_file_round_trip") + "/street.ase";
    ASSERT_TRUE(testsupport::writeFile(path, pack::encodePointFile(written)));
    testsupport::ReportCapture reports;
    PathPoint* points = nullptr;
    // Asserted, since the loop reads as many points as were written.
    ASSERT_EQ(loadPathPoints(path.c_str(), points), 3);
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_NEAR(points[i].x, written[i].x, 1e-9) << i;
        EXPECT_NEAR(points[i].y, written[i].y, 1e-9) << i;
        // The tolerance of 1e-9 is far below the smallest value, -0.000001, so a writer that
        // rounded it to zero would fail.
        EXPECT_NEAR(points[i].z, written[i].z, 1e-9) << i;
    }
    delete[] points;
    EXPECT_TRUE(reports.lines().empty());
}

}  // namespace
