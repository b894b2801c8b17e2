// tests/support/program_state.cpp -- the show's program-wide state compared whole.
#include "tests/support/program_state.h"

#include <sstream>

namespace testsupport {

namespace {

// Numbers, flags and enumerators print as numbers, pointers as addresses.
template <class T> void compare(std::ostringstream& out, const char* name, const T& before, const T& after) {
    // Only == and << are needed of T. The test is written as !(before == after), so a NaN is
    // listed even when both sides hold one. The stream keeps its default six significant digits:
    // doubles 1234.561 and 1234.562 give a line in which both sides read 1234.56. Such a line
    // still means that the values differ.
    if (!(before == after))
        out << name << ": " << before << " -> " << after << "\n";
}

}  // namespace

// Every member of ProgramState (app/globals.h), in its order: a variable added there is added here.
std::string programStateChanges(const ProgramState& a, const ProgramState& b) {
    // The calls below share this stream, and each adds a line or nothing, so the lines come in the
    // order of the calls and equal states give an empty string. A windowWidth going from 800 to
    // 1024 gives "windowWidth: 800 -> 1024". A member without a call here would change unnoticed,
    // as nothing else compares the two states.
    std::ostringstream out;
    compare(out, "screenState", a.screenState, b.screenState);
    compare(out, "driveStarted", a.driveStarted, b.driveStarted);
    compare(out, "paused", a.paused, b.paused);
    compare(out, "drawTerrain", a.drawTerrain, b.drawTerrain);
    compare(out, "drawSky", a.drawSky, b.drawSky);
    compare(out, "cullBackFaces", a.cullBackFaces, b.cullBackFaces);
    compare(out, "blurEnabled", a.blurEnabled, b.blurEnabled);
    compare(out, "shadowsEnabled", a.shadowsEnabled, b.shadowsEnabled);
    compare(out, "showAxes", a.showAxes, b.showAxes);
    compare(out, "showPathDebug", a.showPathDebug, b.showPathDebug);
    compare(out, "windowWidth", a.windowWidth, b.windowWidth);
    compare(out, "windowHeight", a.windowHeight, b.windowHeight);
    compare(out, "currentTime", a.currentTime, b.currentTime);
    compare(out, "frameCount", a.frameCount, b.frameCount);
    compare(out, "lastFpsTime", a.lastFpsTime, b.lastFpsTime);
    compare(out, "lastTickTime", a.lastTickTime, b.lastTickTime);
    compare(out, "framesPerSecond", a.framesPerSecond, b.framesPerSecond);
    compare(out, "blinkCounter", a.blinkCounter, b.blinkCounter);
    compare(out, "driveState", a.driveState, b.driveState);
    compare(out, "driveWaiting", a.driveWaiting, b.driveWaiting);
    compare(out, "cameraArrived", a.cameraArrived, b.cameraArrived);
    // The target is compared by component, so a change in one of them names just that one.
    compare(out, "cameraTarget.px", a.cameraTarget.px, b.cameraTarget.px);
    compare(out, "cameraTarget.py", a.cameraTarget.py, b.cameraTarget.py);
    compare(out, "cameraTarget.pz", a.cameraTarget.pz, b.cameraTarget.pz);
    compare(out, "cameraTarget.dx", a.cameraTarget.dx, b.cameraTarget.dx);
    compare(out, "cameraTarget.dy", a.cameraTarget.dy, b.cameraTarget.dy);
    compare(out, "cameraTarget.dz", a.cameraTarget.dz, b.cameraTarget.dz);
    compare(out, "cameraPathIndex", a.cameraPathIndex, b.cameraPathIndex);
    compare(out, "lapCounter", a.lapCounter, b.lapCounter);
    compare(out, "blurCaptureRate", a.blurCaptureRate, b.blurCaptureRate);
    compare(out, "lastBlurCaptureTime", a.lastBlurCaptureTime, b.lastBlurCaptureTime);
    compare(out, "blurTexture", a.blurTexture, b.blurTexture);
    compare(out, "blurFactor", a.blurFactor, b.blurFactor);
    return out.str();
}

// Compares which objects the pointers refer to, not what the objects hold: an object altered in
// place gives no line, while one replaced by an equal copy at another address does.
std::string sceneObjectChanges(const SceneObjects& a, const SceneObjects& b) {
    // Pointers to different types fit in one table because each converts to const void*. That also
    // makes them print as addresses, whatever << would do for their own types. The name stands
    // beside its two pointers, so a new entry takes one row and the loop stays as it is.
    const struct {
        const char* name;
        const void *before, *after;
    } pointers[] = {
        {"light", a.light, b.light},
        {"titleScreen", a.titleScreen, b.titleScreen},
        {"endScreen", a.endScreen, b.endScreen},
        {"leadActor", a.leadActor, b.leadActor},
        {"secondActor", a.secondActor, b.secondActor},
        {"terrain", a.terrain, b.terrain},
        {"sky", a.sky, b.sky},
        {"camera", a.camera, b.camera},
        {"street2Path", a.street2Path, b.street2Path},
        {"streetPath", a.streetPath, b.streetPath},
        {"cameraPath", a.cameraPath, b.cameraPath},
    };
    std::ostringstream out;
    for (const auto& pointer : pointers)
        compare(out, pointer.name, pointer.before, pointer.after);
    return out.str();
}

}  // namespace testsupport
