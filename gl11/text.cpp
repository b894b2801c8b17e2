// gl11/text.cpp -- the raster position and GLUT's bitmap characters, drawn from a glyph atlas.
//
// A bitmap character sets the fragments of its set pixels, with the raster position's colour and
// depth, through the per-fragment operations of the moment (depth and stencil tests, blending);
// the raster position moves on by the glyph's advance. The glyphs come from the asset tool, which
// renders them once, at build time (gl11::loadBitmapFont).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "gl11/context.h"
#include "gl11/gl11.h"
#include "platform/picture.h"

namespace gl11 {

namespace {

const char* const vertexSource = R"(#version 300 es
layout(location = 0) in vec4 aPosition;
layout(location = 3) in vec2 aTexCoord;
out vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    gl_Position = aPosition;
}
)";

const char* const fragmentSource = R"(#version 300 es
precision highp float;
in vec2 vTexCoord;
uniform sampler2D uGlyphs;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    if (texture(uGlyphs, vTexCoord).r < 0.5)
        discard;
    fragColor = uColor;
}
)";

struct Font {
    int width = 0, height = 0;
    std::vector<Glyph> glyphs;
} font;

GLint colorLocation = -1, glyphsLocation = -1;

}  // namespace

bool startText() {
    Context& c = context();
    c.glyphProgram = buildProgram(vertexSource, fragmentSource);
    if (!c.glyphProgram)
        return false;
    colorLocation = glGetUniformLocation(c.glyphProgram, "uColor");
    glyphsLocation = glGetUniformLocation(c.glyphProgram, "uGlyphs");
    return true;
}

void setBitmapFont(const std::vector<uint8_t>& atlas, int atlasWidth, int atlasHeight,
                   const std::vector<Glyph>& glyphs) {
    Context& c = context();
    font.width = atlasWidth;
    font.height = atlasHeight;
    font.glyphs = glyphs;
    font.glyphs.resize(256);
    if (!c.glyphTexture)
        glGenTextures(1, &c.glyphTexture);
    glBindTexture(GL_TEXTURE_2D, c.glyphTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasWidth, atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, c.unpackAlignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, c.state.boundTexture);
}

bool loadBitmapFont(const std::string& atlasBmp, const std::string& table, std::string& error) {
    platform::ImageRecord image;
    platform::BmpInfo info;
    if (!platform::readBmpFile(atlasBmp.c_str(), image, info)) {
        error = atlasBmp + ": " + info.problem;
        return false;
    }
    std::ifstream in(table);
    std::string magic;
    int version = 0, width = 0, height = 0;
    if (!(in >> magic >> version >> width >> height) || magic != "glyphs" || version != 1 || width != image.width ||
        height != image.height) {
        error = table + ": not a glyph table for " + atlasBmp;
        return false;
    }
    std::vector<Glyph> glyphs(256);
    int code = 0;
    Glyph g;
    while (in >> code >> g.x >> g.y >> g.width >> g.height >> g.xOrigin >> g.yOrigin >> g.advance) {
        if (code < 0 || code > 255 || g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x + g.width > width ||
            g.y + g.height > height) {
            error = table + ": glyph " + std::to_string(code) + " lies outside the atlas";
            return false;
        }
        glyphs[static_cast<size_t>(code)] = g;
    }
    if (!in.eof()) {
        error = table + ": a line that is not a glyph";
        return false;
    }
    // The picture's rows bottom first, as the reader gives them; the atlas wants the top row first,
    // and one coverage value a pixel (the red channel: the atlas is white on black).
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height);
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            coverage[static_cast<size_t>(y) * width + x] =
                image.pixels[static_cast<size_t>(height - 1 - y) * row + static_cast<size_t>(x) * 3];
    setBitmapFont(coverage, width, height, glyphs);
    return true;
}

}  // namespace gl11

using gl11::context;

void gl11_RasterPos3f(GLfloat x, GLfloat y, GLfloat z) {
    gl11::Context& c = context();
    const float object[4] = {x, y, z, 1};
    float eye[4], clip[4];
    gl11::transform(c.modelView.back(), object, eye);
    gl11::transform(c.projection.back(), eye, clip);
    const float w = clip[3];
    c.rasterValid = w > 0 && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
    if (!c.rasterValid)
        return;
    const gl11::ServerState& s = c.state;
    c.rasterX = s.viewport[0] + (clip[0] / w + 1) * 0.5f * s.viewport[2];
    c.rasterY = s.viewport[1] + (clip[1] / w + 1) * 0.5f * s.viewport[3];
    c.rasterZ = s.depthNear + (clip[2] / w + 1) * 0.5f * (s.depthFar - s.depthNear);
    // The show sets the raster position with lighting off: the colour is the current one.
    c.rasterColor = s.color;
}

void gl11_glutBitmapCharacter(void*, int character) {
    gl11::Context& c = context();
    if (!c.rasterValid || character < 0 || character > 255 || gl11::font.glyphs.empty())
        return;
    const gl11::Glyph& g = gl11::font.glyphs[static_cast<size_t>(character)];
    if (g.width > 0 && g.height > 0) {
        // The glyph's pixels on whole window pixels, from the lower left corner OpenGL rounds to.
        const float left = std::floor(c.rasterX - g.xOrigin), bottom = std::floor(c.rasterY - g.yOrigin);
        const float W = static_cast<float>(c.width), H = static_cast<float>(c.height);
        const float x0 = left / W * 2 - 1, x1 = (left + g.width) / W * 2 - 1;
        const float y0 = bottom / H * 2 - 1, y1 = (bottom + g.height) / H * 2 - 1;
        const float z = c.rasterZ * 2 - 1;
        const float u0 = static_cast<float>(g.x) / gl11::font.width;
        const float u1 = static_cast<float>(g.x + g.width) / gl11::font.width;
        // The atlas's rows run top first, so the glyph's top row has the smaller v.
        const float vTop = static_cast<float>(g.y) / gl11::font.height;
        const float vBottom = static_cast<float>(g.y + g.height) / gl11::font.height;
        gl11::Vertex corners[6] = {};
        const float place[6][4] = {{x0, y0, u0, vBottom}, {x1, y0, u1, vBottom}, {x1, y1, u1, vTop},
                                   {x0, y0, u0, vBottom}, {x1, y1, u1, vTop},    {x0, y1, u0, vTop}};
        for (int i = 0; i < 6; ++i) {
            corners[i].position[0] = place[i][0];
            corners[i].position[1] = place[i][1];
            corners[i].position[2] = z;
            corners[i].position[3] = 1;
            corners[i].texCoord[0] = place[i][2];
            corners[i].texCoord[1] = place[i][3];
        }
        gl11::applyState();
        // Window coordinates: the whole window, the depth as the raster position has it.
        glViewport(0, 0, c.width, c.height);
        glDepthRangef(0, 1);
        glDisable(GL_CULL_FACE);
        glUseProgram(c.glyphProgram);
        glUniform4fv(gl11::colorLocation, 1, c.rasterColor.data());
        glUniform1i(gl11::glyphsLocation, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, c.glyphTexture);
        glBindVertexArray(c.vertexArrayObject);
        glBindBuffer(GL_ARRAY_BUFFER, c.streamBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(gl11::Vertex),
                              reinterpret_cast<void*>(offsetof(gl11::Vertex, position)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(gl11::Vertex),
                              reinterpret_cast<void*>(offsetof(gl11::Vertex, texCoord)));
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    c.rasterX += g.advance;
}
