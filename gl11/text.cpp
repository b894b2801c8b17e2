// gl11/text.cpp -- the raster position and GLUT's bitmap characters, drawn from a glyph atlas.
//
// A bitmap character sets the fragments of its set pixels, with the raster position's colour and
// depth, through the per-fragment operations of the moment (depth and stencil tests, blending);
// the raster position moves on by the glyph's advance. The driver hands the glyphs in
// (gl11::setBitmapFont); the overlay's come from the asset tool, which renders them at build time.
#include <cmath>

#include "gl11/context.h"
#include "gl11/gl11.h"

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

bool setBitmapFont(const BitmapFont& given, std::string& error) {
    Context& c = context();
    if (!c.started) {
        error = "the bitmap font is handed in before the layer is started";
        return false;
    }
    if (given.width < 1 || given.height < 1 ||
        given.coverage.size() != static_cast<size_t>(given.width) * static_cast<size_t>(given.height)) {
        error = "the bitmap font's atlas is not " + std::to_string(given.width) + " x " +
                std::to_string(given.height) + " coverage values";
        return false;
    }
    if (given.glyphs.size() > 256) {
        error = "the bitmap font has " + std::to_string(given.glyphs.size()) + " glyphs, more than 256";
        return false;
    }
    for (size_t code = 0; code < given.glyphs.size(); ++code) {
        const Glyph& g = given.glyphs[code];
        if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x + g.width > given.width ||
            g.y + g.height > given.height) {
            error = "the bitmap font's glyph " + std::to_string(code) + " lies outside its atlas";
            return false;
        }
    }
    font.width = given.width;
    font.height = given.height;
    font.glyphs = given.glyphs;
    font.glyphs.resize(256);
    if (!c.glyphTexture)
        glGenTextures(1, &c.glyphTexture);
    glBindTexture(GL_TEXTURE_2D, c.glyphTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, given.width, given.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 given.coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, c.unpackAlignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, deviceTexture(c.state.boundTexture));
    keepFont(given);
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
    if (!c.rasterValid || character < 0 || character > 255 || !c.glyphTexture)
        return;
    const gl11::Glyph& g = gl11::font.glyphs[static_cast<size_t>(character)];
    if (g.width > 0 && g.height > 0) {
        // The glyph's pixels on whole window pixels, from the lower left corner OpenGL rounds to,
        // with the small nudge up that Mesa (and SGI's OpenGL before it) adds before rounding down:
        // a raster position a rounding error below a whole pixel lands on that pixel.
        constexpr float nudge = 0.0001f;
        const float left = std::floor(c.rasterX + nudge - g.xOrigin);
        const float bottom = std::floor(c.rasterY + nudge - g.yOrigin);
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
        gl11::setViewport({0, 0, c.width, c.height});
        gl11::setDepthRange(0, 1);
        gl11::sendCapability(GL_CULL_FACE, false);
        gl11::useProgram(c.glyphProgram);
        gl11::DeviceCache& d = c.device;
        if (!d.glyphColor || *d.glyphColor != c.rasterColor) {
            glUniform4fv(gl11::colorLocation, 1, c.rasterColor.data());
            d.glyphColor = c.rasterColor;
        }
        if (!d.glyphSamplerSet) {
            glUniform1i(gl11::glyphsLocation, 0);
            d.glyphSamplerSet = true;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, c.glyphTexture);
        gl11::bindVertexArray(c.vertexArrayObject);
        glBindBuffer(GL_ARRAY_BUFFER, c.streamBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
        gl11::forgetAttributeLayout();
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
