// web/tools_main.cpp -- the makers' tools on the web: teaser-check and teaser-inspect in one module.
//
// The page's worker (web/page/check_worker.js) writes a show folder into the module's file system
// and runs a tool by name: callMain(["check", "--json", "/show"]) or callMain(["inspect", "--json",
// FILE...]); the rest are the tool's own arguments, and the status is its exit status (2 for a
// name that is no tool). No GL, no window.
#include <cstdio>
#include <cstring>

#include "tools/inspect/tool_commands.h"

int main(int argc, char** argv) {
    int status = 2;
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0)
        status = inspect::checkCommand(argc - 1, argv + 1);
    else if (argc >= 2 && std::strcmp(argv[1], "inspect") == 0)
        status = inspect::inspectCommand(argc - 1, argv + 1);
    else
        std::fputs("usage: check [--json] DIR | check --index [--force] DIR | inspect [--json] FILE...\n", stderr);
    // The module lives on after main for the next command, so nothing flushes its output but this.
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}
