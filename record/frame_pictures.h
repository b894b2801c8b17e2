// record/frame_pictures.h -- a frame read back from GL as a picture, its hash and its file.
//
// The recorder and the benchmark read frames back the same way (frame_readback.h) and compare
// them by the same hash; the tests write the windows they capture and read the recorder's dumped
// frames with the same PPM writer and reader. Pure code, any thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "record/contact_sheet.h"

namespace record {

// One row of `width` RGBA pixels to RGB.
void rgbaRowToRgb(const uint8_t *rgba, uint8_t *rgb, int width);
// A read-back frame (width * height RGBA pixels, bottom row first, as glReadPixels gives them) as
// a picture, top row first.
Picture uprightPicture(const std::vector<uint8_t> &bottomUpRgba, int width, int height);
// 64-bit FNV-1a of a picture's RGB bytes, top row first: what the hash lists hold.
uint64_t frameHash(const std::vector<uint8_t> &rgb);
// The picture as a binary PPM file; false when it cannot be written.
bool writePpm(const std::string &path, const Picture &picture);
// A binary PPM of 8-bit samples (P6, maximum 255), as writePpm writes it, from its bytes; false,
// with `picture` untouched, when the bytes are not one or hold fewer pixels than the header says.
bool readPpm(const uint8_t *data, size_t size, Picture &picture);
// The same from a file; false also when it cannot be read.
bool readPpmFile(const std::string &path, Picture &picture);

} // namespace record
