// tools/inspect/tool_commands.h -- the makers' tools as commands: teaser-check and teaser-inspect.
//
// Each takes its program's arguments (argv[0] is not read) and returns its exit status, printing on
// standard output and standard error as the program does. The native programs are thin mains over
// them; the web build runs both from one module by name. Main thread.
#pragma once
#include <string>

#include "tools/inspect/show_check.h"

namespace inspect {

// teaser-check [--json] DIR | --index [--force] DIR
int checkCommand(int argc, char** argv);
// teaser-inspect [--json] FILE...
int inspectCommand(int argc, char** argv);

// The check's last line: "DIR: N files checked: E errors, W warnings, N notes[ (no findings)]".
std::string checkSummary(const std::string& directory, const ShowCheck& check);
// The check as one JSON object: {"dir", "files", "findings": [{"severity", "file", "what",
// "where"}], "errors", "warnings", "notes", "summary"}, the findings in the text's order.
std::string checkJson(const std::string& directory, const ShowCheck& check);

}  // namespace inspect
