// tools/pack/camera_path.h -- the camera path of the drive, designed by playing the script forward.
//
// The camera looks along its own path (one sample ahead), so the path is flown like a drone that
// looks where it flies: each tick it turns towards a point of interest (mostly a rider, a little
// ahead of it) at a limited rate, and its speed keeps it at a distance behind that point. Over the
// depot and the garages it climbs to keep clear of the roofs.
#pragma once
#include <vector>

#include "tools/pack/scene_layout.h"

namespace pack::scene {

// cameraSamples + 1 points, one sample each: the eye of follow tick k is point k. Point 0 is the
// vantage point and the first step points at the origin, so the pan-in runs straight into the
// flight. `lead` and `second` are the riders' sampled routes (sampleRoute).
std::vector<P3> designCameraPath(const std::vector<P3>& lead, const std::vector<P3>& second);

}  // namespace pack::scene
