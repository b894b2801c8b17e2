// tests/scenery/scene_files.h -- small scenes for the scenery GL tests, written with the chunk builder.
//
// File vertices (x, 0, y) land at (x, y, 0) in the show's axes, so with identity matrices the
// left half of the view holds a textured quad and the right half an untextured one.
#pragma once
#include <GL/gl.h>

#include <string>

#include "tests/support/chunk_builder.h"

namespace scenefiles {

namespace ch = testsupport::chunks;

inline std::string quad(const std::string& name, float left, float right, const std::string& groups,
                        bool texCoords) {
    const std::string faces = ch::faceList({{0, 1, 2}, {0, 2, 3}}, groups);
    const std::string mesh = ch::vertexList({{left, 0, -1}, {right, 0, -1}, {right, 0, 1}, {left, 0, 1}}) + faces +
                             (texCoords ? ch::texCoordList({{0, 0}, {1, 0}, {1, 1}, {0, 1}}) : "");
    return ch::object(name, mesh);
}

// Material 0 "Tex" names `textureFile`; material 1 "Paint" is (200, 40, 60). The left quad uses
// `leftGroups`, the right quad "Paint".
inline std::string twoQuads(const std::string& textureFile = "ground.bmp",
                            const std::string& leftGroups = ch::materialGroup("Tex", {0, 1})) {
    return ch::file(ch::objectInfo(ch::material("Tex", 9, 9, 9, textureFile) + ch::material("Paint", 200, 40, 60) +
                                   quad("Left", -1, 0, leftGroups, true) +
                                   quad("Right", 0, 1, ch::materialGroup("Paint", {0, 1}), false)));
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
