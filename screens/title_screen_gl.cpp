// screens/title_screen_gl.cpp -- the title screen's picture, its nine text models and its frame.
#include <GL/gl.h>

#include <string>

#include "assets/show_files.h"
#include "screens/background.h"
#include "screens/text_model.h"
#include "screens/title_screen.h"

namespace {

struct TextSpec {
    const char* file;  // under models/, exact case
    double sx, sy, ex, ey;
    int steps;
};

// The six titles in fly-in order, then the key-d model and the two loading texts, which never move.
constexpr TextSpec titleSpecs[6] = {
    {titleTextFiles[0], -150, 20, -30, 20, titleFlightFrames[0]},
    {titleTextFiles[1], -12, 50, -12, 19.5, titleFlightFrames[1]},
    {titleTextFiles[2], 120, 20, 10, 20, titleFlightFrames[2]},
    {titleTextFiles[3], -150, 10, -5, 10, titleFlightFrames[3]},
    {titleTextFiles[4], -150, 0, -40, 0, titleFlightFrames[4]},
    {titleTextFiles[5], -150, -10, -25, -10, titleFlightFrames[5]},
};
constexpr TextSpec pressStartSpec = {pressStartTextFile, -15, -30, -15, -30, 70};
constexpr TextSpec loadingFirstSpec = {loadingFirstTextFile, -25, -30, -25, -30, 70};
constexpr TextSpec loadingSecondSpec = {loadingSecondTextFile, -25, -30, -25, -30, 70};

TextModel* makeText(const TextSpec& spec) {
    const std::string path = modelPath(spec.file);
    return new TextModel(path.c_str(), spec.sx, spec.sy, 0.0, spec.ex, spec.ey, 0.0, spec.steps);
}


}  // namespace

TitleScreen::TitleScreen(const Loader& sceneLoader) : loader(sceneLoader) {
    // An unreadable picture ends the process inside loadTexture, before anything is shown.
    loadTexture(textures, screenPictureFile, backgroundPictureSlot);
    for (int i = 0; i < 6; ++i)
        titleModels[i] = makeText(titleSpecs[i]);
    pressStartModel = makeText(pressStartSpec);
    loadingModelFirst = makeText(loadingFirstSpec);
    loadingModelSecond = makeText(loadingSecondSpec);
}

bool TitleScreen::runFrame(ScreenState& state) {
    drawBackgroundPicture(textures[backgroundPictureSlot]);

    // The key-d model and the loading texts are drawn unlit and untextured, as the background left it.
    shown = advanceFrame(state);
    switch (shown) {
    case TitleOverlay::Finished:
        return true;
    case TitleOverlay::PressStart:
        pressStartModel->draw();
        break;
    case TitleOverlay::LoadingFirst:
        loadingModelFirst->draw();
        break;
    case TitleOverlay::LoadingSecond:
        loadingModelSecond->draw();
        break;
    case TitleOverlay::None:
    case TitleOverlay::Flying:
    case TitleOverlay::LoaderStarted:
        break;
    }

    glEnable(GL_LIGHTING);
    for (TextModel* title : titleModels)
        title->draw();
    return false;
}
