// tests/gl11/scenes_gl.cpp -- the scenes of tests/gl11/scenes.h, in OpenGL 1.1 as the show writes it.
//
// Compiled twice (tests/CMakeLists.txt): with the system's GL headers and with gl11/include first,
// each time into the namespace that GL11_SCENES_NAMESPACE names. Only calls that gl11 provides.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "tests/gl11/scenes.h"

namespace GL11_SCENES_NAMESPACE {

namespace {

constexpr float pi = 3.14159265f;

// Every scene starts from the same state: the whole window, everything cleared, nothing enabled.
void startScene() {
    glViewport(0, 0, scenes::width, scenes::height);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_NORMALIZE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClearColor(0.05f, 0.1f, 0.15f, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void perspectiveView(double eyeX, double eyeY, double eyeZ) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50.0, static_cast<double>(scenes::width) / scenes::height, 0.5, 60.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eyeX, eyeY, eyeZ, 0, 0, 0, 0, 1, 0);
}

// Window pixels: (0, 0) the lower left corner.
void pixelView() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, scenes::width, 0, scenes::height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A unit sphere of quads, each vertex with its own colour; the normal is the position.
void sphereOfQuads(int stacks, int slices) {
    auto vertex = [](float theta, float phi) {
        const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
        glColor3f(0.5f + 0.5f * x, 0.5f + 0.5f * y, 0.6f - 0.4f * z);
        glNormal3f(x, y, z);
        glVertex3f(x, y, z);
    };
    glBegin(GL_QUADS);
    for (int i = 0; i < stacks; ++i) {
        const float t0 = pi * i / stacks, t1 = pi * (i + 1) / stacks;
        for (int j = 0; j < slices; ++j) {
            const float p0 = 2 * pi * j / slices, p1 = 2 * pi * (j + 1) / slices;
            vertex(t0, p0);
            vertex(t1, p0);
            vertex(t1, p1);
            vertex(t0, p1);
        }
    }
    glEnd();
}

void drawLitPositional() {
    startScene();
    perspectiveView(0.5, 1.5, 4.0);
    const float position[4] = {2.0f, 2.5f, 1.5f, 1.0f};
    const float ambient[4] = {0.15f, 0.1f, 0.1f, 1.0f};
    const float diffuse[4] = {0.9f, 0.9f, 0.8f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the sphere's quads turn clockwise seen from outside
    glRotatef(25, 0, 1, 0);
    glScalef(1.3f, 0.9f, 1.1f);  // the normals need GL_NORMALIZE after this
    sphereOfQuads(10, 16);
}

// A ring of triangles with outward normals and a colour from red to blue around it, as vertex arrays.
void ringArrays(std::vector<float>& positions, std::vector<float>& normals, std::vector<unsigned char>& colours) {
    constexpr int segments = 24;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * pi * i / segments, a1 = 2 * pi * (i + 1) / segments;
        const float corners[4][2] = {{a0, -0.6f}, {a1, -0.6f}, {a1, 0.6f}, {a0, 0.6f}};
        for (int k : {0, 2, 1, 0, 3, 2}) {
            const float a = corners[k][0];
            positions.insert(positions.end(), {std::cos(a), corners[k][1], std::sin(a)});
            normals.insert(normals.end(), {std::cos(a), 0.0f, std::sin(a)});
            const int red = static_cast<int>(255 * a / (2 * pi));
            colours.insert(colours.end(), {static_cast<unsigned char>(red), 160, static_cast<unsigned char>(255 - red),
                                           255});
        }
    }
}

void drawLitDirectionalList() {
    startScene();
    perspectiveView(0.0, 2.0, 4.5);
    const float direction[4] = {-1.0f, 2.0f, 1.5f, 0.0f};
    const float ambient[4] = {0.1f, 0.1f, 0.2f, 1.0f};
    const float diffuse[4] = {1.0f, 0.85f, 0.6f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);  // as the show always lights (app/gl_setup_gl.cpp)
    glEnable(GL_DEPTH_TEST);
    std::vector<float> positions, normals;
    std::vector<unsigned char> colours;
    ringArrays(positions, normals, colours);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions.size() / 3));
    glEndList();
    // The list keeps the arrays as they were when it was compiled.
    std::vector<float>(positions.size(), 0.0f).swap(positions);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    for (float x : {-1.2f, 1.2f}) {
        glPushMatrix();
        glTranslatef(x, 0, 0);
        glRotatef(x * 30, 1, 0, 0);
        glCallList(list);
        glPopMatrix();
    }
    glDeleteLists(list, 1);
}

// A picture of distinct texels: a checker of two colours, each texel shaded by its place.
std::vector<unsigned char> texturePicture(int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
            const bool dark = ((x / 4) + (y / 4)) % 2 != 0;
            p[0] = static_cast<unsigned char>(dark ? 40 + x * 2 : 250 - x);
            p[1] = static_cast<unsigned char>(dark ? 30 + y * 3 : 200 - y);
            p[2] = static_cast<unsigned char>((x * 7 + y * 13) % 256);
        }
    return pixels;
}

// A w x h picture made into a mipmapped texture as the show makes its textures
// (assets/texture_gl.cpp), on a ground that reaches far from the eye. `asTheShow`: with the show's
// filters and a colour to modulate; else each pixel one texel of the nearest level, unchanged.
void drawTexturedGround(int w, int h, bool asTheShow) {
    startScene();
    perspectiveView(0.0, 1.2, 3.0);
    const std::vector<unsigned char> pixels = texturePicture(w, h);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, asTheShow ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, asTheShow ? GL_LINEAR : GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    if (asTheShow)
        glColor3f(1.0f, 0.9f, 0.75f);
    else
        glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-3, 0, 2);
    glTexCoord2f(3, 0);
    glVertex3f(3, 0, 2);
    glTexCoord2f(3, 24);
    glVertex3f(3, 0, -50);
    glTexCoord2f(0, 24);
    glVertex3f(-3, 0, -50);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}

// A square at height y, its corners turning counter-clockwise seen from above.
struct Square {
    float x0, z0, x1, z1, y;
};

// The side quads of a square's shadow volume from a point light, each as the two triangles
// (a, aFar, b) and (b, aFar, bFar) that the actors' volumes are drawn as (actors/shadow_volumes_gl.cpp).
void volumeTriangles(const Square& s, const float light[3], std::vector<float>& out) {
    const float corners[4][3] = {{s.x0, s.y, s.z1}, {s.x1, s.y, s.z1}, {s.x1, s.y, s.z0}, {s.x0, s.y, s.z0}};
    auto far = [&](const float* p, float* q) {
        // Far below the ground, along the ray from the light.
        for (int k = 0; k < 3; ++k)
            q[k] = p[k] + (p[k] - light[k]) * 6;
    };
    for (int i = 0; i < 4; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 4];
        float aFarPoint[3], bFarPoint[3];
        far(a, aFarPoint);
        far(b, bFarPoint);
        const float* aFar = aFarPoint;
        const float* bFar = bFarPoint;
        for (const float* p : {a, aFar, b, b, aFar, bFar})
            out.insert(out.end(), {p[0], p[1], p[2]});
    }
}

void drawShadowVolumes() {
    startScene();
    perspectiveView(1.0, 4.0, 5.0);
    glEnable(GL_DEPTH_TEST);
    // The ground, shaded from corner to corner so that the darkening is seen on every colour; two
    // triangles, as the show's ground is a mesh of them (Mesa splits a quad that it must clip along
    // the other diagonal than one it need not clip, and OpenGL leaves the split open).
    const float ground[4][6] = {{-3, 0, 3, 0.9f, 0.8f, 0.3f},
                                {3, 0, 3, 0.3f, 0.9f, 0.5f},
                                {3, 0, -3, 0.4f, 0.5f, 1.0f},
                                {-3, 0, -3, 1.0f, 0.4f, 0.6f}};
    glBegin(GL_TRIANGLES);
    for (int k : {0, 1, 2, 0, 2, 3}) {
        glColor3f(ground[k][3], ground[k][4], ground[k][5]);
        glVertex3f(ground[k][0], ground[k][1], ground[k][2]);
    }
    glEnd();
    const Square squares[2] = {{-1.2f, -0.8f, 0.4f, 0.6f, 1.0f}, {-0.3f, -1.0f, 1.1f, 0.2f, 1.5f}};
    glColor3f(0.8f, 0.8f, 0.8f);
    for (const Square& s : squares) {
        glBegin(GL_QUADS);
        glVertex3f(s.x0, s.y, s.z1);
        glVertex3f(s.x1, s.y, s.z1);
        glVertex3f(s.x1, s.y, s.z0);
        glVertex3f(s.x0, s.y, s.z0);
        glEnd();
    }
    const float light[3] = {0.6f, 5.0f, 0.9f};
    std::vector<float> triangles;
    for (const Square& s : squares)
        volumeTriangles(s, light, triangles);
    // The volumes, as Actor::drawShadowVolumes counts them: front faces up, back faces down.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glStencilFunc(GL_ALWAYS, 0, 0xFFFFFFFFu);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 3 * sizeof(float), triangles.data());
    glFrontFace(GL_CCW);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 3));
    glFrontFace(GL_CW);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 3));
    glPopClientAttrib();
    glPopAttrib();
    // The darkening, as the show draws it after all volumes (app/display_gl.cpp).
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glFrontFace(GL_CCW);
    glColor4f(0.0f, 0.0f, 0.0f, 0.8f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// A picture with every colour value across the window: red from left to right, green from bottom
// to top, blue falling along the diagonal; `shift` moves the colours so two pictures differ. Drawn
// as triangles so that no quad's split decides the colours.
void drawGradient(float shift) {
    pixelView();
    const float w = scenes::width, h = scenes::height;
    const float corners[4][5] = {{0, 0, shift, 0, 1 - shift},
                                 {w, 0, 1, shift, 0.5f},
                                 {w, h, 1 - shift, 1, 0},
                                 {0, h, 0, 1 - shift, 0.5f + shift / 2}};
    glBegin(GL_TRIANGLES);
    for (int k : {0, 1, 2, 0, 2, 3}) {
        glColor3f(corners[k][2], corners[k][3], corners[k][4]);
        glVertex3f(corners[k][0], corners[k][1], 0);
    }
    glEnd();
}

// The accumulation buffer cleared, a gradient in the colour buffer.
void startAccumScene(float shift) {
    startScene();
    glClearAccum(0, 0, 0, 0);
    glClear(GL_ACCUM_BUFFER_BIT);
    drawGradient(shift);
}

// The colour buffer cleared to a colour that no result has, so that a GL_RETURN which writes
// nothing shows.
void clearColourOnly() {
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void drawAccumLoad() {
    startAccumScene(0);
    glAccum(GL_LOAD, 0.7f);
    clearColourOnly();
    glAccum(GL_RETURN, 1.0f);
}

void drawAccumReturn() {
    startAccumScene(0);
    glAccum(GL_LOAD, 1.0f);
    clearColourOnly();
    glAccum(GL_RETURN, 0.55f);
}

void drawAccumAccumulate() {
    startAccumScene(0);
    glAccum(GL_LOAD, 0.5f);
    drawGradient(0.3f);
    glAccum(GL_ACCUM, 0.4f);
    clearColourOnly();
    glAccum(GL_RETURN, 1.0f);
}

void drawAccumMult() {
    startAccumScene(0);
    glAccum(GL_LOAD, 1.0f);
    glAccum(GL_MULT, 0.6f);
    clearColourOnly();
    glAccum(GL_RETURN, 1.0f);
}

void drawAccumAdd() {
    startAccumScene(0);
    glAccum(GL_LOAD, 0.5f);
    glAccum(GL_ADD, 0.25f);
    glAccum(GL_ADD, -0.05f);
    clearColourOnly();
    glAccum(GL_RETURN, 1.0f);
}

// Three frames through the blur's operations (app/blur_gl.cpp, accumulateBlur at 0.6).
void drawAccumBlur() {
    startAccumScene(0);
    for (float shift : {0.0f, 0.4f, 0.15f}) {
        drawGradient(shift);
        glAccum(GL_MULT, 0.6f);
        glAccum(GL_ACCUM, 0.4f);
        glAccum(GL_RETURN, 1.0f);
    }
}

// A multiplication followed by an operation in another box, in the same box, by an addition and by
// GL_RETURN: each must act on the buffer as if it ran alone.
void drawAccumMultInBoxes() {
    startAccumScene(0);
    glAccum(GL_LOAD, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(4, 4, 20, 16);
    glAccum(GL_MULT, 0.5f);
    glScissor(10, 8, 24, 20);
    drawGradient(0.3f);
    glAccum(GL_ACCUM, 0.4f);
    glAccum(GL_MULT, 0.7f);
    glAccum(GL_ACCUM, 0.3f);
    glAccum(GL_MULT, 0.9f);
    glAccum(GL_ADD, 0.1f);
    glDisable(GL_SCISSOR_TEST);
    glAccum(GL_MULT, 0.8f);
    clearColourOnly();
    glAccum(GL_RETURN, 1.0f);
}

// The window copied into a three-component texture, as the teaser's blur captures it, twice at
// one size (the second copy replaces the first's pixels), with colours whose alpha is not 1 (a
// window with an alpha channel keeps it); then the texture drawn blended by its alpha, which a
// three-component texture has as 1, so that the copy shows as it is.
void drawCopiedTexture() {
    startScene();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    constexpr int side = 64;
    for (float shift : {0.0f, 0.3f}) {
        glClearColor(0.2f, 0.4f, 0.6f, 0.25f);
        glClear(GL_COLOR_BUFFER_BIT);
        drawGradient(shift);
        glColor4f(0.9f, 0.1f, 0.3f, 0.25f);
        glBegin(GL_TRIANGLES);
        glVertex3f(8, 8, 0);
        glVertex3f(40, 12, 0);
        glVertex3f(20, 50, 0);
        glEnd();
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, side, side, 0);
    }
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    pixelView();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, 0);
    glTexCoord2f(1, 0);
    glVertex3f(2 * side, 0, 0);
    glTexCoord2f(1, 1);
    glVertex3f(2 * side, 2 * side, 0);
    glTexCoord2f(0, 1);
    glVertex3f(0, 2 * side, 0);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}

void text(float x, float y, float z, const char* string) {
    glRasterPos3f(x, y, z);
    for (const char* c = string; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, *c);
}

void drawGlyphQuads() {
    startScene();
    pixelView();
    // At whole pixels and between them, in the show's colours.
    glColor3ub(255, 64, 32);
    text(2, 4, 0, "Aj@Wq");
    glColor3f(0.2f, 1.0f, 0.4f);
    text(3.3f, 26.6f, 0, "fps 59");
    glColor3f(1.0f, 1.0f, 0.3f);
    text(60.7f, 5.2f, 0, "g%&y");
    // A raster position outside the view draws nothing, the text after it included.
    text(-5, 50, 0, "hidden");
    // Through a perspective, as the status line is placed (a point 50 in front of the eye), and
    // behind a quad that hides the glyphs after its edge: the depth test takes the raster
    // position's depth.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(scenes::width) / scenes::height, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0);
    glEnable(GL_DEPTH_TEST);
    glColor3f(0.3f, 0.3f, 0.9f);
    glBegin(GL_TRIANGLES);
    glVertex3f(5, 0, -40);
    glVertex3f(30, 0, -40);
    glVertex3f(30, 20, -40);
    glVertex3f(5, 0, -40);
    glVertex3f(30, 20, -40);
    glVertex3f(5, 20, -40);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    text(-17.3f, 4.1f, -50, "DRIVE 1");
    text(-17.3f, 10.7f, -30, "near");
}

}  // namespace

void draw(scenes::Id scene) {
    switch (scene) {
    case scenes::Id::LitPositional:
        drawLitPositional();
        break;
    case scenes::Id::LitDirectionalList:
        drawLitDirectionalList();
        break;
    case scenes::Id::MipmapLevels:
        drawTexturedGround(64, 64, false);
        break;
    case scenes::Id::MipmappedTexture:
        drawTexturedGround(64, 64, true);
        break;
    case scenes::Id::ShadowVolumes:
        drawShadowVolumes();
        break;
    case scenes::Id::AccumLoad:
        drawAccumLoad();
        break;
    case scenes::Id::AccumReturn:
        drawAccumReturn();
        break;
    case scenes::Id::AccumAccumulate:
        drawAccumAccumulate();
        break;
    case scenes::Id::AccumMult:
        drawAccumMult();
        break;
    case scenes::Id::AccumAdd:
        drawAccumAdd();
        break;
    case scenes::Id::AccumBlur:
        drawAccumBlur();
        break;
    case scenes::Id::AccumMultInBoxes:
        drawAccumMultInBoxes();
        break;
    case scenes::Id::GlyphQuads:
        drawGlyphQuads();
        break;
    case scenes::Id::CopiedTexture:
        drawCopiedTexture();
        break;
    }
}

std::vector<uint8_t> readPicture() {
    std::vector<uint8_t> pixels(static_cast<size_t>(scenes::width) * scenes::height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, scenes::width, scenes::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace GL11_SCENES_NAMESPACE
