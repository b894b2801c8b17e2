// paths/point_file.cpp -- reads a path point file (header with a count, tab-separated columns).
//
// The file is outside input. The reader works on (start, length) spans of one line and never
// looks past a line's end; it never allocates more points than the text has lines for.
// Format problems are reported with the file name and line number; the points read before the
// problem are kept and the result is the number of points actually stored.
#include "paths/point_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "log/message_log.h"
#include "platform/file_read.h"

namespace {

// Lines were read into a 100-byte buffer: 99 characters including the line break.
constexpr size_t lineBufferSize = 100;
constexpr size_t longestLine = lineBufferSize - 1;
// Positions 0 to 21 of a data line are never searched for column separators.
constexpr size_t firstSeparatorPosition = 22;
constexpr const char* reportSource = "loadPathPoints";

struct Line {
    const char* start;
    size_t length;  // without the line break
    bool hasBreak;
};

class LineReader {
public:
    LineReader(const char* data, size_t length) : text(data), size(length) {}

    bool next(Line& line) {
        if (offset >= size)
            return false;
        const char* start = text + offset;
        const void* found = memchr(start, '\n', size - offset);
        const size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - text) : size;
        line = {start, end - offset, found != nullptr};
        offset = found ? end + 1 : size;
        ++number;
        return true;
    }
    // Lines not read yet (an unterminated last line counts).
    size_t remainingLines() const {
        size_t count = 0;
        for (size_t at = offset; at < size;) {
            const void* found = memchr(text + at, '\n', size - at);
            ++count;
            if (!found)
                break;
            at = static_cast<size_t>(static_cast<const char*>(found) - text) + 1;
        }
        return count;
    }
    int lineNumber() const { return number; }

private:
    const char* text;
    size_t size;
    size_t offset = 0;
    int number = 0;
};

void reportProblem(const char* name, int lineNumber, const char* problem) {
    std::string message = name ? name : "";
    message += " line " + std::to_string(lineNumber) + ": " + problem;
    reportError(reportSource, message.c_str());
}

bool tooLong(const Line& line) { return line.length + (line.hasBreak ? 1 : 0) > longestLine; }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal integer after the first space: white space, an optional sign, digits; stops at
// anything else. Values beyond int are held at INT_MIN / INT_MAX. False without a space.
bool headerCount(const Line& line, int& count, bool& hasDigits) {
    const void* space = memchr(line.start, ' ', line.length);
    if (!space)
        return false;
    const char* at = static_cast<const char*>(space) + 1;
    const char* end = line.start + line.length;
    while (at < end && isSpace(*at))
        ++at;
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-'))
        negative = *at++ == '-';
    long long value = 0;
    hasDigits = false;
    for (; at < end && isDigit(*at); ++at) {
        hasDigits = true;
        if (value <= INT_MAX)
            value = value * 10 + (*at - '0');
    }
    if (negative)
        value = -value;
    count = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return true;
}

// A decimal number from the characters [start, end) alone: white space, an optional sign,
// digits with an optional fraction, an optional exponent. No digits gives 0. Only this plain
// decimal form is taken (no hexadecimal, infinity or NaN spellings).
double convertColumn(const char* start, const char* end) {
    const char* at = start;
    while (at < end && isSpace(*at))
        ++at;
    char number[lineBufferSize];
    size_t used = 0;
    auto take = [&](char c) {
        if (used + 1 < sizeof number)
            number[used++] = c;
    };
    if (at < end && (*at == '+' || *at == '-'))
        take(*at++);
    size_t digits = 0;
    for (; at < end && isDigit(*at); ++at, ++digits)
        take(*at);
    if (at < end && *at == '.') {
        take(*at++);
        for (; at < end && isDigit(*at); ++at, ++digits)
            take(*at);
    }
    if (digits == 0)
        return 0.0;
    if (at < end && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent < end && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        if (exponent < end && isDigit(*exponent)) {
            while (at < exponent)
                take(*at++);
            while (at < end && isDigit(*at))
                take(*at++);
        }
    }
    number[used] = '\0';
    return strtod(number, nullptr);
}

const char* findTab(const char* from, const char* end) {
    const void* found = memchr(from, '\t', static_cast<size_t>(end - from));
    return static_cast<const char*>(found);
}

// Columns A, B, C of a data line: A between T1 and T2, B between T2 and T3, C after the last
// tab TL; T1 is the first tab at position 22 or later. False when T1, T2 or T3 is missing.
bool parseDataLine(const Line& line, PathPoint& point) {
    if (line.length <= firstSeparatorPosition)
        return false;
    const char* end = line.start + line.length;
    const char* t1 = findTab(line.start + firstSeparatorPosition, end);
    const char* t2 = t1 ? findTab(t1 + 1, end) : nullptr;
    const char* t3 = t2 ? findTab(t2 + 1, end) : nullptr;
    if (!t3)
        return false;
    const char* tl = t3;
    for (const char* at = t3 + 1; at < end; ++at)
        if (*at == '\t')
            tl = at;
    const double a = convertColumn(t1 + 1, t2);
    const double b = convertColumn(t2 + 1, t3);
    const double c = convertColumn(tl + 1, end);
    // The file's third column is "up": x = A, y = C, z = -B.
    point = {a, c, -b};
    return true;
}

PathPoint* copyPoints(const std::vector<PathPoint>& points) {
    auto* array = new PathPoint[points.size()];
    for (size_t i = 0; i < points.size(); ++i)
        array[i] = points[i];
    return array;
}

}  // namespace

int loadPathPointsFromText(const char* text, size_t size, const char* name, PathPoint*& outPoints) {
    LineReader reader(text ? text : "", text ? size : 0);
    std::vector<PathPoint> points;
    Line line{};
    int count = 0;
    bool hasDigits = false;
    if (!reader.next(line)) {
        reportProblem(name, 1, "no header line");
    } else if (tooLong(line)) {
        reportProblem(name, 1, "header line longer than 99 characters");
    } else if (!headerCount(line, count, hasDigits)) {
        reportProblem(name, 1, "header line without a space before the point count");
    } else if (!hasDigits) {
        reportProblem(name, 1, "header line without a point count");
    } else if (count < 0) {
        reportProblem(name, 1, "negative point count");
    } else if (count > 0) {
        // A header's word is not trusted further than the lines the file really has.
        const size_t available = reader.remainingLines();
        points.reserve(static_cast<size_t>(count) < available ? static_cast<size_t>(count) : available);
        while (points.size() < static_cast<size_t>(count)) {
            if (!reader.next(line)) {
                reportProblem(name, reader.lineNumber() + 1, "fewer data lines than the point count");
                break;
            }
            if (tooLong(line)) {
                reportProblem(name, reader.lineNumber(), "data line longer than 99 characters");
                break;
            }
            PathPoint point{};
            if (!parseDataLine(line, point)) {
                reportProblem(name, reader.lineNumber(),
                              "data line without three tabs at or after position 22");
                break;
            }
            points.push_back(point);
        }
    }
    outPoints = copyPoints(points);
    return static_cast<int>(points.size());
}

int loadPathPoints(const char* fileName, PathPoint*& outPoints) {
    platform::FileBytes bytes;
    if (!platform::readWholeFile(fileName, bytes)) {
        // Which file and why first; the second line is the one the drive's loading has always given.
        const std::string why = std::string(fileName ? fileName : "") + ": cannot open the file: " + strerror(errno);
        reportError(reportSource, why.c_str());
        reportError("initAnimations", "file not opened\n");
        return 0;
    }
    return loadPathPointsFromText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), fileName, outPoints);
}
