// platform/prompt.h -- a yes/no question asked on the terminal (or read from standard input).
//
// Stands in for the message box of the start-up question.
#pragma once
#include <cstdio>

namespace platform {

enum class Answer { Yes, No, Failed };

// Writes "caption: text [y/n] " to `out` and reads one answer line from `in`.
// End of input or a read failure gives Failed.
Answer askYesNo(const char* text, const char* caption, FILE* in = stdin, FILE* out = stdout);

}  // namespace platform
