// platform/prompt.h -- a yes/no question asked on the terminal (or read from standard input).
//
// Stands in for the message box of the start-up question. Main thread; blocks until answered.
#pragma once
#include <cstdio>

namespace platform {

enum class Answer { Yes, No, Failed };

// Writes "caption: text [y/n] " to `out` and reads one answer line from `in`, also when `in` is
// not a terminal. y, yes, n, no in any case, surrounding blanks ignored; an empty line is Yes (the
// default button). Another line asks again, up to three times in all, then gives Failed. End of
// input or a read failure gives Failed.
Answer askYesNo(const char* text, const char* caption, FILE* in = stdin, FILE* out = stdout);

} // namespace platform
