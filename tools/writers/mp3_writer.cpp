// tools/writers/mp3_writer.cpp -- encodes 16-bit stereo PCM as a constant-bit-rate MP3 with libmp3lame.
#include "tools/writers/mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>

#include "tools/writers/tool_error.h"

namespace pack {

namespace {

// Turns interleaved 16-bit stereo samples into MP3 bytes held in memory. The arguments are checked
// first, then LAME is configured, fed blocks of at most 8192 frames, and flushed, with each call's
// output appended to one string. A frame here is one left and one right sample.
constexpr int framesPerCall = 8192;

// LAME's own bound for one call's output: 1.25 * frames + 7200 bytes.
constexpr int outputBound(int frames) { return frames + frames / 4 + 7200; }

}  // namespace

// Reports just the first rule broken, in the order tested. An empty sample vector passes, since
// its size is even.
std::string mp3Problem(const std::vector<int16_t>& interleavedStereo, int sampleRate, int kbps, int quality) {
    if (interleavedStereo.size() % 2 != 0)
        return "stereo samples come in pairs, got an odd count";
    if (sampleRate != 32000 && sampleRate != 44100 && sampleRate != 48000)
        return "sample rate " + std::to_string(sampleRate) + " Hz is not an MPEG-1 rate";
    if (kbps < 32 || kbps > 320)
        return "bit rate " + std::to_string(kbps) + " kbps is outside 32..320";
    if (quality < 0 || quality > 9)
        return "quality " + std::to_string(quality) + " is outside 0..9";
    return {};
}

std::string encodeMp3(const std::vector<int16_t>& interleavedStereo, int sampleRate, int kbps, int quality) {
    if (std::string problem = mp3Problem(interleavedStereo, sampleRate, kbps, quality); !problem.empty())
        failTool("MP3: " + problem);

    lame_global_flags* lame = lame_init();
    if (!lame)
        failTool("MP3: the encoder could not be created");
    lame_set_num_channels(lame, 2);
    lame_set_in_samplerate(lame, sampleRate);
    // Set equal to the input rate so that LAME does not resample; left unset, it may choose a
    // lower rate to suit the bit rate.
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, quality);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_write_id3tag_automatic(lame, 0);
    // The settings above take effect here, so they must come before this call.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        failTool("MP3: the encoder refused its settings");
    }

    std::string out;
    // 8192 + 2048 + 7200 = 17440 bytes, reused for every block and for the flush.
    std::vector<unsigned char> buffer(outputBound(framesPerCall));
    // LAME takes a non-const pointer but only reads the samples.
    std::vector<short> block(2 * framesPerCall);
    size_t totalFrames = interleavedStereo.size() / 2;
    // 20000 frames go in as 8192, 8192 and 3616.
    for (size_t first = 0; first < totalFrames; first += framesPerCall) {
        int frames = static_cast<int>(std::min<size_t>(framesPerCall, totalFrames - first));
        std::copy_n(interleavedStereo.begin() + 2 * first, 2 * frames, block.begin());
        int bytes = lame_encode_buffer_interleaved(lame, block.data(), frames, buffer.data(),
                                                   static_cast<int>(buffer.size()));
        // Zero is no error: LAME holds samples back until it can complete an MP3 frame.
        if (bytes < 0) {
            lame_close(lame);
            failTool("MP3: the encoder failed with code " + std::to_string(bytes));
        }
        out.append(reinterpret_cast<const char*>(buffer.data()), bytes);
    }
    // Drains the samples LAME still holds; without this the end of the sound would be missing.
    int bytes = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    lame_close(lame);
    if (bytes < 0)
        failTool("MP3: the encoder failed to flush with code " + std::to_string(bytes));
    out.append(reinterpret_cast<const char*>(buffer.data()), bytes);
    return out;
}

}  // namespace pack
