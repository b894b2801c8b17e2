// tools/writers/point_file_writer.cpp -- writes a path point file that our point-file reader reads.
#include "tools/writers/point_file_writer.h"

#include <cmath>
#include <cstdio>

#include "tools/writers/tool_error.h"

namespace pack {
namespace {

// "%.6f" of a finite double needs at most 309 digits before the point; the buffer takes any.
std::string fixed(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", pointDecimals, value + 0.0);  // + 0.0 turns -0 into 0
    return text;
}

std::string dataLine(size_t index, const PathPoint& p) {
    return "\t\t\t*SHAPE_VERTEX_KNOT\t" + std::to_string(index) + "\t" + fixed(p.x) + "\t" + fixed(-p.z) +
           "\t" + fixed(p.y) + "\n";
}

// The reader takes column A after the first tab at or after position 22: that must be the tab that
// ends the index field, and the line (with its break) must fit the reader's buffer.
std::string lineProblem(size_t index, const std::string& line) {
    if (line.size() > maxPointLine)
        return "point " + std::to_string(index) + " gives a line of " + std::to_string(line.size()) +
               " characters, at most " + std::to_string(maxPointLine) + " fit";
    size_t firstTab = line.find('\t', firstSeparatorPos);
    size_t indexEnd = line.find('\t', line.find("KNOT") + 5);
    if (firstTab != indexEnd)
        return "point " + std::to_string(index) + ": its columns do not start after position " +
               std::to_string(firstSeparatorPos);
    return {};
}

}  // namespace

std::string pointFileProblem(const std::vector<PathPoint>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        const PathPoint& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "point " + std::to_string(i) + " is not a finite number";
        std::string problem = lineProblem(i, dataLine(i, p));
        if (!problem.empty())
            return problem;
    }
    return {};
}

std::string encodePointFile(const std::vector<PathPoint>& points) {
    std::string problem = pointFileProblem(points);
    if (!problem.empty())
        failTool("cannot write a point file: " + problem);
    std::string out = "*SHAPE_VERTEXCOUNT " + std::to_string(points.size()) + "\n";
    for (size_t i = 0; i < points.size(); ++i)
        out += dataLine(i, points[i]);
    return out;
}

}  // namespace pack
