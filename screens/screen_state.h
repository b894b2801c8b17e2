// screens/screen_state.h -- which screen the show shows, with the title screen's loading steps.
//
// The show keeps it (screenState, app/globals.h); the title screen reads and advances it through
// its loading steps, up to the drive.
#pragma once

enum ScreenState : int {
    Title = 0,
    Drive = 1,
    LoadingFirst = 2,
    LoadingSecond = 3,
    LoadRequested = 4,
    End = 5,
};
