// tools/inspect/inspect_file.h -- one file as the show's readers see it: facts and findings.
//
// Every reading goes through the show's own readers (3DS loader, point-file reader, BMP reader,
// sound layer) with their reports captured as findings; nothing here parses a format again
// beyond the few header fields the readers do not hand out (a 3DS version, a BMP's bit depth).
// No OpenGL. Main thread only: the readers' reports are captured through the one report sink.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "assets/show_files.h"
#include "assets/model3ds.h"
#include "paths/path_curve.h"
#include "tools/inspect/findings.h"

namespace inspect {

enum class FileKind { Model, PointFile, Picture, Music, Unknown };

// The kind from the first bytes: a 3DS main chunk, "BM", a sound format the sound layer decodes,
// or text whose first line holds a space and then a point count.
FileKind detectKind(const std::string& bytes);
const char* kindName(FileKind kind);

// What the show does with a model: riders cast shadow volumes and are drawn at a small scale.
enum class ModelRole { Scenery, Rider };

struct ModelRead {
    bool opened = false;  // the loader's result: the file began with the main chunk
    Model3ds model;
    std::vector<std::string> reports;
    long version = -1;  // the version chunk's number; -1 without one
};
std::unique_ptr<ModelRead> readModel(const std::string& bytes, const std::string& name);

// Edges of a mesh object that no other face shares, as the show's neighbour search finds them.
int openEdges(const MeshObject& object);
// Faces with two corners at one position, or of zero area.
int degenerateFaces(const MeshObject& object);

// Facts and findings of a read model. Texture files are looked up in `textureFolder` (the show's
// models/ folder; empty: the folder is unknown and textures are not looked up).
void describeModel(const ModelRead& read, ModelRole role, const std::string& textureFolder,
                   FileReport& report);

struct PointRead {
    int count = 0;  // the reader's result
    std::vector<PathPoint> points;
    std::vector<std::string> reports;
};
PointRead readPoints(const std::string& bytes, const std::string& name);

// Facts and findings of a point file; `spec` names the show's use of the file (null: unknown), and
// a street path must never run towards -z.
void describePoints(const PointRead& read, const PathFileSpec* spec, bool street, FileReport& report);

// Segments k (from point k to k + 1) that run towards -z, or have no length in x and z.
std::vector<int> backwardSegments(const std::vector<PathPoint>& points);
std::vector<int> flatSegments(const std::vector<PathPoint>& points);
// Samples the show leaves without a segment of their own: sampleCount - (N - 1) * K with
// K = sampleCount / (N - 1); -1 when there are fewer than two points.
int leftOverSamples(int pointCount, int sampleCount);

void describePicture(const std::string& bytes, FileReport& report);

// The music through the show's sound layer (opened on SDL's dummy driver: nothing is played).
void describeMusic(const std::string& path, FileReport& report);

// The whole inspection of the file at `path`; the role of a model and the use of a point file
// follow from the file's name when it is one of the show's names.
FileReport inspectFile(const std::string& path);

// "3 to 7, 9, 12 to 20": a sorted list of indices as ranges.
std::string ranges(const std::vector<int>& indices);

}  // namespace inspect
