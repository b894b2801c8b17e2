// platform/prompt_posix.cpp -- the start-up yes/no question on the terminal or standard input.
#include "platform/prompt.h"

#include <cctype>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

// An answer is a short word; anything longer is not one of ours and is only consumed.
constexpr size_t longestAnswer = 16;
// Unrecognised lines are asked again this often in all; after that the question counts as failed,
// so that a stream of unrelated text cannot keep the program from starting.
constexpr int maxAttempts = 3;

enum class ReadResult { Line, End };

// Reads one line of at most longestAnswer characters (the rest of a longer line is consumed and
// marks it unrecognisable). A last line without a newline still counts.
ReadResult readLine(FILE* in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c;
    bool any = false;
    while ((c = fgetc(in)) != EOF) {
        any = true;
        if (c == '\n')
            return ReadResult::Line;
        if (line.size() < longestAnswer)
            line += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else
            tooLong = true;
    }
    return any && !ferror(in) ? ReadResult::Line : ReadResult::End;
}

std::string trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

} // namespace

Answer askYesNo(const char* text, const char* caption, FILE* in, FILE* out) {
    // Typed answers echo their own newline; piped ones do not, so we end the question's line.
    const int inFd = fileno(in);
    const bool terminal = inFd >= 0 && isatty(inFd);
    std::string line;
    bool tooLong = false;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        fprintf(out, "%s: %s [y/n] ", caption, text);
        fflush(out);
        const ReadResult result = readLine(in, line, tooLong);
        if (!terminal) {
            fputc('\n', out);
            fflush(out);
        }
        if (result == ReadResult::End)
            return Answer::Failed;
        const std::string word = trimmed(line);
        if (tooLong)
            continue;
        // An empty line is Enter on the default button, which is Yes.
        if (word.empty() || word == "y" || word == "yes")
            return Answer::Yes;
        if (word == "n" || word == "no")
            return Answer::No;
    }
    return Answer::Failed;
}

} // namespace platform
