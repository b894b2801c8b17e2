// tools/make_overlay_font.cpp -- writes the overlay's bitmap font for builds without GLUT's fonts.
//
// Usage: make_overlay_font <outdir>: writes <outdir>/fonts/overlay18.bmp (the atlas) and
// <outdir>/fonts/overlay18.txt (the glyph table). DejaVu Sans Condensed at 18 pixels an em comes
// closest to the 18-pixel Helvetica of GLUT in height and width.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/writers/bitmap_font.h"
#include "tools/writers/extruded_text.h"
#include "tools/writers/tool_error.h"

namespace {

constexpr char fontFileName[] = "DejaVuSansCondensed.ttf";
constexpr int pixelSize = 18;

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        pack::failTool("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_overlay_font <outdir>\n");
        return 2;
    }
    const std::string fontFile = pack::findFontFile(fontFileName);
    if (fontFile.empty())
        pack::failTool(std::string("the font ") + fontFileName +
                       " (DejaVu Sans Condensed, Debian package fonts-dejavu-core) is not installed");
    pack::BitmapFont font;
    std::string problem;
    if (!pack::renderBitmapFont(fontFile, pixelSize, font, problem))
        pack::failTool(problem);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "fonts";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        pack::failTool("cannot create " + dir.string() + ": " + error.message());
    write(dir / "overlay18.bmp", pack::encodeBmp(font.atlas));
    write(dir / "overlay18.txt", font.table);
    return 0;
}
