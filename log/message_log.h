// log/message_log.h -- the error and warning record in messages.log, and the report functions.
//
// Every report is one whole line on standard output and the same line appended to the log,
// also when the loader thread and the main thread report at the same moment. Messages are
// written as they stand: they are never used as a format.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

class MessageLog {
public:
    // Opens `path` for appending in text mode; with no file, reports still reach the console, and
    // one warning line there says why the log is missing.
    explicit MessageLog(const char* path = "messages.log");
    virtual ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void error(const char* source, const char* message);
    void warning(const char* source, const char* message);
    void info(const char* source, const char* message);

    bool isOpen() const { return file != nullptr; }

    // Appends a finished line; the caller holds the report lock.
    void appendLocked(const std::string& line);

private:
    void append(const std::string& line);
    FILE* file;
};

// The one log of the program, opened before main runs and closed at exit.
extern MessageLog messageLog;

void reportError(const char* source, const char* message);
void reportWarning(const char* source, const char* message);
void reportInfo(const char* source, const char* message);

// "Error in <source>: <message>\n" and its two siblings.
std::string formatReport(const char* level, const char* source, const char* message);

// A report's message text is at most reportMessageLimit characters: longer texts (a long file
// name, a detail inside a detail) are cut there, as a fixed buffer of 255 bytes held them.
constexpr size_t reportMessageLimit = 254;
// A message made from a printf format and its arguments, cut to reportMessageLimit characters.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string reportMessage(const char* format, ...);
std::string reportMessageV(const char* format, va_list arguments);
// `message` cut to reportMessageLimit characters.
std::string cutReportMessage(const std::string& message);

// Test hook: every report line also goes to the sink (nullptr: none). Not thread-safe to swap
// while another thread reports; tests set it in SetUp and clear it in TearDown.
using ReportSink = void (*)(const std::string& line, void* user);
void setReportSink(ReportSink sink, void* user);
// With false, report lines reach only the sink: neither the console nor the log (the asset tools,
// which turn the readers' reports into findings of their own). True, the default, restores both.
// Returns the setting it replaces.
bool setReportEcho(bool echo);
