// tests/install/installed_recorder_test.cpp -- the recorders as installed: started from an empty
// directory, each records the show from the pack installed beside it and writes the video where it
// was started; found on PATH, each starts its installed sibling for the other blur variant.
//
// They start their own X server (Xvfb) and run ffmpeg, as the recorders always do: label record.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/install/command_support.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using installtest::CommandRun;
using installtest::shellQuoted;

constexpr int recordedFrames = 120; // --length 2 at the default 60 frames a second

// The build installed into a scratch prefix, and an empty directory to start a recorder in.
struct Installed {
    std::string prefix, start, logs;
};

Installed install() {
    const std::string scratch = testsupport::makeScratchDir("installed");
    Installed in{scratch + "/prefix", scratch + "/empty", scratch + "/logs"};
    fs::create_directory(in.start);
    fs::create_directory(in.logs);
    std::string log;
    EXPECT_TRUE(installtest::installBuild(in.prefix, in.logs, log)) << log;
    return in;
}

// Every file below `dir`, relative to it.
std::set<std::string> filesBelow(const std::string &dir) {
    std::set<std::string> files;
    for (const fs::directory_entry &file : fs::recursive_directory_iterator(dir))
        if (file.is_regular_file())
            files.insert(fs::relative(file.path(), dir).string());
    return files;
}

// The recording's files beside `video` in `dir`: the video, its sheet and its hash list, nothing
// half-written.
void expectRecording(const std::string &dir, const std::string &video) {
    const std::string stem = video.substr(0, video.size() - 4);
    ASSERT_TRUE(fs::exists(dir + "/" + video)) << "no " << video << " where the recorder was started";
    EXPECT_GT(fs::file_size(dir + "/" + video), 0u);
    EXPECT_TRUE(fs::exists(dir + "/" + stem + ".sheet.png"));
    // A heading line, then "frame milliseconds hash" for every frame.
    size_t frames = 0;
    for (const std::string &line :
         installtest::lines(testsupport::readFile(dir + "/" + stem + ".hashes.txt")))
        frames += !line.empty() && line[0] != '#';
    EXPECT_EQ(frames, static_cast<size_t>(recordedFrames));
    for (const std::string &file : filesBelow(dir))
        EXPECT_EQ(file.find(".part"), std::string::npos) << "left half-written: " << file;
}

class InstalledRecorder : public ::testing::TestWithParam<const char *> {};

TEST_P(InstalledRecorder, RecordsTheShowFromAnEmptyDirectory) {
    const Installed in = install();
    ASSERT_TRUE(fs::is_directory(in.prefix + "/share/teaser/models"));
    const std::set<std::string> packBefore = filesBelow(in.prefix + "/share/teaser");

    const CommandRun recording = installtest::runCommand(shellQuoted(in.prefix + "/bin/" + GetParam()) +
                                                             " --size 160x120 --length 2 --out x.mp4",
                                                         in.start, in.logs, "record", 600);
    ASSERT_EQ(recording.status, 0) << recording.out << recording.err;
    expectRecording(in.start, "x.mp4");
    EXPECT_EQ(filesBelow(in.prefix + "/share/teaser"), packBefore)
        << "the recorder wrote into the installed pack";
}

INSTANTIATE_TEST_SUITE_P(Recorders, InstalledRecorder,
                         ::testing::Values("teaser_record", "teaser_accum_record"),
                         [](const ::testing::TestParamInfo<const char *> &p) {
                             return std::string(p.param);
                         });

// A recorder started by its name alone (found on PATH) asked for the other variant.
struct OtherVariant {
    const char *name;
    const char *recorder;
    const char *variant;
    const char *video; // the other recorder's default video: its show's name
};
const OtherVariant otherVariants[] = {
    {"FeedbackRecorderAsksForAccum", "teaser_record", "accum", "teaser_accum.mp4"},
    {"AccumRecorderAsksForFeedback", "teaser_accum_record", "feedback", "teaser.mp4"},
};

class InstalledRecorderOnPath : public ::testing::TestWithParam<OtherVariant> {};

TEST_P(InstalledRecorderOnPath, StartsItsInstalledSiblingForTheOtherVariant) {
    const OtherVariant &c = GetParam();
    const Installed in = install();
    const CommandRun recording =
        installtest::runCommand("PATH=" + shellQuoted(in.prefix + "/bin") + ":\"$PATH\" " + c.recorder +
                                    " --variant " + c.variant + " --size 160x120 --length 2",
                                in.start, in.logs, "record", 600);
    ASSERT_EQ(recording.status, 0) << recording.out << recording.err;
    expectRecording(in.start, c.video);
}

INSTANTIATE_TEST_SUITE_P(Recorders, InstalledRecorderOnPath, ::testing::ValuesIn(otherVariants),
                         [](const ::testing::TestParamInfo<OtherVariant> &p) {
                             return std::string(p.param.name);
                         });

} // namespace
