// gl11/context.h -- the layer's own state: what OpenGL 1.1 keeps that OpenGL ES 3 does not, and the
// objects that stand for the window's buffers.
//
// Inside the layer only. Its files see OpenGL ES 3 (GLES3/gl3.h) under the real names and the
// OpenGL 1.1 calls under their gl11_ names (gl11/api.h).
#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gl11/api.h"

// OpenGL 1.1 values that OpenGL ES 3 does not name.
#ifndef GL_STACK_OVERFLOW
#define GL_STACK_OVERFLOW 0x0503
#define GL_STACK_UNDERFLOW 0x0504
#endif

namespace gl11 {
constexpr GLenum quads = 0x0007;
constexpr GLenum accumOp = 0x0100;
constexpr GLenum loadOp = 0x0101;
constexpr GLenum returnOp = 0x0102;
constexpr GLenum multOp = 0x0103;
constexpr GLenum addOp = 0x0104;
constexpr int accumOperations = 5;  // glAccum's, from GL_ACCUM to GL_ADD
constexpr GLenum lightingCap = 0x0B50;
constexpr GLenum colorMaterialCap = 0x0B57;
constexpr GLenum normalizeCap = 0x0BA1;
constexpr GLenum texture2DCap = 0x0DE1;
constexpr GLenum light0Cap = 0x4000;
constexpr GLenum modelViewMatrixName = 0x0BA6;
constexpr GLenum projectionMatrixName = 0x0BA7;
constexpr GLenum ambientName = 0x1200;
constexpr GLenum diffuseName = 0x1201;
constexpr GLenum specularName = 0x1202;
constexpr GLenum positionName = 0x1203;
constexpr GLenum compileMode = 0x1300;
constexpr GLenum compileAndExecuteMode = 0x1301;
constexpr GLenum doubleType = 0x140A;
constexpr GLenum modelViewMode = 0x1700;
constexpr GLenum projectionMode = 0x1701;
constexpr GLenum stencilIndexFormat = 0x1901;
constexpr GLenum vertexArray = 0x8074;
constexpr GLenum normalArray = 0x8075;
constexpr GLenum colorArray = 0x8076;
constexpr GLenum texCoordArray = 0x8078;
constexpr GLbitfield currentBit = 0x00000001;
constexpr GLbitfield polygonBit = 0x00000008;
constexpr GLbitfield lightingBit = 0x00000040;
constexpr GLbitfield depthBufferBit = 0x00000100;
constexpr GLbitfield accumBufferBit = 0x00000200;
constexpr GLbitfield stencilBufferBit = 0x00000400;
constexpr GLbitfield viewportBit = 0x00000800;
constexpr GLbitfield transformBit = 0x00001000;
constexpr GLbitfield enableBit = 0x00002000;
constexpr GLbitfield colorBufferBit = 0x00004000;
constexpr GLbitfield textureBit = 0x00040000;
constexpr GLbitfield scissorBit = 0x00080000;
constexpr GLbitfield clientVertexArrayBit = 0x00000002;
constexpr int matrixStackDepth = 32;
constexpr int attribStackDepth = 16;

using Matrix = std::array<float, 16>;  // column-major, as OpenGL keeps it

Matrix identity();
Matrix multiply(const Matrix& a, const Matrix& b);  // a * b
void transform(const Matrix& m, const float in[4], float out[4]);

// Everything glPushAttrib saves: the server state of OpenGL 1.1 that the show touches.
struct ServerState {
    // Capabilities.
    bool lighting = false, light0 = false, colorMaterial = false, texture2D = false, normalize = false;
    bool depthTest = false, cullFace = false, blend = false, stencilTest = false, scissorTest = false;
    // Per-fragment operations.
    GLenum depthFunc = GL_LESS;
    bool depthMask = true;
    float depthNear = 0, depthFar = 1;
    GLenum stencilFunc = GL_ALWAYS;
    GLint stencilRef = 0;
    GLuint stencilValueMask = 0xFFFFFFFFu;
    GLenum stencilFail = GL_KEEP, stencilDepthFail = GL_KEEP, stencilPass = GL_KEEP;
    std::array<bool, 4> colorMask = {true, true, true, true};
    GLenum blendSource = GL_ONE, blendDestination = GL_ZERO;
    GLenum cullMode = GL_BACK, frontFace = GL_CCW;
    std::array<float, 4> clearColor = {0, 0, 0, 0};
    GLint clearStencil = 0;
    std::array<float, 4> clearAccum = {0, 0, 0, 0};
    std::array<GLint, 4> viewport = {0, 0, 0, 0};
    std::array<GLint, 4> scissor = {0, 0, 0, 0};
    // The current vertex attributes.
    std::array<float, 4> color = {1, 1, 1, 1};
    std::array<float, 3> normal = {0, 0, 1};
    std::array<float, 2> texCoord = {0, 0};
    // The one light, its position in eye coordinates as it was sent, and the lighting model.
    std::array<float, 4> lightAmbient = {0, 0, 0, 1};
    std::array<float, 4> lightDiffuse = {1, 1, 1, 1};
    std::array<float, 4> lightSpecular = {1, 1, 1, 1};
    std::array<float, 4> lightPosition = {0, 0, 1, 0};
    std::array<float, 4> sceneAmbient = {0.2f, 0.2f, 0.2f, 1};
    GLenum matrixMode = modelViewMode;
    GLuint boundTexture = 0;
};

struct SavedServerState {
    GLbitfield mask;
    ServerState state;
};

// One client array as glVertexPointer and its siblings set it.
struct ClientArray {
    bool enabled = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};
struct ClientState {
    ClientArray vertex, normal, color, texCoord;
};

// One vertex with every attribute the shader takes.
struct Vertex {
    float position[4];
    float normal[3];
    float color[4];
    float texCoord[2];
};

// A display list's commands, replayed by glCallList.
struct ListCommand {
    enum Kind { Enable, Disable, Color, BindTexture, Draw } kind;
    GLenum value = 0;               // the capability, the texture name or the primitive
    std::array<float, 4> color{};   // Color
    GLuint buffer = 0;              // Draw: the vertices, uploaded once
    GLsizei count = 0;
    bool hasNormal = false, hasColor = false, hasTexCoord = false;  // Draw: from arrays, else current
};
struct DisplayList {
    std::vector<ListCommand> commands;
};

// The drawing programs: without a texture (drawing with none samples none), with one, and with one
// whose alpha is taken as 1.
constexpr int drawPrograms = 3;

// What one drawing program's uniforms hold.
struct DrawUniformsSent {
    std::optional<Matrix> modelView, projection;
    std::optional<std::array<int, 4>> switches;  // lighting, light 0, normalize, colour material
    std::optional<std::array<float, 4>> lightPosition, lightAmbient, lightDiffuse, sceneAmbient;
};

// What the layer last sent to OpenGL ES, so that a draw sends only what changed: WebGL checks and
// forwards every call, and a frame repeats most of its state from draw to draw. An empty entry is
// not known and is always sent. Everything the layer caches of the ES context lives here, and
// forgetDeviceCache() empties it whenever the ES context may hold something else (a new context,
// one rebuilt after a loss). Texture bindings are not cached: the texture calls bind directly.
struct DeviceCache {
    std::optional<bool> depthTest, cullFace, blend, stencilTest, scissorTest;
    std::optional<GLenum> depthFunc, cullMode, frontFace;
    std::optional<bool> depthMask;
    std::optional<std::array<float, 2>> depthRange;
    std::optional<std::tuple<GLenum, GLint, GLuint>> stencilFunc;
    std::optional<std::array<GLenum, 3>> stencilOp;
    std::optional<GLuint> stencilWriteMask;
    std::optional<std::array<bool, 4>> colorMask;
    std::optional<std::array<GLenum, 2>> blendFunc;
    std::optional<std::array<GLint, 4>> viewport, scissor;
    std::optional<std::array<float, 4>> clearColor;
    std::optional<GLint> clearStencil;
    std::optional<float> clearDepth;
    // Bindings: GL_FRAMEBUFFER as a whole (a separate read or draw binding empties it), the program,
    // the vertex array object.
    std::optional<GLuint> framebuffer, program, vertexArray;
    // The vertex array object's attributes as drawBuffer sets them: the buffer and which attributes
    // come from it; and the constant values of the attributes.
    std::optional<std::array<GLuint, 4>> attributeLayout;
    std::optional<std::array<float, 4>> attributeValue[4];
    // The drawing programs' uniforms, each program's own.
    DrawUniformsSent draw[drawPrograms];
    // The accumulation programs' uniforms, each program's own.
    std::optional<float> accumValue[accumOperations], accumMult[accumOperations];
    // The glyph program's uniforms.
    std::optional<std::array<float, 4>> glyphColor;
    bool glyphSamplerSet = false;
};

// A glAccum(GL_MULT) not yet run: the next operation takes it into its own pass when it can.
struct PendingMultiply {
    bool pending = false;
    float value = 1;
    bool scissorTest = false;
    std::array<GLint, 4> scissor = {0, 0, 0, 0};
};

struct Context {
    bool started = false;
    DeviceCache device;
    ServerState state;
    ClientState client;
    std::vector<SavedServerState> attribStack;
    std::vector<ClientState> clientStack;
    std::vector<Matrix> modelView{identity()}, projection{identity()};
    GLenum error = GL_NO_ERROR;
    // Immediate mode.
    bool inBegin = false;
    GLenum beginMode = 0;
    std::vector<Vertex> begun;
    // Display lists: names from 1; the one being compiled.
    std::vector<DisplayList*> lists{nullptr};
    GLuint compiling = 0;
    GLenum compileModeNow = 0;
    // The window's buffers.
    int width = 0, height = 0;
    GLuint windowFramebuffer = 0, windowColor = 0, windowDepthStencil = 0;
    bool accumulation = false;
    GLuint accumFramebuffer[2] = {0, 0}, accumTexture[2] = {0, 0};
    int accumCurrent = 0;
    bool accumReady = false;
    PendingMultiply accumMultiply;
    // Drawing.
    GLuint programs[drawPrograms] = {}, vertexArrayObject = 0, streamBuffer = 0;
    GLuint quadBuffer = 0, accumPrograms[accumOperations] = {}, accumDecodeTable = 0;
    GLuint glyphProgram = 0, glyphTexture = 0;
    // Bitmap text.
    bool rasterValid = false;
    float rasterX = 0, rasterY = 0, rasterZ = 0;
    std::array<float, 4> rasterColor = {1, 1, 1, 1};
    GLint unpackAlignment = 4, packAlignment = 4;
};

Context& context();
void setError(GLenum error);
// Forgets what the layer knows of the ES context's state (DeviceCache): the next calls send it all.
void forgetDeviceCache();
// ES state calls that skip what the ES context already has (DeviceCache).
void sendCapability(GLenum cap, bool on);
void setViewport(const std::array<GLint, 4>& box);
void setScissor(const std::array<GLint, 4>& box);
void setColorMask(const std::array<bool, 4>& mask);
void setDepthRange(float nearValue, float farValue);
void bindFramebuffer(GLuint framebuffer);
// After a glBindFramebuffer of GL_READ_FRAMEBUFFER or GL_DRAW_FRAMEBUFFER alone.
void forgetFramebuffer();
void useProgram(GLuint program);
void bindVertexArray(GLuint arrayObject);
// After attributes set outside drawBuffer (the accumulation quad, the glyphs).
void forgetAttributeLayout();
// Runs a pending glAccum(GL_MULT) as its own pass.
void flushAccumMultiply();
// Puts the ES state that the next draw, clear or copy needs: the window's framebuffer and the
// emulated per-fragment state.
void applyState();
// Draws vertices with the current state (lighting, texturing, the current attributes for those
// the vertices lack).
void drawVertices(GLenum mode, const Vertex* vertices, GLsizei count, bool hasNormal, bool hasColor,
                  bool hasTexCoord);
void drawBuffer(GLenum mode, GLuint buffer, GLsizei count, bool hasNormal, bool hasColor, bool hasTexCoord);
// Builds a program from two GLSL ES 3.00 sources; 0 on failure (reported as an out-of-memory error).
GLuint buildProgram(const char* vertexSource, const char* fragmentSource);
// The full-viewport quad used by the accumulation buffer: two triangles in clip space.
void drawFullQuad();
bool startDrawing();
bool startAccumulation();
void clearAccumulation();
bool startText();
// Replays a list's commands; Draw commands go through drawBuffer.
void executeList(const DisplayList& list);
// The window's buffers at the window's size, cleared (state.cpp).
bool makeWindowBuffers(Context& c, std::string& error);

// What the layer keeps to make its objects again after a lost context (restore.cpp). The show's
// texture names are the layer's own: deviceTexture gives the device texture that stands for one
// (0 for the default texture and for names not made by glGenTextures).
void newTextures(GLsizei n, GLuint* names);
void deleteTextures(GLsizei n, const GLuint* names);
GLuint deviceTexture(GLuint name);
// A level the show uploaded (`pixels` tightly packed; empty when it gave none) or one that
// glCopyTexImage2D filled, and a parameter set with glTexParameteri.
void keepTextureLevel(GLuint name, int level, int components, int width, int height, std::vector<uint8_t> pixels);
void keepCopiedLevel(GLuint name, int level, int components, int width, int height);
// Whether texture `name` has `level` filled by glCopyTexImage2D at this size with this many
// components; and whether its alpha is 1 where the device's texture has a channel for it (a copied
// three-component level 0).
bool copiedLevelIs(GLuint name, int level, int components, int width, int height);
bool alphaIsOne(GLuint name);
void keepTextureParameter(GLuint name, GLenum parameter, GLint value);
// A display list's vertices by the buffer that holds them, and their end with the buffer.
void keepListVertices(GLuint buffer, const std::vector<Vertex>& vertices);
void forgetListVertices(GLuint buffer);
struct BitmapFont;
void keepFont(const BitmapFont& font);
// A new start: the objects of any context before are no longer the layer's.
void forgetKeptCopies();

}  // namespace gl11
