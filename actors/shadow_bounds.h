// actors/shadow_bounds.h -- the window rectangle that a rider's shadow volumes can touch above
// the ground, and when the ground is sure to hide what lies outside it.
//
// Pure math, no OpenGL. Matrices are column-major as GL keeps them (element [col * 4 + row]).
#pragma once
#include <vector>

#include "actors/actor.h"
#include "scenery/ground_sheet.h"

// How far below the ground's lowest point the volumes are cut, in world units: more than the depth
// buffer resolves at any distance in view, so no part of a volume that could still pass the depth
// test against the ground is cut away.
constexpr double shadowFloorMargin = 0.5;

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;  // window pixels, y up from the bottom row
};

struct VolumeView {
    double modelView[16];   // the volumes' model coordinates to eye coordinates
    double projection[16];  // eye to clip coordinates
    int viewport[4];        // x, y, width, height
    double floorPlane[4];   // in eye coordinates: a point p is kept where a*x + b*y + c*z + d >= 0
};

// The plane y = height of world coordinates, keeping what lies above it, in the eye coordinates
// of `view` (the world-to-eye matrix of the camera).
void worldFloorInEye(const double view[16], double height, double plane[4]);

// The smallest rectangle of whole pixels, widened by `padding` pixels on every side and kept
// within the viewport, that holds every point of the quads (each the planar quad a, b, bFar,
// aFar) on the kept side of the floor plane and in front of the eye. Returns false when that
// cannot be bounded (a part reaches behind the eye): then anything in the viewport may be touched.
// An empty result (width 0) means nothing above the floor is in view.
bool volumeBounds(const std::vector<ShadowQuad>& quads, const VolumeView& view, int padding, ScreenRect& out);

// The smallest rectangle holding both (an empty one adds nothing).
ScreenRect unite(const ScreenRect& a, const ScreenRect& b);

// Why a frame's volumes run their whole length.
enum class FloorCutRefusal {
    None,              // the cut is allowed
    NoGround,          // no terrain, or one without an up-facing sheet that reaches its lowest point
    UnusualView,       // not a perspective projection of an affine view, as the drive's camera gives
    GroundNearTheEye,  // the ground rises to the eye or into the space between it and the near plane
    NotOverOneLayer,   // the eye is not over exactly one layer of the ground (off its edge, over a
                       // hole or a fold, or too close to an edge to tell)
};

// A frame's licence to cut the volumes below the ground, in world coordinates. Every line of sight
// from the eye that crosses the plane y = floorY less than `clearance` from the eye (measured in
// the xz plane) meets the ground first, beyond the near plane, and the ground there is nearer by
// more than shadowFloorMargin than any point of the line below floorY - shadowFloorMargin.
struct FloorCut {
    FloorCutRefusal refusal = FloorCutRefusal::NoGround;
    double eye[3] = {0, 0, 0};
    double eyeToWorld[16] = {};  // the inverse of the camera's view
    double floorY = 0;
    double clearance = 0;  // the xz distance from the eye to the nearest edge of the ground
    bool allowed() const { return refusal == FloorCutRefusal::None; }
};

// The licence for a frame: `view` the camera's world-to-eye matrix, `projection` eye to clip.
// Allowed when the eye lies over exactly one layer of the ground sheet, and the sheet stays below
// the eye and the four corners of the near plane wherever it meets the disc round the eye that
// holds them. Within the clearance the sheet is then one unbroken surface below the eye: a line of
// sight that goes down through the plane y = floorY there starts above the surface and ends below
// it, so it passes through it, beyond the near plane, where the sheet's faces face the eye and are
// drawn.
FloorCut planFloorCut(const GroundSheet& ground, const double view[16], const double projection[16]);

// As volumeBounds above, and `reach`: a bound on the xz distance from the eye at which a line of
// sight to a point of the quads below floorY - shadowFloorMargin inside the view crosses the plane
// y = floorY, widened by what a pixel's width of the line's direction moves it (a rasteriser may
// place a fragment a fraction of a pixel away). A quad's part that crosses within the clearance in
// front of the eye is not cut to the view's sides first. The volume's cut is exact when reach is
// below the cut's clearance (cutIsExact); `view.floorPlane` must be the plane
// y = floorY - shadowFloorMargin. With a cut that is not allowed, reach is infinity.
bool volumeBounds(const std::vector<ShadowQuad>& quads, const VolumeView& view, const FloorCut& cut,
                  int padding, ScreenRect& out, double& reach);
// True when every line of sight to the volume's parts below the floor crosses the floor within the
// clearance: outside its rectangle the volume changes no stencil count, cut or whole.
bool cutIsExact(const FloorCut& cut, double reach);

// GL, main thread (shadow_volumes_gl.cpp). Where the ground provably hides it, shadow volumes
// drawn after this are cut to the window rectangle of their parts above the world plane y = the
// ground's lowest point (less shadowFloorMargin), taken through the current model-view and
// projection matrices, which must hold the camera's view: what lies below that point is hidden
// behind the ground and changes no stencil count, and most of a volume's fill lies there. Every
// pixel inside the rectangle is drawn as before. When planFloorCut refuses the frame, every volume
// runs its whole length (as with no limit); when a volume reaches beyond the ground's
// clearance, that one does.
// The result is the frame's limit: the drive hands it to each Actor::draw that counts volumes and
// to the darkening, which read and extend it; nothing else remembers it.
struct ShadowVolumeLimit {
    bool limited = false;  // false: every volume runs its whole length
    bool bounded = true;   // every volume drawn with this limit fitted a rectangle and was cut exactly
    double floorInEye[4] = {0, 0, 0, 1};  // the cut's plane in eye coordinates
    FloorCut cut;                         // the frame's licence; refused (NoGround) when not limited
    ScreenRect touched;                   // the union of the volumes' rectangles

    // The rectangle that every volume drawn with this limit stayed in (empty when none reached
    // above the floor); false when they are not limited or one was drawn whole.
    bool touchedRect(ScreenRect& rect) const {
        rect = touched;
        return limited && bounded;
    }
};
ShadowVolumeLimit limitShadowVolumesToFloor(const GroundSheet& ground);
