// tools/inspect/findings.cpp -- formatting of facts and findings, and the readers' report capture.
#include "tools/inspect/findings.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "log/message_log.h"

namespace inspect {

// Turns facts and findings into plain text and JSON, and captures what the show's readers report.
// Both report writers walk a FileReport in stored order and take the severity words from one
// function; the JSON writer passes each string of the report through the same escaping. The
// capture class works apart from them: its constructor points the report sink at its own list of
// lines, the sink function appends there, and the destructor takes the sink away again.
const char* severityName(Severity severity) {
    switch (severity) {
    case Severity::Note:
        return "note";
    case Severity::Warning:
        return "warning";
    case Severity::Error:
        return "error";
    }
    return "error";
}

// Compares the enum values as numbers, so Severity must stay declared from mildest to worst. An
// empty list gives false for any level.
bool anyAtLeast(const std::vector<Finding>& findings, Severity level) {
    for (const Finding& f : findings)
        if (static_cast<int>(f.severity) >= static_cast<int>(level))
            return true;
    return false;
}

std::string findingLine(const Finding& finding) {
    std::string line = finding.file + ": " + severityName(finding.severity) + ": " + finding.what;
    if (!finding.where.empty())
        line += " [" + finding.where + "]";
    return line;
}

std::string reportText(const FileReport& report) {
    std::string text = "== " + report.file + " (" + report.kind + ")\n";
    for (const Fact& fact : report.facts)
        text += "  " + fact.name + ": " + fact.value + "\n";
    for (const Finding& finding : report.findings)
        text += findingLine(finding) + "\n";
    return text;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // The unsigned type matters: as a negative char, a byte from 0x80 up would be sign-extended in
    // the hexadecimal output below.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // Names from files are bytes, not always UTF-8: control characters and anything
            // beyond ASCII are escaped by byte value, so that the output stays valid JSON.
            if (c < 0x20 || c >= 0x80) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string reportsJson(const std::vector<FileReport>& reports) {
    std::string out = "[";
    for (size_t r = 0; r < reports.size(); ++r) {
        const FileReport& report = reports[r];
        // The comma goes before each report but the first; with no reports the array is still
        // closed and valid.
        out += r ? ",\n {" : "\n {";
        out += "\"file\": " + jsonString(report.file) + ", \"kind\": " + jsonString(report.kind) +
               ",\n  \"facts\": [";
        for (size_t i = 0; i < report.facts.size(); ++i)
            out += std::string(i ? ", " : "") + "{\"name\": " + jsonString(report.facts[i].name) +
                   ", \"value\": " + jsonString(report.facts[i].value) + "}";
        out += "],\n  \"findings\": [";
        for (size_t i = 0; i < report.findings.size(); ++i) {
            const Finding& f = report.findings[i];
            out += std::string(i ? ", " : "") + "{\"severity\": " + jsonString(severityName(f.severity)) +
                   ", \"what\": " + jsonString(f.what) + ", \"where\": " + jsonString(f.where) + "}";
        }
        out += "]}";
    }
    return out + "\n]\n";
}

std::string number(double value, int decimals) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << value;
    return out.str();
}

namespace {

void collect(const std::string& line, void* user) {
    auto* lines = static_cast<std::vector<std::string>*>(user);
    std::string text = line;
    // Trailing breaks go first; the replacement below would otherwise turn a final line feed into
    // a trailing space.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // Some reader messages carry a line break of their own inside.
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    lines->push_back(text);
}

}  // namespace

// The list of lines is declared before echoBefore and so already exists when its address goes to
// the sink.
ReaderReports::ReaderReports() : echoBefore(setReportEcho(false)) { setReportSink(&collect, &lines); }

// The sink is cleared before the members are destroyed, so it is not left pointing at a dead list.
// It is set to none, not to an earlier sink, which is why two captures cannot nest.
ReaderReports::~ReaderReports() {
    setReportSink(nullptr, nullptr);
    setReportEcho(echoBefore);
}

}  // namespace inspect
