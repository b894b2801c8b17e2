// tests/log/message_log_test.cpp -- report lines on the console and in messages.log: format,
// appending across runs, messages taken as they stand, whole lines from concurrent reporters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "log/message_log.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/test_paths.h"

namespace {

using testsupport::makeScratchDir;
using testsupport::StdoutToFile;
using testsupport::readFile;
using testsupport::writeFile;


// Splits at each newline and drops it. A final newline adds no empty entry, an empty text gives no
// lines, and a blank line in the middle is kept as an empty string.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The program's own log is messages.log in the working directory it was started in. Other test
// programs may append to the same file at the same time, so each test marks its sources.
const std::string programLog = "messages.log";
// The process id keeps this program's lines apart from those of other processes writing to the
// same log; in process 4711 it gives "pid4711-". All tests of one run share it, so each test adds
// a source name of its own.
std::string marker() { return "pid" + std::to_string(getpid()) + "-"; }

using ReportFunction = void (*)(const char*, const char*);
using LogMember = void (MessageLog::*)(const char*, const char*);

// One row drives both tests of the suite: `report` is the free function, `member` the matching
// MessageLog member, and both have to produce the same `expected` text. That text carries a
// placeholder because the process id in the source is known only at run time.
struct FormatCase {
    const char* name;
    ReportFunction report;
    LogMember member;
    const char* source;
    const char* message;
    const char* expected; // %S stands for the marked source
};
// The row with percent signs would come out garbled if source or message were ever used as a
// printf format. The row with its own newline shows that the closing newline is added whatever the
// message ends with.
const FormatCase formatCases[] = {
    {"Error", reportError, &MessageLog::error, "Import3DS", "Unable to find the file: models/x.3DS!",
     "Error in %S: Unable to find the file: models/x.3DS!\n"},
    {"Warning", reportWarning, &MessageLog::warning, "ProcessNextChunk",
     "This 3DS file is over version 3 so it may load incorrectly",
     "Warning in %S: This 3DS file is over version 3 so it may load incorrectly\n"},
    {"Info", reportInfo, &MessageLog::info, "loadObjects", "cannot draw nollo",
     "Info in %S: cannot draw nollo\n"},
    {"PercentSignsAsTheyStand", reportError, &MessageLog::error, "src%d", "100% %s%n %x %%",
     "Error in %S: 100% %s%n %x %%\n"},
    {"OwnNewlineGivesBlankLine", reportError, &MessageLog::error, "initAnimations", "file not opened\n",
     "Error in %S: file not opened\n\n"},
    {"EmptyMessage", reportWarning, &MessageLog::warning, "plux", "", "Warning in %S: \n"},
};

class MessageLogFormatTest : public ::testing::TestWithParam<FormatCase> {
protected:
    std::string source() const { return marker() + GetParam().source; }
    std::string expected() const {
        std::string line = GetParam().expected;
        // Replaces the first %S only, so "Info in %S: cannot draw nollo" becomes "Info in
        // pid4711-loadObjects: cannot draw nollo". Every row needs a %S: without one, find returns
        // npos and replace throws std::out_of_range. The lower-case %s in a message is left alone.
        line.replace(line.find("%S"), 2, source());
        return line;
    }
};

TEST_P(MessageLogFormatTest, ReportWritesTheSameLineToConsoleAndLog) {
    const std::string dir = makeScratchDir(std::string("log_format_") + GetParam().name);
    // The log may hold lines of earlier runs, so its size is noted first and only the text beyond
    // it is examined.
    const size_t logBefore = readFile(programLog).size();
    {
        // The inner block ends the capture's lifetime before console.txt is read below.
        StdoutToFile console(dir + "/console.txt");
        GetParam().report(source().c_str(), GetParam().message);
    }
    EXPECT_EQ(readFile(dir + "/console.txt"), expected());
    const std::string logAdded = readFile(programLog).substr(logBefore);
    // Searches instead of comparing for equality, since another program may have appended its own
    // lines in the meantime.
    EXPECT_NE(logAdded.find(expected()), std::string::npos) << logAdded;
}

TEST_P(MessageLogFormatTest, LogMemberAppendsTheLineOnly) {
    const std::string dir = makeScratchDir(std::string("log_member_") + GetParam().name);
    {
        StdoutToFile console(dir + "/console.txt");
        // This log is private to the test, which is why its whole content can be compared exactly
        // below.
        MessageLog log((dir + "/messages.log").c_str());
        ASSERT_TRUE(log.isOpen());
        (log.*GetParam().member)(source().c_str(), GetParam().message);
    }
    EXPECT_EQ(readFile(dir + "/messages.log"), expected());
    // The member writes to its file alone; the console copy belongs to the free report functions.
    EXPECT_EQ(readFile(dir + "/console.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Table, MessageLogFormatTest, ::testing::ValuesIn(formatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& p) {
                             // The row's name becomes part of the test name, so it must be unique
                             // in the table and made of letters, digits or underscores. It also
                             // names the scratch directories, which keeps the rows apart.
                             return std::string(p.param.name);
                         });

// The asset tools turn reports into findings of their own: with the echo off a report reaches
// only the sink; turned on again, console and log get the next one.
TEST(MessageLog, EchoOffLeavesTheReportToTheSink) {
    const std::string dir = makeScratchDir("log_echo");
    const std::string source = marker() + "echo";
    std::vector<std::string> sunk;
    // A lambda without captures has no access to `sunk`, so the vector travels through the user
    // pointer. The sink receives the finished line, newline included.
    setReportSink([](const std::string& line, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                  &sunk);
    const size_t logBefore = readFile(programLog).size();
    {
        StdoutToFile console(dir + "/console.txt");
        // setReportEcho returns the previous setting: true here because the echo starts on, false
        // at the second call because this one turned it off.
        EXPECT_TRUE(setReportEcho(false));
        reportWarning(source.c_str(), "quiet");
        EXPECT_FALSE(setReportEcho(true));
        reportWarning(source.c_str(), "heard");
    }
    // The sink holds a pointer to the local vector, so it is removed before the vector goes away;
    // a later report would otherwise write through a dangling pointer.
    setReportSink(nullptr, nullptr);
    EXPECT_EQ(sunk, (std::vector<std::string>{"Warning in " + source + ": quiet\n",
                                              "Warning in " + source + ": heard\n"}));
    EXPECT_EQ(readFile(dir + "/console.txt"), "Warning in " + source + ": heard\n");
    const std::string logAdded = readFile(programLog).substr(logBefore);
    EXPECT_EQ(logAdded.find(source + ": quiet"), std::string::npos) << logAdded;
    EXPECT_NE(logAdded.find(source + ": heard"), std::string::npos) << logAdded;
}

TEST(MessageLog, TwoRunsAppendOlderFirst) {
    const std::string dir = makeScratchDir("log_two_runs");
    const std::string path = dir + "/messages.log";
    // Text already in the file shows that opening appends; truncating would lose this line.
    ASSERT_TRUE(writeFile(path, "Error in earlier: run\n"));
    {
        // The block destroys the first log before the second one opens the same path, as two
        // successive runs would.
        MessageLog first(path.c_str());
        first.error("first", "one");
    }
    {
        MessageLog second(path.c_str());
        second.error("second", "two");
    }
    EXPECT_EQ(readFile(path), "Error in earlier: run\nError in first: one\nError in second: two\n");
}

// A process that is killed keeps every line already reported: nothing waits in a buffer.
TEST(MessageLog, LineReachesTheFileAtOnce) {
    const std::string dir = makeScratchDir("log_flush");
    const std::string path = dir + "/messages.log";
    MessageLog log(path.c_str());
    log.warning("ProcessNextChunk", "kept");
    // Read while `log` is still alive, so a line held back until the destructor would be missing
    // here.
    EXPECT_EQ(readFile(path), "Warning in ProcessNextChunk: kept\n");
}

TEST(MessageLog, UnopenableFileIsIgnored) {
    const std::string dir = makeScratchDir("log_unopenable");
    const std::string path = dir + "/no/such/dir/messages.log";
    testsupport::StdoutToFile console(dir + "/console.txt");
    MessageLog log(path.c_str());
    // The constructor has already reported its failure, so stdout is given back now, while `log`
    // stays in scope for the checks that follow.
    console.restore();
    EXPECT_EQ(readFile(dir + "/console.txt"), "Warning in MessageLog: cannot open " + path +
                                  " for appending (No such file or directory); reports go to the console only\n");
    EXPECT_FALSE(log.isOpen());
    // Writing to a log that never opened has to be harmless and must not create the file.
    log.error("source", "message");
    EXPECT_EQ(readFile(path), "");
}

// Three threads report at once; every line arrives whole, once, in the same order on the console
// and in the log.
TEST(MessageLog, ConcurrentReportsGiveWholeLines) {
    constexpr int reportsPerThread = 1500;
    const std::string dir = makeScratchDir("log_concurrent");
    const std::string tag = marker() + "concurrent";
    // Makes each line well over 200 characters long, so that 4500 lines give concurrent writes
    // ample room to mix.
    const std::string padding(180, 'x');
    const ReportFunction functions[] = {reportError, reportWarning, reportInfo};
    // Parallel to `functions`: index t picks the reporter and the level word it prints.
    const char* const levels[] = {"Error", "Warning", "Info"};

    std::vector<std::string> expected;
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < reportsPerThread; ++i)
            expected.push_back(std::string(levels[t]) + " in " + tag + ": thread " + std::to_string(t) +
                               " report " + std::to_string(i) + " " + padding);

    const size_t logBefore = readFile(programLog).size();
    {
        StdoutToFile console(dir + "/console.txt");
        std::vector<std::thread> threads;
        // Each thread takes its own copy of t, because the loop goes on changing it. Everything
        // else is captured by reference and outlives the threads, which are joined inside this
        // block.
        for (int t = 0; t < 3; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < reportsPerThread; ++i) {
                    const std::string message =
                        "thread " + std::to_string(t) + " report " + std::to_string(i) + " " + padding;
                    functions[t](tag.c_str(), message.c_str());
                }
            });
        // Joining comes before the capture ends, so no report misses console.txt; destroying a
        // joinable std::thread would also terminate the program.
        for (auto& thread : threads)
            thread.join();
    }

    const std::vector<std::string> consoleLines = splitLines(readFile(dir + "/console.txt"));
    std::vector<std::string> logLines;
    // Drops lines other programs added meanwhile, which would upset the comparison with the
    // console.
    for (const auto& line : splitLines(readFile(programLog).substr(logBefore)))
        if (line.find(tag) != std::string::npos)
            logLines.push_back(line);

    // Compared unsorted, as the order itself must agree between console and log.
    EXPECT_EQ(consoleLines, logLines);
    // How the threads interleave differs from run to run, so the check for lost, doubled or torn
    // lines sorts both sides first.
    std::vector<std::string> sortedConsole = consoleLines;
    std::sort(sortedConsole.begin(), sortedConsole.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedConsole, expected);
}

} // namespace
