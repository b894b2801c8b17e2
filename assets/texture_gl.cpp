// assets/texture_gl.cpp -- BMP pictures under models/ turned into mipmapped textures.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/show_files.h"
#include "assets/texture.h"
#include "log/message_log.h"
#include "platform/picture.h"
#include "platform/process.h"

namespace {

void reportCut(void (*sink)(const char*, const char*), const char* source, const std::string& message) {
    sink(source, cutReportMessage(message).c_str());
}

}  // namespace

void loadTexture(TextureTable& table, const char* file, int slot) {
    const std::string wanted = modelPath(file ? file : "");
    if (slot < 0 || slot >= textureTableSize) {
        reportCut(reportError, "loadTexture",
                  "No texture slot " + std::to_string(slot) + " for the picture " + wanted);
        return;
    }
    int matches = 0;
    const std::string path = findFileIgnoringCase(wanted, &matches);
    platform::ImageRecord image;
    platform::BmpInfo info;
    if (path.empty() || !platform::readBmpFile(path.c_str(), image, info)) {
        // A scene without its pictures is not worth showing, but the failure is said, not hidden:
        // first why, then which picture.
        if (path.empty())
            info.problem = matches == 0 ? "no such file, in any case of its letters"
                                        : std::to_string(matches) + " files match it ignoring case";
        reportCut(reportError, "loadTexture", wanted + ": " + info.problem);
        reportCut(reportError, "loadTexture", "Unable to read the picture: " + wanted + "!");
        platform::exitProcess(EXIT_FAILURE);
        return;  // where there is no process to end, the show stops there
    }
    glGenTextures(1, &table[slot]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // the rows are unpadded
    glBindTexture(GL_TEXTURE_2D, table[slot]);
    // GLU scales sides that are not powers of two before it builds the levels.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void loadTextures(Model3ds& model, TextureTable& table) {
    const int count = std::min(model.materialCount, static_cast<int>(model.materials.size()));
    int beyondTable = 0;
    for (int i = 0; i < count; ++i) {
        MaterialInfo& material = model.materials[i];
        if (material.textureFile[0] != '\0') {
            if (i < textureTableSize)
                loadTexture(table, material.textureFile, i);
            else
                ++beyondTable;
            if (platform::exitStarted())
                return;  // an unreadable picture ended the show: no further picture is read
        }
        material.textureId = i;
    }
    if (beyondTable > 0)
        reportCut(reportWarning, "loadTextures",
                  std::to_string(beyondTable) + " textured materials beyond the " + std::to_string(textureTableSize) +
                      " table slots get no texture");
}
