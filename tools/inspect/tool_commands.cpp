// tools/inspect/tool_commands.cpp -- the arguments, output and exit status of the makers' tools.
#include "tools/inspect/tool_commands.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "log/message_log.h"
#include "tools/inspect/inspect_file.h"
#include "tools/inspect/show_index.h"

namespace inspect {

namespace {

// Turns command-line arguments into a run of the show check or the file inspector, and the
// findings into text or JSON on standard output and an exit status: 2 for wrong usage, 1 for
// findings that matter or an index not written, otherwise 0. checkCommand() runs checkShow() once,
// prints the result, and only then lists, hashes and writes the index if asked. Its text and JSON
// forms both take their totals from count(), so they agree. inspectCommand() works on single files
// instead. Both turn the report echo off before anything is read.
const char checkUsage[] =
    "usage: teaser-check [--json] DIR\n"
    "       teaser-check --index [--force] DIR\n"
    "Checks the show directory DIR (holding models/ and sound/) as the show will use it.\n"
    "Exit status 1 when a finding would break the show.\n"
    "  --json   the findings and the summary as one JSON object\n"
    "  --index  after the check, writes DIR/show.json: each file's path, size and SHA-256, for a\n"
    "           page that plays the show from its host; refused when the check finds an error\n"
    "  --force  writes the index even so\n";

// Matches exactly this severity and nothing above it, so the three totals never overlap.
int count(const ShowCheck& check, Severity severity) {
    int n = 0;
    for (const Finding& finding : check.findings)
        n += finding.severity == severity ? 1 : 0;
    return n;
}

}  // namespace

std::string checkSummary(const std::string& directory, const ShowCheck& check) {
    return directory + ": " + std::to_string(check.files) + " files checked: " +
           std::to_string(count(check, Severity::Error)) + " errors, " +
           std::to_string(count(check, Severity::Warning)) + " warnings, " +
           std::to_string(count(check, Severity::Note)) + " notes" +
           (check.findings.empty() ? " (no findings)" : "");
}

std::string checkJson(const std::string& directory, const ShowCheck& check) {
    std::string out = "{\"dir\": " + jsonString(directory) + ", \"files\": " + std::to_string(check.files) +
                      ",\n \"findings\": [";
    for (size_t i = 0; i < check.findings.size(); ++i) {
        const Finding& f = check.findings[i];
        out += std::string(i ? ",\n  " : "\n  ") + "{\"severity\": " + jsonString(severityName(f.severity)) +
               ", \"file\": " + jsonString(f.file) + ", \"what\": " + jsonString(f.what) +
               ", \"where\": " + jsonString(f.where) + "}";
    }
    // Without findings the bracket closes on the line that opened it; otherwise it goes on a line
    // of its own after the last entry.
    out += check.findings.empty() ? "],\n" : "\n ],\n";
    out += " \"errors\": " + std::to_string(count(check, Severity::Error)) +
           ", \"warnings\": " + std::to_string(count(check, Severity::Warning)) +
           ", \"notes\": " + std::to_string(count(check, Severity::Note)) + ",\n \"summary\": " +
           jsonString(checkSummary(directory, check)) + "}\n";
    return out;
}

// Options are only collected in the loop and judged after it, so their order does not matter: "DIR
// --json" works like "--json DIR".
int checkCommand(int argc, char** argv) {
    bool json = false, index = false, force = false, help = false, unknown = false;
    std::vector<std::string> directories;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Any other argument starting with a dash makes the call a usage error, except a lone "-",
        // which counts as a directory name.
        if (std::strcmp(arg, "--json") == 0)
            json = true;
        else if (std::strcmp(arg, "--index") == 0)
            index = true;
        else if (std::strcmp(arg, "--force") == 0)
            force = true;
        else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
            help = true;
        else if (arg[0] == '-' && arg[1] != '\0')
            unknown = true;
        else
            directories.push_back(arg);
    }
    // Asked for, the usage is the answer (standard output, status 0); otherwise a usage error.
    if (help && argc == 2) {
        std::fputs(checkUsage, stdout);
        return 0;
    }
    // Help mixed with other arguments counts as wrong usage. --json excludes --index, and --force
    // means nothing without --index, so "--force DIR" ends here with status 2.
    if (help || unknown || directories.size() != 1 || (json && index) || (force && !index)) {
        std::fputs(checkUsage, stderr);
        return 2;
    }
    const std::string& directory = directories.front();
    // The readers' own report lines are the findings; none reaches the console.
    setReportEcho(false);
    const ShowCheck check = checkShow(directory);
    // Only errors decide the status; a show with warnings and notes alone still gives 0.
    const int errors = count(check, Severity::Error);
    if (json) {
        std::fputs(checkJson(directory, check).c_str(), stdout);
        return errors > 0 ? 1 : 0;
    }
    for (const Finding& finding : check.findings)
        std::printf("%s\n", findingLine(finding).c_str());
    std::printf("%s\n", checkSummary(directory, check).c_str());
    if (!index)
        return errors > 0 ? 1 : 0;

    // Standard output may be buffered when it goes to a file or pipe. Flushing puts the findings
    // ahead of the messages on standard error when both end up in one place.
    std::fflush(stdout);
    // Refusing comes before any file is hashed or written, so a show.json from an earlier run
    // stays as it was.
    if (errors > 0 && !force) {
        std::fprintf(stderr, "teaser-check: %s not indexed: the show would fail there (--force indexes it anyway)\n",
                     directory.c_str());
        return 1;
    }
    std::vector<IndexedFile> files;
    std::string problem;
    // The second step runs only if the first succeeded, so `problem` holds the message of the step
    // that failed.
    if (!indexShow(directory, files, problem) || !writeShowIndex(directory, showIndexJson(files), problem)) {
        std::fprintf(stderr, "teaser-check: %s not indexed: %s\n", directory.c_str(), problem.c_str());
        return 1;
    }
    // Declared as unsigned long long to match %llu, since uint64_t is another type on some
    // platforms.
    unsigned long long bytes = 0;
    for (const IndexedFile& file : files)
        bytes += file.size;
    std::printf("%s/%s: %zu files indexed, %llu bytes%s\n", directory.c_str(), showIndexFile, files.size(), bytes,
                errors > 0 ? " (with errors, as --force asked)" : "");
    // An index written with --force gives status 0 even though the check found errors.
    return 0;
}

int inspectCommand(int argc, char** argv) {
    bool json = false, help = false;
    std::vector<std::string> files;
    // Everything but --json, --help and -h is taken as a file name, even when it starts with a
    // dash.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            help = true;
        else
            files.push_back(argv[i]);
    }
    // Asked for, the usage is the answer (standard output, status 0); without files it is an error.
    if (files.empty() || help) {
        // Help wins over any files named with it: the usage goes to standard output and no file is
        // read.
        std::fputs("usage: teaser-inspect [--json] FILE...\n"
                   "Prints what the show's readers see in each 3DS model, point file, BMP picture\n"
                   "or music file. Exit status 1 when anything would fail or look wrong in the show.\n",
                   help ? stdout : stderr);
        return help ? 0 : 2;
    }
    // The readers' own report lines become findings; none reaches the console or messages.log.
    setReportEcho(false);
    std::vector<FileReport> reports;
    bool bad = false;
    // A bad file does not end the loop. Text is printed as each file is done, while JSON waits for
    // all reports because it is written in one go.
    for (const std::string& file : files) {
        reports.push_back(inspectFile(file));
        // Stricter than checkCommand(): a warning is enough for status 1 here. Once set, the flag
        // stays set whatever the later files give.
        bad = bad || anyAtLeast(reports.back().findings, Severity::Warning);
        if (!json)
            std::fputs(reportText(reports.back()).c_str(), stdout);
    }
    if (json)
        std::fputs(reportsJson(reports).c_str(), stdout);
    return bad ? 1 : 0;
}

}  // namespace inspect
