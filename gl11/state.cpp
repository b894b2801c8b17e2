// gl11/state.cpp -- capabilities, per-fragment state, the attribute stacks, queries, the window's
// buffers and their clearing, reading and swapping.
#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include "gl11/context.h"
#include "gl11/gl11.h"

namespace gl11 {

namespace {

// The one context the whole layer works on. The gl11_ calls write its `state`, which is what the
// show asked for, while its `device` records what the ES context was last sent. applyState brings
// the second in line with the first, so a setter can change `state` without touching the device.
Context theContext;

// Maps a capability to its flag inside `s`, so setCapability writes and gl11_IsEnabled reads
// through the same table. Null means a capability the layer does not know, which both callers turn
// into GL_INVALID_ENUM.
bool* capability(ServerState& s, GLenum cap) {
    switch (cap) {
    case lightingCap:
        return &s.lighting;
    case light0Cap:
        return &s.light0;
    case colorMaterialCap:
        return &s.colorMaterial;
    case texture2DCap:
        return &s.texture2D;
    case normalizeCap:
        return &s.normalize;
    case GL_DEPTH_TEST:
        return &s.depthTest;
    case GL_CULL_FACE:
        return &s.cullFace;
    case GL_BLEND:
        return &s.blend;
    case GL_STENCIL_TEST:
        return &s.stencilTest;
    case GL_SCISSOR_TEST:
        return &s.scissorTest;
    default:
        return nullptr;
    }
}

// The client-side counterpart of capability(): null stands for an unknown array, and the pointer
// reaches into `c`, so it must not outlive it.
ClientArray* clientArray(ClientState& c, GLenum array) {
    switch (array) {
    case vertexArray:
        return &c.vertex;
    case normalArray:
        return &c.normal;
    case colorArray:
        return &c.color;
    case texCoordArray:
        return &c.texCoord;
    default:
        return nullptr;
    }
}

// Restores the groups of `mask` from `saved`; what belongs to no group the show saves stays.
void restore(ServerState& s, const ServerState& saved, GLbitfield mask) {
    // Each of these flags also belongs to a second group below: scissorTest, for one, comes back
    // with enableBit or with scissorBit alone. With both bits set it is copied twice from the same
    // `saved`, so the order of the groups does not matter.
    if (mask & enableBit) {
        s.lighting = saved.lighting, s.light0 = saved.light0, s.colorMaterial = saved.colorMaterial;
        s.texture2D = saved.texture2D, s.normalize = saved.normalize, s.depthTest = saved.depthTest;
        s.cullFace = saved.cullFace, s.blend = saved.blend, s.stencilTest = saved.stencilTest;
        s.scissorTest = saved.scissorTest;
    }
    if (mask & currentBit) {
        s.color = saved.color, s.normal = saved.normal, s.texCoord = saved.texCoord;
    }
    if (mask & polygonBit) {
        s.cullFace = saved.cullFace, s.cullMode = saved.cullMode, s.frontFace = saved.frontFace;
    }
    if (mask & lightingBit) {
        s.lighting = saved.lighting, s.light0 = saved.light0, s.colorMaterial = saved.colorMaterial;
        s.lightAmbient = saved.lightAmbient, s.lightDiffuse = saved.lightDiffuse;
        s.lightSpecular = saved.lightSpecular, s.lightPosition = saved.lightPosition;
        s.sceneAmbient = saved.sceneAmbient;
    }
    if (mask & depthBufferBit) {
        s.depthTest = saved.depthTest, s.depthFunc = saved.depthFunc, s.depthMask = saved.depthMask;
    }
    if (mask & accumBufferBit)
        s.clearAccum = saved.clearAccum;
    if (mask & stencilBufferBit) {
        s.stencilTest = saved.stencilTest, s.stencilFunc = saved.stencilFunc, s.stencilRef = saved.stencilRef;
        s.stencilValueMask = saved.stencilValueMask, s.stencilFail = saved.stencilFail;
        s.stencilDepthFail = saved.stencilDepthFail, s.stencilPass = saved.stencilPass;
        s.clearStencil = saved.clearStencil;
    }
    if (mask & viewportBit) {
        s.viewport = saved.viewport, s.depthNear = saved.depthNear, s.depthFar = saved.depthFar;
    }
    // Brings back which matrix stack is selected, not the matrices: those stacks lie in Context,
    // outside ServerState, and a pop leaves them as they are.
    if (mask & transformBit) {
        s.matrixMode = saved.matrixMode, s.normalize = saved.normalize;
    }
    if (mask & colorBufferBit) {
        s.blend = saved.blend, s.blendSource = saved.blendSource, s.blendDestination = saved.blendDestination;
        s.colorMask = saved.colorMask, s.clearColor = saved.clearColor;
    }
    // boundTexture is the show's own name, not the device's, so a saved binding still holds after
    // restoreDevice has given the texture a new device name.
    if (mask & textureBit) {
        s.texture2D = saved.texture2D, s.boundTexture = saved.boundTexture;
    }
    if (mask & scissorBit) {
        s.scissorTest = saved.scissorTest, s.scissor = saved.scissor;
    }
}

// While a display list is being compiled the switch is recorded as a command holding the
// capability in `value`. In compile-only mode it ends there and the state stays untouched;
// otherwise it is recorded and also carried out at once. An unknown capability raises its error
// only when carried out here, not when recorded.
void setCapability(GLenum cap, bool on) {
    if (theContext.compiling) {
        ListCommand command{on ? ListCommand::Enable : ListCommand::Disable};
        command.value = cap;
        theContext.lists[theContext.compiling]->commands.push_back(command);
        if (theContext.compileModeNow == compileMode)
            return;
    }
    if (bool* flag = capability(theContext.state, cap))
        *flag = on;
    else
        setError(GL_INVALID_ENUM);
}

// Writes sixteen values in the order the matrix stores them, so `values` must have room for all of
// them. The template serves both the float and the double query.
template <class T> void matrixOut(const Matrix& m, T* values) {
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<T>(m[i]);
}

}  // namespace

// Makes the framebuffer that stands in for the window, at c.width by c.height, so both must be set
// before the call. It goes to GL directly instead of through the cached setters, which is why it
// ends by emptying the record. It does not delete earlier buffers: resizeWindow does that first,
// and restoreDevice zeroes the dead names.
bool makeWindowBuffers(Context& c, std::string& error) {
    glGenFramebuffers(1, &c.windowFramebuffer);
    glGenTextures(1, &c.windowColor);
    glGenRenderbuffers(1, &c.windowDepthStencil);
    glBindTexture(GL_TEXTURE_2D, c.windowColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter wants mipmaps: without
    // this the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Puts the show's texture back on the binding point borrowed above. deviceTexture translates
    // the show's name and gives 0 for the default texture.
    glBindTexture(GL_TEXTURE_2D, deviceTexture(c.state.boundTexture));
    glBindRenderbuffer(GL_RENDERBUFFER, c.windowDepthStencil);
    // Depth and stencil share one renderbuffer, attached below at the combined attachment point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, c.width, c.height);
    glBindFramebuffer(GL_FRAMEBUFFER, c.windowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.windowColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c.windowDepthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the window's buffers (RGBA8 with 24-bit depth and 8-bit stencil) cannot be made";
        return false;
    }
    // A window's buffers start cleared, as a new window does.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box and the write masks. Whatever the show left set, such as a
    // depth mask of false, would otherwise keep part of the new buffers from being cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Marks the accumulation buffer's contents as not valid for these new window buffers.
    c.accumReady = false;
    // The clear went past the record of what the device holds (and a remade buffer may take an old
    // name): all state goes out anew.
    forgetDeviceCache();
    return true;
}

Context& context() { return theContext; }

// Keeps the first error until gl11_GetError collects it, as OpenGL does: GL_INVALID_ENUM followed
// by GL_STACK_OVERFLOW reports GL_INVALID_ENUM.
void setError(GLenum error) {
    if (theContext.error == GL_NO_ERROR)
        theContext.error = error;
}

namespace {

// True (and `sent` takes the value) when the ES context may not hold `value` yet.
template <class T> bool changed(std::optional<T>& sent, const T& value) {
    // An empty optional means the device's value is unknown, so even a value equal to GL's default
    // is sent once after the record is emptied.
    if (sent && *sent == value)
        return false;
    // The record is updated before the GL call is made, so a caller that gets true must make that
    // call, or the record and the device drift apart.
    sent = value;
    return true;
}

// Covers the capabilities ES itself has. Lighting, texturing and the other fixed-function flags of
// capability() have no place here, and applyState does not send them.
std::optional<bool>* sentCapability(DeviceCache& d, GLenum cap) {
    switch (cap) {
    case GL_DEPTH_TEST:
        return &d.depthTest;
    case GL_CULL_FACE:
        return &d.cullFace;
    case GL_BLEND:
        return &d.blend;
    case GL_STENCIL_TEST:
        return &d.stencilTest;
    case GL_SCISSOR_TEST:
        return &d.scissorTest;
    default:
        return nullptr;
    }
}

}  // namespace

// Empties every optional, so the next use of each setter sends its value whatever it is. Needed
// after GL calls that bypass the cached setters, and after the context itself was replaced.
void forgetDeviceCache() { theContext.device = DeviceCache{}; }

// A capability without a record goes to the device on every call; one with a record goes only when
// it differs.
void sendCapability(GLenum cap, bool on) {
    std::optional<bool>* sent = sentCapability(theContext.device, cap);
    if (!sent || changed(*sent, on))
        on ? glEnable(cap) : glDisable(cap);
}

void setViewport(const std::array<GLint, 4>& box) {
    if (changed(theContext.device.viewport, box))
        glViewport(box[0], box[1], box[2], box[3]);
}

void setScissor(const std::array<GLint, 4>& box) {
    if (changed(theContext.device.scissor, box))
        glScissor(box[0], box[1], box[2], box[3]);
}

void setColorMask(const std::array<bool, 4>& mask) {
    if (changed(theContext.device.colorMask, mask))
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

// Both ends are compared as one value, because one GL call sends them together: changing just the
// far end sends the pair again.
void setDepthRange(float nearValue, float farValue) {
    if (changed(theContext.device.depthRange, std::array<float, 2>{nearValue, farValue}))
        glDepthRangef(nearValue, farValue);
}

void bindFramebuffer(GLuint framebuffer) {
    if (changed(theContext.device.framebuffer, framebuffer))
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// For use after a framebuffer was bound directly, as gl11_glutSwapBuffers does: the next
// bindFramebuffer then binds for certain.
void forgetFramebuffer() { theContext.device.framebuffer.reset(); }

void useProgram(GLuint program) {
    if (changed(theContext.device.program, program))
        glUseProgram(program);
}

void bindVertexArray(GLuint arrayObject) {
    if (changed(theContext.device.vertexArray, arrayObject))
        glBindVertexArray(arrayObject);
}

void forgetAttributeLayout() { theContext.device.attributeLayout.reset(); }

// Brings the device in line with the show's state and binds the window's framebuffer, sending only
// what differs from the record. If the show turns blending on and off again between two calls,
// nothing is sent for it. Texture binding, clear values and programs are not part of it;
// gl11_Clear sends the clear values itself.
void applyState() {
    const ServerState& s = theContext.state;
    DeviceCache& d = theContext.device;
    bindFramebuffer(theContext.windowFramebuffer);
    sendCapability(GL_DEPTH_TEST, s.depthTest);
    sendCapability(GL_CULL_FACE, s.cullFace);
    sendCapability(GL_BLEND, s.blend);
    sendCapability(GL_STENCIL_TEST, s.stencilTest);
    sendCapability(GL_SCISSOR_TEST, s.scissorTest);
    if (changed(d.depthFunc, s.depthFunc))
        glDepthFunc(s.depthFunc);
    if (changed(d.depthMask, s.depthMask))
        glDepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
    setDepthRange(s.depthNear, s.depthFar);
    // Function, reference and mask travel in one GL call, so they are compared as one tuple: a
    // change of the reference alone sends all three.
    if (changed(d.stencilFunc, std::make_tuple(s.stencilFunc, s.stencilRef, s.stencilValueMask)))
        glStencilFunc(s.stencilFunc, s.stencilRef, s.stencilValueMask);
    if (changed(d.stencilOp, std::array<GLenum, 3>{s.stencilFail, s.stencilDepthFail, s.stencilPass}))
        glStencilOp(s.stencilFail, s.stencilDepthFail, s.stencilPass);
    // The stencil write mask does not come from the show's state: it is a constant, with all eight
    // bits writable, and goes out again only after the record was emptied or holds another value.
    if (changed(d.stencilWriteMask, 0xFFu))
        glStencilMask(0xFF);
    setColorMask(s.colorMask);
    if (changed(d.blendFunc, std::array<GLenum, 2>{s.blendSource, s.blendDestination}))
        glBlendFunc(s.blendSource, s.blendDestination);
    if (changed(d.cullMode, s.cullMode))
        glCullFace(s.cullMode);
    if (changed(d.frontFace, s.frontFace))
        glFrontFace(s.frontFace);
    setViewport(s.viewport);
    setScissor(s.scissor);
}

// Begins from a blank Context and no kept copies, so state, stacks, errors and the device record
// of an earlier start do not carry over. The size must be stored before makeWindowBuffers, which
// reads it. On false, `error` holds the reason.
bool start(int width, int height, bool accumulation, std::string& error) {
    Context& c = theContext;
    c = Context{};
    forgetKeptCopies();
    c.width = width;
    c.height = height;
    c.accumulation = accumulation;
    // Viewport and scissor box start as the whole window, as OpenGL sets them when a context is
    // first attached to a window.
    c.state.viewport = {0, 0, width, height};
    c.state.scissor = {0, 0, width, height};
    if (!makeWindowBuffers(c, error))
        return false;
    if (!startDrawing() || !startText()) {
        error = "the layer's shader programs do not build on this context";
        return false;
    }
    if (accumulation && !startAccumulation()) {
        error = "no float colour buffers (EXT_color_buffer_float) for the accumulation buffer";
        return false;
    }
    // Set last, so restoreDevice refuses to work on a layer whose start did not go through.
    c.started = true;
    return true;
}

// An unchanged size returns at once and keeps the picture. Any other size remakes the buffers,
// which come back cleared. The show's viewport and scissor box stay as they were: setting them is
// left to the show.
bool resizeWindow(int width, int height, std::string& error) {
    Context& c = theContext;
    if (width == c.width && height == c.height)
        return true;
    glDeleteFramebuffers(1, &c.windowFramebuffer);
    glDeleteTextures(1, &c.windowColor);
    glDeleteRenderbuffers(1, &c.windowDepthStencil);
    // The new size goes in before the remaking, since makeWindowBuffers takes its dimensions from
    // the context.
    c.width = width;
    c.height = height;
    if (!makeWindowBuffers(c, error))
        return false;
    if (c.accumulation && !startAccumulation()) {
        error = "the accumulation buffer cannot be made at " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    return true;
}

int windowWidth() { return theContext.width; }
int windowHeight() { return theContext.height; }

// Returns the window's picture as tightly packed RGBA, bottom row first, as glReadPixels delivers
// it. A 4 x 2 window gives 32 bytes.
std::vector<uint8_t> readWindow() {
    Context& c = theContext;
    std::vector<uint8_t> pixels(static_cast<size_t>(c.width) * c.height * 4);
    bindFramebuffer(c.windowFramebuffer);
    // The vector has no room for row padding. With an alignment of 8, a window 3 pixels wide would
    // have its 12-byte rows spread to 16 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, c.packAlignment);
    return pixels;
}

}  // namespace gl11

using gl11::context;

void gl11_Enable(GLenum cap) { gl11::setCapability(cap, true); }
void gl11_Disable(GLenum cap) { gl11::setCapability(cap, false); }

// Answers from the layer's own state without asking the device. A switch recorded in compile-only
// mode therefore does not show here until its list is run.
GLboolean gl11_IsEnabled(GLenum cap) {
    bool* flag = gl11::capability(context().state, cap);
    if (!flag) {
        gl11::setError(GL_INVALID_ENUM);
        return GL_FALSE;
    }
    return *flag ? GL_TRUE : GL_FALSE;
}

void gl11_EnableClientState(GLenum array) {
    if (gl11::ClientArray* a = gl11::clientArray(context().client, array))
        a->enabled = true;
    else
        gl11::setError(GL_INVALID_ENUM);
}

void gl11_DisableClientState(GLenum array) {
    if (gl11::ClientArray* a = gl11::clientArray(context().client, array))
        a->enabled = false;
    else
        gl11::setError(GL_INVALID_ENUM);
}

// Saves the whole server state along with the mask; the mask is applied on the pop, where
// restore() picks the groups. A full stack sets an error and saves nothing.
void gl11_PushAttrib(GLbitfield mask) {
    gl11::Context& c = context();
    if (static_cast<int>(c.attribStack.size()) >= gl11::attribStackDepth) {
        gl11::setError(GL_STACK_OVERFLOW);
        return;
    }
    c.attribStack.push_back({mask, c.state});
}

void gl11_PopAttrib() {
    gl11::Context& c = context();
    if (c.attribStack.empty()) {
        gl11::setError(GL_STACK_UNDERFLOW);
        return;
    }
    // A copy, not a reference: pop_back destroys the entry before restore() reads it.
    const gl11::SavedServerState saved = c.attribStack.back();
    c.attribStack.pop_back();
    // Changes the layer's state alone. The device follows at the next applyState, which sends just
    // the values that really differ.
    gl11::restore(c.state, saved.state, saved.mask);
}

// The mask is ignored: all of the client state in `client` is saved, and the pop brings all of it
// back.
void gl11_PushClientAttrib(GLbitfield) {
    gl11::Context& c = context();
    if (static_cast<int>(c.clientStack.size()) >= gl11::attribStackDepth) {
        gl11::setError(GL_STACK_OVERFLOW);
        return;
    }
    c.clientStack.push_back(c.client);
}

void gl11_PopClientAttrib() {
    gl11::Context& c = context();
    if (c.clientStack.empty()) {
        gl11::setError(GL_STACK_UNDERFLOW);
        return;
    }
    c.client = c.clientStack.back();
    c.clientStack.pop_back();
}

// Reading clears the error, which lets setError record the next one. These are the layer's own
// errors; the device's glGetError is not consulted.
GLenum gl11_GetError() {
    gl11::Context& c = context();
    const GLenum error = c.error;
    c.error = GL_NO_ERROR;
    return error;
}

// Matrices come from the top of their stack and fill sixteen values, the viewport fills four. An
// unknown name sets an error and leaves `values` untouched.
void gl11_GetFloatv(GLenum name, GLfloat* values) {
    gl11::Context& c = context();
    if (name == gl11::modelViewMatrixName)
        gl11::matrixOut(c.modelView.back(), values);
    else if (name == gl11::projectionMatrixName)
        gl11::matrixOut(c.projection.back(), values);
    else if (name == GL_VIEWPORT)
        for (int i = 0; i < 4; ++i)
            values[i] = static_cast<float>(c.state.viewport[i]);
    else
        gl11::setError(GL_INVALID_ENUM);
}

void gl11_GetDoublev(GLenum name, GLdouble* values) {
    gl11::Context& c = context();
    if (name == gl11::modelViewMatrixName)
        gl11::matrixOut(c.modelView.back(), values);
    else if (name == gl11::projectionMatrixName)
        gl11::matrixOut(c.projection.back(), values);
    else if (name == GL_VIEWPORT)
        for (int i = 0; i < 4; ++i)
            values[i] = c.state.viewport[i];
    else
        gl11::setError(GL_INVALID_ENUM);
}

void gl11_GetIntegerv(GLenum name, GLint* values) {
    gl11::Context& c = context();
    if (name == GL_VIEWPORT)
        for (int i = 0; i < 4; ++i)
            values[i] = c.state.viewport[i];
    else
        gl11::setError(GL_INVALID_ENUM);
}

void gl11_ShadeModel(GLenum) {}  // smooth, the default: the only model the show uses

// Like the setters after it, this only records the value; applyState or gl11_Clear sends it later.
// Setting a value many times between two draws costs no GL calls.
void gl11_Viewport(GLint x, GLint y, GLsizei width, GLsizei height) { context().state.viewport = {x, y, width, height}; }
void gl11_Scissor(GLint x, GLint y, GLsizei width, GLsizei height) { context().state.scissor = {x, y, width, height}; }
void gl11_DepthFunc(GLenum func) { context().state.depthFunc = func; }
void gl11_DepthMask(GLboolean flag) { context().state.depthMask = flag != GL_FALSE; }

// Narrowed to float because ES takes the depth range through glDepthRangef.
void gl11_DepthRange(GLclampd nearValue, GLclampd farValue) {
    context().state.depthNear = static_cast<float>(nearValue);
    context().state.depthFar = static_cast<float>(farValue);
}

void gl11_StencilFunc(GLenum func, GLint ref, GLuint mask) {
    gl11::ServerState& s = context().state;
    s.stencilFunc = func, s.stencilRef = ref, s.stencilValueMask = mask;
}

void gl11_StencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
    gl11::ServerState& s = context().state;
    s.stencilFail = fail, s.stencilDepthFail = zfail, s.stencilPass = zpass;
}

void gl11_ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    context().state.colorMask = {r != GL_FALSE, g != GL_FALSE, b != GL_FALSE, a != GL_FALSE};
}

void gl11_BlendFunc(GLenum sfactor, GLenum dfactor) {
    context().state.blendSource = sfactor;
    context().state.blendDestination = dfactor;
}

void gl11_CullFace(GLenum mode) { context().state.cullMode = mode; }
void gl11_FrontFace(GLenum mode) { context().state.frontFace = mode; }
void gl11_ClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { context().state.clearColor = {r, g, b, a}; }
void gl11_ClearStencil(GLint s) { context().state.clearStencil = s; }
void gl11_ClearAccum(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { context().state.clearAccum = {r, g, b, a}; }

// The state goes out first because glClear obeys the scissor box, colour mask and depth mask, and
// because it must hit the window's framebuffer. Clear values are sent here, not in applyState,
// since nothing but a clear uses them.
void gl11_Clear(GLbitfield mask) {
    gl11::Context& c = context();
    gl11::applyState();
    const gl11::ServerState& s = c.state;
    gl11::DeviceCache& d = c.device;
    if (gl11::changed(d.clearColor, s.clearColor))
        glClearColor(s.clearColor[0], s.clearColor[1], s.clearColor[2], s.clearColor[3]);
    if (gl11::changed(d.clearStencil, s.clearStencil))
        glClearStencil(s.clearStencil);
    // Depth is cleared to the constant 1, the far end; it still passes through the record so that
    // it is not sent before every clear.
    if (gl11::changed(d.clearDepth, 1.0f))
        glClearDepthf(1);
    // ES's glClear rejects a mask with any other bit and then clears nothing. For colour plus
    // accumulation, glClear gets the colour bit alone and clearAccumulation does the rest.
    const GLbitfield es = mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (es)
        glClear(es);
    if (mask & gl11::accumBufferBit)
        gl11::clearAccumulation();
}

void gl11_Flush() {}
void gl11_Finish() { glFinish(); }

// Records the alignment without sending it. gl11_ReadPixels works out the row padding from
// packAlignment itself, while readWindow and restoreDevice hand it to the device.
void gl11_PixelStorei(GLenum name, GLint value) {
    gl11::Context& c = context();
    if (name == GL_UNPACK_ALIGNMENT)
        c.unpackAlignment = value;
    else if (name == GL_PACK_ALIGNMENT)
        c.packAlignment = value;
    else
        gl11::setError(GL_INVALID_ENUM);
}

void gl11_ReadBuffer(GLenum) {}  // front and back are the one picture the layer keeps

// Reads tightly packed RGBA into a temporary buffer, then copies it out in the format and row
// alignment the show asked for. RGBA with unsigned bytes is the combination ES guarantees for such
// a buffer, so an RGB request is met by dropping each pixel's fourth byte.
void gl11_ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
    gl11::Context& c = context();
    // Refused before anything is read, so `pixels` stays untouched; it also keeps a negative size
    // from becoming a huge one in the size_t cast below.
    if (type != GL_UNSIGNED_BYTE || (format != GL_RGB && format != GL_RGBA) || width < 0 || height < 0) {
        gl11::setError(format == gl11::stencilIndexFormat ? GL_INVALID_OPERATION : GL_INVALID_ENUM);
        return;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    gl11::bindFramebuffer(c.windowFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const int components = format == GL_RGB ? 3 : 4;
    const size_t rowBytes = static_cast<size_t>(width) * components;
    const size_t alignment = static_cast<size_t>(c.packAlignment);
    // Rounds the row up to a multiple of the alignment. An RGB row of 5 pixels has 15 bytes; at
    // alignment 4 that is (15 + 3) / 4 * 4 = 16, so each row starts 16 bytes after the last. The
    // padding byte is not written.
    const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    auto* out = static_cast<uint8_t*>(pixels);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            std::memcpy(out + row * stride + static_cast<size_t>(column) * components,
                        rgba.data() + (static_cast<size_t>(row) * width + column) * 4, components);
}

// Shows the picture by copying the window's framebuffer to framebuffer 0, the real window. It is a
// copy, not an exchange, so the picture is still there for the show to draw on or read afterwards.
void gl11_glutSwapBuffers() {
    gl11::Context& c = context();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, c.windowFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor box limits blits too and would cut the copy down to the show's box. Going
    // through the cache records the change, so the next applyState turns the test on again if the
    // show has it on.
    gl11::sendCapability(GL_SCISSOR_TEST, false);
    glBlitFramebuffer(0, 0, c.width, c.height, 0, 0, c.width, c.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The two direct binds above bypassed the record, which may still name the window's
    // framebuffer. Without forgetting it, the bind below could be skipped and later drawing would
    // land in framebuffer 0.
    gl11::forgetFramebuffer();
    gl11::bindFramebuffer(c.windowFramebuffer);
}
