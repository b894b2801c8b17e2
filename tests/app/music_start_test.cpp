// tests/app/music_start_test.cpp -- the show's music at start-up and on every frame after: music
// whose decoding fails after start-up is said once, with the lines of music that cannot be loaded.
#include "app/music_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/music_player.h"
#include "platform/data_dir.h"
#include "platform/fsound.h"
#include "tests/audio/audio_test_support.h"
#include "tests/support/report_capture.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/test_paths.h"

namespace {

enum class Music { Missing, Good, FailsInItsDecoding };

struct MusicCase {
    const char* name;
    Music music;
    const char* output;  // on the console, from start-up to some frames after the decoding ended
    std::vector<std::string> reports;
    bool playing;  // then
};
const MusicCase musicCases[] = {
    {"Missing", Music::Missing,
     "Loading the song...\n\nFile not found\nError in initApplication: sound/rage.mp3: File not found\n"
     "error initializing sound...\n",
     {"Error in initApplication: sound/rage.mp3: File not found\n"}, false},
    {"Good", Music::Good, "Loading the song...\n\n", {}, true},
    {"FailsInItsDecoding", Music::FailsInItsDecoding,
     "Loading the song...\n\nError loading file\n"
     "Error in initApplication: sound/rage.mp3: Error loading file\nerror initializing sound...\n",
     {"Error in initApplication: sound/rage.mp3: Error loading file\n"}, false},
};

class MusicStartTest : public ::testing::TestWithParam<MusicCase> {
protected:
    void SetUp() override { previousDataDir = platform::dataDirectory(); }
    void TearDown() override {
        musicPlayer.close();
        platform::setDataDirectory(previousDataDir);
    }
    // A show folder whose sound/rage.mp3 is the case's file.
    std::string makeShow(const std::string& dir, Music music) {
        const std::string packMusic = testsupport::readFile(testsupport::packDir() + "/sound/rage.mp3");
        if (music == Music::Good)
            testsupport::writeFile(dir + "/sound/rage.mp3", packMusic);
        // The MP3 decoder skips the FLAC stream header before the frames and accepts the file; read
        // whole, it is a FLAC stream without a frame of sound.
        if (music == Music::FailsInItsDecoding)
            testsupport::writeFile(dir + "/sound/rage.mp3",
                                   audiotest::flacStreamHeader(44100, 2, 44100) + packMusic);
        return dir + "/";
    }
    audiotest::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::string previousDataDir;
};

TEST_P(MusicStartTest, SaidOnceAndTheShowGoesOn) {
    const MusicCase& c = GetParam();
    const std::string dir = testsupport::makeScratchDir(std::string("music_start_") + c.name);
    ASSERT_TRUE(std::filesystem::create_directories(dir + "/sound"));
    platform::setDataDirectory(makeShow(dir, c.music));

    testsupport::ReportCapture reports;
    testsupport::StdoutToFile capture(dir + "/stdout.txt");
    const auto started = std::chrono::steady_clock::now();
    startMusic();
    // The show's frames, as the idle callback makes them: until the decoding has ended, and more.
    int framesAfter = 0;
    while (framesAfter < 10 && std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        checkMusicDecoding();
        framesAfter += !musicPlayer.sample || musicPlayer.decodingSettled;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::string output = capture.finish();
    ASSERT_EQ(framesAfter, 10) << "the decoding never ended";
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(reports.lines(), c.reports);
    EXPECT_EQ(soundChannelPlaying(musicPlayer.channel), c.playing);
}
INSTANTIATE_TEST_SUITE_P(Table, MusicStartTest, ::testing::ValuesIn(musicCases),
                         [](const ::testing::TestParamInfo<MusicCase>& p) { return std::string(p.param.name); });

}  // namespace
