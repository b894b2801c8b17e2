// tools/inspect/findings.h -- what the asset tools say about a file: facts and findings.
//
// A fact is what the show's readers see (a count, a name, a box); a finding is something that
// would fail (error), look wrong (warning) or only works here (note) in the show.
#pragma once
#include <string>
#include <vector>

namespace inspect {

enum class Severity { Note, Warning, Error };
const char* severityName(Severity severity);  // "note", "warning", "error"

struct Finding {
    Severity severity;
    std::string file;   // as the user named it, or relative to the show directory
    std::string what;   // one line, without a line break
    std::string where;  // the object, material, segment or tick range; may be empty
};

struct Fact {
    std::string name;
    std::string value;
};

struct FileReport {
    std::string file;
    std::string kind;  // "3DS model", "point file", "picture", "music" or "unknown"
    std::vector<Fact> facts;
    std::vector<Finding> findings;

    void fact(const std::string& name, const std::string& value) { facts.push_back({name, value}); }
    void addFinding(Severity severity, const std::string& what, const std::string& where = {}) {
        findings.push_back({severity, file, what, where});
    }
};

// True when some finding is at least as severe as `level`.
bool anyAtLeast(const std::vector<Finding>& findings, Severity level);

// "file: error: what [where]", one line, no line break.
std::string findingLine(const Finding& finding);
// The plain-text report: "== file (kind)", the facts as "  name: value", then the findings.
std::string reportText(const FileReport& report);
// A JSON array of the reports: {"file", "kind", "facts": [{"name", "value"}], "findings":
// [{"severity", "what", "where"}]}.
std::string reportsJson(const std::vector<FileReport>& reports);
std::string jsonString(const std::string& text);  // quoted and escaped

// Fixed notation with `decimals` places, in the C locale whatever the user's locale.
std::string number(double value, int decimals = 3);

// Collects the report lines of the show's readers while it lives, and keeps them off the console
// and the log (the tools turn them into findings). Not nestable; one per thread at a time.
class ReaderReports {
public:
    ReaderReports();
    ~ReaderReports();
    ReaderReports(const ReaderReports&) = delete;
    ReaderReports& operator=(const ReaderReports&) = delete;
    std::vector<std::string> lines;  // each without its line break

private:
    bool echoBefore;
};

}  // namespace inspect
