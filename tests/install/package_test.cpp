// tests/install/package_test.cpp -- the Debian package a user installs, read as dpkg reads it: its
// files (the programs, the recorders and the tools in /usr/bin, the asset pack, the menu entries
// and their icons), its stripped programs, its dependencies and the programs' --help.
//
// The package is made once per ctest run by the fixture "package" (build_package.cmake: cpack -G DEB
// of the build); each test reads it with dpkg-deb.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/command_support.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using installtest::CommandRun;
using installtest::shellQuoted;

// Compared as a whole set with what the package puts in /usr/bin, so a program added to the
// package has to be added here too. The strip test also takes its parameters from this set.
const std::set<std::string> shippedPrograms = {
    "teaser", "teaser_accum", "teaser_record", "teaser_accum_record", "teaser-inspect", "teaser-check"};
const int iconSizes[] = {48, 128, 192};

struct Entry {
    std::string mode; // as ls shows it, e.g. "-rwxr-xr-x"
    uint64_t size = 0;
};

// The package of this ctest run, as dpkg-deb lists it; `problem` says why there is none.
struct Package {
    std::string deb;
    std::string problem;
    std::map<std::string, Entry> entries; // by path, e.g. "./usr/bin/teaser"
};

// Runs in the build directory with runCommand's default limit of 120 seconds. The name labels both
// the scratch directory and the output files, which is why callers in a loop add the program or
// library to it.
CommandRun run(const std::string &command, const std::string &name) {
    return installtest::runCommand(command, testsupport::buildDir(),
                                   testsupport::makeScratchDir("log-" + name), name);
}

// The static is filled by the first call, so dpkg-deb lists the package once per process and the
// tests share the result. A failure is stored in `problem` instead of asserted here, because a
// fatal gtest assertion can't be used in a function that returns a value; SetUp reports it.
const Package &package() {
    static const Package loaded = [] {
        Package p;
        std::vector<std::string> debs;
        std::error_code error;
        // With the error code, a directory that doesn't exist gives an empty loop instead of an
        // exception, and the count of 0 is then reported below.
        for (const fs::directory_entry &file : fs::directory_iterator(TEASER_PACKAGE_DIR, error))
            if (file.path().extension() == ".deb")
                debs.push_back(file.path().string());
        // With two packages there would be no telling which one this build made, so anything but
        // exactly one is refused.
        if (debs.size() != 1) {
            p.problem = std::to_string(debs.size()) +
                        " .deb files in " TEASER_PACKAGE_DIR
                        " (the fixture package_build makes one: ctest runs it before these tests)";
            return p;
        }
        p.deb = debs[0];
        const CommandRun listing = run("dpkg-deb -c " + shellQuoted(p.deb), "contents");
        if (listing.status != 0) {
            p.problem = "dpkg-deb -c failed: " + listing.err;
            return p;
        }
        // "-rwxr-xr-x root/root     123 2024-01-01 00:00 ./usr/bin/teaser"
        for (const std::string &line : installtest::lines(listing.out)) {
            std::istringstream fields(line);
            std::string mode, owner, date, time, path;
            Entry entry;
            // Owner, date and time are read just to get past them. The path ends at the first
            // blank, so for a symbolic link "path -> target" the path alone is kept. Directories
            // are entries as well, with a slash at the end, and a line that doesn't fit is
            // skipped.
            if (fields >> mode >> owner >> entry.size >> date >> time >> path) {
                entry.mode = mode;
                p.entries[path] = entry;
            }
        }
        return p;
    }();
    return loaded;
}

// The package's files unpacked into a scratch directory (dpkg-deb -x); "" on failure.
std::string unpacked() {
    const std::string root = testsupport::makeScratchDir("root");
    // Uses package().deb, so it may be called only once SetUp has accepted the package. Each call
    // unpacks again, which keeps one test's files apart from another's.
    const CommandRun x = run("dpkg-deb -x " + shellQuoted(package().deb) + " " + shellQuoted(root), "unpack");
    return x.status == 0 ? root : std::string();
}

class PackageTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
    // package's path and entries without checking `problem` again.
    void SetUp() override { ASSERT_TRUE(package().problem.empty()) << package().problem; }
    static bool has(const std::string &path) { return package().entries.count(path) != 0; }
};

// "./usr/bin/" is 10 characters long: the size test leaves out the directory's own entry, and
// substr(10) leaves the bare program name. The mode's leading dash also demands a regular file, so
// a symbolic link would fail.
TEST_F(PackageTest, ShipsTheShowsRecordersAndToolsInUsrBinAndNothingElseThere) {
    std::set<std::string> programs;
    for (const auto &[path, entry] : package().entries)
        if (path.rfind("./usr/bin/", 0) == 0 && path.size() > 10) {
            programs.insert(path.substr(10));
            EXPECT_EQ(entry.mode, "-rwxr-xr-x") << path;
        }
    EXPECT_EQ(programs, shippedPrograms);
}

// Checks both ways: each file of the build's pack must be in the package with the same size, and
// each regular file packaged under share/teaser must lie in models or sound. Contents are not
// compared.
TEST_F(PackageTest, ShipsTheWholeAssetPackUnderUsrShareTeaser) {
    size_t files = 0;
    for (const char *folder : {"models", "sound"})
        for (const fs::directory_entry &file :
             fs::recursive_directory_iterator(testsupport::packDir() + "/" + folder)) {
            if (!file.is_regular_file())
                continue;
            ++files;
            const std::string path =
                "./usr/share/teaser/" + fs::relative(file.path(), testsupport::packDir()).string();
            // Fatal, because at() on the next line would throw for a path the package lacks.
            ASSERT_TRUE(has(path)) << path << " is missing";
            EXPECT_EQ(package().entries.at(path).size, file.file_size()) << path;
        }
    // Without this floor, empty models and sound folders would let the loop above pass without
    // having compared anything.
    EXPECT_GE(files, 20u) << "the build's pack looks incomplete";
    for (const auto &[path, entry] : package().entries) {
        // A leading dash in the mode marks a regular file; directories such as ./usr/share/teaser/
        // itself begin with d and are passed over.
        if (path.rfind("./usr/share/teaser/", 0) == 0 && entry.mode[0] == '-') {
            EXPECT_TRUE(path.rfind("./usr/share/teaser/models/", 0) == 0 ||
                        path.rfind("./usr/share/teaser/sound/", 0) == 0)
                << "not part of the pack: " << path;
        }
    }
}

TEST_F(PackageTest, DependsOnFfmpegXvfbAndThePackagesOfEveryLibraryItsProgramsLoad) {
    const CommandRun field = run("dpkg-deb -f " + shellQuoted(package().deb) + " Depends", "depends");
    ASSERT_EQ(field.status, 0) << field.err;
    // "libc6 (>= 2.34), freeglut3 | libglut3.12, ffmpeg": every package named, alternatives too.
    std::set<std::string> depends;
    std::string item;
    std::istringstream list(field.out);
    // Split at commas, then at bars; the first word of each piece is the package name. " freeglut3
    // | libglut3.12" gives freeglut3 and libglut3.12, and "libc6 (>= 2.34)" gives libc6, its
    // version limit dropped. Reading by words also removes the newline after the last item.
    while (std::getline(list, item, ',')) {
        std::istringstream alternatives(item);
        std::string alternative;
        while (std::getline(alternatives, alternative, '|')) {
            std::istringstream words(alternative);
            std::string name;
            if (words >> name)
                depends.insert(name);
        }
    }
    // The recorders start these two as separate programs, so the library check below could not
    // notice that they are needed.
    EXPECT_EQ(depends.count("ffmpeg"), 1u) << field.out;
    EXPECT_EQ(depends.count("xvfb"), 1u) << field.out;

    const std::string root = unpacked();
    ASSERT_FALSE(root.empty());
    // Every program the package holds (which ones it must hold is checked above).
    std::set<std::string> libraries;
    for (const auto &[path, entry] : package().entries) {
        if (path.rfind("./usr/bin/", 0) != 0 || path.size() <= 10)
            continue;
        const std::string program = path.substr(10);
        const CommandRun dynamic =
            run("readelf -d " + shellQuoted(root + "/usr/bin/" + program), "readelf-" + program);
        ASSERT_EQ(dynamic.status, 0) << dynamic.err;
        // " 0x0000000000000001 (NEEDED)             Shared library: [libSDL2-2.0.so.0]"
        for (const std::string &line : installtest::lines(dynamic.out)) {
            // Other lines of the dynamic section, such as a library's own name or a run path, have
            // brackets too; `open` is set for NEEDED lines alone. For "[libc.so.6]" the brackets
            // are at 0 and 10, and the 9 characters between them are taken.
            const size_t open =
                line.find("(NEEDED)") != std::string::npos ? line.find('[') : std::string::npos;
            if (open != std::string::npos)
                libraries.insert(line.substr(open + 1, line.find(']') - open - 1));
        }
    }
    EXPECT_GE(libraries.size(), 5u)
        << "the programs load GL, GLUT, SDL2, SDL2_mixer and the C library at least";
    // The installed package that owns each library must be among the dependencies.
    for (const std::string &library : libraries) {
        // The pattern is quoted so that dpkg, not the shell, expands the star; the slash makes the
        // library's name match from its first character. dpkg -S searches the packages installed
        // on this machine, so the libraries must come from packages here, not from a local build.
        const CommandRun owners = run("dpkg -S " + shellQuoted("*/" + library), "owner-" + library);
        ASSERT_EQ(owners.status, 0) << library << " belongs to no installed package: " << owners.err;
        bool depended = false;
        std::string names;
        // "libsdl2-2.0-0:amd64: /usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0"
        for (const std::string &line : installtest::lines(owners.out)) {
            // The owners end at the first colon followed by a space. The colon before an
            // architecture, as in "libsdl2-2.0-0:amd64", has none and is cut off further down;
            // owners that share a path are separated by commas.
            std::istringstream packages(line.substr(0, line.find(": ")));
            std::string owner;
            while (std::getline(packages, owner, ',')) {
                owner.erase(0, owner.find_first_not_of(' '));
                owner = owner.substr(0, owner.find(':'));
                names += owner + " ";
                // One owner among the dependencies is enough, and an alternative counts: a library
                // from libglut3.12 is covered by "freeglut3 | libglut3.12".
                depended = depended || depends.count(owner) != 0;
            }
        }
        EXPECT_TRUE(depended) << library << " comes from " << names << "but Depends is: " << field.out;
    }
}

class ShippedProgram : public PackageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedProgram, IsStrippedWhileTheBuildKeepsItsDebugInformation) {
    const std::string root = unpacked();
    ASSERT_FALSE(root.empty());
    const CommandRun shipped =
        run("readelf -S --wide " + shellQuoted(root + "/usr/bin/" + GetParam()), "shipped");
    ASSERT_EQ(shipped.status, 0) << shipped.err;
    // Shows that readelf really listed the sections; with an empty listing the two searches for
    // unwanted sections would pass for nothing.
    EXPECT_NE(shipped.out.find(" .text "), std::string::npos) << shipped.out;
    EXPECT_EQ(shipped.out.find(".debug_"), std::string::npos) << "debug sections in the package:\n"
                                                              << shipped.out;
    // The dynamic symbols are in .dynsym, which this search doesn't match: the loader needs them,
    // and they stay in a stripped program.
    EXPECT_EQ(shipped.out.find(".symtab"), std::string::npos) << "a symbol table in the package:\n"
                                                              << shipped.out;
    // The crash report's offsets are read with addr2line against the build's own file.
    const CommandRun built =
        run("readelf -S --wide " + shellQuoted(testsupport::buildDir() + "/" + GetParam()), "built");
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_NE(built.out.find(".debug_info"), std::string::npos)
        << "the build's program lost its debug information";
}

INSTANTIATE_TEST_SUITE_P(Programs, ShippedProgram, ::testing::ValuesIn(shippedPrograms),
                         [](const ::testing::TestParamInfo<std::string> &p) {
                             // gtest allows only letters, digits and underscores in a test name,
                             // so teaser-inspect becomes teaser_inspect. The names must still
                             // differ after the change.
                             std::string name = p.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The tools and the recorders a user runs from a shell; the shows hand their command line to GLUT.
class CommandLineProgram : public PackageTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(CommandLineProgram, AnswersHelpWithItsUsageAndStatusZero) {
    const std::string root = unpacked();
    ASSERT_FALSE(root.empty());
    const std::string program = GetParam();
    // Calls runCommand directly instead of run(), which would start the program in the build
    // directory; here it starts in a scratch directory of its own.
    const CommandRun help = installtest::runCommand(shellQuoted(root + "/usr/bin/" + program) + " --help",
                                                    testsupport::makeScratchDir("cwd"),
                                                    testsupport::makeScratchDir("log"), "help");
    EXPECT_EQ(help.status, 0) << help.out << help.err;
    EXPECT_EQ(help.out.rfind("usage: ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find(program), std::string::npos) << help.out;
    // The help is asked for, so it belongs on standard output; anything on standard error, even a
    // warning, fails the test.
    EXPECT_EQ(help.err, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLineProgram,
                         ::testing::Values("teaser_record", "teaser_accum_record", "teaser-inspect",
                                           "teaser-check"),
                         [](const ::testing::TestParamInfo<const char *> &p) {
                             std::string name = p.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The desktop's menu: an entry for each show, its program and its icons.
class MenuEntry : public PackageTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(MenuEntry, IsValidAndStartsTheShippedProgramWithItsIcons) {
    const std::string program = GetParam();
    const std::string entryPath = "./usr/share/applications/" + program + ".desktop";
    ASSERT_TRUE(has(entryPath)) << entryPath << " is missing";
    const std::string root = unpacked();
    ASSERT_FALSE(root.empty());
    // substr(1) drops the dot of "./usr/...", leaving a path that can follow the scratch root
    // directly.
    const std::string file = root + entryPath.substr(1);

    const CommandRun validate = run("desktop-file-validate " + shellQuoted(file), "validate");
    // 127 is the shell's status for a command it can't find. Stopping here keeps a tool the
    // machine lacks from being reported as an invalid menu entry.
    ASSERT_NE(validate.status, 127)
        << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    EXPECT_EQ(validate.status, 0) << validate.out << validate.err;
    // The validator can print warnings or hints and still exit with 0, so its silence is checked
    // as well.
    EXPECT_EQ(validate.out + validate.err, "");

    std::map<std::string, std::string> keys;
    for (const std::string &line : installtest::lines(testsupport::readFile(file))) {
        // Split at the first equals sign, so a value may hold others. Group headings such as
        // [Desktop Entry] have none and drop out. A key the entry lacks reads as "" below and
        // fails its comparison.
        const size_t equals = line.find('=');
        if (!line.empty() && line[0] != '#' && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Exec"], program);
    EXPECT_EQ(keys["TryExec"], program);
    // No terminal: the start-up question reads end of input, which answers full screen.
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_TRUE(has("./usr/bin/" + program));
    // An icon name without folder or extension: the desktop looks it up in the icon theme, which
    // is why the files must sit at hicolor/<size>/apps under the program's name.
    EXPECT_EQ(keys["Icon"], program);
    for (const int size : iconSizes) {
        const std::string side = std::to_string(size);
        const std::string icon =
            "./usr/share/icons/hicolor/" + side + "x" + side + "/apps/" + program + ".png";
        ASSERT_TRUE(has(icon)) << icon << " is missing";
        // A PNG picture of that size: the signature, then IHDR's width and height (big-endian).
        const std::string bytes = testsupport::readFile(root + icon.substr(1));
        // 8 bytes of signature, 4 of chunk length and 4 of chunk type put the width at 16 and the
        // height at 20, which ends at byte 24. The check also keeps bigU32 within the string.
        ASSERT_GE(bytes.size(), 24u) << icon;
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << icon;
        auto bigU32 = [&](size_t at) {
            uint32_t v = 0;
            // The cast to uint8_t matters where char is signed: 128 is stored as 00 00 00 80, and
            // 0x80 taken as a negative char would set the upper bits too and give 4294967168
            // instead of 128.
            for (size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
            return v;
        };
        EXPECT_EQ(bigU32(16), static_cast<uint32_t>(size)) << icon;
        EXPECT_EQ(bigU32(20), static_cast<uint32_t>(size)) << icon;
    }
}

INSTANTIATE_TEST_SUITE_P(Shows, MenuEntry, ::testing::Values("teaser", "teaser_accum"),
                         [](const ::testing::TestParamInfo<const char *> &p) {
                             return std::string(p.param);
                         });

} // namespace
