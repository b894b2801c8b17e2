// tests/window/music_test.cpp -- the real program with music that fails in its decoding, after
// start-up has accepted the file: it says so once, with the lines of music that cannot be loaded,
// and the show goes on silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/audio/audio_test_support.h"
#include "tests/support/test_paths.h"
#include "tests/window/window_support.h"

namespace {

using windowtest::Program;

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class MusicDecodingTest : public windowtest::WindowTest {};

TEST_F(MusicDecodingTest, FailureIsSaidOnceAndTheShowGoesOn) {
    namespace fs = std::filesystem;
    const std::string dir = testsupport::makeScratchDir("music_fails_in_decoding");
    std::error_code error;
    const fs::path pack = testsupport::packDir();
    fs::create_directory_symlink(pack / "models", fs::path(dir) / "models", error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_TRUE(fs::create_directories(dir + "/sound"));
    // The MP3 decoder skips the FLAC stream header before the frames and accepts the file; read
    // whole, it is a FLAC stream without a frame of sound.
    const std::string music = testsupport::readFile((pack / "sound/rage.mp3").string());
    const std::string header = audiotest::flacStreamHeader(44100, 2, 44100);
    ASSERT_TRUE(testsupport::writeFile(dir + "/sound/rage.mp3", header + music));

    const std::string failure = "Error loading file\n"
                                "Error in initApplication: sound/rage.mp3: Error loading file\n"
                                "error initializing sound...\n";
    Program show;
    ASSERT_TRUE(show.start({windowtest::programPath("teaser"), dir, "n\n", {"SDL_AUDIODRIVER=dummy"}, {}}));
    // The title's frames go on after the lines: two frames-per-second reports after them.
    ASSERT_TRUE(show.waitForOutput(
        [&failure](const std::string& out) {
            const size_t at = out.find(failure);
            return at != std::string::npos &&
                   windowtest::framesPerSecondReports(out.substr(at)).size() >= 2;
        },
        60))
        << show.output() << show.errorOutput();
    EXPECT_TRUE(show.running());
    show.kill();

    const std::string output = show.output();
    // Start-up accepted the file and said nothing more; the failure came later, once.
    EXPECT_LT(output.find("Loading the song...\n\n"), output.find(failure)) << output;
    EXPECT_EQ(occurrences(output, failure), 1u) << output;
    EXPECT_EQ(occurrences(output, "Error loading file"), 2u) << output;  // the text, and in the report
    EXPECT_EQ(occurrences(output, "error initializing sound"), 1u) << output;
    EXPECT_EQ(show.errorOutput(), "");
    EXPECT_EQ(testsupport::readFile(dir + "/messages.log"),
              "Error in initApplication: sound/rage.mp3: Error loading file\n");
}

}  // namespace
