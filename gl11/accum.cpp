// gl11/accum.cpp -- the accumulation buffer in two float colour buffers that take turns.
//
// Each glAccum operation is one pass over the window (inside the scissor box when the scissor test
// is on): the pass reads the buffer written last and writes the other. The arithmetic is glAccum's,
// in linear light: on the native programs' Mesa the window's colour buffer is sRGB-capable and its
// accumulation buffer converts each colour read from sRGB and each colour returned to sRGB, so
// GL_ACCUM decodes the frame's colours and GL_RETURN encodes the result, as there.
#include "gl11/context.h"

namespace gl11 {

namespace {

const char* const vertexSource = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
void main() {
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

// uOp: 0 accumulate, 1 load, 2 return, 3 multiply, 4 add (glAccum's operations in their order).
const char* const fragmentSource = R"(#version 300 es
precision highp float;
uniform int uOp;
uniform float uValue;
uniform sampler2D uAccum;
uniform sampler2D uColor;
out vec4 fragColor;
vec4 decode(vec4 c) {
    vec3 low = c.rgb / 12.92;
    vec3 high = pow((c.rgb + 0.055) / 1.055, vec3(2.4));
    return vec4(mix(high, low, vec3(lessThanEqual(c.rgb, vec3(0.04045)))), c.a);
}
vec4 encode(vec4 c) {
    vec3 v = clamp(c.rgb, 0.0, 1.0);
    vec3 low = v * 12.92;
    vec3 high = 1.055 * pow(v, vec3(1.0 / 2.4)) - 0.055;
    return vec4(mix(high, low, vec3(lessThanEqual(v, vec3(0.0031308)))), clamp(c.a, 0.0, 1.0));
}
void main() {
    // Pixel for pixel: the buffers have the window's size.
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 acc = texelFetch(uAccum, at, 0);
    if (uOp == 0)
        fragColor = acc + uValue * decode(texelFetch(uColor, at, 0));
    else if (uOp == 1)
        fragColor = uValue * decode(texelFetch(uColor, at, 0));
    else if (uOp == 2)
        fragColor = encode(acc * uValue);
    else if (uOp == 3)
        fragColor = acc * uValue;
    else
        fragColor = acc + vec4(uValue);
}
)";

GLint opLocation = -1, valueLocation = -1, accumLocation = -1, colorLocation = -1;

void makeAccumBuffers(Context& c) {
    for (int i = 0; i < 2; ++i) {
        if (!c.accumTexture[i])
            glGenTextures(1, &c.accumTexture[i]);
        if (!c.accumFramebuffer[i])
            glGenFramebuffers(1, &c.accumFramebuffer[i]);
        glBindTexture(GL_TEXTURE_2D, c.accumTexture[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, c.width, c.height, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, c.accumFramebuffer[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.accumTexture[i], 0);
    }
    glBindTexture(GL_TEXTURE_2D, deviceTexture(c.state.boundTexture));
    c.accumCurrent = 0;
    c.accumReady = false;
}

// Both buffers to the clear value, inside the scissor box when the test is on; the colour mask
// does not apply to the accumulation buffer.
void clearBoth(Context& c) {
    const ServerState& s = c.state;
    if (s.scissorTest) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(s.clearAccum[0], s.clearAccum[1], s.clearAccum[2], s.clearAccum[3]);
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, c.accumFramebuffer[i]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    c.accumReady = true;
}

}  // namespace

bool startAccumulation() {
    Context& c = context();
    if (!c.accumProgram) {
        c.accumProgram = buildProgram(vertexSource, fragmentSource);
        if (!c.accumProgram)
            return false;
        opLocation = glGetUniformLocation(c.accumProgram, "uOp");
        valueLocation = glGetUniformLocation(c.accumProgram, "uValue");
        accumLocation = glGetUniformLocation(c.accumProgram, "uAccum");
        colorLocation = glGetUniformLocation(c.accumProgram, "uColor");
        const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &c.quadBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, c.quadBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    }
    makeAccumBuffers(c);
    glBindFramebuffer(GL_FRAMEBUFFER, c.accumFramebuffer[0]);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, c.windowFramebuffer);
    return complete;
}

void clearAccumulation() {
    Context& c = context();
    if (!c.accumulation)
        return;
    clearBoth(c);
    glBindFramebuffer(GL_FRAMEBUFFER, c.windowFramebuffer);
}

void drawFullQuad() {
    Context& c = context();
    glBindVertexArray(c.vertexArrayObject);
    glBindBuffer(GL_ARRAY_BUFFER, c.quadBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (GLuint i = 1; i < 4; ++i)
        glDisableVertexAttribArray(i);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace gl11

void gl11_Accum(GLenum op, GLfloat value) {
    gl11::Context& c = gl11::context();
    int code = -1;
    switch (op) {
    case gl11::accumOp:
        code = 0;
        break;
    case gl11::loadOp:
        code = 1;
        break;
    case gl11::returnOp:
        code = 2;
        break;
    case gl11::multOp:
        code = 3;
        break;
    case gl11::addOp:
        code = 4;
        break;
    default:
        gl11::setError(GL_INVALID_ENUM);
        return;
    }
    if (!c.accumulation) {
        gl11::setError(GL_INVALID_OPERATION);  // a window without an accumulation buffer
        return;
    }
    // A buffer never cleared holds zeros here (a new window's contents are undefined).
    if (!c.accumReady)
        gl11::clearAccumulation();
    const gl11::ServerState& s = c.state;
    const int from = c.accumCurrent, to = 1 - c.accumCurrent;
    glBindFramebuffer(GL_FRAMEBUFFER, code == 2 ? c.windowFramebuffer : c.accumFramebuffer[to]);
    glViewport(0, 0, c.width, c.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (s.scissorTest) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (code == 2)
        glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
    else
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(c.accumProgram);
    glUniform1i(gl11::opLocation, code);
    glUniform1f(gl11::valueLocation, value);
    glUniform1i(gl11::accumLocation, 0);
    glUniform1i(gl11::colorLocation, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.accumTexture[from]);
    // The window's colour buffer is read from only when it is not the one written: WebGL refuses a
    // draw whose program could read the texture it writes, whether it reads it or not.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, code == 2 ? 0 : c.windowColor);
    gl11::drawFullQuad();
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    if (code != 2) {
        // Outside the scissor box the buffer keeps what it had: copy that part over first.
        if (s.scissorTest) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, c.accumFramebuffer[from]);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.accumFramebuffer[to]);
            glDisable(GL_SCISSOR_TEST);
            // Everything but the box: four bands.
            const int x0 = s.scissor[0], y0 = s.scissor[1], x1 = x0 + s.scissor[2], y1 = y0 + s.scissor[3];
            const int bands[4][4] = {{0, 0, c.width, y0}, {0, y1, c.width, c.height}, {0, y0, x0, y1},
                                     {x1, y0, c.width, y1}};
            for (const auto& b : bands)
                if (b[2] > b[0] && b[3] > b[1])
                    glBlitFramebuffer(b[0], b[1], b[2], b[3], b[0], b[1], b[2], b[3], GL_COLOR_BUFFER_BIT,
                                      GL_NEAREST);
        }
        c.accumCurrent = to;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, c.windowFramebuffer);
}
