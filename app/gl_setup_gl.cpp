// app/gl_setup_gl.cpp -- the GL state sets of the screens (title and end) and of the drive.
//
// Main thread only, with the window's GL context current.
#include <GL/gl.h>

#include "app/gl_setup.h"
#include "app/globals.h"
#include "app/loading.h"
#include "app/variant.h"
#include "assets/show_files.h"
#include "scenery/light.h"
#include "screens/end_screen.h"

namespace {

constexpr Vec3 screenLightPosition = {-55, -55, 50}; // title and end screens

// Replaces the one light; the caller has the modelview matrix at the identity, so the light's
// position is taken in eye coordinates and stays put relative to the viewer.
void replaceLight(Vec3 position) {
    delete light;
    light = new Light(position);
    light->enable();
}

} // namespace

void setScreenGlState() {
    glClearColor(0, 0, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
}

void setScreenLight() {
    glShadeModel(GL_SMOOTH);
    replaceLight(screenLightPosition);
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
    // A second Escape builds a fresh end screen; the earlier one goes. Escape during loading
    // leaves the loader running: the end screen waits for it before the process ends.
    EndScreen* previous = endScreen;
    endScreen = new EndScreen(loading::waitForEnd);
    delete previous;
    setScreenGlState();
}
