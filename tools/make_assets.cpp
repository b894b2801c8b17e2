// tools/make_assets.cpp -- writes the whole asset pack (models/, sound/) into a directory.
//
// Usage: make_assets <outdir>. Files whose bytes are already on disk are left untouched, so a
// rebuild does not disturb a show that is reading them. Any fault ends the tool with status 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_read.h"
#include "tools/pack/pack.h"
#include "tools/writers/tool_error.h"

namespace {

bool sameBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) != bytes.size())
        return false;
    std::string old;
    int readError = 0;
    return platform::readWholeFile(path.c_str(), old, &readError) && readError == 0 && old == bytes;
}

// Written to a neighbour first and renamed over the old file, so that no reader sees half a file.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        pack::failTool("cannot create " + path.parent_path().string() + ": " + error.message());
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            pack::failTool("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
        pack::failTool("cannot rename " + temporary.string() + " to " + path.string() + ": " +
                       error.message());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <outdir>\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    pack::Files files = pack::makePack();
    std::string problem = pack::packProblem(files);
    if (!problem.empty())
        pack::failTool(problem);

    size_t written = 0;
    size_t total = 0;
    for (const pack::OutputFile& file : files) {
        total += file.bytes.size();
        std::filesystem::path path = outDir / file.path;
        if (sameBytes(path, file.bytes))
            continue;
        writeFile(path, file.bytes);
        ++written;
    }
    std::printf("make_assets: %zu files, %zu bytes, %zu written\n", files.size(), total, written);
    return 0;
}
