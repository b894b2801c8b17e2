// app/drive.h -- the drive script: one 30 Hz tick and the restart of the script.
//
// Main thread only; no GL.
#pragma once

// The camera path's samples at which the camera run acts are the show's facts
// (cameraWaitsAt, leadRestartsAt: assets/show_files.h).

// One tick of the script; the argument is ignored. Does nothing off the drive screen or while a
// scene object is missing.
void updateDrive(int unused);

// The script from its start: lap count, camera back to its vantage point with the first camera
// sample as its target, no synchronise request, FreeLoop. The street paths are set to sample 0
// (the script's own restart) or keep their places (key d). Needs the camera and the camera path,
// and with Rewind both street paths.
enum class StreetPaths { KeepPlace, Rewind };
void restartScript(StreetPaths streets);
