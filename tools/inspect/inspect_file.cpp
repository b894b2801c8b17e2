// tools/inspect/inspect_file.cpp -- one file through the show's readers: facts and findings.
#include "tools/inspect/inspect_file.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "actors/actor.h"
#include "assets/show_files.h"
#include "assets/texture.h"
#include "assets/three_ds_loader.h"
#include "audio/mp3_frames.h"
#include "audio/music_player.h"
#include "paths/point_file.h"
#include "platform/file_read.h"
#include "platform/fsound.h"
#include "platform/picture.h"
#include "tools/inspect/show_check.h"

namespace inspect {

namespace {

// Takes one file from its path to a finished report. inspectFile reads the bytes, detectKind picks
// the kind from their content, and the describe function for that kind adds facts and findings to
// the report. Models and point files go through two steps, a read that captures the reader's
// messages next to its result and a description that works on that result alone; pictures are
// decoded from the bytes, while music is loaded again by its path. The report's file name has to
// be set before the first finding, because each finding added through the report copies it.
constexpr uint16_t mainChunkId = 0x4D4D;
constexpr uint16_t versionChunkId = 0x0002;
constexpr size_t chunkHeaderSize = 6;

// Reads the bytes from last to first, so the least significant byte comes first in the file: 0A 00
// gives 10. There is no bounds check here; callers make sure that at + count lies within the
// bytes, and count may be 4 at most.
uint32_t readLittle(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The version chunk's number among the main chunk's sub-chunks, -1 when there is none. The
// loader only warns about it and keeps no number.
long fileVersion(const std::string& bytes) {
    if (bytes.size() < chunkHeaderSize)
        return -1;
    // A cut file can declare a main chunk longer than itself, and a file can hold bytes after the
    // chunk. The smaller of the two sizes bounds the walk in both cases.
    const size_t end = std::min<size_t>(bytes.size(), readLittle(bytes, 2, 4));
    for (size_t at = chunkHeaderSize; at + chunkHeaderSize <= end;) {
        const uint32_t id = readLittle(bytes, at, 2), length = readLittle(bytes, at + 2, 4);
        // A chunk's length includes its own 6-byte header, so a smaller value is malformed. A
        // length of 0 would also keep the loop at the same place for good.
        if (length < chunkHeaderSize)
            return -1;
        // The number must lie inside both the chunk and the file. A version chunk at offset 6 with
        // length 10 has its number in bytes 12 to 15, so end must be at least 16.
        if (id == versionChunkId && length >= chunkHeaderSize + 4 && at + chunkHeaderSize + 4 <= end)
            return static_cast<int32_t>(readLittle(bytes, at + chunkHeaderSize, 4));
        at += length;
    }
    return -1;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A bare file name gives "." and not an empty string, because describeTexture takes an empty
// folder as a request not to look textures up.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string vec(double x, double y, double z) {
    return "(" + number(x) + ", " + number(y) + ", " + number(z) + ")";
}

struct Box {
    // The limits start reversed at infinity, so the first point sets both ends without a special
    // case. The empty flag keeps these infinities out of the text when no point was added.
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool empty = true;
    void add(double x, double y, double z) {
        const double p[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) {
            // With the old limit as first argument, a NaN coordinate loses the comparison and
            // leaves the limit as it was. The same holds for the maximum.
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
        empty = false;
    }
    std::string text() const {
        return empty ? "empty" : vec(low[0], low[1], low[2]) + " to " + vec(high[0], high[1], high[2]);
    }
};

// A reader's line as a finding: its own errors stay errors, everything else looks wrong.
void addReaderLines(const std::vector<std::string>& lines, FileReport& report) {
    // The test is a case-sensitive prefix match. A line shorter than five characters cannot match
    // and becomes a warning.
    for (const std::string& line : lines)
        report.addFinding(line.compare(0, 5, "Error") == 0 ? Severity::Error : Severity::Warning, line,
                          "reader");
}

std::string objectWhere(int index, const MeshObject& object) {
    return "object " + std::to_string(index) + " " + quoted(object.name);
}

// Appends to the caller's fact text in value and adds findings to the report directly. A missing
// file ends the work early; a file found under another case is still read, so it can produce both
// the note and the error about its content.
void describeTexture(const MaterialInfo& material, int index, const std::string& textureFolder,
                     std::string& value, FileReport& report) {
    const std::string file = material.textureFile;
    const std::string where = "material " + std::to_string(index) + " " + quoted(material.name);
    value += ", texture " + quoted(file);
    // Without a folder the fact holds the texture's name alone and no finding is made, since a
    // failed lookup would say nothing about the file.
    if (textureFolder.empty())
        return;
    const std::string wanted = textureFolder + "/" + file;
    const std::string found = findFileIgnoringCase(wanted);
    if (found.empty()) {
        value += " (missing)";
        report.addFinding(Severity::Error,
                          "texture " + quoted(file) +
                              " is missing (none or several files match it ignoring case): "
                              "the show ends when it loads the model's textures",
                          where);
        return;
    }
    platform::ImageRecord image;
    platform::BmpInfo info;
    const bool readable = platform::readBmpFile(found.c_str(), image, info);
    const bool sameCase = found == wanted;
    // The parenthesis opened here is closed by the next line in both of its cases, as in: texture
    // "A.BMP" (found as "a.bmp", readable).
    value += sameCase ? " (found" : " (found as " + quoted(baseName(found));
    value += readable ? ", readable)" : ", unreadable)";
    if (!sameCase)
        report.addFinding(
            Severity::Note,
            "texture " + quoted(file) + " is found only as " + quoted(baseName(found)) +
                " (another case): the show falls back to it, but name the file as the model does",
            where);
    if (!readable)
        report.addFinding(Severity::Error,
                          "texture " + quoted(baseName(found)) + " is not a picture the show can read (" +
                              info.problem + "): the show ends when it loads it",
                          where);
}

}  // namespace

const char* kindName(FileKind kind) {
    switch (kind) {
    case FileKind::Model:
        return "3DS model";
    case FileKind::PointFile:
        return "point file";
    case FileKind::Picture:
        return "picture";
    case FileKind::Music:
        return "music";
    case FileKind::Unknown:
        return "unknown";
    }
    // Reached only by a value outside the enum, as each enumerator returns above. Leaving out a
    // default case lets the compiler warn when a new kind is not handled.
    return "unknown";
}

// The first match wins, so the order counts: the binary signatures are tested before the
// point-file test, which is the loosest because it accepts any text before the first space.
FileKind detectKind(const std::string& bytes) {
    // A whole chunk header is required, not just the two id bytes, so a shorter file with the same
    // start goes on to the other tests.
    if (bytes.size() >= chunkHeaderSize && readLittle(bytes, 0, 2) == mainChunkId)
        return FileKind::Model;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return FileKind::Picture;
    if (soundFileFormatKnown(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
        return FileKind::Music;
    // A point file's header: a space, then (after white space) a count.
    const size_t lineEnd = std::min(bytes.find('\n'), bytes.size());
    // When nothing is found, find gives the largest size_t. The line end above is therefore
    // limited to the file's size, and a missing space fails the comparison below.
    const size_t space = bytes.find(' ');
    // A zero byte anywhere in the file rules out text. For "path 12" the space is at 4, the scan
    // stops at 5 on the digit 1, and the file counts as a point file; "path x" stays unknown. A
    // sign before the digit is accepted, so a negative count is still left to the reader to judge.
    if (space < lineEnd && bytes.find('\0') == std::string::npos) {
        size_t at = space;
        while (at < lineEnd && (bytes[at] == ' ' || bytes[at] == '\t'))
            ++at;
        if (at < lineEnd && (bytes[at] == '+' || bytes[at] == '-'))
            ++at;
        if (at < lineEnd && bytes[at] >= '0' && bytes[at] <= '9')
            return FileKind::PointFile;
    }
    return FileKind::Unknown;
}

// Each pass extends j while the next index is exactly one higher, then writes the run from i to j.
// For 3, 4, 5, 9 the first pass stops at the 5 and writes "3 to 5", the second writes "9". A
// repeated index does not extend a run and is written again; an empty list gives an empty text.
std::string ranges(const std::vector<int>& indices) {
    std::string text;
    for (size_t i = 0; i < indices.size();) {
        size_t j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1)
            ++j;
        text += text.empty() ? "" : ", ";
        text += std::to_string(indices[i]);
        if (j > i)
            text += " to " + std::to_string(indices[j]);
        i = j + 1;
    }
    return text;
}

std::unique_ptr<ModelRead> readModel(const std::string& bytes, const std::string& name) {
    auto read = std::make_unique<ModelRead>();
    // Must exist before the loader runs, or its messages would miss the capture. It lives until
    // the function returns, so its lines are copied into the result first.
    ReaderReports reports;
    ThreeDsLoader loader;
    read->opened = loader.Import3DSFromMemory(
        read->model, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name.c_str());
    read->reports = reports.lines;
    read->version = fileVersion(bytes);
    return read;
}

// Counts face sides whose neighbour index is negative after the search. A lone triangle gives 3;
// two triangles linked along one edge give 4, as that edge is closed on both sides.
int openEdges(const MeshObject& object) {
    // The show's own neighbour search, on a copy: the read model stays as read.
    MeshObject copy;
    copy.vertexCount = object.vertexCount;
    copy.faceCount = object.faceCount;
    // At least one element is allocated, so an object without vertices or faces still has valid
    // arrays. Only positions and faces are copied, so the search must not come to depend on
    // normals or texture coordinates.
    copy.vertices.reset(new Vec3[std::max(object.vertexCount, 1)]);
    copy.faces.reset(new Face[std::max(object.faceCount, 1)]);
    std::copy(object.vertices.get(), object.vertices.get() + object.vertexCount, copy.vertices.get());
    std::copy(object.faces.get(), object.faces.get() + object.faceCount, copy.faces.get());
    linkNeighbours(copy);
    int open = 0;
    for (int f = 0; f < copy.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            open += copy.faces[f].neighbours[k] < 0;
    return open;
}

// Takes the cross product of two sides of each face; it is zero when the corners coincide or lie
// on one line. Corners (0,0,0), (1,0,0), (2,0,0) give the sides (1,0,0) and (2,0,0), whose product
// is zero in all three parts. The comparison is exact, so a very thin face with some area left is
// not counted.
int degenerateFaces(const MeshObject& object) {
    int count = 0;
    for (int f = 0; f < object.faceCount; ++f) {
        const Face& face = object.faces[f];
        // The corner indices of such a face would read outside the vertex array. describeModel
        // counts these faces separately.
        if (!faceInRange(object, face))
            continue;
        const Vec3 a = object.vertices[face.vertexIndex[0]], b = object.vertices[face.vertexIndex[1]],
                   c = object.vertices[face.vertexIndex[2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        count += nx == 0 && ny == 0 && nz == 0;
    }
    return count;
}

void describeModel(const ModelRead& read, ModelRole role, const std::string& textureFolder,
                   FileReport& report) {
    report.kind = kindName(FileKind::Model);
    // The reader's lines are added before the check for a failed read, so that its own messages
    // stay in the report in that case too.
    addReaderLines(read.reports, report);
    if (!read.opened) {
        report.addFinding(Severity::Error,
                          "not a 3DS model the show can read: the show draws nothing for it");
        return;
    }
    const Model3ds& model = read.model;
    report.fact("version", read.version < 0 ? "none" : std::to_string(read.version));
    report.fact("role",
                role == ModelRole::Rider ? "rider (casts shadow volumes, drawn at scale 0.03)" : "scenery");
    report.fact("objects", std::to_string(model.objects.size()));
    Box box;
    for (size_t i = 0; i < model.objects.size(); ++i) {
        const MeshObject& object = model.objects[i];
        const std::string where = objectWhere(static_cast<int>(i), object);
        std::string material = "none";
        // An index past the end of the material list leaves "none" standing; a negative one gets
        // its own text below. The range check also protects the lookup of the name.
        if (object.materialIndex >= 0 && object.materialIndex < static_cast<int>(model.materials.size()))
            material = std::to_string(object.materialIndex) + " " +
                       quoted(model.materials[object.materialIndex].name);
        else if (object.materialIndex < 0)
            material = "unknown (a group names a material the file does not hold)";
        const int open = openEdges(object);
        const int degenerate = degenerateFaces(object);
        report.fact(where, std::to_string(object.vertexCount) + " vertices, " +
                               std::to_string(object.faceCount) + " faces, " +
                               std::to_string(object.texCoordCount) + " texture coordinates, material " +
                               material + ", " + (object.textured ? "textured" : "untextured") + ", " +
                               std::to_string(open) + " open edges, " + std::to_string(degenerate) +
                               " degenerate faces");

        // Marks the vertices that take part in a valid face. The normal check below looks only at
        // these, so a loose vertex without a usable normal raises no warning.
        std::vector<bool> used(object.vertexCount, false);
        int outOfRange = 0;
        for (int f = 0; f < object.faceCount; ++f) {
            const Face& face = object.faces[f];
            // The check keeps the indices within the size of used; the face is counted here and
            // reported once per object.
            if (!faceInRange(object, face)) {
                ++outOfRange;
                continue;
            }
            for (int k = 0; k < 3; ++k)
                used[face.vertexIndex[k]] = true;
        }
        if (outOfRange > 0)
            report.addFinding(Severity::Error,
                              std::to_string(outOfRange) + " faces name vertices beyond the object's " +
                                  std::to_string(object.vertexCount),
                              where);
        // The counts of open edges and degenerate faces are facts for each object, but they become
        // warnings only for a rider, because it is the rider that casts a shadow volume.
        if (open > 0 && role == ModelRole::Rider)
            report.addFinding(Severity::Warning,
                              std::to_string(open) +
                                  " open edges (edges with no neighbouring face): the rider's "
                                  "shadow volume leaks there",
                              where);
        if (degenerate > 0 && role == ModelRole::Rider)
            report.addFinding(Severity::Warning,
                              std::to_string(degenerate) +
                                  " degenerate faces (zero area): their edges may link "
                                  "the rider's shadow volume wrongly",
                              where);
        int badNormals = 0;
        double reach = 0;
        for (int v = 0; v < object.vertexCount; ++v) {
            const Vec3 p = object.vertices[v];
            box.add(p.x, p.y, p.z);
            // The coordinates are widened to double before they are multiplied, so large values do
            // not overflow when squared. The result is the distance of the farthest vertex from
            // the origin, not a box side: a vertex at (3, 4, 0) gives 5.
            reach = std::max(reach, std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z));
            const Vec3 n = object.normals ? object.normals[v] : Vec3{NAN, NAN, NAN};
            badNormals += used[v] && !(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        }
        if (badNormals > 0)
            report.addFinding(Severity::Warning,
                              std::to_string(badNormals) +
                                  " vertices used by faces have non-finite normals "
                                  "(their faces cancel out or have no area): lit wrongly",
                              where);
        if (object.textured && !object.texCoords && object.faceCount > 0)
            report.addFinding(Severity::Warning, "textured but without texture coordinates", where);
        // Riders are left out because they are drawn at a reduced scale, so their raw coordinates
        // cannot be compared with the far plane.
        if (role == ModelRole::Scenery && reach > shownDriveProjection.farPlane)
            report.addFinding(Severity::Warning,
                              "reaches " + number(reach, 1) +
                                  " units from the origin, beyond the far plane at " +
                                  number(shownDriveProjection.farPlane, 0) + ": cut off in the show",
                              where);
    }
    report.fact("materials", std::to_string(model.materials.size()));
    int texturedBeyondTable = 0;
    for (size_t i = 0; i < model.materials.size(); ++i) {
        const MaterialInfo& material = model.materials[i];
        std::string value = "colour " + std::to_string(material.color[0]) + " " +
                            std::to_string(material.color[1]) + " " + std::to_string(material.color[2]);
        // The order of the tests matters: a material whose index lies beyond the texture table is
        // not looked up on disk, so a missing file there raises no error. Such materials are only
        // counted, and share one warning after the loop.
        if (material.textureFile[0] == '\0')
            value += ", no texture";
        else if (static_cast<int>(i) >= textureTableSize)
            ++texturedBeyondTable,
                value += ", texture " + quoted(material.textureFile) + " (beyond the table)";
        else
            describeTexture(material, static_cast<int>(i), textureFolder, value, report);
        report.fact("material " + std::to_string(i) + " " + quoted(material.name), value);
    }
    if (texturedBeyondTable > 0)
        report.addFinding(Severity::Warning,
                          std::to_string(texturedBeyondTable) + " textured materials beyond the show's " +
                              std::to_string(textureTableSize) +
                              " texture slots: drawn without their textures",
                          "materials " + std::to_string(textureTableSize) + " and later");
    // The box has gathered the vertices of all objects, loose ones included. A model without
    // vertices shows "empty".
    report.fact("bounding box (show axes, y up)", box.text());
}

PointRead readPoints(const std::string& bytes, const std::string& name) {
    PointRead read;
    ReaderReports reports;
    // Starts as null so that the checks and the delete below also hold when the reader allocates
    // nothing.
    PathPoint* points = nullptr;
    read.count = loadPathPointsFromText(bytes.data(), bytes.size(), name.c_str(), points);
    // The reader's count is kept as it came, while the points are copied only for a positive count
    // and an existing array. The two can therefore differ, and describePoints shows both when they
    // do.
    if (points && read.count > 0)
        read.points.assign(points, points + read.count);
    // The array belongs to this function once the reader has returned it, and it must be released
    // with the array form of delete.
    delete[] points;
    read.reports = reports.lines;
    return read;
}

// Compares only z: the values 0, 5, 3, 4 give segment 1, the step from 5 to 3. Equal z is not
// backward, so no segment is in both this list and that of flatSegments.
std::vector<int> backwardSegments(const std::vector<PathPoint>& points) {
    std::vector<int> segments;
    for (size_t k = 0; k + 1 < points.size(); ++k)
        if (points[k + 1].z < points[k].z)
            segments.push_back(static_cast<int>(k));
    return segments;
}

std::vector<int> flatSegments(const std::vector<PathPoint>& points) {
    std::vector<int> segments;
    // Height is ignored, so a segment that goes straight up counts as flat. Writing k + 1 < size,
    // not k < size - 1, keeps an empty list from wrapping around to a huge limit.
    for (size_t k = 0; k + 1 < points.size(); ++k)
        if (points[k + 1].z == points[k].z && points[k + 1].x == points[k].x)
            segments.push_back(static_cast<int>(k));
    return segments;
}

// The integer division gives each segment the same whole number of samples, and the rest is left
// over. With 5 points and 1002 samples, 4 segments get 250 each and 2 samples remain. With fewer
// samples than segments the share is 0 and the result is the full sample count.
int leftOverSamples(int pointCount, int sampleCount) {
    if (pointCount < 2)
        return -1;
    const int perSegment = sampleCount / (pointCount - 1);
    return sampleCount - perSegment * (pointCount - 1);
}

void describePoints(const PointRead& read, const PathFileSpec* spec, bool street, FileReport& report) {
    report.kind = kindName(FileKind::PointFile);
    addReaderLines(read.reports, report);
    // Everything below works on the points actually held, not on the reader's count, so the loop
    // cannot run past the array.
    const int count = static_cast<int>(read.points.size());
    report.fact("points",
                std::to_string(count) +
                    (read.count != count ? " (header says " + std::to_string(read.count) + ")" : ""));
    if (spec)
        report.fact("use", std::string(street ? "street path" : "camera path") + ", " +
                               std::to_string(spec->sampleCount) + " samples");
    Box box;
    for (int i = 0; i < count; ++i) {
        const PathPoint& p = read.points[i];
        box.add(p.x, p.y, p.z);
        report.fact("point " + std::to_string(i), vec(p.x, p.y, p.z));
    }
    report.fact("bounding box (show axes, y up)", box.text());
    // Returning here also protects the division by the number of segments further down, which
    // would be by zero for a single point.
    if (count < 2) {
        report.addFinding(Severity::Error, "fewer than two points: the path has no segment and stands still");
        return;
    }
    const std::vector<int> backward = backwardSegments(read.points);
    const std::vector<int> flat = flatSegments(read.points);
    report.fact("segments towards -z", backward.empty() ? "none" : ranges(backward));
    // The fact about segments towards -z is written for any path, but only a street path gets a
    // warning, since a rider takes its heading from the slope.
    if (street && !backward.empty())
        report.addFinding(
            Severity::Warning,
            "runs towards -z: a rider's heading comes from the slope x/z alone, so it rides backwards there",
            "segments " + ranges(backward));
    if (street && !flat.empty())
        report.addFinding(Severity::Warning,
                          "segments without length in x and z: the rider's heading is undefined there",
                          "segments " + ranges(flat));
    if (spec) {
        const int segments = count - 1;
        const int perSegment = spec->sampleCount / segments;
        report.fact("samples per segment", std::to_string(perSegment));
        // This case comes before the left-over test, which would otherwise report all samples as
        // left over. The hint in the warning below takes k as a divisor of the sample count: for
        // 1000 samples and k = 4 it gives 251 points, so 250 segments with 4 samples each.
        if (perSegment == 0)
            report.addFinding(Severity::Error, std::to_string(segments) + " segments for " +
                                                   std::to_string(spec->sampleCount) +
                                                   " samples: no segment gets a sample");
        else if (const int left = leftOverSamples(count, spec->sampleCount); left > 0)
            report.addFinding(Severity::Warning,
                              std::to_string(segments) + " segments do not divide " +
                                  std::to_string(spec->sampleCount) + " samples: the last " +
                                  std::to_string(left) +
                                  " samples repeat one point and the path stands still there",
                              "use " + std::to_string(spec->sampleCount) + " / k + 1 points");
    }
}

void describePicture(const std::string& bytes, FileReport& report) {
    report.kind = kindName(FileKind::Picture);
    platform::ImageRecord image;
    platform::BmpInfo info;
    // The result decides only whether the picture is usable. The header facts are written from
    // info in either case, so a rejected file still shows how far it was understood.
    const bool readable =
        platform::readBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, info);
    // The reader fills the header fields as far as it got: a file cut inside its headers, or with a
    // header of no known size, has no size, depth or compression.
    if (info.headerSize != 0)
        report.fact("header", info.headerSize == 12 ? "OS/2 (12 bytes)" : std::to_string(info.headerSize) + " bytes");
    if (info.bitsPerPixel != 0) {
        report.fact("size", std::to_string(info.width) + " x " + std::to_string(info.height) +
                                (info.topDown ? " (top-down)" : ""));
        report.fact("bit depth", std::to_string(info.bitsPerPixel));
        const std::string compression = platform::compressionName(info.compression);
        // An unnamed compression is shown with its number, so that the report still tells such
        // files apart.
        report.fact("compression", compression == "unknown"
                                       ? compression + " (" + std::to_string(info.compression) + ")"
                                       : compression);
    }
    if (readable) {
        report.fact("usable as a texture", "yes, read as " + std::to_string(image.width) + " x " +
                                               std::to_string(image.height) + " RGB");
    } else {
        report.fact("usable as a texture", "no");
        report.addFinding(Severity::Error, "not a picture the show can read (" + info.problem +
                                               "): the show ends when it loads it as a texture");
    }
}

void describeMusic(const std::string& path, FileReport& report) {
    report.kind = kindName(FileKind::Music);
    // Decoding needs an open device; the dummy driver plays nothing and needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver must be chosen before this call, which opens the device. The variable replaces
    // any value the user had set and stays set for the rest of the process.
    const bool opened = FSOUND_Init(musicMixRate, musicSoftwareChannels, 0);
    // A busy layer is no failure here: loading goes ahead on it, and opened stays false so that
    // the end of the function does not close what this call did not open.
    if (!opened && FSOUND_GetError() != SoundErrorBusy) {
        report.addFinding(Severity::Error, std::string("the sound layer does not start: ") +
                                               soundErrorText(FSOUND_GetError()));
        return;
    }
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(soundAnyFree, path.c_str(), soundModePlayOnce, 0);
    if (!sample) {
        report.addFinding(Severity::Error, std::string("the sound layer cannot load it (") +
                                               soundErrorText(FSOUND_GetError()) + "): the show runs silent");
    } else {
        const unsigned int frames = FSOUND_Sample_GetLength(sample);
        // Starts at 0 so that a rate that is not filled in shows an unknown duration instead of
        // dividing by zero.
        int rate = 0;
        FSOUND_Sample_GetDefaults(sample, &rate, nullptr, nullptr, nullptr);
        const unsigned int mode = FSOUND_Sample_GetMode(sample);
        // The cast avoids integer division, which would drop the fraction: 66150 frames at 44100
        // Hz give "1.50 s", not 1.
        report.fact("duration", rate > 0 ? number(double(frames) / rate, 2) + " s" : "unknown");
        report.fact("sample rate",
                    std::to_string(rate) + " Hz (as the show plays it: decoded to the device's rate)");
        report.fact("channels", (mode & soundModeMono) ? "1" : "2");
        if (frames == 0)
            report.addFinding(Severity::Error, "holds no sound: the show runs silent");
        if (const std::string cut = mp3FileCutText(path.c_str()); !cut.empty())
            report.addFinding(Severity::Warning, cut);
    }
    // Reached after a failed load as well as a good one, so each successful start is paired with a
    // close. The early return above happens only when nothing was opened.
    if (opened)
        FSOUND_Close();
}

FileReport inspectFile(const std::string& path) {
    FileReport report;
    report.file = path;
    // Set in advance, so that a file that cannot be read still has a kind in the report.
    report.kind = kindName(FileKind::Unknown);
    std::string bytes;
    int readError = 0;
    // A read that succeeds but leaves an error code is refused too, so that incomplete content is
    // not described as if it were the whole file.
    if (!platform::readWholeFile(path.c_str(), bytes, &readError) || readError != 0) {
        report.addFinding(Severity::Error, "cannot be opened or read");
        return report;
    }
    const std::string base = baseName(path);
    switch (detectKind(bytes)) {
    case FileKind::Model: {
        // The role follows from the file name alone, whatever its folder, and the comparison
        // respects case. A renamed rider model is described as scenery, without the shadow
        // warnings.
        const bool rider = base == leadRiderModelFile || base == secondRiderModelFile;
        const auto read = readModel(bytes, path);
        describeModel(*read, rider ? ModelRole::Rider : ModelRole::Scenery, folderOf(path), report);
        // The extra rider checks need a model that was read. Their findings are complete already
        // and are appended after those of describeModel.
        if (rider && read->opened)
            for (const Finding& finding : riderFindings(read->model, path))
                report.findings.push_back(finding);
        break;
    }
    case FileKind::PointFile: {
        // Stays null for a name the show does not use; describePoints then leaves out the facts
        // and checks that depend on the sample count.
        const PathFileSpec* spec = nullptr;
        for (const PathFileSpec* known : {&leadStreetPathFile, &secondStreetPathFile, &cameraPathFile})
            if (base == known->file)
                spec = known;
        // Comparing addresses is enough to tell the camera path from the street paths, because the
        // loop stores the address of the known object itself. The null test comes first, so an
        // unknown file counts as no street path.
        describePoints(readPoints(bytes, path), spec, spec && spec != &cameraPathFile, report);
        break;
    }
    case FileKind::Picture:
        describePicture(bytes, report);
        break;
    case FileKind::Music:
        describeMusic(path, report);
        break;
    case FileKind::Unknown:
        report.addFinding(Severity::Error,
                          "not a kind of file the show reads (3DS model, BMP picture, point file or music)");
        break;
    }
    return report;
}

}  // namespace inspect
