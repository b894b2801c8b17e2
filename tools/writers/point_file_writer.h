// tools/writers/point_file_writer.h -- writes a path point file that our point-file reader reads.
//
// The file:
//   *SHAPE_VERTEXCOUNT <n>
//   \t\t\t*SHAPE_VERTEX_KNOT\t<i>\t<A>\t<B>\t<C>      (one line per point, i from 0)
// The reader ignores the first 22 characters of a data line and takes the last three tab-separated
// fields from there on; the tab before the index sits at position 21, so the fields it finds are
// exactly A, B and C. The columns hold the show's (x, -z, y), each written with six decimals in the
// C locale's fixed notation, so the same points always give the same bytes.
#pragma once
#include <string>
#include <vector>

#include "paths/path_curve.h"

namespace pack {

constexpr int pointDecimals = 6;
constexpr size_t maxPointLine = 99;       // characters with the line break: the reader's buffer is 100
constexpr size_t firstSeparatorPos = 22;  // the reader searches for tabs from this position on

// Empty when the points can be written; otherwise what is wrong (a non-finite coordinate, a
// line that would not fit the reader's buffer).
std::string pointFileProblem(const std::vector<PathPoint>& points);

// The whole file. Points with a problem end the tool (failTool).
std::string encodePointFile(const std::vector<PathPoint>& points);

}  // namespace pack
