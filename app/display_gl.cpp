// app/display_gl.cpp -- the display callback: title, drive and end screens, and the hand-off.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "actors/actor.h"
#include "actors/shadow_bounds.h"
#include "app/gl_setup.h"
#include "app/display.h"
#include "app/globals.h"
#include "app/overlay.h"
#include "app/title_screen.h"
#include "app/variant.h"
#include "log/message_log.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "scenery/light.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "screens/end_screen.h"

namespace {

constexpr int statusX = -45, statusY = 40, statusZ = -50;
constexpr float shadowAlpha = 0.8f;  // a shadowed pixel keeps 20% of its colour
constexpr float axisLength = 100.0f;

void finishFrame() {
    glFlush();
    glutSwapBuffers();
}

void drawStatusText() {
    blinkCounter = wrapBlinkCounter(blinkCounter);
    glDisable(GL_LIGHTING);
    // In the red that drawFramesPerSecond left current.
    if (const char* text = statusText(driveStarted, blinkCounter, driveState, driveWaiting))
        drawBitmapText(statusX, statusY, statusZ, text);
    glEnable(GL_LIGHTING);
}

// The light's position for the actors; the fourth component is Actor::draw's to set before it
// uses the position for shadows.
void readLightPosition(float position[4]) {
    position[0] = position[1] = position[2] = 0.0f;
    position[3] = 1.0f;
    if (light) {
        const Vec3 at = light->getPosition();
        position[0] = at.x;
        position[1] = at.y;
        position[2] = at.z;
    }
}

// What the teaser's blur captures: the terrain once the drive has started and the actors without
// shadows; the sky is left out.
void drawBlurCaptureScene() {
    float lightPosition[4];
    readLightPosition(lightPosition);
    if (driveStarted && terrain)
        terrain->draw();
    if (leadActor)
        leadActor->draw(lightPosition, false);
    if (secondActor)
        secondActor->draw(lightPosition, false);
}

}  // namespace

void drawDriveScene() {
    if (camera)
        camera->applyView();
    // Where the drawn ground provably hides the volumes' parts below its lowest point, they are cut
    // there; without the terrain, or where it ends or has a hole in view, they stay whole.
    if (shadowsEnabled && drawTerrain && terrain)
        limitShadowVolumesToFloor(terrain->ground);
    else
        unlimitShadowVolumes();

    float lightPosition[4];
    readLightPosition(lightPosition);

    if (blurEnabled)
        variant::beforeScene(drawBlurCaptureScene);
    if (drawTerrain && terrain && terrain->draw() != 0)
        reportError("loadObjects", "cannot draw terrain");
    if (drawSky && sky)
        sky->draw();
    if (leadActor && leadActor->draw(lightPosition, shadowsEnabled) != 0)
        reportError("loadObjects", "cannot draw nollo");
    if (secondActor)
        secondActor->draw(lightPosition, shadowsEnabled);
    if (blurEnabled)
        variant::blurLayer();
    // After every volume has been counted, so overlapping shadows darken once, not twice.
    if (shadowsEnabled)
        drawShadowDarkening();
    if (showAxes)
        drawWorldAxes();
    if (showPathDebug && street2Path)
        street2Path->drawDebug();
}

namespace {

void drawDriveFrame() {
    drawDriveScene();
    glLoadIdentity();
    applyIdentityView();
    drawFramesPerSecond();
    drawStatusText();
    finishFrame();
}

}  // namespace

void applyIdentityView() { gluLookAt(0.0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0); }

void handOffToDrive() {
    setupDriveGlState();
    if (terrain) {
        terrain->loadTextures();
        terrain->compileList();
    }
    if (secondActor) {
        secondActor->loadTextures();
        secondActor->compileLists();
    }
    if (leadActor) {
        leadActor->loadTextures();
        leadActor->compileLists();
    }
    if (sky) {
        sky->loadTextures();
        sky->compileList();
    }
}

void drawShadowDarkening() {
    // Only where a volume can have left a count.
    ScreenRect touched;
    const bool bounded = shadowVolumesTouched(touched);
    if (bounded && (touched.width <= 0 || touched.height <= 0))
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (bounded) {
        glScissor(touched.x, touched.y, touched.width, touched.height);
        glEnable(GL_SCISSOR_TEST);
    }
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(0.0f, 0.0f, 0.0f, shadowAlpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // One quad over the whole viewport, at depth 0 in normalized device coordinates.
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void drawWorldAxes() {
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(axisLength, 0.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, axisLength, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, axisLength);
    glEnd();
}

void onDisplay() {
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();

    if (screenState == Drive) {
        drawDriveFrame();
        return;
    }

    applyIdentityView();
    if (screenState == End) {
        if (endScreen)
            endScreen->runFrame();
    } else if (titleScreen && titleScreen->runFrame(screenState)) {
        // This frame shows only the background; the next one is the first drive frame.
        handOffToDrive();
    }
    drawFramesPerSecond();
    finishFrame();
}
