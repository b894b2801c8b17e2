// gl11/draw.cpp -- vertices one at a time and from arrays, display lists, and the shader that does
// what OpenGL 1.1's fixed functions do for the show: one light per vertex, the colour as material,
// a texture modulating the colour.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "gl11/context.h"

namespace gl11 {

namespace {

// Per vertex, as OpenGL 1.1 lights: the scene's ambient and the light's ambient and diffuse terms on
// the material, which the current colour is (colour material, ambient and diffuse) or OpenGL's
// default material; clamped to [0, 1]. The light's specular term meets a black material and adds
// nothing. The normal goes through the inverse transpose of the model-view matrix and, with
// GL_NORMALIZE on, is made unit length.
const char* const vertexSource = R"(#version 300 es
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform bool uLight0;
uniform bool uNormalize;
uniform bool uColorMaterial;
uniform vec4 uLightPosition;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uSceneAmbient;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    vec4 eye = uModelView * aPosition;
    gl_Position = uProjection * eye;
    vTexCoord = aTexCoord;
    if (!uLighting) {
        vColor = aColor;
        return;
    }
    vec4 ambient = uColorMaterial ? aColor : vec4(0.2, 0.2, 0.2, 1.0);
    vec4 diffuse = uColorMaterial ? aColor : vec4(0.8, 0.8, 0.8, 1.0);
    vec3 lit = uSceneAmbient.rgb * ambient.rgb;
    if (uLight0) {
        vec3 n = uNormalMatrix * aNormal;
        if (uNormalize)
            n = normalize(n);
        vec3 l = uLightPosition.w == 0.0 ? normalize(uLightPosition.xyz)
                                         : normalize(uLightPosition.xyz * eye.w - eye.xyz * uLightPosition.w);
        lit += uLightAmbient.rgb * ambient.rgb + max(dot(n, l), 0.0) * uLightDiffuse.rgb * diffuse.rgb;
    }
    vColor = vec4(clamp(lit, 0.0, 1.0), diffuse.a);
}
)";

// One program for each TEXTURE: 0 none, 1 the texture, 2 the texture with its alpha taken as 1 (a
// copied level of three components has four on the device). A choice per pixel cost the browsers'
// software rasterisers the texture's sampling on every pixel, wanted or not.
const char* const fragmentSource = R"(
precision highp float;
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uSampler;
out vec4 fragColor;
void main() {
#if TEXTURE == 0
    fragColor = vColor;
#elif TEXTURE == 1
    fragColor = vColor * texture(uSampler, vTexCoord);
#else
    fragColor = vColor * vec4(texture(uSampler, vTexCoord).rgb, 1.0);
#endif
}
)";

// Turns vertices given one at a time, client arrays and recorded lists into glDrawArrays calls on
// buffers of interleaved Vertex records. gl11_End and gl11_DrawArrays split quads into triangles
// and go through drawVertices, which fills the stream buffer; a draw replayed from a list goes
// straight to drawBuffer with the list's own buffer. drawBuffer then applies the state, picks a
// program, sends what changed and sets the attributes. Current values, lists and the cache of what
// the device holds are shared through context(). startDrawing has to succeed first, since it
// builds the programs and fills these uniform locations.
struct Uniforms {
    GLint modelView, projection, normalMatrix, lighting, light0, normalize, colorMaterial, lightPosition,
        lightAmbient, lightDiffuse, sceneAmbient;
} uniforms[drawPrograms];

// The inverse transpose of the upper left 3 x 3, column-major; the identity for a singular matrix.
void normalMatrix(const Matrix& m, float out[9]) {
    // m is column-major, so a, b, c are the first row of the 3 x 3 part and are read from m[0],
    // m[4] and m[8]. For a scale by (2, 1, 1) the determinant is 2, the diagonal cofactors are 1,
    // 2, 2, and the result's diagonal is 0.5, 1, 1.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A scale with a zero factor gets here; dividing by this determinant would put infinities or
    // NaNs into the normals.
    if (det == 0) {
        const float unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(out, unit, sizeof unit);
        return;
    }
    // The inverse's transpose is the cofactor matrix over the determinant; column-major out.
    const float cof[9] = {(e * i - f * h), -(d * i - f * g), (d * h - e * g),  -(b * i - c * h), (a * i - c * g),
                          -(a * h - b * g), (b * f - c * e), -(a * f - c * d), (a * e - b * d)};
    // cof holds the cofactors row by row: (row r, column k) at r * 3 + k.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out[column * 3 + row] = cof[row * 3 + column] / det;
}

// True (and `sent` takes the value) when the ES context may not hold `value` yet.
template <class T> bool changed(std::optional<T>& sent, const T& value) {
    // An empty optional means nothing has been sent yet, so the first call reports a change
    // whatever the value is.
    if (sent && *sent == value)
        return false;
    // The value is noted as sent before the caller sends it, so a caller that gets true must make
    // the GL call, or the cache and the device disagree from then on.
    sent = value;
    return true;
}

// Uses the program the state asks for and sends the uniforms whose values it does not hold yet.
void setProgramAndUniforms() {
    Context& c = context();
    const ServerState& s = c.state;
    // Texturing that is enabled with texture 0 bound draws untextured.
    const bool textured = s.texture2D && s.boundTexture != 0;
    // The index equals the TEXTURE number the program was compiled with in startDrawing: 0 plain,
    // 1 textured, 2 textured with alpha read as 1.
    const int which = !textured ? 0 : alphaIsOne(s.boundTexture) ? 2 : 1;
    // glUniform calls act on the program in use, so this comes before them. Each program keeps its
    // own uniform values, which is why the cache and the locations are also indexed by `which`.
    useProgram(c.programs[which]);
    DrawUniformsSent& d = c.device.draw[which];
    const Uniforms& at = uniforms[which];
    // The normal matrix depends on the model-view matrix alone, so it shares that matrix's check
    // and is worked out again just when the matrix differs.
    if (changed(d.modelView, c.modelView.back())) {
        glUniformMatrix4fv(at.modelView, 1, GL_FALSE, c.modelView.back().data());
        float normals[9];
        normalMatrix(c.modelView.back(), normals);
        glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, normals);
    }
    if (changed(d.projection, c.projection.back()))
        glUniformMatrix4fv(at.projection, 1, GL_FALSE, c.projection.back().data());
    // The four switches are compared and sent as one group: turning lighting on sends all four
    // again.
    const std::array<int, 4> switches = {s.lighting, s.light0, s.normalize, s.colorMaterial};
    if (changed(d.switches, switches)) {
        glUniform1i(at.lighting, switches[0]);
        glUniform1i(at.light0, switches[1]);
        glUniform1i(at.normalize, switches[2]);
        glUniform1i(at.colorMaterial, switches[3]);
    }
    if (changed(d.lightPosition, s.lightPosition))
        glUniform4fv(at.lightPosition, 1, s.lightPosition.data());
    if (changed(d.lightAmbient, s.lightAmbient))
        glUniform4fv(at.lightAmbient, 1, s.lightAmbient.data());
    if (changed(d.lightDiffuse, s.lightDiffuse))
        glUniform4fv(at.lightDiffuse, 1, s.lightDiffuse.data());
    if (changed(d.sceneAmbient, s.sceneAmbient))
        glUniform4fv(at.sceneAmbient, 1, s.sceneAmbient.data());
    // Program 0 samples no texture, so the binding is left as it is. The other two read unit 0,
    // the unit startDrawing gave to uSampler.
    if (which != 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, deviceTexture(s.boundTexture));
    }
}

// The vertex attributes from `buffer`; those the vertices lack take the current values.
void setAttributes(GLuint buffer, bool hasNormal, bool hasColor, bool hasTexCoord) {
    Context& c = context();
    const ServerState& s = c.state;
    DeviceCache& d = c.device;
    // The vertex array object remembers pointers and enabled arrays, so they are set again just
    // when the buffer or one of the three flags differs from the last draw. Whatever deletes a
    // buffer must call forgetAttributeLayout, because a new buffer with the same name would look
    // unchanged here.
    const bool layoutChanged = changed(d.attributeLayout, std::array<GLuint, 4>{buffer, hasNormal, hasColor, hasTexCoord});
    const GLsizei stride = sizeof(Vertex);
    if (layoutChanged) {
        // glVertexAttribPointer takes the buffer bound to GL_ARRAY_BUFFER at the time of the call,
        // so the binding has to come before the pointers.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    }
    auto attribute = [&](GLuint index, bool present, GLint size, size_t offset, const float* current) {
        if (present) {
            if (layoutChanged) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
            }
        } else {
            if (layoutChanged)
                glDisableVertexAttribArray(index);
            // Components the attribute does not have keep OpenGL's defaults: a texture coordinate
            // (s, t) is sent as (s, t, 0, 1).
            std::array<float, 4> value = {0, 0, 0, 1};
            for (int i = 0; i < size; ++i)
                value[static_cast<size_t>(i)] = current[i];
            // Constant attribute values belong to the context and not to the vertex array object,
            // so they have a cache of their own and are checked even when the layout is unchanged.
            if (changed(d.attributeValue[index], value))
                glVertexAttrib4fv(index, value.data());
        }
    };
    attribute(1, hasNormal, 3, offsetof(Vertex, normal), s.normal.data());
    attribute(2, hasColor, 4, offsetof(Vertex, color), s.color.data());
    attribute(3, hasTexCoord, 2, offsetof(Vertex, texCoord), s.texCoord.data());
}

// Quads as two triangles each, (0, 1, 2) and (0, 2, 3); other primitives as they are.
GLenum splitQuads(GLenum mode, std::vector<Vertex>& vertices) {
    if (mode != quads)
        return mode;
    std::vector<Vertex> triangles;
    // Four vertices become six: 8 vertices, two quads, give 12.
    triangles.reserve(vertices.size() / 4 * 6);
    // Corners left over after the last whole quad are dropped, so 7 vertices give one quad. Adding
    // 3 to q, instead of subtracting it from the size, keeps the unsigned comparison right for
    // fewer than three vertices.
    for (size_t q = 0; q + 3 < vertices.size(); q += 4)
        for (size_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            triangles.push_back(vertices[q + corner]);
    // The caller's vector now holds the triangles, so a vertex count taken before the call no
    // longer fits; both callers read size() afterwards.
    vertices.swap(triangles);
    return GL_TRIANGLES;
}

// Reads one component of an array element as float. Unsigned bytes are scaled to [0, 1], so 255
// gives 1 and 51 gives 0.2; a type without a case here reads as 0.
float component(const ClientArray& a, const uint8_t* element, int index) {
    switch (a.type) {
    case GL_FLOAT:
        return reinterpret_cast<const float*>(element)[index];
    case doubleType:
        return static_cast<float>(reinterpret_cast<const double*>(element)[index]);
    case GL_UNSIGNED_BYTE:
        return element[index] / 255.0f;
    default:
        return 0;
    }
}

// The distance between elements when the stride is 0 and they are packed tightly: three doubles
// take 24 bytes, four unsigned bytes take 4. Types other than double and unsigned byte count as 4
// bytes a component.
size_t elementSize(const ClientArray& a) {
    const size_t size = a.type == doubleType ? 8 : a.type == GL_UNSIGNED_BYTE ? 1 : 4;
    return size * static_cast<size_t>(a.size);
}

// The enabled client arrays' elements first to first + count - 1 as vertices.
std::vector<Vertex> gatherArrays(GLint first, GLsizei count) {
    const ClientState& cs = context().client;
    const ServerState& s = context().state;
    std::vector<Vertex> out(static_cast<size_t>(count));
    auto at = [&](const ClientArray& a, GLint i) {
        // A stride counts bytes from the start of one element to the start of the next, and 0
        // means tightly packed.
        const size_t stride = a.stride ? static_cast<size_t>(a.stride) : elementSize(a);
        return static_cast<const uint8_t*>(a.pointer) + stride * static_cast<size_t>(i);
    };
    for (GLsizei n = 0; n < count; ++n) {
        Vertex& v = out[static_cast<size_t>(n)];
        const GLint i = first + n;
        const uint8_t* p = at(cs.vertex, i);
        v.position[0] = component(cs.vertex, p, 0);
        // Position components the array lacks become 0, 0 and 1 for y, z and w, so an array of
        // size 2 gives (x, y, 0, 1).
        v.position[1] = cs.vertex.size > 1 ? component(cs.vertex, p, 1) : 0;
        v.position[2] = cs.vertex.size > 2 ? component(cs.vertex, p, 2) : 0;
        v.position[3] = cs.vertex.size > 3 ? component(cs.vertex, p, 3) : 1;
        for (int k = 0; k < 3; ++k)
            v.normal[k] = cs.normal.enabled ? component(cs.normal, at(cs.normal, i), k) : s.normal[k];
        // A colour array of three components gets alpha 1; with the array disabled the whole
        // current colour is copied, its alpha included.
        for (int k = 0; k < 4; ++k)
            v.color[k] = cs.color.enabled ? (k < cs.color.size ? component(cs.color, at(cs.color, i), k) : 1.0f)
                                          : s.color[k];
        for (int k = 0; k < 2; ++k)
            v.texCoord[k] = cs.texCoord.enabled ? component(cs.texCoord, at(cs.texCoord, i), k) : s.texCoord[k];
    }
    return out;
}

// Needs a list under compilation: gl11_NewList makes sure the entry exists before it sets
// c.compiling.
void recordToList(const ListCommand& command) {
    Context& c = context();
    c.lists[c.compiling]->commands.push_back(command);
}

// While compiling in GL_COMPILE mode, commands are only recorded.
bool onlyRecording() {
    // In any other mode a command is recorded and also carried out at once.
    const Context& c = context();
    return c.compiling && c.compileModeNow == compileMode;
}

// The common end of the colour calls, with components already in float form.
void setColor(float r, float g, float b, float a) {
    Context& c = context();
    if (c.compiling) {
        ListCommand command{ListCommand::Color};
        command.color = {r, g, b, a};
        recordToList(command);
        // Under GL_COMPILE the current colour stays as it was; it changes when the list is called.
        if (onlyRecording())
            return;
    }
    c.state.color = {r, g, b, a};
}

}  // namespace

// Compiles and links one program and returns 0 on failure, a name GL gives to no shader or
// program.
GLuint buildProgram(const char* vertexText, const char* fragmentText) {
    auto compile = [](GLenum kind, const char* text) -> GLuint {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexText), fs = compile(GL_FRAGMENT_SHADER, fragmentText);
    if (!vs || !fs)
        return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached to a program is just marked for deletion here and goes when the
    // program does, so the program needs no further cleanup for it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Builds the programs, their uniform locations, the vertex array object and the stream buffer.
// False as soon as one program fails, with the later objects not made.
bool startDrawing() {
    Context& c = context();
    for (int which = 0; which < drawPrograms; ++which) {
        // The #version directive must come first in a GLSL ES 3.00 shader, so it is put in front
        // here, followed by the TEXTURE choice, and fragmentSource itself carries neither.
        const std::string fragment = "#version 300 es\n#define TEXTURE " + std::to_string(which) + "\n" + fragmentSource;
        c.programs[which] = buildProgram(vertexSource, fragment.c_str());
        if (!c.programs[which])
            return false;
        const GLuint p = c.programs[which];
        // The values fill Uniforms in the order of its fields, so a new field needs its place in
        // both lists. A uniform that the linked program does not use has location -1, which
        // glUniform calls ignore.
        uniforms[which] = {glGetUniformLocation(p, "uModelView"),     glGetUniformLocation(p, "uProjection"),
                           glGetUniformLocation(p, "uNormalMatrix"),  glGetUniformLocation(p, "uLighting"),
                           glGetUniformLocation(p, "uLight0"),        glGetUniformLocation(p, "uNormalize"),
                           glGetUniformLocation(p, "uColorMaterial"), glGetUniformLocation(p, "uLightPosition"),
                           glGetUniformLocation(p, "uLightAmbient"),  glGetUniformLocation(p, "uLightDiffuse"),
                           glGetUniformLocation(p, "uSceneAmbient")};
        // The sampler's unit never changes: set once, here.
        if (which != 0) {
            useProgram(p);
            glUniform1i(glGetUniformLocation(p, "uSampler"), 0);
        }
    }
    glGenVertexArrays(1, &c.vertexArrayObject);
    glGenBuffers(1, &c.streamBuffer);
    return true;
}

// The buffer must hold Vertex records, and the mode must be one that ES knows, so quads have to be
// split beforehand. A flag that is false makes that attribute take the current value at this
// moment.
void drawBuffer(GLenum mode, GLuint buffer, GLsizei count, bool hasNormal, bool hasColor, bool hasTexCoord) {
    Context& c = context();
    if (count <= 0)
        return;
    applyState();
    setProgramAndUniforms();
    // Attribute pointers and enables are stored in the bound vertex array object, so it is bound
    // before setAttributes.
    bindVertexArray(c.vertexArrayObject);
    setAttributes(buffer, hasNormal, hasColor, hasTexCoord);
    glDrawArrays(mode, 0, count);
}

void drawVertices(GLenum mode, const Vertex* vertices, GLsizei count, bool hasNormal, bool hasColor,
                  bool hasTexCoord) {
    if (count <= 0)
        return;
    Context& c = context();
    glBindBuffer(GL_ARRAY_BUFFER, c.streamBuffer);
    // glBufferData gives the buffer a whole new store each time, so a draw may be of any size. The
    // buffer's name stays the same, so the cached attribute layout can still match.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * static_cast<size_t>(count)), vertices,
                 GL_STREAM_DRAW);
    drawBuffer(mode, c.streamBuffer, count, hasNormal, hasColor, hasTexCoord);
}

// Replays the commands in the order they were recorded, on the live state, so an enable, colour or
// texture binding stays in force after the list ends.
void executeList(const DisplayList& list) {
    Context& c = context();
    for (const ListCommand& command : list.commands) {
        switch (command.kind) {
        case ListCommand::Enable:
            gl11_Enable(command.value);
            break;
        case ListCommand::Disable:
            gl11_Disable(command.value);
            break;
        case ListCommand::Color:
            // Set directly and not through setColor, which would record the colour again if a list
            // were being compiled.
            c.state.color = command.color;
            break;
        case ListCommand::BindTexture:
            c.state.boundTexture = command.value;
            break;
        case ListCommand::Draw:
            // For a draw, value holds the primitive mode as it was after quads were split.
            drawBuffer(command.value, command.buffer, command.count, command.hasNormal, command.hasColor,
                       command.hasTexCoord);
            break;
        }
    }
}

}  // namespace gl11

using gl11::context;

void gl11_Begin(GLenum mode) {
    gl11::Context& c = context();
    // A Begin inside a Begin sets an error and leaves the vertices gathered so far untouched.
    if (c.inBegin) {
        gl11::setError(GL_INVALID_OPERATION);
        return;
    }
    c.inBegin = true;
    c.beginMode = mode;
    c.begun.clear();
}

void gl11_End() {
    gl11::Context& c = context();
    if (!c.inBegin) {
        gl11::setError(GL_INVALID_OPERATION);
        return;
    }
    // Cleared before drawing, so the next gl11_Begin is accepted even when no vertex was given.
    c.inBegin = false;
    const GLenum mode = gl11::splitQuads(c.beginMode, c.begun);
    // All three flags are true because gl11_Vertex3f stored a normal, colour and texture
    // coordinate with every vertex.
    gl11::drawVertices(mode, c.begun.data(), static_cast<GLsizei>(c.begun.size()), true, true, true);
}

// The vertex takes the current normal, colour and texture coordinate as they are now, so these
// must be set before it; a later change touches later vertices alone.
void gl11_Vertex3f(GLfloat x, GLfloat y, GLfloat z) {
    gl11::Context& c = context();
    gl11::Vertex v{};
    v.position[0] = x, v.position[1] = y, v.position[2] = z, v.position[3] = 1;
    for (int k = 0; k < 3; ++k)
        v.normal[k] = c.state.normal[k];
    for (int k = 0; k < 4; ++k)
        v.color[k] = c.state.color[k];
    v.texCoord[0] = c.state.texCoord[0], v.texCoord[1] = c.state.texCoord[1];
    c.begun.push_back(v);
}

void gl11_Vertex2i(GLint x, GLint y) { gl11_Vertex3f(static_cast<float>(x), static_cast<float>(y), 0); }
void gl11_Color3f(GLfloat r, GLfloat g, GLfloat b) { gl11::setColor(r, g, b, 1); }
void gl11_Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { gl11::setColor(r, g, b, a); }
void gl11_Color3ub(GLubyte r, GLubyte g, GLubyte b) { gl11::setColor(r / 255.0f, g / 255.0f, b / 255.0f, 1); }
void gl11_Normal3f(GLfloat x, GLfloat y, GLfloat z) { context().state.normal = {x, y, z}; }
void gl11_TexCoord2f(GLfloat s, GLfloat t) { context().state.texCoord = {s, t}; }

void gl11_VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    // Just the pointer is kept. The memory is read when gl11_DrawArrays gathers it, so it must
    // still be valid then.
    gl11::ClientArray& a = context().client.vertex;
    a.size = size, a.type = type, a.stride = stride, a.pointer = pointer;
}

void gl11_NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
    gl11::ClientArray& a = context().client.normal;
    // Normals have three components in OpenGL, so the call has no size argument.
    a.size = 3, a.type = type, a.stride = stride, a.pointer = pointer;
}

void gl11_ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    gl11::ClientArray& a = context().client.color;
    a.size = size, a.type = type, a.stride = stride, a.pointer = pointer;
}

void gl11_TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    gl11::ClientArray& a = context().client.texCoord;
    a.size = size, a.type = type, a.stride = stride, a.pointer = pointer;
}

void gl11_DrawArrays(GLenum mode, GLint first, GLsizei count) {
    gl11::Context& c = context();
    // Without a vertex array there are no positions, so nothing is drawn or recorded.
    if (!c.client.vertex.enabled || count <= 0)
        return;
    std::vector<gl11::Vertex> vertices = gl11::gatherArrays(first, count);
    // Split before recording as well as drawing: one quad of 4 vertices is kept in a list as 6
    // vertices of GL_TRIANGLES.
    mode = gl11::splitQuads(mode, vertices);
    const bool hasNormal = c.client.normal.enabled, hasColor = c.client.color.enabled;
    const bool hasTexCoord = c.client.texCoord.enabled;
    if (c.compiling) {
        // The arrays' contents as they are now, in a buffer of the list's own, made once.
        gl11::ListCommand command{gl11::ListCommand::Draw};
        command.value = mode;
        command.count = static_cast<GLsizei>(vertices.size());
        // An attribute whose array is disabled is marked absent, so a replay uses the value
        // current when the list is called and not the one copied in while gathering.
        command.hasNormal = hasNormal, command.hasColor = hasColor, command.hasTexCoord = hasTexCoord;
        glGenBuffers(1, &command.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, command.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(gl11::Vertex) * vertices.size()),
                     vertices.data(), GL_STATIC_DRAW);
        // Kept under the buffer's name so that the list's vertices can be uploaded again after the
        // context is lost.
        gl11::keepListVertices(command.buffer, vertices);
        gl11::recordToList(command);
        if (gl11::onlyRecording())
            return;
    }
    gl11::drawVertices(mode, vertices.data(), static_cast<GLsizei>(vertices.size()), hasNormal, hasColor,
                       hasTexCoord);
}

GLuint gl11_GenLists(GLsizei range) {
    gl11::Context& c = context();
    if (range <= 0)
        return 0;
    // List names are indices into c.lists, so new ones are consecutive: with 5 entries, a range of
    // 3 gives 5, 6 and 7.
    const GLuint first = static_cast<GLuint>(c.lists.size());
    for (GLsizei i = 0; i < range; ++i)
        c.lists.push_back(new gl11::DisplayList());
    return first;
}

void gl11_NewList(GLuint list, GLenum mode) {
    gl11::Context& c = context();
    // Name 0 is refused because c.compiling uses 0 to mean that no list is being compiled.
    if (c.compiling || list == 0 || list >= c.lists.size()) {
        gl11::setError(c.compiling ? GL_INVALID_OPERATION : GL_INVALID_VALUE);
        return;
    }
    // The slot is null after gl11_DeleteLists; its name may be used again and gets a fresh list.
    if (!c.lists[list])
        c.lists[list] = new gl11::DisplayList();
    // Defining a list again replaces it. Its buffers are deleted before the commands are cleared,
    // since the commands hold their names.
    for (const gl11::ListCommand& old : c.lists[list]->commands)
        if (old.buffer) {
            glDeleteBuffers(1, &old.buffer);
            gl11::forgetListVertices(old.buffer);
        }
    gl11::forgetAttributeLayout();  // a new buffer may take a deleted one's name
    c.lists[list]->commands.clear();
    c.compiling = list;
    c.compileModeNow = mode;
}

void gl11_EndList() {
    gl11::Context& c = context();
    if (!c.compiling) {
        gl11::setError(GL_INVALID_OPERATION);
        return;
    }
    c.compiling = 0;
}

void gl11_CallList(GLuint list) {
    gl11::Context& c = context();
    // A name without a list is ignored and sets no error.
    if (list == 0 || list >= c.lists.size() || !c.lists[list])
        return;
    gl11::executeList(*c.lists[list]);
}

void gl11_DeleteLists(GLuint list, GLsizei range) {
    gl11::Context& c = context();
    for (GLsizei i = 0; i < range; ++i) {
        const GLuint name = list + static_cast<GLuint>(i);
        // Names in the range that have no list are skipped, and the rest are still deleted.
        if (name == 0 || name >= c.lists.size() || !c.lists[name])
            continue;
        for (const gl11::ListCommand& command : c.lists[name]->commands)
            if (command.buffer) {
                glDeleteBuffers(1, &command.buffer);
                gl11::forgetListVertices(command.buffer);
            }
        gl11::forgetAttributeLayout();  // a new buffer may take a deleted one's name
        delete c.lists[name];
        // The slot stays in the vector as null, so the names of the other lists remain valid
        // indices.
        c.lists[name] = nullptr;
    }
}

void gl11_Lightfv(GLenum light, GLenum name, const GLfloat* values) {
    gl11::ServerState& s = context().state;
    if (light != gl11::light0Cap) {
        gl11::setError(GL_INVALID_ENUM);
        return;
    }
    switch (name) {
    case gl11::ambientName:
        s.lightAmbient = {values[0], values[1], values[2], values[3]};
        break;
    case gl11::diffuseName:
        s.lightDiffuse = {values[0], values[1], values[2], values[3]};
        break;
    case gl11::specularName:
        // Stored in the state, though setProgramAndUniforms has no uniform for it.
        s.lightSpecular = {values[0], values[1], values[2], values[3]};
        break;
    case gl11::positionName: {
        // Taken into eye coordinates by the model-view matrix of this moment.
        float eye[4];
        // The fourth value decides whether translation counts. After a translation by (0, 0, -5),
        // the direction (0, 0, 1, 0) stays as it is, while the point (0, 0, 1, 1) becomes (0, 0,
        // -4, 1).
        gl11::transform(context().modelView.back(), values, eye);
        s.lightPosition = {eye[0], eye[1], eye[2], eye[3]};
        break;
    }
    default:
        gl11::setError(GL_INVALID_ENUM);
    }
}
