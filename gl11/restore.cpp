// gl11/restore.cpp -- what the layer keeps to make its objects again after the context was lost
// (a browser's WebGL context), and the making again.
//
// A lost context takes every object with it, and the browser gives the objects of the context it
// restores new names. So the show's texture names are the layer's own, each standing for a device
// texture that restoreDevice replaces; every texture level the show uploads and every display
// list's vertices are kept as copies in memory. Levels that only glCopyTexImage2D fills keep their
// size alone: the show's next capture fills them again.
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "gl11/context.h"
#include "gl11/gl11.h"

namespace gl11 {

namespace {

struct KeptLevel {
    bool defined = false;
    bool copied = false;  // filled by glCopyTexImage2D: no pixels kept
    int components = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;  // empty: defined without pixels (zeros)
};

struct KeptTexture {
    bool live = false;
    GLuint device = 0;
    std::vector<KeptLevel> levels;
    std::vector<std::pair<GLenum, GLint>> parameters;  // glTexParameteri's, the last of each name
};

// Indexed by the show's texture name; 0 is the default texture, never kept.
std::vector<KeptTexture> textures(1);
// A display list's vertices by the device buffer that holds them.
std::unordered_map<GLuint, std::vector<Vertex>> listVertices;
BitmapFont keptFont;
KeptCopies copies;

void countTexturePixels(long long change) {
    copies.texturePixels = static_cast<size_t>(static_cast<long long>(copies.texturePixels) + change);
    copies.peakTexturePixels = std::max(copies.peakTexturePixels, copies.texturePixels);
}

void countVertices(long long change) {
    copies.vertices = static_cast<size_t>(static_cast<long long>(copies.vertices) + change);
    copies.peakVertices = std::max(copies.peakVertices, copies.vertices);
}

KeptTexture* keptTexture(GLuint name) {
    return name != 0 && name < textures.size() && textures[name].live ? &textures[name] : nullptr;
}

KeptLevel* keptLevel(GLuint name, int level) {
    KeptTexture* texture = keptTexture(name);
    if (!texture || level < 0)
        return nullptr;
    if (texture->levels.size() <= static_cast<size_t>(level))
        texture->levels.resize(static_cast<size_t>(level) + 1);
    KeptLevel& kept = texture->levels[static_cast<size_t>(level)];
    countTexturePixels(-static_cast<long long>(kept.pixels.size()));
    return &kept;
}

void rebuildTexture(KeptTexture& texture) {
    glGenTextures(1, &texture.device);
    glBindTexture(GL_TEXTURE_2D, texture.device);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t index = 0; index < texture.levels.size(); ++index) {
        const KeptLevel& level = texture.levels[index];
        if (!level.defined)
            continue;
        // Copied levels have four channels on the device, as glCopyTexImage2D gave them.
        const int channels = level.copied ? 4 : level.components;
        const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
        const GLint internal = level.copied ? static_cast<GLint>(GL_RGBA)
                                            : static_cast<GLint>(channels == 4 ? GL_RGBA8 : GL_RGB8);
        // Levels kept without pixels start black, as WebGL starts them, on every device.
        const std::vector<uint8_t> zeros(level.pixels.empty() ? channels * static_cast<size_t>(level.width) *
                                                                    static_cast<size_t>(level.height)
                                                              : 0);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(index), internal, level.width, level.height, 0, format,
                     GL_UNSIGNED_BYTE, level.pixels.empty() ? zeros.data() : level.pixels.data());
    }
    for (const auto& [name, value] : texture.parameters)
        glTexParameteri(GL_TEXTURE_2D, name, value);
}

}  // namespace

void newTextures(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
        // The lowest free name, as OpenGL gives them.
        GLuint name = 1;
        while (name < textures.size() && textures[name].live)
            ++name;
        if (name == textures.size())
            textures.emplace_back();
        KeptTexture& texture = textures[name];
        texture = KeptTexture{};
        texture.live = true;
        glGenTextures(1, &texture.device);
        names[i] = name;
    }
}

void deleteTextures(GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
        KeptTexture* texture = keptTexture(names[i]);
        if (!texture)
            continue;
        glDeleteTextures(1, &texture->device);
        for (const KeptLevel& level : texture->levels)
            countTexturePixels(-static_cast<long long>(level.pixels.size()));
        *texture = KeptTexture{};
    }
}

GLuint deviceTexture(GLuint name) {
    const KeptTexture* texture = keptTexture(name);
    return texture ? texture->device : 0;
}

void keepTextureLevel(GLuint name, int level, int components, int width, int height, std::vector<uint8_t> pixels) {
    KeptLevel* kept = keptLevel(name, level);
    if (!kept)
        return;
    *kept = KeptLevel{true, false, components, width, height, std::move(pixels)};
    countTexturePixels(static_cast<long long>(kept->pixels.size()));
}

void keepCopiedLevel(GLuint name, int level, int components, int width, int height) {
    KeptLevel* kept = keptLevel(name, level);
    if (!kept)
        return;
    *kept = KeptLevel{true, true, components, width, height, {}};
}

bool copiedLevelIs(GLuint name, int level, int components, int width, int height) {
    const KeptTexture* texture = keptTexture(name);
    if (!texture || level < 0 || static_cast<size_t>(level) >= texture->levels.size())
        return false;
    const KeptLevel& kept = texture->levels[static_cast<size_t>(level)];
    return kept.defined && kept.copied && kept.components == components && kept.width == width &&
           kept.height == height;
}

bool alphaIsOne(GLuint name) {
    const KeptTexture* texture = keptTexture(name);
    return texture && !texture->levels.empty() && texture->levels[0].copied && texture->levels[0].components == 3;
}

void keepTextureParameter(GLuint name, GLenum parameter, GLint value) {
    KeptTexture* texture = keptTexture(name);
    if (!texture)
        return;
    for (auto& [kept, keptValue] : texture->parameters)
        if (kept == parameter) {
            keptValue = value;
            return;
        }
    texture->parameters.emplace_back(parameter, value);
}

void keepListVertices(GLuint buffer, const std::vector<Vertex>& vertices) {
    std::vector<Vertex>& kept = listVertices[buffer];
    countVertices((static_cast<long long>(vertices.size()) - static_cast<long long>(kept.size())) *
                  static_cast<long long>(sizeof(Vertex)));
    kept = vertices;
}

void forgetListVertices(GLuint buffer) {
    const auto found = listVertices.find(buffer);
    if (found == listVertices.end())
        return;
    countVertices(-static_cast<long long>(found->second.size() * sizeof(Vertex)));
    listVertices.erase(found);
}

void keepFont(const BitmapFont& font) {
    countTexturePixels(static_cast<long long>(font.coverage.size()) -
                       static_cast<long long>(keptFont.coverage.size()));
    keptFont = font;
}

KeptCopies keptCopies() { return copies; }

void forgetKeptCopies() {
    textures.assign(1, KeptTexture{});
    listVertices.clear();
    keptFont = BitmapFont{};
    copies = KeptCopies{};
}

bool restoreDevice(std::string& error) {
    Context& c = context();
    if (!c.started) {
        error = "the layer was never started";
        return false;
    }
    // Nothing the layer remembers of the lost context's state holds for the new one.
    forgetDeviceCache();
    c.accumMultiply = PendingMultiply{};
    // The lost context's names belong to no context now: they are forgotten, never deleted (a
    // restored WebGL context refuses objects of the one it replaces).
    c.windowFramebuffer = c.windowColor = c.windowDepthStencil = 0;
    for (int i = 0; i < 2; ++i)
        c.accumFramebuffer[i] = c.accumTexture[i] = 0;
    c.vertexArrayObject = c.streamBuffer = 0;
    for (GLuint& program : c.programs)
        program = 0;
    c.quadBuffer = c.accumDecodeTable = c.glyphProgram = c.glyphTexture = 0;
    for (GLuint& program : c.accumPrograms)
        program = 0;

    // The show's textures, each under its name as before.
    for (KeptTexture& texture : textures)
        if (texture.live)
            rebuildTexture(texture);
    // The display lists' vertex buffers.
    std::unordered_map<GLuint, std::vector<Vertex>> rebuilt;
    for (DisplayList* list : c.lists) {
        if (!list)
            continue;
        for (ListCommand& command : list->commands) {
            if (!command.buffer)
                continue;
            const auto found = listVertices.find(command.buffer);
            if (found == listVertices.end()) {
                error = "a display list's vertices were not kept";
                return false;
            }
            std::vector<Vertex> vertices = std::move(found->second);
            listVertices.erase(found);
            glGenBuffers(1, &command.buffer);
            glBindBuffer(GL_ARRAY_BUFFER, command.buffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * vertices.size()),
                         vertices.data(), GL_STATIC_DRAW);
            rebuilt.emplace(command.buffer, std::move(vertices));
        }
    }
    listVertices.swap(rebuilt);

    // The window's buffers (cleared, as a new window's), the shader programs and the accumulation
    // buffer (cleared on its first use), then the bitmap font's atlas.
    if (!makeWindowBuffers(c, error))
        return false;
    if (!startDrawing() || !startText()) {
        error = "the layer's shader programs do not build on the restored context";
        return false;
    }
    if (c.accumulation && !startAccumulation()) {
        error = "no float colour buffers (EXT_color_buffer_float) for the accumulation buffer";
        return false;
    }
    if (!keptFont.coverage.empty() && !setBitmapFont(keptFont, error))
        return false;

    // The ES state the layer does not send before each use: the pixel store modes. Everything else
    // (bindings, capabilities, per-fragment state, uniforms) goes out before the next draw, clear or
    // copy, once the record of what the device holds is emptied below.
    glPixelStorei(GL_UNPACK_ALIGNMENT, c.unpackAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, c.packAlignment);
    glBindTexture(GL_TEXTURE_2D, deviceTexture(c.state.boundTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, c.windowFramebuffer);
    // The making again went past the layer's record of the device's state: all of it goes out anew.
    forgetDeviceCache();
    return true;
}

}  // namespace gl11
