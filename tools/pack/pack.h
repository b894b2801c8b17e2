// tools/pack/pack.h -- the generators of the asset pack; each adds its files to the list.
//
// Every generator is deterministic: the same build writes the same bytes on every run.
#pragma once
#include <string>
#include <vector>

namespace pack {

struct OutputFile {
    std::string path;   // relative to the pack directory, e.g. "models/terrain.3DS"
    std::string bytes;  // the whole file
};
using Files = std::vector<OutputFile>;

void addTextModels(Files& files);  // models/schrift/*.3ds: the eleven 3D texts
void addRiders(Files& files);      // models/plux.3DS, models/plux_red.3DS and their textures
void addTerrain(Files& files);     // models/terrain.3DS and its textures
void addSky(Files& files);         // models/sky.3ds and its textures
void addPaths(Files& files);       // models/street_2.ase, models/street.ase, models/cam.ASE
void addScreenshot(Files& files);  // models/screenshot.bmp
void addMusic(Files& files);       // sound/rage.mp3

constexpr size_t maxPackBytes = 10 * 1024 * 1024;  // the whole pack stays small

// Every generator above, in this order: the whole pack (tools/pack/pack.cpp).
Files makePack();
// Empty when the files can be written as one pack; otherwise the first fault: an empty, absolute or
// climbing ("..") path, a path given twice, or more than maxPackBytes in all.
std::string packProblem(const Files& files);

}  // namespace pack
