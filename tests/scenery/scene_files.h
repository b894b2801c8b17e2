// tests/scenery/scene_files.h -- small scenes for the scenery GL tests, written with the asset
// tool's 3DS writer.
//
// The quads lie in the show's x-y plane, so with identity matrices the left half of the view holds
// a textured quad and the right half an untextured one.
#pragma once
#include <GL/gl.h>

#include <string>

#include "tools/writers/pack_model.h"
#include "tools/writers/three_ds_writer.h"

namespace scenefiles {

// A quad from x = left to x = right and y = -1 to 1, two faces, with texture coordinates if asked.
inline pack::Mesh quad(const std::string& name, float left, float right, const std::string& material,
                       bool texCoords) {
    pack::Mesh mesh;
    mesh.name = name;
    mesh.vertices = {{left, -1, 0}, {right, -1, 0}, {right, 1, 0}, {left, 1, 0}};
    if (texCoords)
        mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.faces = {{0, 1, 2}, {0, 2, 3}};
    mesh.material = material;
    return mesh;
}

// Material 0 "Tex" names `textureFile`; material 1 "Paint" is (200, 40, 60). The left quad uses
// "Tex", the right quad "Paint".
inline std::string twoQuads(const std::string& textureFile = "ground.bmp") {
    pack::Model model;
    model.materials = {{"Tex", 9, 9, 9, textureFile}, {"Paint", 200, 40, 60, ""}};
    model.meshes = {quad("Left", -1, 0, "Tex", true), quad("Right", 0, 1, "Paint", false)};
    return pack::encode3ds(model);
}

// A 2 x 2 texture of one colour, made directly in GL.
inline GLuint solidTexture(unsigned char r, unsigned char g, unsigned char b) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const unsigned char pixels[12] = {r, g, b, r, g, b, r, g, b, r, g, b};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

}  // namespace scenefiles
