// tools/teaser_check.cpp -- teaser-check DIR: a show directory checked as the show will use it.
//
// One line per finding ("file: severity: what [where]") and a summary. Exit status 1 when a
// finding would break the show (an error), 0 otherwise, 2 on a usage error; --help prints the
// usage with status 0.
#include <cstdio>
#include <cstring>
#include <string>

#include "log/message_log.h"
#include "tools/inspect/show_check.h"

int main(int argc, char** argv) {
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    if (argc != 2 || help) {
        std::fputs("usage: teaser-check DIR\n"
                   "Checks the show directory DIR (holding models/ and sound/) as the show will use it.\n"
                   "Exit status 1 when a finding would break the show.\n",
                   help ? stdout : stderr);
        return help ? 0 : 2;
    }
    setReportEcho(false);
    const inspect::ShowCheck check = inspect::checkShow(argv[1]);
    int counts[3] = {0, 0, 0};
    for (const inspect::Finding& finding : check.findings) {
        std::printf("%s\n", inspect::findingLine(finding).c_str());
        ++counts[static_cast<int>(finding.severity)];
    }
    std::printf("%s: %d files checked: %d errors, %d warnings, %d notes%s\n", argv[1], check.files,
                counts[static_cast<int>(inspect::Severity::Error)],
                counts[static_cast<int>(inspect::Severity::Warning)],
                counts[static_cast<int>(inspect::Severity::Note)],
                check.findings.empty() ? " (no findings)" : "");
    return counts[static_cast<int>(inspect::Severity::Error)] > 0 ? 1 : 0;
}
