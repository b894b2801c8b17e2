// tools/writers/tool_error.h -- how the asset tool stops when its input cannot be written.
//
// The asset tool runs at build time: a model or picture that does not fit its file format is a
// fault in a generator, so the tool says what is wrong and ends with a non-zero status, which
// fails the build, rather than writing a file our readers would misread.
#pragma once
#include <string>

namespace pack {

// Prints "make_assets: <message>" on standard error and ends the process with status 1.
[[noreturn]] void failTool(const std::string& message);

}  // namespace pack
