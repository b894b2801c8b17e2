// tools/pack/paths.cpp -- the riders' street paths and the camera path as point files; the pack's
// part that follows the show's drive, and the whole pack.
#include "tools/pack/paths.h"

#include "paths/path_curve.h"
#include "tools/pack/camera_path.h"
#include "tools/pack/pack.h"
#include "tools/pack/scene_drive.h"
#include "tools/writers/point_file_writer.h"

namespace pack::scene {

std::vector<P3> leadPathPoints() { return sampleRoute(townLayout().leadRoute, leadSamples); }

std::vector<P3> secondPathPoints() { return sampleRoute(townLayout().secondRoute, secondSamples); }

std::vector<P3> cameraPathPoints() { return designCameraPath(leadPathPoints(), secondPathPoints()); }

}  // namespace pack::scene

namespace {

std::string pointFile(const std::vector<pack::scene::P3>& points) {
    std::vector<PathPoint> out;
    for (const pack::scene::P3& p : points)
        out.push_back({p.x, p.y, p.z});
    return pack::encodePointFile(out);
}

}  // namespace

void pack::addPaths(Files& files) {
    using namespace pack::scene;
    files.push_back({"models/street_2.ase", pointFile(leadPathPoints())});
    files.push_back({"models/street.ase", pointFile(secondPathPoints())});
    files.push_back({"models/cam.ASE", pointFile(cameraPathPoints())});
}

pack::Files pack::makePaths() {
    Files files;
    addPaths(files);
    return files;
}

pack::Files pack::makePack() {
    Files files = makePackWithoutPaths();
    addPaths(files);
    return files;
}
