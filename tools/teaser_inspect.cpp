// tools/teaser_inspect.cpp -- teaser-inspect [--json] FILE...: what the show's readers see in each file.
//
// The kind of each file comes from its content. Exit status 0 when nothing would fail or look
// wrong in the show (notes allowed), 1 when a file has a warning or an error, 2 on a usage error;
// --help prints the usage with status 0.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "log/message_log.h"
#include "tools/inspect/inspect_file.h"

int main(int argc, char** argv) {
    bool json = false, help = false;
    std::vector<std::string> files;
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
        std::fputs("usage: teaser-inspect [--json] FILE...\n"
                   "Prints what the show's readers see in each 3DS model, point file, BMP picture\n"
                   "or music file. Exit status 1 when anything would fail or look wrong in the show.\n",
                   help ? stdout : stderr);
        return help ? 0 : 2;
    }
    // The readers' own report lines become findings; none reaches the console or messages.log.
    setReportEcho(false);
    std::vector<inspect::FileReport> reports;
    bool bad = false;
    for (const std::string& file : files) {
        reports.push_back(inspect::inspectFile(file));
        bad = bad || inspect::anyAtLeast(reports.back().findings, inspect::Severity::Warning);
        if (!json)
            std::fputs(inspect::reportText(reports.back()).c_str(), stdout);
    }
    if (json)
        std::fputs(inspect::reportsJson(reports).c_str(), stdout);
    return bad ? 1 : 0;
}
