// app/display.h -- one frame of the screen shown now, and the pieces of it that tests drive alone.
//
// Main thread only; all of them issue GL calls (display_gl.cpp). The front door (app/show.h) calls
// drawFrame for each frame it draws.
#pragma once
#include "actors/shadow_bounds.h"
#include "app/frame.h"

// One frame of the screen that screenState names, at `stage` (the show's stage as the frame
// starts, which names the drive's frames), with its account written into `frame`. False when it
// swapped no picture: the end screen's last call holds the picture before it instead.
bool drawFrame(show::Stage stage, show::Frame& frame);

// The view of the screens and overlays: from the origin down -z, y up, multiplied onto the
// current matrix. Changes no other state.
void applyIdentityView();
// The drive frame up to its overlays: the camera's view, the blur capture, terrain, sky, the
// actors with their shadow volumes, the blur layer, the darkening, axes and path debug lines, as
// the scene objects and toggles say. The frame's overlays, flush and swap are left to the caller.
// Answers how it cut the shadow volumes (no limit when shadows were off or there was no terrain to
// cut at).
ShadowVolumeLimit drawDriveScene();
// Once, on the frame that has seen loading end: the drive's GL state, the terrain's ground sheet,
// then the textures and lists of terrain, second actor, lead actor and sky, in that order. Missing
// objects are skipped.
void handOffToDrive();
// Red, green and blue lines of length 100 along x, y and z from the world origin, as the caller
// has lighting and texturing set. Changes only the current colour, which it leaves blue.
void drawWorldAxes();
