// paths/point_file.h -- reads a path point file (header with a count, tab-separated columns).
#pragma once
#include <cstddef>

#include "paths/path_curve.h"

// Reads `fileName`; on success `outPoints` receives a new[] array the caller owns (delete[]),
// and the result is the number of points in it. A file that cannot be opened is reported and
// gives 0 with `outPoints` unchanged.
int loadPathPoints(const char* fileName, PathPoint*& outPoints);
// The same from text in memory (tests, fuzzer); `name` is used in reports.
int loadPathPointsFromText(const char* text, size_t size, const char* name, PathPoint*& outPoints);
