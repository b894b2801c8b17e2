// tools/teaser_check.cpp -- teaser-check DIR: a show directory checked as the show will use it.
//
// One line per finding ("file: severity: what [where]") and a summary; --json prints the same as
// one JSON object; --index [--force] writes DIR/show.json after the check. Exit status 1 when a
// finding would break the show (an error) or the index is refused, 0 otherwise, 2 on a usage error;
// --help prints the usage with status 0. The command itself is tools/inspect/tool_commands.cpp.
#include "tools/inspect/tool_commands.h"

int main(int argc, char** argv) { return inspect::checkCommand(argc, argv); }
