// tests/platform/prompt_test.cpp -- the start-up question read from a stream that is not a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/prompt.h"

namespace {

using platform::Answer;

constexpr const char* questionText = "Running Fullscreen Mode?";
constexpr const char* questionCaption = "Switch to FullScreen?";
constexpr const char* questionLine = "Switch to FullScreen?: Running Fullscreen Mode? [y/n] \n";

// Asks with `input` on a memory stream and keeps what was written.
class PromptTest : public ::testing::Test {
protected:
    Answer ask(const std::string& input) {
        FILE* in = streamWith(input);
        char* outBuffer = nullptr;
        size_t outSize = 0;
        FILE* out = open_memstream(&outBuffer, &outSize);
        const Answer answer = platform::askYesNo(questionText, questionCaption, in, out);
        fclose(out);
        written.assign(outBuffer, outSize);
        free(outBuffer);
        fclose(in);
        return answer;
    }
    // A readable stream holding `text` (also when empty, which memory streams refuse).
    static FILE* streamWith(const std::string& text) {
        FILE* file = tmpfile();
        if (file) {
            fwrite(text.data(), 1, text.size(), file);
            rewind(file);
        }
        return file;
    }
    size_t questionsAsked() const {
        size_t count = 0;
        for (size_t at = written.find(questionLine); at != std::string::npos;
             at = written.find(questionLine, at + 1))
            ++count;
        return count;
    }
    std::string written;
};

struct AnswerCase {
    const char* name;
    const char* input;
    Answer expected;
    size_t questions; // how often the question was put
};
const AnswerCase answerCases[] = {
    {"LowerN", "n\n", Answer::No, 1},
    {"UpperN", "N\n", Answer::No, 1},
    {"No", "no\n", Answer::No, 1},
    {"MixedNo", "nO\n", Answer::No, 1},
    {"LowerY", "y\n", Answer::Yes, 1},
    {"Yes", "YES\n", Answer::Yes, 1},
    {"Blanks", "  n \t\n", Answer::No, 1},
    {"CarriageReturn", "n\r\n", Answer::No, 1},
    {"NoNewline", "n", Answer::No, 1},
    {"EmptyLineIsDefaultYes", "\n", Answer::Yes, 1},
    {"EndOfInput", "", Answer::Failed, 1},
    {"UnknownThenNo", "maybe\nn\n", Answer::No, 2},
    {"UnknownThenEnd", "maybe\n", Answer::Failed, 2},
    {"NoPrefixIsNotNo", "nope\nn\n", Answer::No, 2},
    {"TooLongThenNo", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\nn\n", Answer::No, 2},
    {"ThreeUnknownGiveUp", "a\nb\nc\nn\n", Answer::Failed, 3},
};

class PromptAnswerTest : public PromptTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PromptAnswerTest, ReadsTheAnswer) {
    const AnswerCase& c = GetParam();
    EXPECT_EQ(ask(c.input), c.expected);
    // Piped input echoes nothing, so each question's line is ended by the prompt itself.
    EXPECT_EQ(questionsAsked(), c.questions) << written;
    EXPECT_EQ(written.size(), c.questions * std::string(questionLine).size()) << written;
}

INSTANTIATE_TEST_SUITE_P(Table, PromptAnswerTest, ::testing::ValuesIn(answerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& p) {
                             return std::string(p.param.name);
                         });

// Only one line is taken: what follows stays for whoever reads standard input next.
TEST_F(PromptTest, ReadsOnlyTheAnswerLine) {
    FILE* in = streamWith("n\nrest\n");
    FILE* out = fopen("/dev/null", "w");
    ASSERT_TRUE(in && out);
    EXPECT_EQ(platform::askYesNo(questionText, questionCaption, in, out), Answer::No);
    char rest[16] = {};
    ASSERT_NE(fgets(rest, sizeof rest, in), nullptr);
    EXPECT_STREQ(rest, "rest\n");
    fclose(in);
    fclose(out);
}

// A stream that cannot be read fails the question, which the entry takes as full screen.
TEST_F(PromptTest, ReadFailureFails) {
    char buffer[8] = {};
    FILE* writeOnly = fmemopen(buffer, sizeof buffer, "w");
    FILE* out = fopen("/dev/null", "w");
    ASSERT_TRUE(writeOnly && out);
    EXPECT_EQ(platform::askYesNo(questionText, questionCaption, writeOnly, out), Answer::Failed);
    fclose(writeOnly);
    fclose(out);
}

} // namespace
