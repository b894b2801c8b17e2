// tools/make_icons.cpp -- writes the programs' menu icons for the install.
//
// Usage: make_icons <outdir>: writes <outdir>/icons/hicolor/<size>x<size>/apps/<program>.png for
// each program and size (tools/pack/icons.h), the tree that is installed under share/icons/.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/pack/icons.h"
#include "tools/writers/tool_error.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <outdir>\n");
        return 2;
    }
    for (const pack::OutputFile &file : pack::programIcons()) {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error)
            pack::failTool("cannot create " + path.parent_path().string() + ": " + error.message());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out)
            pack::failTool("cannot write " + path.string());
    }
    return 0;
}
