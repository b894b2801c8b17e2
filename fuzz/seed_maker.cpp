// fuzz/seed_maker.cpp -- writes the seed corpora of the 3DS and picture fuzz targets with our own builders.
//
// Usage: fuzz_seed_maker <corpus folder>; writes <folder>/three_ds/*, <folder>/picture/* and <folder>/mp3_frames/*.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/bmp_builder.h"
#include "fixtures/chunk_builder.h"

namespace {

namespace ch = testsupport::chunks;
namespace bmp = testsupport::bmp;

// An existing file is overwritten, but the folder is not created: with no such folder fopen fails
// and the result is false.
bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its own result
    // counts too, since buffered bytes may reach the disk only here.
    return fclose(file) == 0 && ok;
}

std::vector<std::pair<std::string, std::string>> threeDsSeeds() {
    const std::string tri = ch::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}});
    // The material group lists face 0 alone, so face 1 of the two belongs to no material.
    const std::string faces =
        ch::faceList({{0, 1, 2}, {2, 1, 3}}, ch::materialGroup("Tex", {0}) + ch::chunk(0x4150, ch::u32(1) + ch::u32(1)));
    const std::string texCoords = ch::texCoordList({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    const std::string materials = ch::material("Paint", 200, 40, 60) + ch::material("Tex", 1, 2, 3, "wall.bmp");
    // one_object.3ds names the material "Tex" without being given a definition of it, while
    // materials_and_objects.3ds puts both definitions ahead of its objects and appends one more
    // chunk after the finished file.
    return {
        {"main_only.3ds", ch::chunk(0x4D4D, "")},
        {"version4.3ds", ch::chunk(0x4D4D, ch::version(4))},
        {"one_object.3ds", ch::file(ch::objectInfo(ch::object("Tri", tri + faces)))},
        {"materials_and_objects.3ds",
         ch::file(ch::objectInfo(materials + ch::object("Box", tri + faces + texCoords) +
                                 ch::object("Plain", tri + ch::faceList({{0, 1, 2}}, ch::materialGroup("Paint", {0}))))) +
             ch::chunk(0xB000, ch::chunk(0xB00A, std::string(12, 'k')))},
        {"material_first.3ds", ch::chunk(0x4D4D, ch::chunk(0x3D3D, materials + ch::object("Tri", tri + faces)))},
    };
}

std::vector<std::pair<std::string, std::string>> pictureSeeds() {
    // Three pixels a row make 9 bytes at 24 bits, which BMP pads to 12, so row padding is
    // exercised as well.
    const bmp::Picture six = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {8, 12, 16}}};
    const bmp::Picture two = {{{0, 0, 0}, {255, 255, 255}}, {{255, 255, 255}, {0, 0, 0}}};
    const std::pair<const char*, bmp::Layout> layouts[] = {
        {"rgb24", bmp::Layout::Rgb24},       {"top_down24", bmp::Layout::TopDown24},
        {"core24", bmp::Layout::Core24},     {"rgb32", bmp::Layout::Rgb32},
        {"bit_fields32", bmp::Layout::BitFields32}, {"bit_fields565", bmp::Layout::BitFields565},
        {"palette8", bmp::Layout::Palette8}, {"palette4", bmp::Layout::Palette4},
        {"rle8", bmp::Layout::Rle8},
    };
    std::vector<std::pair<std::string, std::string>> seeds;
    for (const auto& [name, layout] : layouts)
        seeds.push_back({std::string(name) + ".bmp", bmp::file(six, layout)});
    // A one-bit palette holds two colours; `six` has six different ones, so the black and white
    // picture is used here.
    seeds.push_back({"palette1.bmp", bmp::file(two, bmp::Layout::Palette1)});
    seeds.push_back({"rle4_top_down.bmp", bmp::encode(six, {124, 4, 2, true})});
    seeds.push_back({"alpha_bit_fields16.bmp", bmp::encode(six, {56, 16, 6, false, {0x7C00, 0x03E0, 0x001F, 0x8000}})});
    seeds.push_back({"os2_palette8.bmp", bmp::encode(six, {64, 8})});
    return seeds;
}

// A frame: its four header bytes, then zeros up to its length.
std::string mp3Frame(const char* header, size_t length) {
    // The length is given because a header may hold zero bytes, at which a plain C string would
    // end.
    std::string bytes(header, 4);
    // A length below 4 would cut into the header.
    bytes.resize(length, '\0');
    return bytes;
}

std::vector<std::pair<std::string, std::string>> mp3Seeds() {
    // The frames make 417 + 418 = 835 bytes. The cut seed keeps 735 of them: the first frame whole
    // and 318 bytes of the second.
    const std::string layer3 = mp3Frame("\xFF\xFB\x90\x00", 417) + mp3Frame("\xFF\xFB\x92\x00", 418);
    // The explicit 10 keeps the zero bytes of the tag header; its last byte, 2, is the size of the
    // "ab" that follows.
    const std::string id3v2 = std::string("ID3\x03\x00\x00\x00\x00\x00\x02", 10) + "ab";
    return {
        {"layer3.mp3", layer3},
        {"layer3_cut.mp3", layer3.substr(0, layer3.size() - 100)},
        {"tagged.mp3", id3v2 + layer3 + "TAG" + std::string(125, ' ')},
        {"mpeg2_layer3.mp3", mp3Frame("\xFF\xF3\x80\x00", 208) + mp3Frame("\xFF\xF3\x80\x00", 208)},
        {"layers_1_and_2.mp3", mp3Frame("\xFF\xFF\x18\x00", 48) + mp3Frame("\xFF\xFD\xE4\x00", 1152)},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    bool ok = true;
    // writeFile comes before `&& ok`, so one failure does not stop the remaining seeds from being
    // written. The three subfolders must already exist.
    for (const auto& [name, bytes] : threeDsSeeds())
        ok = writeFile(root + "/three_ds/" + name, bytes) && ok;
    for (const auto& [name, bytes] : pictureSeeds())
        ok = writeFile(root + "/picture/" + name, bytes) && ok;
    for (const auto& [name, bytes] : mp3Seeds())
        ok = writeFile(root + "/mp3_frames/" + name, bytes) && ok;
    if (!ok)
        fprintf(stderr, "%s: could not write every seed below %s\n", argv[0], root.c_str());
    return ok ? 0 : 1;
}
