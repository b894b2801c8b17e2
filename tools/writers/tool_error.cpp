// tools/writers/tool_error.cpp -- how the asset tool stops when its input cannot be written.
#include "tools/writers/tool_error.h"

#include <cstdio>
#include <cstdlib>

namespace pack {

void failTool(const std::string& message) {
    std::fprintf(stderr, "make_assets: %s\n", message.c_str());
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace pack
