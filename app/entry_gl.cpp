// app/entry_gl.cpp -- the three GL state sets (title, drive, end screen) and the reshape callback.
//
// Main thread only, with the window's GL context current.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/globals.h"
#include "app/show_files.h"
#include "app/title_screen.h"
#include "app/variant.h"
#include "audio/music_player.h"
#include "log/message_log.h"
#include "platform/fsound.h"
#include "scenery/light.h"
#include "screens/end_screen.h"

namespace {

constexpr Vec3 screenLightPosition = {-55, -55, 50}; // title and end screens
constexpr double titleNearPlane = 10.0;
constexpr double titleFarPlane = 800.0;

// Title and end screens: flat, unlit, textured.
void setScreenGlState() {
    glClearColor(0, 0, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
}

// Replaces the one light; the caller has the modelview matrix at the identity, so the light's
// position is taken in eye coordinates and stays put relative to the viewer.
void replaceLight(Vec3 position) {
    delete light;
    light = new Light(position);
    light->enable();
}

} // namespace

void initApplication() {
    if (musicPlayer.init(musicFile)) {
        musicPlayer.play();
    } else {
        // The player prints only the sound layer's text; a file it could not use is also named in the log.
        const int code = FSOUND_GetError();
        if (code == SoundErrorFileNotFound || code == SoundErrorFileFormat || code == SoundErrorFileBad) {
            const std::string why = std::string(musicFile) + ": " + soundErrorText(code);
            reportError("initApplication", why.c_str());
        }
        printf("error initializing sound...\n");
    }
    glShadeModel(GL_SMOOTH);
    replaceLight(screenLightPosition);
    titleScreen = new TitleScreen();
    setScreenGlState();
}

void setupDriveGlState() {
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    if (cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    replaceLight(driveLightPosition);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    variant::setupDrive();
    glEnable(GL_NORMALIZE);
    glMatrixMode(GL_MODELVIEW);
}

void leaveDrive() {
    delete light;
    light = nullptr;
    glLoadIdentity();
    replaceLight(screenLightPosition);
    // A second Escape builds a fresh end screen; the earlier one goes.
    EndScreen* previous = endScreen;
    endScreen = new EndScreen();
    delete previous;
    setScreenGlState();
}

void onReshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With a height of 0 the projection stays the identity. The planes are those of the screen
    // shown at this reshape; nothing recomputes them when the screen changes.
    if (height != 0) {
        const bool title = screenState == Title;
        gluPerspective(fieldOfViewY, projectionAspect(width, height), title ? titleNearPlane : driveNearPlane,
                       title ? titleFarPlane : driveFarPlane);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
