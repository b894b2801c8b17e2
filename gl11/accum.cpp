// gl11/accum.cpp -- the accumulation buffer in two float colour buffers that take turns.
//
// Each glAccum operation is one pass over the window (inside the scissor box when the scissor test
// is on): the pass reads the buffer written last and writes the other. A GL_MULT waits for the next
// operation: a GL_ACCUM or GL_ADD in the same box takes the multiplication into its own pass,
// with the same float steps in the same order (the product first, rounded, then the sum), so a
// frame's blur costs two passes instead of three. The arithmetic is glAccum's,
// in linear light: on the native programs' Mesa the window's colour buffer is sRGB-capable and its
// accumulation buffer converts each colour read from sRGB and each colour returned to sRGB, so
// GL_ACCUM decodes the frame's colours and GL_RETURN encodes the result, as there.
#include <cmath>
#include <string>

#include "gl11/context.h"

namespace gl11 {

namespace {

const char* const vertexSource = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
void main() {
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

// One program per operation (OP, glAccum's operations in their order: 0 accumulate, 1 load,
// 2 return, 3 multiply, 4 add), so the software rasterisers of the browsers run no branches per
// pixel; uMult is a pending GL_MULT's value, applied to the buffer first (1 when none).
//
// The sRGB conversions are the costly part of a pass. The colours read are 8-bit, so decoding is a
// table of the 256 values, made on the processor with the curve's own formula. Encoding takes a
// polynomial in the fourth root on the curve's power segment, within 0.0006 of a step of 8 bits of
// the formula: the same 8-bit results as the formula but where the exact value is that close to
// a half step.
const char* const fragmentSource = R"(
precision highp float;
uniform float uValue;
uniform float uMult;
uniform sampler2D uAccum;
uniform sampler2D uColor;
uniform sampler2D uDecode;
out vec4 fragColor;
float decode1(float v) {
    return texelFetch(uDecode, ivec2(int(v * 255.0 + 0.5), 0), 0).r;
}
vec4 decode(vec4 c) {
    return vec4(decode1(c.r), decode1(c.g), decode1(c.b), c.a);
}
vec4 encode(vec4 c) {
    vec3 v = clamp(c.rgb, 0.0, 1.0);
    vec3 low = v * 12.92;
    vec3 r = sqrt(sqrt(v));
    vec3 high = (((((0.06173430755734444 * r - 0.2942476272583008) * r + 0.6210022568702698) * r -
                   0.8252800107002258) * r + 1.3545726537704468) * r + 0.14195826649665833) * r -
                0.05973901227116585;
    return vec4(mix(high, low, vec3(lessThanEqual(v, vec3(0.0031308)))), clamp(c.a, 0.0, 1.0));
}
void main() {
    // Pixel for pixel: the buffers have the window's size.
    ivec2 at = ivec2(gl_FragCoord.xy);
#if OP != 1
    vec4 acc = texelFetch(uAccum, at, 0) * uMult;
#endif
#if OP == 0
    fragColor = acc + uValue * decode(texelFetch(uColor, at, 0));
#elif OP == 1
    fragColor = uValue * decode(texelFetch(uColor, at, 0));
#elif OP == 2
    fragColor = encode(acc * uValue);
#elif OP == 3
    fragColor = acc * uValue;
#else
    fragColor = acc + vec4(uValue);
#endif
}
)";

constexpr int decodeEntries = 256;

struct AccumUniforms {
    GLint value = -1, mult = -1;
};
AccumUniforms uniforms[accumOperations];

// The sRGB curve's decoding of each 8-bit value, as the table the passes read.
void makeDecodeTable(Context& c) {
    float table[decodeEntries];
    for (int i = 0; i < decodeEntries; ++i) {
        const double v = i / 255.0;
        table[i] = static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    glGenTextures(1, &c.accumDecodeTable);
    glBindTexture(GL_TEXTURE_2D, c.accumDecodeTable);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, decodeEntries, 1, 0, GL_RED, GL_FLOAT, table);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

bool makeAccumPrograms(Context& c) {
    for (int op = 0; op < accumOperations; ++op) {
        const std::string fragment = "#version 300 es\n#define OP " + std::to_string(op) + "\n" + fragmentSource;
        c.accumPrograms[op] = buildProgram(vertexSource, fragment.c_str());
        if (!c.accumPrograms[op])
            return false;
        const GLuint program = c.accumPrograms[op];
        uniforms[op] = {glGetUniformLocation(program, "uValue"), glGetUniformLocation(program, "uMult")};
        // The samplers' units never change: set once, here.
        useProgram(program);
        glUniform1i(glGetUniformLocation(program, "uAccum"), 0);
        glUniform1i(glGetUniformLocation(program, "uColor"), 1);
        glUniform1i(glGetUniformLocation(program, "uDecode"), 2);
    }
    return true;
}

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
    forgetFramebuffer();
    c.accumCurrent = 0;
    c.accumReady = false;
    c.accumMultiply = PendingMultiply{};
}

// Both buffers to the clear value, inside the scissor box when the test is on; the colour mask
// does not apply to the accumulation buffer.
void clearBoth(Context& c) {
    const ServerState& s = c.state;
    sendCapability(GL_SCISSOR_TEST, s.scissorTest);
    if (s.scissorTest)
        setScissor(s.scissor);
    setColorMask({true, true, true, true});
    if (!c.device.clearColor || *c.device.clearColor != s.clearAccum) {
        glClearColor(s.clearAccum[0], s.clearAccum[1], s.clearAccum[2], s.clearAccum[3]);
        c.device.clearColor = s.clearAccum;
    }
    for (int i = 0; i < 2; ++i) {
        bindFramebuffer(c.accumFramebuffer[i]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    c.accumReady = true;
}

}  // namespace

bool startAccumulation() {
    Context& c = context();
    if (!c.accumPrograms[0]) {
        if (!makeAccumPrograms(c))
            return false;
        makeDecodeTable(c);
        const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &c.quadBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, c.quadBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    }
    makeAccumBuffers(c);
    bindFramebuffer(c.accumFramebuffer[0]);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    bindFramebuffer(c.windowFramebuffer);
    return complete;
}

void clearAccumulation() {
    Context& c = context();
    if (!c.accumulation)
        return;
    // A multiplication before a clear changes nothing the clear leaves, and the parts it leaves
    // (outside a scissor box) still need it.
    flushAccumMultiply();
    clearBoth(c);
    bindFramebuffer(c.windowFramebuffer);
}

void drawFullQuad() {
    Context& c = context();
    bindVertexArray(c.vertexArrayObject);
    glBindBuffer(GL_ARRAY_BUFFER, c.quadBuffer);
    forgetAttributeLayout();
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (GLuint i = 1; i < 4; ++i)
        glDisableVertexAttribArray(i);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

namespace {

// One pass of operation `code` with `value`, after multiplying the buffer by `mult`.
void accumPass(int code, float value, float mult) {
    Context& c = context();
    const ServerState& s = c.state;
    DeviceCache& d = c.device;
    const int from = c.accumCurrent, to = 1 - c.accumCurrent;
    bindFramebuffer(code == 2 ? c.windowFramebuffer : c.accumFramebuffer[to]);
    setViewport({0, 0, c.width, c.height});
    sendCapability(GL_DEPTH_TEST, false);
    sendCapability(GL_STENCIL_TEST, false);
    sendCapability(GL_BLEND, false);
    sendCapability(GL_CULL_FACE, false);
    sendCapability(GL_SCISSOR_TEST, s.scissorTest);
    if (s.scissorTest)
        setScissor(s.scissor);
    setColorMask(code == 2 ? s.colorMask : std::array<bool, 4>{true, true, true, true});
    useProgram(c.accumPrograms[code]);
    std::optional<float>& sentValue = d.accumValue[code];
    if (!sentValue || *sentValue != value) {
        glUniform1f(uniforms[code].value, value);
        sentValue = value;
    }
    std::optional<float>& sentMult = d.accumMult[code];
    if (uniforms[code].mult >= 0 && (!sentMult || *sentMult != mult)) {
        glUniform1f(uniforms[code].mult, mult);
        sentMult = mult;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.accumTexture[from]);
    // The window's colour buffer is read from only when it is not the one written: WebGL refuses a
    // draw whose program could read the texture it writes, whether it reads it or not.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, code == 2 ? 0 : c.windowColor);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, c.accumDecodeTable);
    drawFullQuad();
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    if (code != 2) {
        // Outside the scissor box the buffer keeps what it had: copy that part over first.
        if (s.scissorTest) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, c.accumFramebuffer[from]);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.accumFramebuffer[to]);
            forgetFramebuffer();
            sendCapability(GL_SCISSOR_TEST, false);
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
    bindFramebuffer(c.windowFramebuffer);
}

}  // namespace

void flushAccumMultiply() {
    Context& c = context();
    if (!c.accumMultiply.pending)
        return;
    // The multiplication in the box it was asked for.
    ServerState& s = c.state;
    const bool scissorTest = s.scissorTest;
    const std::array<GLint, 4> scissor = s.scissor;
    s.scissorTest = c.accumMultiply.scissorTest;
    s.scissor = c.accumMultiply.scissor;
    const float value = c.accumMultiply.value;
    c.accumMultiply.pending = false;
    accumPass(3, value, 1);
    s.scissorTest = scissorTest;
    s.scissor = scissor;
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
    gl11::PendingMultiply& pending = c.accumMultiply;
    const bool sameBox = pending.pending && pending.scissorTest == s.scissorTest &&
                         (!s.scissorTest || pending.scissor == s.scissor);
    if (code == 3 && !pending.pending) {
        pending = {true, value, s.scissorTest, s.scissor};
        return;
    }
    // GL_ACCUM and GL_ADD, which write the buffer, take a multiplication of the same box into their
    // pass; anything else runs it first (two multiplications are not one: their product rounds
    // differently, and GL_RETURN leaves the buffer as it is).
    if (pending.pending && !(sameBox && (code == 0 || code == 4)))
        gl11::flushAccumMultiply();
    if (code == 3) {
        pending = {true, value, s.scissorTest, s.scissor};
        return;
    }
    float mult = 1;
    if (pending.pending) {
        mult = pending.value;
        pending.pending = false;
    }
    gl11::accumPass(code, value, mult);
}
