// app/display_gl.cpp -- one frame of the screen shown now: title, drive and end screens, and the
// hand-off.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "actors/actor.h"
#include "actors/shadow_bounds.h"
#include "actors/shadow_darkening.h"
#include "app/gl_setup.h"
#include "app/display.h"
#include "app/globals.h"
#include "app/overlay.h"
#include "app/variant.h"
#include "log/message_log.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "platform/process.h"
#include "scenery/light.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "screens/end_screen.h"
#include "screens/text_model.h"
#include "screens/title_screen.h"

namespace {

constexpr int statusX = -45, statusY = 40, statusZ = -50;
constexpr float axisLength = 100.0f;

void finishFrame() {
    glFlush();
    glutSwapBuffers();
}

void drawStatusText(show::Frame& shown) {
    blinkCounter = wrapBlinkCounter(blinkCounter);
    glDisable(GL_LIGHTING);
    // In the red that drawFramesPerSecond left current.
    shown.statusText = statusText(driveStarted, blinkCounter, driveState, driveWaiting);
    if (shown.statusText)
        drawBitmapText(statusX, statusY, statusZ, shown.statusText);
    glEnable(GL_LIGHTING);
}

bool isParked(const Actor* actor) {
    return actor && isParkingPlace(actor->position.x, actor->position.y, actor->position.z);
}

// The drive frame's account, before its overlay: the stage and the camera as the frame shows them.
void noteDriveFrame(show::Stage stage, show::Frame& shown) {
    shown.stage = stage;
    shown.panning = driveState == CameraRun && camera && camera->mode == PanIn;
    shown.leadParked = isParked(leadActor);
    shown.secondParked = isParked(secondActor);
}

// The title and loading screen's account, from what its frame drew besides the titles.
void noteTitleFrame(TitleOverlay overlay, show::Frame& shown) {
    switch (overlay) {
    case TitleOverlay::Flying:
        shown.stage = show::Stage::TitlesFlying;
        shown.moved = true;
        break;
    case TitleOverlay::PressStart:
        shown.stage = show::Stage::WaitingForD;
        break;
    case TitleOverlay::LoaderStarted:
    case TitleOverlay::None:
        shown.stage = show::Stage::Loading;
        break;
    case TitleOverlay::LoadingFirst:
    case TitleOverlay::LoadingSecond:
        shown.stage = show::Stage::Loading;
        shown.loadingText = overlay == TitleOverlay::LoadingFirst ? 1 : 2;
        break;
    case TitleOverlay::Finished:
        shown.stage = show::Stage::Loading;
        shown.handOff = true;
        break;
    }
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

ShadowVolumeLimit drawDriveScene() {
    if (camera)
        camera->applyView();
    // Where the drawn ground provably hides the volumes' parts below its lowest point, they are cut
    // there; without the terrain, or where it ends or has a hole in view, they stay whole. Made at
    // the frame's start, extended by the actors' draws, read by the darkening.
    ShadowVolumeLimit limit = shadowsEnabled && drawTerrain && terrain ? limitShadowVolumesToFloor(terrain->ground)
                                                     : ShadowVolumeLimit{};

    float lightPosition[4];
    readLightPosition(lightPosition);

    if (blurEnabled)
        variant::beforeScene(drawBlurCaptureScene);
    if (drawTerrain && terrain && terrain->draw() != 0)
        reportError("loadObjects", "cannot draw terrain");
    if (drawSky && sky)
        sky->draw();
    if (leadActor && leadActor->draw(lightPosition, shadowsEnabled, &limit) != 0)
        reportError("loadObjects", "cannot draw nollo");
    if (secondActor)
        secondActor->draw(lightPosition, shadowsEnabled, &limit);
    if (blurEnabled)
        variant::blurLayer();
    // After every volume has been counted, so overlapping shadows darken once, not twice.
    if (shadowsEnabled)
        drawShadowDarkening(&limit);
    if (showAxes)
        drawWorldAxes();
    if (showPathDebug && street2Path)
        street2Path->drawDebug();
    return limit;
}

namespace {

// The frame's account of its shadow volumes' cut.
show::ShadowCut summarise(const ShadowVolumeLimit& limit) {
    ScreenRect touched;
    return {limit.touchedRect(touched), limit.cut.allowed(), static_cast<int>(limit.cut.refusal)};
}

void drawDriveFrame(show::Stage stage, show::Frame& shown) {
    noteDriveFrame(stage, shown);
    shown.shadowCut = summarise(drawDriveScene());
    glLoadIdentity();
    applyIdentityView();
    drawFramesPerSecond();
    drawStatusText(shown);
    finishFrame();
}

}  // namespace

void applyIdentityView() { gluLookAt(0.0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0); }

void handOffToDrive() {
    setupDriveGlState();
    // An unreadable picture ends the show in loadTextures; where that returns (the web page), the
    // hand-off stops there.
    if (terrain) {
        terrain->buildGround();
        terrain->loadTextures();
        if (platform::exitStarted())
            return;
        terrain->compileList();
    }
    if (secondActor) {
        secondActor->loadTextures();
        if (platform::exitStarted())
            return;
        secondActor->compileLists();
    }
    if (leadActor) {
        leadActor->loadTextures();
        if (platform::exitStarted())
            return;
        leadActor->compileLists();
    }
    if (sky) {
        sky->loadTextures();
        if (platform::exitStarted())
            return;
        sky->compileList();
    }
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

bool drawFrame(show::Stage stage, show::Frame& shown) {
    shown = show::Frame{};
    shown.shadows = shadowsEnabled;
    shown.blur = blurEnabled;
    shown.sky = drawSky;
    shown.terrain = drawTerrain;
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();

    if (screenState == Drive) {
        drawDriveFrame(stage, shown);
        return true;
    }

    applyIdentityView();
    if (screenState == End) {
        shown.stage = show::Stage::EndScreen;
        if (endScreen) {
            shown.moved = endScreen->comingSoonText && endScreen->comingSoonText->isAnimating();
            shown.moved = shown.moved || (endScreen->labelText && endScreen->labelText->isAnimating());
            endScreen->runFrame();
            // Where the end could not end the process, its last frame is not shown.
            if (endScreen->holdOver)
                return false;
        }
    } else if (titleScreen) {
        const bool handOff = titleScreen->runFrame(screenState);
        noteTitleFrame(titleScreen->shown, shown);
        // This frame shows only the background; the next one is the first drive frame.
        if (handOff)
            handOffToDrive();
        // Where the hand-off's end could not end the process, nothing more is drawn.
        if (platform::exitStarted())
            return false;
    }
    drawFramesPerSecond();
    finishFrame();
    return true;
}
