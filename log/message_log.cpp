// log/message_log.cpp -- the error and warning record in messages.log.
#include "log/message_log.h"

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// One lock for console and log together, so a line is never torn or interleaved and the
// console and the log see the lines in the same order.
// Never destroyed: the loader thread may still report while the process runs its exit handlers.
std::mutex& reportMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

ReportSink reportSink = nullptr;
void* reportSinkUser = nullptr;
bool reportEcho = true;

void writeConsole(const std::string& line) {
    fwrite(line.data(), 1, line.size(), stdout);
    fflush(stdout);
}

void report(const char* level, const char* source, const char* message) {
    const std::string line = formatReport(level, source, message);
    std::lock_guard<std::mutex> lock(reportMutex());
    if (reportEcho) {
        writeConsole(line);
        messageLog.appendLocked(line);
    }
    if (reportSink)
        reportSink(line, reportSinkUser);
}

}  // namespace

MessageLog messageLog;

std::string reportMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string message = reportMessageV(format, arguments);
    va_end(arguments);
    return message;
}

std::string reportMessageV(const char* format, va_list arguments) {
    char message[reportMessageLimit + 1];
    vsnprintf(message, sizeof message, format ? format : "", arguments);
    return message;
}

std::string cutReportMessage(const std::string& message) { return message.substr(0, reportMessageLimit); }

std::string formatReport(const char* level, const char* source, const char* message) {
    std::string line = level;
    line += " in ";
    line += source ? source : "";
    line += ": ";
    line += message ? message : "";
    line += '\n';
    return line;
}

MessageLog::MessageLog(const char* path) : file(path ? fopen(path, "a") : nullptr) {
    if (file || !path)
        return;
    // Said once, on the console: every later report still reaches it, none reaches the log.
    const std::string line = formatReport("Warning", "MessageLog",
                                          (std::string("cannot open ") + path + " for appending (" +
                                           strerror(errno) + "); reports go to the console only")
                                              .c_str());
    std::lock_guard<std::mutex> lock(reportMutex());
    writeConsole(line);
}

MessageLog::~MessageLog() {
    std::lock_guard<std::mutex> lock(reportMutex());
    if (file)
        fclose(file);
    file = nullptr;
}

void MessageLog::append(const std::string& line) {
    std::lock_guard<std::mutex> lock(reportMutex());
    appendLocked(line);
}

void MessageLog::appendLocked(const std::string& line) {
    if (!file)
        return;
    // One write per line and a flush at once: a killed process keeps every report already made.
    fwrite(line.data(), 1, line.size(), file);
    fflush(file);
}

void MessageLog::error(const char* source, const char* message) { append(formatReport("Error", source, message)); }

void MessageLog::warning(const char* source, const char* message) {
    append(formatReport("Warning", source, message));
}

void MessageLog::info(const char* source, const char* message) { append(formatReport("Info", source, message)); }

void reportError(const char* source, const char* message) { report("Error", source, message); }

void reportWarning(const char* source, const char* message) {
    report("Warning", source, message);
}

void reportInfo(const char* source, const char* message) { report("Info", source, message); }

bool setReportEcho(bool echo) {
    std::lock_guard<std::mutex> lock(reportMutex());
    const bool previous = reportEcho;
    reportEcho = echo;
    return previous;
}

void setReportSink(ReportSink sink, void* user) {
    std::lock_guard<std::mutex> lock(reportMutex());
    reportSink = sink;
    reportSinkUser = user;
}
