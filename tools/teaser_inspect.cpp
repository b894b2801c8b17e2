// tools/teaser_inspect.cpp -- teaser-inspect [--json] FILE...: what the show's readers see in each file.
//
// The kind of each file comes from its content. Exit status 0 when nothing would fail or look
// wrong in the show (notes allowed), 1 when a file has a warning or an error, 2 on a usage error;
// --help prints the usage with status 0. The command itself is tools/inspect/tool_commands.cpp.
#include "tools/inspect/tool_commands.h"

int main(int argc, char** argv) { return inspect::inspectCommand(argc, argv); }
