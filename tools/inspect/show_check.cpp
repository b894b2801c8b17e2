// tools/inspect/show_check.cpp -- every file of a show directory, and the drive replayed over them.
#include "tools/inspect/show_check.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "actors/actor.h"
#include "assets/show_files.h"
#include "assets/texture.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "platform/file_read.h"
#include "tools/inspect/drive_replay.h"
#include "tools/inspect/inspect_file.h"

namespace inspect {

namespace {

// Every byte of the file, or false when it cannot be opened or a read fails part way.
bool readBytes(const std::string& path, std::string& bytes) {
    int readError = 0;
    // The return value alone is not enough: a nonzero readError also rejects the bytes.
    return platform::readWholeFile(path.c_str(), bytes, &readError) && readError == 0;
}

void append(std::vector<Finding>& to, const std::vector<Finding>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// What locate() found. A picture found under another case has a path although `present` is false,
// so callers decide by `path` whether there is a file to read.
struct Located {
    std::string path;  // the file the show will open; empty when it opens none
    bool present;      // found under its exact name
};

// Where the show finds `relative` below `directory`: under its exact name, or (for pictures,
// which the show looks up ignoring case) under another case.
Located locate(const std::string& directory, const std::string& relative, bool caseFallback,
               std::vector<Finding>& findings) {
    const std::string exact = directory + "/" + relative;
    if (access(exact.c_str(), F_OK) == 0)
        return {exact, true};
    // Reached only when the exact name is not accessible. On a file system that itself ignores
    // case, access() already succeeds for a name in another case, so no case finding arises there.
    const std::string other = findFileIgnoringCase(exact);
    // Keeps the part after the last slash, "models/Sky.bmp" giving "Sky.bmp". Without a slash,
    // npos + 1 wraps to 0 and the whole name is kept.
    const std::string otherName = other.empty() ? "" : other.substr(other.find_last_of('/') + 1);
    if (other.empty()) {
        // Both returns with an empty path record an Error first, so callers skip the file without
        // reporting it again.
        findings.push_back({Severity::Error, relative, "missing", ""});
        return {{}, false};
    }
    if (caseFallback) {
        findings.push_back({Severity::Note, relative,
                            "found only as \"" + otherName +
                                "\" (another case): the show falls back to it, but name the file exactly",
                            ""});
        return {other, false};
    }
    findings.push_back(
        {Severity::Error, relative,
         "missing: there is \"" + otherName + "\", but the show opens this file by its exact name", ""});
    return {{}, false};
}

// Joined without a separator because modelFolder ends in one.
std::string relativeModel(const char* file) { return std::string(modelFolder) + file; }

}  // namespace

// The one-unit floor rules below a radius of 20: radius 10 would give 0.5 and gets 1.0, while
// radius 30 gives 1.5.
double wheelTolerance(double radius) { return std::max(1.0, 0.05 * radius); }

// Works in the y-z plane alone, since the wheels turn about x. A model with too few objects yields
// fewer entries or none, so callers must go by each entry's `object` and not by its position.
std::vector<WheelFit> wheelFits(const Model3ds& model) {
    std::vector<WheelFit> fits;
    const std::pair<int, Vec3> wheels[] = {{spinningObjectA, pivotOfObjectA},
                                           {spinningObjectB, pivotOfObjectB}};
    for (const auto& [index, pivot] : wheels) {
        if (index >= existingObjects(model))
            continue;
        const MeshObject& object = model.objects[index];
        // The infinities let the first vertex set all four bounds. With no vertices they stay
        // infinite, and their sum would be NaN, which is why the offset below is computed only
        // when there are vertices.
        double lowY = HUGE_VAL, highY = -HUGE_VAL, lowZ = HUGE_VAL, highZ = -HUGE_VAL, radius = 0;
        for (int v = 0; v < object.vertexCount; ++v) {
            const Vec3 p = object.vertices[v];
            lowY = std::min<double>(lowY, p.y), highY = std::max<double>(highY, p.y);
            lowZ = std::min<double>(lowZ, p.z), highZ = std::max<double>(highZ, p.z);
            radius = std::max(radius, std::hypot(double(p.y) - pivot.y, double(p.z) - pivot.z));
        }
        // A wheel spanning y 8 to 12 and z 20 to 26 has its centre at (10, 23); a pivot at (10,
        // 20) makes the offset 3.
        const double offset = object.vertexCount > 0
                                  ? std::hypot((lowY + highY) / 2 - pivot.y, (lowZ + highZ) / 2 - pivot.z)
                                  : 0;
        // An object without vertices has offset 0, which would pass the tolerance, so the vertex
        // count is tested again to keep it from counting as a fit.
        fits.push_back({index, offset, radius, object.vertexCount > 0 && offset <= wheelTolerance(radius)});
    }
    return fits;
}

std::vector<Finding> riderFindings(const Model3ds& model, const std::string& file) {
    std::vector<Finding> findings;
    const int objects = existingObjects(model);
    if (objects < actorObjectsNeeded) {
        findings.push_back({Severity::Error, file,
                            std::to_string(objects) + " mesh objects: a rider needs at least " +
                                std::to_string(actorObjectsNeeded) + " (objects 3 and 4 are the wheels)",
                            ""});
        // Stops here so that a model lacking its wheel objects gets this one error and no wheel
        // warnings on top.
        return findings;
    }
    for (const WheelFit& fit : wheelFits(model)) {
        if (fit.fits)
            continue;
        // The pivot is chosen again by object index because WheelFit does not carry it.
        const Vec3 pivot = fit.object == spinningObjectA ? pivotOfObjectA : pivotOfObjectB;
        findings.push_back(
            {Severity::Warning, file,
             "wheel is centred " + number(fit.offset, 2) + " units from its pivot (y " + number(pivot.y, 2) +
                 ", z " + number(pivot.z, 3) + "): it wobbles as the show spins it",
             "object " + std::to_string(fit.object) + " \"" + model.objects[fit.object].name + "\""});
    }
    return findings;
}

// Goes through models, paths, picture and music in turn, and carries on after a bad file so that
// one run reports them all. The riders and path points read on the way are kept to replay the
// drive, and the eyes of that replay are then measured against the scenery. Riders or paths that
// cannot be used end the check before the replay, with the findings gathered so far.
ShowCheck checkShow(const std::string& directory) {
    ShowCheck check;
    std::vector<Finding>& findings = check.findings;
    std::error_code failure;
    // With the error_code argument a path that is missing or cannot be examined gives false
    // instead of throwing.
    if (!std::filesystem::is_directory(directory, failure)) {
        findings.push_back({Severity::Error, directory, "is not a directory that the show could start in", ""});
        return check;
    }
    std::string textureFolder = directory + "/" + modelFolder;
    textureFolder.pop_back();  // the separator; texture names are joined with one of their own

    // Models: the scenery, the riders, the texts.
    struct ModelJob {
        const char* file;
        ModelRole role;
    };
    std::vector<ModelJob> models = {{terrainModelFile, ModelRole::Scenery},
                                    {skyModelFile, ModelRole::Scenery},
                                    {leadRiderModelFile, ModelRole::Rider},
                                    {secondRiderModelFile, ModelRole::Rider}};
    for (const char* text : titleTextFiles)
        models.push_back({text, ModelRole::Scenery});
    for (const char* text : {pressStartTextFile, loadingFirstTextFile, loadingSecondTextFile,
                             comingSoonTextFile, endLabelTextFile})
        models.push_back({text, ModelRole::Scenery});

    // riders[0] is the lead and riders[1] the second. A slot stays null when its file was not
    // found or not read, so each is tested before use.
    std::unique_ptr<ModelRead> riders[2], terrainRead, skyRead;
    for (const ModelJob& job : models) {
        const std::string relative = relativeModel(job.file);
        // Counted before the lookup, so missing files are part of the total too.
        ++check.files;
        const Located at = locate(directory, relative, false, findings);
        if (at.path.empty())
            continue;
        std::string bytes;
        if (!readBytes(at.path, bytes)) {
            findings.push_back({Severity::Error, relative, "cannot be read", ""});
            continue;
        }
        auto read = readModel(bytes, relative);
        FileReport report;
        report.file = relative;
        describeModel(*read, job.role, textureFolder, report);
        append(findings, report.findings);
        // Only an opened model is measured, so that a failed read does not also draw the complaint
        // about too few objects.
        if (job.role == ModelRole::Rider && read->opened)
            append(findings, riderFindings(read->model, relative));
        // These comparisons are between pointers, not text: job.file must be the very constant put
        // in the list above, as an equal string stored elsewhere would not match. The move comes
        // last because the report and the rider findings still need `read`.
        if (job.file == leadRiderModelFile)
            riders[0] = std::move(read);
        else if (job.file == secondRiderModelFile)
            riders[1] = std::move(read);
        else if (job.file == terrainModelFile)
            terrainRead = std::move(read);
        else if (job.file == skyModelFile)
            skyRead = std::move(read);
    }

    // Paths.
    const PathFileSpec* specs[3] = {&leadStreetPathFile, &secondStreetPathFile, &cameraPathFile};
    // Indexed like specs: lead route, second route, camera route. The replay below relies on this
    // order.
    std::vector<PathPoint> points[3];
    // One bad path is enough to rule out the replay, yet the loop goes on so that the other paths
    // are still checked.
    bool pathsUsable = true;
    for (int p = 0; p < 3; ++p) {
        const std::string relative = relativeModel(specs[p]->file);
        ++check.files;
        const Located at = locate(directory, relative, false, findings);
        std::string bytes;
        if (at.path.empty() || !readBytes(at.path, bytes)) {
            // A missing file was already reported by locate(); only one that was found but could
            // not be read needs a finding here.
            if (!at.path.empty())
                findings.push_back({Severity::Error, relative, "cannot be read", ""});
            pathsUsable = false;
            continue;
        }
        const PointRead read = readPoints(bytes, relative);
        FileReport report;
        report.file = relative;
        // `p < 2` is true for the two street paths and false for the camera's.
        describePoints(read, specs[p], p < 2, report);
        append(findings, report.findings);
        points[p] = read.points;
        // A linear curve needs two points to have any segment. The flag is combined with its old
        // value so that a later good path cannot undo an earlier bad one.
        pathsUsable = pathsUsable && read.points.size() >= 2;
    }

    // The title and end screens' picture: looked up ignoring case, as every texture is.
    {
        const std::string relative = relativeModel(screenPictureFile);
        ++check.files;
        // The one lookup here that allows another case. It then returns a path together with a
        // Note, and the picture is still read and described.
        const Located at = locate(directory, relative, true, findings);
        std::string bytes;
        if (!at.path.empty()) {
            FileReport report;
            report.file = relative;
            if (readBytes(at.path, bytes))
                describePicture(bytes, report);
            else
                report.addFinding(Severity::Error, "cannot be read: the show ends when it loads it");
            append(findings, report.findings);
        }
    }

    // The music.
    {
        ++check.files;
        // musicFile is looked up directly below the directory, without the models folder in front.
        const Located at = locate(directory, musicFile, false, findings);
        if (!at.path.empty()) {
            FileReport report;
            report.file = musicFile;
            describeMusic(at.path, report);
            append(findings, report.findings);
        }
    }

    // The drive, played by the show's script over these riders and paths.
    if (!pathsUsable || !riders[0] || !riders[1] || !riders[0]->opened || !riders[1]->opened)
        return check;
    // The riders' models are handed over here, so riders[] must not be read for them afterwards.
    // The terrain and sky reads are left whole for the far plane test at the end.
    Actor lead(std::move(riders[0]->model));
    Actor second(std::move(riders[1]->model));
    PathCurve leadPath(static_cast<int>(points[0].size()), points[0].data(), specs[0]->sampleCount, Linear, 0,
                       0);
    PathCurve secondPath(static_cast<int>(points[1].size()), points[1].data(), specs[1]->sampleCount, Linear,
                         0, 0);
    PathCurve camPath(static_cast<int>(points[2].size()), points[2].data(), specs[2]->sampleCount, Linear, 0,
                      0);
    Camera cam;
    SceneObjects scene;
    // The scene holds plain pointers to the locals above, so those must stay alive and in place
    // while the replay runs.
    scene.leadActor = &lead;
    scene.secondActor = &second;
    // Mind the names: street2Path takes the lead's route and streetPath the second rider's.
    // Swapping them would send each rider along the other's path.
    scene.street2Path = &leadPath;
    scene.streetPath = &secondPath;
    scene.cameraPath = &camPath;
    scene.camera = &cam;
    const std::vector<ReplayTick> run = replayDrive(scene);
    // Same order as the riders: lead first, then second.
    const double reach[2] = {riderReach(lead), riderReach(second)};
    const std::vector<ShadowEntry> shadowed = eyeInShadow(run, reach);
    if (!shadowed.empty()) {
        std::vector<int> samples;
        for (const ShadowEntry& entry : shadowed)
            samples.push_back(entry.cameraSample);
        // Several entries can share a camera sample. unique() drops only neighbouring repeats, so
        // the sort must come first: 7, 5, 7 becomes 5, 7.
        std::sort(samples.begin(), samples.end());
        samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
        findings.push_back(
            {Severity::Warning, relativeModel(cameraPathFile.file),
             "the eye enters a rider's shadow volume on " + std::to_string(shadowed.size()) +
                 " ticks: the shadows invert there; keep the camera farther from the riders' routes",
             "camera samples " + ranges(samples)});
    }

    // The scenery as seen from every eye of the camera run.
    std::vector<PathPoint> eyes;
    // An eye equal to the one just before it is skipped, so A A B A becomes A B A. This only saves
    // work in the loops below, since a repeated eye cannot change the maximum.
    for (const ReplayTick& tick : run)
        if (inCameraRun(tick) && (eyes.empty() || eyes.back().x != tick.eye.x ||
                                  eyes.back().y != tick.eye.y || eyes.back().z != tick.eye.z))
            eyes.push_back(tick.eye);
    const std::pair<const ModelRead*, const char*> scenery[] = {{terrainRead.get(), terrainModelFile},
                                                                {skyRead.get(), skyModelFile}};
    for (const auto& [read, file] : scenery) {
        // A file that was not found or not read already has its finding.
        if (!read)
            continue;
        // Holds squared distances until the loops are done, so one square root is enough:
        // differences of 3, 4 and 12 give 169, and then 13. Without any eyes it stays 0 and no
        // warning follows.
        double farthest = 0;
        for (const MeshObject& object : read->model.objects)
            for (int v = 0; v < object.vertexCount; ++v) {
                const Vec3 p = object.vertices[v];
                for (const PathPoint& eye : eyes)
                    farthest =
                        std::max(farthest, (p.x - eye.x) * (p.x - eye.x) + (p.y - eye.y) * (p.y - eye.y) +
                                               (p.z - eye.z) * (p.z - eye.z));
            }
        farthest = std::sqrt(farthest);
        // Depth along the view never exceeds the straight distance, so scenery nearer than the far
        // plane from every eye cannot be cut by it, whichever way the camera looks.
        if (farthest >= shownDriveProjection.farPlane)
            findings.push_back({Severity::Warning, relativeModel(file),
                                "lies up to " + number(farthest, 1) +
                                    " units from the camera, beyond the far plane at " +
                                    number(shownDriveProjection.farPlane, 0) + ": cut off in the show",
                                ""});
    }
    return check;
}

}  // namespace inspect
