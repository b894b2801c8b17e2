// app/frame.h -- the show's stages and its account of one drawn frame, below the display.
//
// The display fills a Frame as it draws, for the stage it is handed; the front door (app/show.h)
// keeps the last one for its drivers. No GL, and no other header: every driver includes it.
#pragma once

namespace show {

// Where the show is, in the viewer's terms.
enum class Stage {
    TitlesFlying,  // the six titles fly in (d may have been pressed already)
    WaitingForD,   // the titles are in; the key-d model asks for d
    Loading,       // the scene loads behind the loading texts, up to the hand-off to the drive
    FreeLoop,      // the drive: the riders loop on their own, "Press d to start"
    Synchronising, // d was pressed: the riders are taken off the street and restarted together
    CameraRun,     // the camera pans in and follows its path
    Waiting,       // the camera has arrived and waits for the riders' laps
    EndScreen,     // Escape: the end screen's texts fly in, then its picture is held
    Ended,         // the hold is over; the process ends
};
constexpr int stageCount = 9;

// How a drive frame cut its riders' shadow volumes below the ground: a summary of its
// ShadowVolumeLimit (actors/shadow_bounds.h), as the benchmark counts them.
struct ShadowCut {
    bool cut = false;     // every volume stayed in a rectangle and was cut at the floor
    bool allowed = false; // the frame had the licence to cut (FloorCut::allowed)
    int refusal = 0;      // when not allowed: why not, the FloorCutRefusal as its number
};

// What one drawn frame showed: the show's own account, written while it drew.
struct Frame {
    Stage stage = Stage::TitlesFlying;
    bool moved = false;               // titles and end screen: a text took a step on this frame
    int loadingText = 0;              // loading: 1 or 2 for the text shown, 0 for none
    bool handOff = false;             // the frame that handed off to the drive (the title's picture only)
    const char *statusText = nullptr; // drive: the status text drawn, null while it blinks off
    bool panning = false;             // camera run: the camera pans in towards its path
    bool leadParked = false;          // drive: the lead rider is parked below the ground
    bool secondParked = false;        // drive: the second rider is parked below the ground
    bool shadows = true, blur = true, sky = true, terrain = true; // the toggles it was drawn with
    // Drive: how the frame cut its shadow volumes (not allowed, for want of ground, when shadows
    // were off or there was no terrain to cut at); nothing allowed on the other screens.
    ShadowCut shadowCut;
};

} // namespace show
