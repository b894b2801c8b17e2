// tests/window/bad_packs.cpp -- the real show with one damaged file in its asset pack.
//
// For every file the show reads and five kinds of damage (missing, empty, cut in half, random
// bytes of the same length, a valid file of another kind) the show runs through the title, d,
// loading, the drive and Escape, as far as the stage that reads the file and one step past it. It
// must neither crash nor hang, and its console and messages.log must name the file and the
// problem. A picture it cannot read ends it with status 1; anything else it goes on without.
//
// Matrix/* is the whole matrix (scripts/bad_packs.sh runs it and writes the table of docs/reliability.md from
// the rows it appends to $BAD_PACKS_RESULTS); Slice/* is the handful of cases the test command runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/picture.h"
#include "tests/support/test_paths.h"
#include "tests/window/window_support.h"

namespace {

namespace fs = std::filesystem;
using windowtest::Image;
using windowtest::Program;
using Clock = std::chrono::steady_clock;

// Where the show reads a file: at start-up (title), after d (loading, and the drive's textures),
// or after Escape (end screen).
enum class Stage { Title, Drive, End };
enum class Kind { Model, Picture, Points, Music };
enum class Damage { Missing, Empty, Half, Random, OtherKind };

struct PackFile {
    const char* path;  // relative to the show's working directory, as the show names it
    Stage stage;
    Kind kind;
};

const PackFile packFiles[] = {
    {"sound/rage.mp3", Stage::Title, Kind::Music},
    {"models/screenshot.bmp", Stage::Title, Kind::Picture},
    {"models/schrift/Just.3ds", Stage::Title, Kind::Model},
    {"models/schrift/plux.3ds", Stage::Title, Kind::Model},
    {"models/schrift/it.3ds", Stage::Title, Kind::Model},
    {"models/schrift/by.3ds", Stage::Title, Kind::Model},
    {"models/schrift/tolm.3DS", Stage::Title, Kind::Model},
    {"models/schrift/nevi.3ds", Stage::Title, Kind::Model},
    {"models/schrift/pressdtostart.3DS", Stage::Title, Kind::Model},
    {"models/schrift/loading1.3DS", Stage::Title, Kind::Model},
    {"models/schrift/loading2.3DS", Stage::Title, Kind::Model},
    {"models/plux.3DS", Stage::Drive, Kind::Model},
    {"models/plux_red.3DS", Stage::Drive, Kind::Model},
    {"models/terrain.3DS", Stage::Drive, Kind::Model},
    {"models/sky.3ds", Stage::Drive, Kind::Model},
    {"models/street_2.ase", Stage::Drive, Kind::Points},
    {"models/street.ase", Stage::Drive, Kind::Points},
    {"models/cam.ASE", Stage::Drive, Kind::Points},
    {"models/asphalt.bmp", Stage::Drive, Kind::Picture},
    {"models/brick.bmp", Stage::Drive, Kind::Picture},
    {"models/depot.bmp", Stage::Drive, Kind::Picture},
    {"models/door.bmp", Stage::Drive, Kind::Picture},
    {"models/garage.bmp", Stage::Drive, Kind::Picture},
    {"models/glass.bmp", Stage::Drive, Kind::Picture},
    {"models/grass.bmp", Stage::Drive, Kind::Picture},
    {"models/hills.bmp", Stage::Drive, Kind::Picture},
    {"models/paving.bmp", Stage::Drive, Kind::Picture},
    {"models/plux.bmp", Stage::Drive, Kind::Picture},
    {"models/plux_red.bmp", Stage::Drive, Kind::Picture},
    {"models/plux_red_wheel.bmp", Stage::Drive, Kind::Picture},
    {"models/plux_wheel.bmp", Stage::Drive, Kind::Picture},
    {"models/road1.bmp", Stage::Drive, Kind::Picture},
    {"models/road2.bmp", Stage::Drive, Kind::Picture},
    {"models/roof.bmp", Stage::Drive, Kind::Picture},
    {"models/sky.bmp", Stage::Drive, Kind::Picture},
    {"models/stucco.bmp", Stage::Drive, Kind::Picture},
    {"models/trees.bmp", Stage::Drive, Kind::Picture},
    {"models/schrift/comingsoon.3DS", Stage::End, Kind::Model},
    {"models/schrift/ss04.3DS", Stage::End, Kind::Model},
};

const char* damageName(Damage d) {
    switch (d) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Half: return "Half";
    case Damage::Random: return "Random";
    case Damage::OtherKind: return "OtherKind";
    }
    return "";
}

const char* stageName(Stage s) { return s == Stage::Title ? "title" : s == Stage::Drive ? "drive" : "end"; }

struct BadPack {
    PackFile file;
    Damage damage;
};

std::string caseName(const ::testing::TestParamInfo<BadPack>& p) {
    std::string name = fs::path(p.param.file.path).filename().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name + "_" + damageName(p.param.damage);
}

std::vector<BadPack> matrix() {
    std::vector<BadPack> cases;
    for (const PackFile& file : packFiles)
        for (Damage d : {Damage::Missing, Damage::Empty, Damage::Half, Damage::Random, Damage::OtherKind})
            cases.push_back({file, d});
    return cases;
}

const PackFile& packFile(const std::string& path) {
    for (const PackFile& file : packFiles)
        if (path == file.path)
            return file;
    return packFiles[0];
}

// A few cases of each stage and outcome, for the test command.
std::vector<BadPack> slice() {
    return {
        {packFile("sound/rage.mp3"), Damage::Missing},
        {packFile("sound/rage.mp3"), Damage::Half},
        {packFile("models/schrift/Just.3ds"), Damage::Random},
        {packFile("models/screenshot.bmp"), Damage::Half},
        {packFile("models/terrain.3DS"), Damage::Half},
        {packFile("models/street.ase"), Damage::OtherKind},
        {packFile("models/sky.bmp"), Damage::Empty},
        {packFile("models/schrift/ss04.3DS"), Damage::Missing},
    };
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The report lines ("Error in" or "Warning in") of `text` that name `path`, in any case of its
// letters (a model may name its texture in other case than the file has).
std::vector<std::string> reportsNaming(const std::string& text, const std::string& path) {
    std::vector<std::string> found;
    for (const std::string& line : windowtest::textLines(text)) {
        if ((line.rfind("Error in ", 0) == 0 || line.rfind("Warning in ", 0) == 0) &&
            lower(line).find(lower(path)) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

// The damaged bytes that take the place of `original`.
std::string damaged(const std::string& original, Damage damage, Kind kind, const std::string& pack) {
    switch (damage) {
    case Damage::Empty: return "";
    case Damage::Half: return original.substr(0, original.size() / 2);
    case Damage::Random: {
        std::mt19937 generator(static_cast<unsigned>(original.size()));
        std::string bytes(original.size(), '\0');
        for (char& c : bytes)
            c = static_cast<char>(generator() & 0xFF);
        return bytes;
    }
    case Damage::OtherKind:
        // A picture gets a model; a model, point file or the music gets a picture.
        return testsupport::readFile(pack + (kind == Kind::Picture ? "/models/sky.3ds" : "/models/plux.bmp"));
    case Damage::Missing: break;
    }
    return original;
}

// A show folder whose models/, models/schrift/ and sound/ hold links to the pack's files, except
// the one damaged file.
bool makeBadPack(const std::string& dir, const BadPack& c) {
    const std::string pack = testsupport::packDir();
    std::error_code error;
    for (const char* folder : {"models", "models/schrift", "sound"}) {
        fs::create_directories(fs::path(dir) / folder, error);
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(pack) / folder)) {
            if (entry.is_directory())
                continue;
            const std::string relative = std::string(folder) + "/" + entry.path().filename().string();
            if (relative != c.file.path)
                fs::create_symlink(entry.path(), fs::path(dir) / relative, error);
        }
    }
    if (c.damage == Damage::Missing)
        return !error;
    const std::string original = testsupport::readFile(pack + "/" + c.file.path);
    return !error && !original.empty() &&
           testsupport::writeFile(dir + "/" + c.file.path, damaged(original, c.damage, c.file.kind, pack));
}

// The title's background picture fills the window: a corner block of the window has the mean
// colour of the same part of the picture (800 x 600 window, picture stretched over it).
bool titlePictureShown(const Image& image, const platform::ImageRecord& picture) {
    constexpr int side = 60;
    for (const auto& block : {std::array<int, 2>{20, 20}, {720, 520}}) {
        double shown[3] = {0, 0, 0}, source[3] = {0, 0, 0};
        int shownCount = 0, sourceCount = 0;
        for (int y = block[1]; y < block[1] + side; ++y)
            for (int x = block[0]; x < block[0] + side; ++x) {
                const windowtest::Rgb p = image.at(x, y);
                shown[0] += p.r, shown[1] += p.g, shown[2] += p.b;
                ++shownCount;
            }
        const int x0 = block[0] * picture.width / 800, x1 = (block[0] + side) * picture.width / 800;
        const int y0 = (600 - block[1] - side) * picture.height / 600, y1 = (600 - block[1]) * picture.height / 600;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                for (int k = 0; k < 3; ++k)
                    source[k] += picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 3 + k];
                ++sourceCount;
            }
        for (int k = 0; k < 3; ++k)
            if (sourceCount == 0 || std::abs(shown[k] / shownCount - source[k] / sourceCount) > 12)
                return false;
    }
    return true;
}

// The drive: the title's picture is gone and the red status text shows at the top left.
bool driveShown(const Image& image, const platform::ImageRecord& titlePicture) {
    int red = 0;
    for (int y = 40; y <= 62 && y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const windowtest::Rgb p = image.at(x, y);
            red += p.r > 200 && p.g < 60 && p.b < 60;
        }
    return red > 20 && !titlePictureShown(image, titlePicture);
}

class BadPackTest : public windowtest::WindowTest, public ::testing::WithParamInterface<BadPack> {
protected:
    bool waitForDrive(Program& show, double seconds) {
        platform::ImageRecord titlePicture;
        if (!platform::readBmpFile((testsupport::packDir() + "/models/screenshot.bmp").c_str(), titlePicture))
            return false;
        const auto start = Clock::now();
        while (std::chrono::duration<double>(Clock::now() - start).count() < seconds && show.running()) {
            if (driveShown(show.capture(), titlePicture))
                return true;
            windowtest::sleepFor(0.05);
        }
        return false;
    }

    // One row of the bad-pack table (docs/reliability.md), when the matrix script asks for them.
    static void record(const BadPack& c, const std::string& outcome, const std::vector<std::string>& reports) {
        const char* results = std::getenv("BAD_PACKS_RESULTS");
        if (!results || !*results)
            return;
        std::ofstream out(results, std::ios::app);
        out << c.file.path << '\t' << damageName(c.damage) << '\t' << stageName(c.file.stage) << '\t' << outcome
            << '\t' << (reports.empty() ? "(none)" : reports.front()) << '\n';
    }
};

TEST_P(BadPackTest, NeitherCrashesNorHangsAndNamesTheFile) {
    const BadPack& c = GetParam();
    const std::string dir = testsupport::makeScratchDir("bad_packs/" + caseName({c, 0}));
    ASSERT_TRUE(makeBadPack(dir, c));
    const bool fatal = c.file.kind == Kind::Picture;

    Program show;
    ASSERT_TRUE(show.start({windowtest::programPath("teaser"), dir, "n\n", {"SDL_AUDIODRIVER=dummy"}, {}}));
    std::string outcome;
    if (fatal && c.file.stage == Stage::Title) {
        EXPECT_EQ(show.waitForExit(60), 1) << "an unreadable picture ends the show with status 1";
        outcome = "ends, status 1";
    } else {
        ASSERT_TRUE(show.waitForWindow(60)) << show.output() << show.errorOutput();
        switch (c.file.stage) {
        case Stage::Title:
            // The title runs its frames after it has read its picture, texts and music.
            EXPECT_TRUE(show.waitForOutput(
                [](const std::string& out) { return windowtest::framesPerSecondReports(out).size() >= 2; }, 60));
            EXPECT_TRUE(show.running());
            outcome = "goes on";
            break;
        case Stage::Drive:
            ASSERT_TRUE(show.pressChar('d'));
            if (fatal) {
                EXPECT_EQ(show.waitForExit(120), 1) << "an unreadable picture ends the show with status 1";
                outcome = "ends, status 1";
            } else {
                EXPECT_TRUE(waitForDrive(show, 120)) << "the drive never showed";
                EXPECT_TRUE(show.running());
                outcome = "goes on";
            }
            break;
        case Stage::End:
            ASSERT_TRUE(show.pressChar(show::escapeKey));
            EXPECT_EQ(show.waitForExit(60), 0) << "the end screen ends the show with status 0";
            outcome = "goes on, ends 0";
            break;
        }
    }
    show.kill();
    const std::string output = show.output();
    EXPECT_EQ(show.errorOutput().find("Sanitizer"), std::string::npos) << show.errorOutput();
    EXPECT_EQ(show.errorOutput().find("terminate"), std::string::npos) << show.errorOutput();

    // Named on the console and in the log (a cut MP3 plays what it holds, with a warning).
    const std::vector<std::string> reports = reportsNaming(output, c.file.path);
    EXPECT_FALSE(reports.empty()) << output;
    EXPECT_FALSE(reportsNaming(testsupport::readFile(dir + "/messages.log"), c.file.path).empty());
    if (fatal) {
        EXPECT_NE(output.find("Error in loadTexture: Unable to read the picture: "), std::string::npos) << output;
    }
    if (::testing::Test::HasFailure())
        outcome += " (FAILED)";
    record(c, outcome, reports);
}

INSTANTIATE_TEST_SUITE_P(Slice, BadPackTest, ::testing::ValuesIn(slice()), caseName);
INSTANTIATE_TEST_SUITE_P(Matrix, BadPackTest, ::testing::ValuesIn(matrix()), caseName);

// The matrix covers every file of the pack: a file added to the pack must be added here.
TEST(BadPackList, HoldsEveryFileOfThePack) {
    const std::string pack = testsupport::packDir();
    std::vector<std::string> inPack, listed;
    for (const char* folder : {"models", "models/schrift", "sound"})
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(pack) / folder))
            if (!entry.is_directory())
                inPack.push_back(std::string(folder) + "/" + entry.path().filename().string());
    for (const PackFile& file : packFiles)
        listed.push_back(file.path);
    std::sort(inPack.begin(), inPack.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, inPack);
}

}  // namespace
