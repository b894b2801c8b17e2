// tests/screens/screen_fixtures.h -- a background picture and flat text models for the screen
// tests, written with the asset tool's own writers into a test's scratch folder.
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "scenery/light.h"
#include "tests/support/test_paths.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/pack_model.h"
#include "tools/writers/three_ds_writer.h"

namespace screenfixtures {

struct Color {
    uint8_t r, g, b;
};

constexpr Color pictureColor = {40, 80, 160};
constexpr int pictureSide = 8;

// <dir>/models/screenshot.bmp, one colour all over.
inline bool writePicture(const std::string& dir) {
    pack::Image image;
    image.width = image.height = pictureSide;
    for (int i = 0; i < pictureSide * pictureSide; ++i) {
        image.pixels.push_back(pictureColor.r);
        image.pixels.push_back(pictureColor.g);
        image.pixels.push_back(pictureColor.b);
    }
    std::filesystem::create_directories(dir + "/models");
    return testsupport::writeFile(dir + "/models/screenshot.bmp", pack::encodeBmp(image));
}

// <dir>/models/<file>: a square of `side` model units with its lower left corner at the origin, in
// the x-y plane, facing +z (the viewer of a text model). With a texture file its material names
// that picture and the corners get texture coordinates; the file itself is not written.
inline bool writeSquareText(const std::string& dir, const std::string& file, float side, Color color,
                            const std::string& textureFile = "") {
    pack::Model model;
    pack::Material material;
    material.name = "ink";
    material.red = color.r;
    material.green = color.g;
    material.blue = color.b;
    material.textureFile = textureFile;
    model.materials.push_back(material);
    pack::Mesh mesh;
    mesh.name = "square";
    mesh.vertices = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
    if (!textureFile.empty())
        mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.faces = {{0, 1, 2}, {0, 2, 3}};
    mesh.material = "ink";
    model.meshes.push_back(mesh);
    const std::filesystem::path path = std::filesystem::path(dir) / "models" / file;
    std::filesystem::create_directories(path.parent_path());
    return testsupport::writeFile(path.string(), pack::encode3ds(model));
}

// The screens' GL state: the title projection, a light in eye space, depth test off, colour
// material, texturing and normalising on (as the program sets it for the title and end screens).
inline void setScreenGlState(const Light& light) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 10.0, 800.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    light.enable();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
}

}  // namespace screenfixtures
