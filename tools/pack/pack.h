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

// The pack in two parts, each written by a build step of its own. The paths follow the show's own
// code (the camera path is designed on its drive script, replayed through the show's updateDrive),
// so they are made again whenever the show changes; the rest depends on the generators alone, and
// an edit of the show leaves it alone.
// Every generator above but addPaths: the pack without the paths (tools/pack/pack.cpp; no show code).
Files makePackWithoutPaths();
// addPaths alone (tools/pack/paths.cpp; links the show's code through the drive replay).
Files makePaths();
// Both parts: the whole pack (tools/pack/paths.cpp).
Files makePack();
// Empty when the files can be written as one pack; otherwise the first fault: an empty, absolute or
// climbing ("..") path, a path given twice, or more than maxPackBytes in all.
std::string packProblem(const Files& files);

// A pack tool's run: checks `files` with packProblem, writes each into `outDir` unless its bytes
// are already there (so a rebuild does not disturb a show that is reading them, and the files'
// times tell what changed), each through a neighbour renamed over the old file, and prints
// "<tool>: N files, B bytes, W written". Any fault ends the tool with status 1 (failTool).
void writePack(const std::string& tool, const std::string& outDir, const Files& files);

}  // namespace pack
