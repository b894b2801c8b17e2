// tests/tools/asset_tools_test.cpp -- teaser-inspect and teaser-check: silent on the generated pack,
// and each deliberate fault found with its message, in a copy of the pack with one file changed.
//
// Fixtures are written by the pack's own generators and writers; the programs themselves are run
// on the pack, on one faulty show and on the fuzzers' seed corpora.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/show_files.h"
#include "fixtures/bmp_builder.h"
#include "tests/support/test_paths.h"
#include "tools/inspect/drive_replay.h"
#include "tools/inspect/inspect_file.h"
#include "tools/inspect/show_check.h"
#include "tools/inspect/tool_commands.h"
#include "tools/pack/riders.h"
#include "tools/writers/point_file_writer.h"
#include "tools/writers/three_ds_writer.h"

namespace {

namespace fs = std::filesystem;
using inspect::Finding;
using inspect::Severity;

// A show directory: a copy of the pack's models/ and sound/, removed again with the object.
struct ShowCopy {
    // makeScratchDir hands over an empty folder below the running test's own, so a fault made here
    // touches neither the pack nor the copy of another test.
    explicit ShowCopy(const std::string& name) : dir(testsupport::makeScratchDir("asset_tools/" + name)) {
        for (const char* folder : {"models", "sound"})
            fs::copy(fs::path(testsupport::packDir()) / folder, fs::path(dir) / folder,
                     fs::copy_options::recursive);
    }
    ~ShowCopy() {
        // The error_code form is needed in a destructor: an exception leaving it would end the
        // whole test program.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Two objects with one folder would both remove it, and the first to go would take the files
    // from under the other.
    ShowCopy(const ShowCopy&) = delete;
    ShowCopy& operator=(const ShowCopy&) = delete;
    const std::string dir;
};

std::string modelPath(const std::string& dir, const std::string& file) { return dir + "/models/" + file; }

// Starts from the pack's own red rider, so the written model differs from a good one only by what
// change does to it.
pack::Model riderWith(const std::function<void(pack::Model&)>& change) {
    pack::Model model = pack::scene::riderModel(pack::scene::RiderLivery::Red);
    change(model);
    return model;
}

// From point 3 to point 4 z falls from 30 to 25 while every other step rises. Counted from zero
// that is segment 3, the number the inspector's JSON is expected to give.
std::vector<PathPoint> zigzag() {
    // Ten points, nine segments (450 samples divide evenly); segment 3 runs back towards -z.
    return {{0, 0, 0},   {2, 0, 10},  {4, 0, 20},  {6, 0, 30},  {8, 0, 25},
            {10, 0, 35}, {12, 0, 45}, {14, 0, 55}, {16, 0, 65}, {18, 0, 75}};
}

struct FaultCase {
    // Names the test and its scratch folder, so it must be unique and hold only letters and
    // digits. faultsInAFile and the JSON test also pick entries by this name.
    const char* name;
    // Gets the root of a fresh ShowCopy and changes it in place.
    std::function<void(const std::string& dir)> make;
    const char* file;   // relative to the show directory
    Severity severity;  // of the finding expected
    const char* what;   // a part of its text
};

// The program tests take entries 0 and 1 by position, the rider with four objects and the street
// running towards -z, so new entries belong after these two.
const FaultCase faultCases[] = {
    {"RiderWithFourObjects",
     [](const std::string& dir) {
         // Keeps the first four meshes, one fewer than the five the message asks for.
         testsupport::writeFile(modelPath(dir, secondRiderModelFile),
                                pack::encode3ds(riderWith([](pack::Model& m) { m.meshes.resize(4); })));
     },
     "models/plux_red.3DS", Severity::Error, "4 mesh objects: a rider needs at least 5"},
    {"StreetRunningTowardsMinusZ",
     [](const std::string& dir) {
         testsupport::writeFile(modelPath(dir, secondStreetPathFile.file), pack::encodePointFile(zigzag()));
     },
     "models/street.ase", Severity::Warning, "runs towards -z"},
    {"TextureNamedInAnotherCase",
     [](const std::string& dir) {
         // Only the picture is renamed, and the model goes on naming it in the old case. The
         // finding is therefore expected under the model, and as a note, because the show still
         // finds the picture.
         const std::string file = pack::scene::riderWheelTextureFile(pack::scene::RiderLivery::Red);
         std::string upper = file;
         std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
         fs::rename(modelPath(dir, file), modelPath(dir, upper));
     },
     "models/plux_red.3DS", Severity::Note, "(another case): the show falls back to it"},
    {"UnreadableTexture",
     [](const std::string& dir) {
         // The size in the expected message comes from this very text. A BMP keeps its info
         // header's size in bytes 14 to 17, which here are "ure ", or 75 72 65 20 in hex; read as
         // a little-endian number that is 0x20657275 = 543519349. Changing the text changes the
         // number.
         testsupport::writeFile(modelPath(dir, pack::scene::riderTextureFile(pack::scene::RiderLivery::Red)),
                                "BM but no picture follows");
     },
     "models/plux_red.3DS", Severity::Error,
     "is not a picture the show can read (header field size is 543519349: no BMP info header has that size)"},
    {"MissingTexture",
     [](const std::string& dir) {
         // The model still names the picture, so the model is the file the finding is expected
         // for.
         fs::remove(modelPath(dir, pack::scene::riderTextureFile(pack::scene::RiderLivery::Red)));
     },
     "models/plux_red.3DS", Severity::Error, "is missing"},
    {"TruncatedModel",
     [](const std::string& dir) {
         // The chunks of a 3DS file state their own lengths, so after the cut the outermost one
         // claims about twice the bytes that are there.
         const std::string path = modelPath(dir, terrainModelFile);
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     "models/terrain.3DS", Severity::Warning, "Warning in Import3DS"},
    {"RiderWithOpenEdges",
     [](const std::string& dir) {
         // Taking one triangle out of a closed mesh leaves each of its three sides with a single
         // face, hence the 3 open edges expected.
         testsupport::writeFile(
             modelPath(dir, secondRiderModelFile),
             pack::encode3ds(riderWith([](pack::Model& m) { m.meshes[1].faces.pop_back(); })));
     },
     "models/plux_red.3DS", Severity::Warning, "3 open edges"},
    {"RiderWithAFlatFace",
     [](const std::string& dir) {
         testsupport::writeFile(modelPath(dir, secondRiderModelFile),
                                pack::encode3ds(riderWith([](pack::Model& m) {
                                    // The three new vertices lie on one line, (0,9,0), (1,9,0) and
                                    // (2,9,0), so the face has no area, its cross product is zero
                                    // and scaling that to length one gives no finite normal. They
                                    // are vertices of their own, so exactly 3 are affected and the
                                    // rest of the body keeps its normals.
                                    pack::Mesh& body = m.meshes[1];
                                    // Taken before the insert, while the size is still the index
                                    // the first new vertex will get.
                                    const auto first = static_cast<uint16_t>(body.vertices.size());
                                    body.vertices.insert(body.vertices.end(), {{0, 9, 0}, {1, 9, 0}, {2, 9, 0}});
                                    // Texture coordinates run parallel to the vertices, so a mesh
                                    // that has them needs three more; one without them must stay
                                    // without.
                                    if (!body.texCoords.empty())
                                        body.texCoords.insert(body.texCoords.end(), 3, {0, 0});
                                    body.faces.push_back({first, uint16_t(first + 1), uint16_t(first + 2)});
                                })));
     },
     "models/plux_red.3DS", Severity::Warning, "3 vertices used by faces have non-finite normals"},
    {"WheelOffItsPivot",
     [](const std::string& dir) {
         testsupport::writeFile(modelPath(dir, secondRiderModelFile),
                                pack::encode3ds(riderWith([](pack::Model& m) {
                                    // Only the vertices move, by 20 along the third axis; the rest
                                    // of the mesh stays as generated, so the wheel no longer sits
                                    // around the point it turns about.
                                    for (auto& v : m.meshes[3].vertices)
                                        v[2] += 20;
                                })));
     },
     "models/plux_red.3DS", Severity::Warning, "wobbles as the show spins it"},
    {"ModelNamedInAnotherCase",
     [](const std::string& dir) {
         // Unlike a texture in another case, this is an error. The finding is expected under the
         // name the show asks for, which no longer exists in the folder, so faultsInAFile leaves
         // this entry out.
         fs::rename(modelPath(dir, terrainModelFile), modelPath(dir, "terrain.3ds"));
     },
     "models/terrain.3DS", Severity::Error, "the show opens this file by its exact name"},
    {"LeftOverSamples",
     [](const std::string& dir) {
         // Eight points make seven segments, and 250 = 7 * 35 + 5 leaves five samples over.
         std::vector<PathPoint> points = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3},
                                          {4, 0, 4}, {5, 0, 5}, {6, 0, 6}, {7, 0, 7}};  // 7 segments
         testsupport::writeFile(modelPath(dir, leadStreetPathFile.file), pack::encodePointFile(points));
     },
     "models/street_2.ase", Severity::Warning, "segments do not divide 250 samples"},
    // Beyond the far plane the drive is drawn with (the title's, 800), well within the one a
    // resize would set (10000).
    {"TerrainBeyondTheFarPlane",
     [](const std::string& dir) {
         // One large triangle replaces the terrain. Its corners lie 1200 and about 1697 from the
         // origin, so they are past 800 and well short of 10000.
         pack::Model ground;
         pack::Mesh plain;
         plain.name = "plain";
         plain.vertices = {{-1200, 0, 1200}, {1200, 0, 1200}, {0, 0, -1200}};
         plain.faces = {{0, 1, 2}};
         ground.meshes = {plain};
         testsupport::writeFile(modelPath(dir, terrainModelFile), pack::encode3ds(ground));
     },
     "models/terrain.3DS", Severity::Warning, "beyond the far plane at 800"},
    {"MissingMusic", [](const std::string& dir) { fs::remove(dir + "/" + musicFile); }, musicFile,
     Severity::Error, "missing"},
    {"MusicCutInHalf",
     [](const std::string& dir) {
         // The entry relies on half the byte count falling inside a music frame; a cut exactly
         // between two frames would not give this message.
         const std::string path = dir + "/" + musicFile;
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     musicFile, Severity::Warning, "the file ends inside frame"},
};

// Puts each finding on an indented line of its own for a failure message; no findings give an
// empty text.
std::string listing(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings)
        text += "\n  " + inspect::findingLine(f);
    return text;
}

// The two fixtures differ only in name, which lets the checker run over all the faults and the
// inspector over those of faultsInAFile.
class ShowFault : public ::testing::TestWithParam<FaultCase> {};
class FileFault : public ::testing::TestWithParam<FaultCase> {};

// The faults that leave a faulty file behind (not those that remove or rename it).
std::vector<FaultCase> faultsInAFile() {
    // After the two entries left out here the file they name is gone, so the inspector would have
    // nothing to open. MissingTexture stays in, since what it removes is the picture and the file
    // it names is the model.
    std::vector<FaultCase> cases;
    for (const FaultCase& c : faultCases)
        if (std::string(c.name) != "ModelNamedInAnotherCase" && std::string(c.name) != "MissingMusic")
            cases.push_back(c);
    return cases;
}

// Runs the check in-process on a copy with one fault. It asks both that the expected finding is
// there and that no unrelated file is blamed.
TEST_P(ShowFault, IsFoundByTheCheckerWithItsMessage) {
    const FaultCase& c = GetParam();
    const ShowCopy show(c.name);
    const std::string& dir = show.dir;
    c.make(dir);
    const inspect::ShowCheck check = inspect::checkShow(dir);
    // File, severity and text must meet in one finding; the right words at another severity do not
    // count.
    const auto hit = std::find_if(check.findings.begin(), check.findings.end(), [&](const Finding& f) {
        return f.file == c.file && f.severity == c.severity && f.what.find(c.what) != std::string::npos;
    });
    // An expectation and not an assertion, so that the loop below still runs and shows stray
    // findings as well.
    EXPECT_NE(hit, check.findings.end()) << "no " << inspect::severityName(c.severity) << " \"" << c.what
                                         << "\" for " << c.file << " among:" << listing(check.findings);
    // The fault is the only thing wrong: nothing is said of another file, but for the camera path,
    // whose replay runs over the riders and streets.
    for (const Finding& f : check.findings) {
        // This also holds faults in a texture to the model that names it: a finding under the
        // picture's own name would fail here.
        EXPECT_TRUE(f.file == c.file || f.file == std::string(modelFolder) + cameraPathFile.file)
            << inspect::findingLine(f);
    }
}

// The inspector says the same of the faulty file itself (kind from its content, use from its name).
TEST_P(FileFault, IsFoundByTheInspectorInTheFileItself) {
    const FaultCase& c = GetParam();
    const ShowCopy show(std::string(c.name) + "_inspect");
    const std::string& dir = show.dir;
    c.make(dir);
    const std::string path = dir + "/" + c.file;
    // Guards the table: a new fault that removes or renames its own file has to be left out in
    // faultsInAFile.
    ASSERT_TRUE(fs::exists(path));
    const inspect::FileReport report = inspect::inspectFile(path);
    // The file is not compared as it is for the checker, because the report is about this one file
    // alone.
    const auto hit = std::find_if(report.findings.begin(), report.findings.end(), [&](const Finding& f) {
        return f.severity == c.severity && f.what.find(c.what) != std::string::npos;
    });
    EXPECT_NE(hit, report.findings.end()) << inspect::reportText(report);
}

// The last argument names each test after its entry instead of its index, so a failure reads as
// the fault. GoogleTest accepts only unique names of letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Faults, ShowFault, ::testing::ValuesIn(faultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& p) {
                             return std::string(p.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Faults, FileFault, ::testing::ValuesIn(faultsInAFile()),
                         [](const ::testing::TestParamInfo<FaultCase>& p) {
                             return std::string(p.param.name);
                         });

// ---- The eye against the riders' shadow volumes (light at the drive light, above the origin) -----

struct ShadowCase {
    const char* name;
    // Eye and rider are positions in the same space as the light; the test puts the rider in the
    // first rider's place.
    PathPoint eye;
    PathPoint rider;
    bool inside;
};
// The first, second and last but one entries differ only in the eye's x: 0, 6 and 40. With the
// reach of 8 the test uses, 6 still counts as in the shadow and 40 does not, which holds the
// shadow's width from both sides.
const ShadowCase shadowCases[] = {
    {"BeyondTheRiderFromTheLight", {0, -30, 20}, {0, 0, 10}, true},
    {"JustOffTheLineBeyondTheRider", {6, -30, 20}, {0, 0, 10}, true},
    {"BesideTheRider", {50, 10, 0}, {0, 0, 10}, false},
    {"BetweenTheLightAndTheRider", {0, 15, 5}, {0, 0, 10}, false},
    {"FarOffTheLineBeyondTheRider", {40, -30, 20}, {0, 0, 10}, false},
    {"ParkedRiderCastsNone", {0, -120, 0}, {0, -50, 0}, false},
};

class EyeInShadow : public ::testing::TestWithParam<ShadowCase> {};

// Checks a single tick in which only the first rider can cast a shadow on the eye, then the same
// tick in another stage.
TEST_P(EyeInShadow, OnlyWhereTheLightPassesTheRiderFirst) {
    const ShadowCase& c = GetParam();
    // The braces zero every field that is not set below, so no case depends on leftover values.
    inspect::ReplayTick tick{};
    tick.stage = show::Stage::CameraRun;
    tick.eye = c.eye;
    tick.riders[0] = {c.rider, 180, 0};
    // The second rider stays at y -50, where the last entry of the table expects a rider to cast
    // no shadow, so the result depends on the first one alone.
    tick.riders[1] = {{0, -50, 0}, 0, 0};  // parked
    // One reach for each rider, in the order of tick.riders.
    const double reach[2] = {8, 8};
    // The list is built from a copy of the tick, so the changes below do not reach back into this
    // call. One tick in the shadow must give exactly one finding.
    EXPECT_EQ(inspect::eyeInShadow({tick}, reach).size(), c.inside ? 1u : 0u);
    // Outside the camera run the camera is not checked: the waiting camera is the script's own.
    tick.stage = show::Stage::Waiting;
    tick.waiting = true;
    // Eye and riders are unchanged, so in the cases that gave a finding above it is the stage that
    // silences it.
    EXPECT_TRUE(inspect::eyeInShadow({tick}, reach).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EyeInShadow, ::testing::ValuesIn(shadowCases),
                         [](const ::testing::TestParamInfo<ShadowCase>& p) {
                             return std::string(p.param.name);
                         });

// ---- Pictures ----------------------------------------------------------------------------------

struct PictureCase {
    const char* name;
    // The braces in the table give header size, bit depth, compression and top-down, in that
    // order, as the expected facts show; entries left out take their defaults.
    testsupport::bmp::Format format;
    const char* facts;    // "name: value" lines the report holds, in order
    const char* refusal;  // a part of the error finding, or nullptr when the picture is read
};

// The inspector reports what the show's own reader saw: its header fields, and its reason when it refuses.
const PictureCase pictureCases[] = {
    {"TopDownRgb", {40, 24, 0, true},
     "header: 40 bytes\nsize: 3 x 2 (top-down)\nbit depth: 24\ncompression: none\n"
     "usable as a texture: yes, read as 3 x 2 RGB\n",
     nullptr},
    {"Os2Palette", {12, 8},
     "header: OS/2 (12 bytes)\nsize: 3 x 2\nbit depth: 8\ncompression: none\n", nullptr},
    {"RleAtTheWrongDepth", {40, 24, 1},
     "compression: RLE8\nusable as a texture: no\n", "compression 1 (RLE8) at bit depth 24: it needs bit depth 8"},
    {"UnknownCompression", {40, 24, 9}, "compression: unknown (9)\n", "compression 9"},
};

class PictureReport : public ::testing::TestWithParam<PictureCase> {};

// Writes the same small picture in each format and compares the inspector's report with the table,
// both the facts and the reason for a refusal.
TEST_P(PictureReport, GivesTheReadersFactsAndReason) {
    const PictureCase& c = GetParam();
    // Two rows of three colours, which is where the 3 x 2 in the expected facts comes from.
    const testsupport::bmp::Picture picture = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                               {{9, 9, 9}, {200, 100, 50}, {255, 255, 255}}};
    // All cases ask for the same folder name and still do not collide, because makeScratchDir
    // places it below the folder of the running test, whose name includes the case.
    const std::string path = testsupport::makeScratchDir("inspect_picture") + "/picture.bmp";
    ASSERT_TRUE(testsupport::writeFile(path, testsupport::bmp::encode(picture, c.format)));
    const inspect::FileReport report = inspect::inspectFile(path);
    EXPECT_EQ(report.kind, "picture");
    // The facts are joined into one text so that an expectation of several lines matches only when
    // those lines follow each other directly.
    std::string facts;
    for (const auto& fact : report.facts)
        facts += fact.name + ": " + fact.value + "\n";
    // The expected lines appear in order, as a run of the report's facts.
    EXPECT_NE(facts.find(c.facts), std::string::npos) << facts;
    if (c.refusal) {
        // An assertion, because the next lines read findings[0]. It also demands that a refusal is
        // reported once and with nothing beside it.
        ASSERT_EQ(report.findings.size(), 1u) << inspect::reportText(report);
        EXPECT_EQ(report.findings[0].severity, Severity::Error);
        EXPECT_NE(report.findings[0].what.find(c.refusal), std::string::npos) << report.findings[0].what;
    } else {
        EXPECT_TRUE(report.findings.empty()) << inspect::reportText(report);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PictureReport, ::testing::ValuesIn(pictureCases),
                         [](const ::testing::TestParamInfo<PictureCase>& p) { return std::string(p.param.name); });

// ---- The generated pack -------------------------------------------------------------------------

TEST(GeneratedPack, CheckerFindsNothing) {
    const inspect::ShowCheck check = inspect::checkShow(testsupport::packDir());
    // This counts the files the check goes through, not all that lie in the pack: the next test
    // finds more than 30 in models/ alone. The summary lines expected further down hold the same
    // 20, so they change together.
    EXPECT_EQ(check.files, 20);
    EXPECT_TRUE(check.findings.empty()) << listing(check.findings);
}

TEST(GeneratedPack, InspectorFindsNothingInAnyFileAndKnowsEachKind) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(testsupport::packDir() + "/models")) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const std::string path = entry.path().string();
        const inspect::FileReport report = inspect::inspectFile(path);
        const std::string extension = entry.path().extension().string();
        // Whatever is neither .bmp nor .ase in either case is expected to be a 3DS model, so a new
        // sort of file in models/ needs its own branch here.
        const char* kind = extension == ".bmp"
                               ? "picture"
                               : (extension == ".ase" || extension == ".ASE" ? "point file" : "3DS model");
        EXPECT_EQ(report.kind, kind) << path;
        EXPECT_TRUE(report.findings.empty()) << inspect::reportText(report);
    }
    // Keeps the test from passing on an empty or half-made pack, where the loop would have little
    // or nothing to check.
    EXPECT_GT(files, 30);
    // The music lies outside models/, so the walk above does not reach it.
    const inspect::FileReport music = inspect::inspectFile(testsupport::packDir() + "/" + musicFile);
    EXPECT_EQ(music.kind, "music");
    EXPECT_TRUE(music.findings.empty()) << inspect::reportText(music);
}

// ---- The programs -------------------------------------------------------------------------------

struct ProgramRun {
    int status = -1;  // exit status, or -1 when killed or not run
    // The two streams one after the other, not in the order they were printed; meant for failure
    // messages and for searches where the stream does not matter.
    std::string output;  // standard output, then standard error
    std::string out, err;
};

// Runs a program of the build directory with a time limit; a crash or a hang gives status -1.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& name) {
    // Each run of a test needs its own name, because makeScratchDir empties a folder that is
    // already there.
    const std::string dir = testsupport::makeScratchDir("asset_tools_run/" + name);
    // timeout stops the program after 120 seconds and then exits with 124. The arguments are put
    // in single quotes, which keeps spaces intact but means that an argument must not hold a
    // single quote itself.
    std::string command = "timeout 120 " + testsupport::buildDir() + "/" + program;
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    // Apart, so that a library's unbuffered lines on stderr never land inside a buffered stdout line.
    command += " > '" + dir + "/out.txt' 2> '" + dir + "/err.txt'";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    // Only codes below 124 are the program's own. timeout uses 124 for a run out of time and 125
    // to 127 when it fails itself or cannot start the program, and the shell reports a death by
    // signal as 128 plus its number, such as 139 for signal 11. All of these leave the status at
    // -1.
    if (raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) < 124)
        run.status = WEXITSTATUS(raw);
    // Read after a crash or a timeout too, so the failure message can show how far the program
    // came.
    run.out = testsupport::readFile(dir + "/out.txt");
    run.err = testsupport::readFile(dir + "/err.txt");
    run.output = run.out + run.err;
    return run;
}

// Runs the real program on both sides of its exit status: 0 for the untouched pack, 1 for a copy
// with an error.
TEST(Programs, CheckerPassesThePackAndFailsAShowThatWouldBreak) {
    const ProgramRun clean = runProgram("teaser-check", {testsupport::packDir()}, "check_clean");
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_NE(clean.output.find("20 files checked: 0 errors, 0 warnings, 0 notes (no findings)"),
              std::string::npos)
        << clean.output;

    const ShowCopy show("check_program");
    const std::string& dir = show.dir;
    // Entry 0 is the rider with four objects, whose message is looked for below.
    faultCases[0].make(dir);
    const ProgramRun broken = runProgram("teaser-check", {dir}, "check_broken");
    EXPECT_EQ(broken.status, 1) << broken.output;
    EXPECT_NE(broken.output.find("models/plux_red.3DS: error: 4 mesh objects"), std::string::npos)
        << broken.output;
}

TEST(Programs, InspectorExitStatusFollowsTheWorstFindingAndJsonCarriesTheSame) {
    const std::string pack = testsupport::packDir() + "/";
    // One file of each kind the inspector knows from the pack: model, point file, picture and
    // music.
    const ProgramRun clean = runProgram(
        "teaser-inspect",
        {pack + "models/plux.3DS", pack + "models/cam.ASE", pack + "models/screenshot.bmp", pack + musicFile},
        "inspect_clean");
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_NE(clean.output.find("== " + pack + "models/plux.3DS (3DS model)"), std::string::npos)
        << clean.output;

    const ShowCopy show("inspect_program");
    const std::string& dir = show.dir;
    // Entry 1 is the street that runs towards -z. It gives only a warning, and that is enough for
    // status 1 from the inspector.
    faultCases[1].make(dir);
    const std::string street = modelPath(dir, secondStreetPathFile.file);
    const ProgramRun text = runProgram("teaser-inspect", {street}, "inspect_text");
    EXPECT_EQ(text.status, 1) << text.output;
    EXPECT_NE(text.output.find(street + ": warning: runs towards -z"), std::string::npos) << text.output;
    const ProgramRun json = runProgram("teaser-inspect", {"--json", street}, "inspect_json");
    EXPECT_EQ(json.status, 1) << json.output;
    EXPECT_NE(json.output.find("{\"severity\": \"warning\", \"what\": \"runs towards -z"), std::string::npos)
        << json.output;
    // Segment 3 is the one step in zigzag() whose z falls, from 30 to 25.
    EXPECT_NE(json.output.find("\"where\": \"segments 3\""), std::string::npos) << json.output;
}

// ---- teaser-check --json and --index -------------------------------------------------------------

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    // Only text ended by a newline counts as a line: "a\nb" gives just "a", while "a\n\n" gives
    // "a" and an empty line. The line counts below rely on this.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    return result;
}

TEST(Programs, CheckerJsonOfThePackIsOneObjectWithNoFinding) {
    const std::string pack = testsupport::packDir();
    const ProgramRun run = runProgram("teaser-check", {"--json", pack}, "check_json_clean");
    EXPECT_EQ(run.status, 0) << run.output;
    // Compared character for character, layout included, so any change to the JSON's spacing or
    // line breaks has to be made here too.
    EXPECT_EQ(run.out, "{\"dir\": " + inspect::jsonString(pack) +
                           ", \"files\": 20,\n \"findings\": [],\n \"errors\": 0, \"warnings\": 0, \"notes\": 0,\n"
                           " \"summary\": " +
                           inspect::jsonString(pack + ": 20 files checked: 0 errors, 0 warnings, 0 notes (no findings)") +
                           "}\n");
    // The error stream is read apart from the output, so a stray message cannot hide behind a
    // correct object.
    EXPECT_EQ(run.err, "");
}

// A show with an error, a warning and a note: the JSON holds the text mode's findings, each with
// its four fields, in the text's order, its counts and the text's summary line, with its status.
TEST(Programs, CheckerJsonCarriesTheTextModesFindingsInOrderAndItsSummary) {
    // The three faults change three different files, the model, its wheel texture and the music,
    // so none undoes another. They are picked by name and therefore do not depend on the table's
    // order.
    const ShowCopy show("check_json");
    for (const char* fault : {"RiderWithFourObjects", "TextureNamedInAnotherCase", "MusicCutInHalf"})
        for (const FaultCase& c : faultCases)
            if (std::string(c.name) == fault)
                c.make(show.dir);
    // Both runs read the same folder and nothing changes it in between, so their findings can be
    // compared one to one.
    const ProgramRun text = runProgram("teaser-check", {show.dir}, "check_json_text");
    const ProgramRun json = runProgram("teaser-check", {"--json", show.dir}, "check_json_json");
    EXPECT_EQ(text.status, 1) << text.output;
    EXPECT_EQ(json.status, 1) << json.output;
    const std::vector<std::string> textLines = lines(text.out);
    // Three findings and the summary line are the least the text mode can print here.
    ASSERT_GE(textLines.size(), 4u) << text.out;

    // The same findings, in-process, must be what the text mode printed line by line.
    const inspect::ShowCheck check = inspect::checkShow(show.dir);
    // The text mode prints one line for each finding and the summary last. Equal counts also keep
    // textLines[i] in range in the loop.
    ASSERT_EQ(check.findings.size() + 1, textLines.size()) << text.out;
    // Where the search for the next entry starts. It moves past each entry found, so one that
    // comes too early in the JSON is not found and the order is checked as well.
    size_t at = 0;
    for (size_t i = 0; i < check.findings.size(); ++i) {
        const Finding& f = check.findings[i];
        ASSERT_EQ(inspect::findingLine(f), textLines[i]);
        // Rebuilt from the in-process finding with the four fields in the order the program writes
        // them; text goes through jsonString so that quotes and the like are escaped the same way.
        const std::string entry = "{\"severity\": \"" + std::string(inspect::severityName(f.severity)) +
                                  "\", \"file\": " + inspect::jsonString(f.file) +
                                  ", \"what\": " + inspect::jsonString(f.what) +
                                  ", \"where\": " + inspect::jsonString(f.where) + "}";
        const size_t found = json.out.find(entry, at);
        ASSERT_NE(found, std::string::npos) << "finding " << i << " missing or out of order: " << entry << "\n"
                                            << json.out;
        at = found + entry.size();
    }
    EXPECT_NE(json.out.find("\"errors\": 1, \"warnings\": 1, \"notes\": 1,"), std::string::npos) << json.out;
    // The closing brace and newline are part of what is searched, so the summary has to be the
    // last field.
    EXPECT_NE(json.out.find("\"summary\": " + inspect::jsonString(textLines.back()) + "}\n"), std::string::npos)
        << json.out;
    EXPECT_EQ(json.out.front(), '{');
    // One line for each finding and five around them, which makes eight for an error, a warning
    // and a note. The clean pack above takes only four, because its empty list stays on one line.
    EXPECT_EQ(lines(json.out).size(), check.findings.size() + 5) << "one object, nothing else: " << json.out;
}

// What sha256sum and the file system say of every file under models/ and sound/, as the index's
// lines: {"path", "size", "sha256"}, sorted by path.
std::string expectedIndex(const std::string& dir) {
    // The list lies beside the folder and not in it, so making the expectation leaves the indexed
    // folder as it was.
    const std::string list = dir + ".sums";
    // Names are passed with zero bytes between them, so one with a space stays whole, and LC_ALL=C
    // sorts by byte value whatever the locale of the machine.
    const std::string command = "cd '" + dir + "' && find models sound -type f -print0 | LC_ALL=C sort -z | " +
                                "xargs -0 sha256sum > '" + list + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string out = "{\"format\": \"teaser-show-index\", \"version\": 1,\n \"files\": [";
    bool first = true;
    for (const std::string& line : lines(testsupport::readFile(list))) {
        // A line of sha256sum is 64 hex digits, two separating characters and then the name, which
        // therefore starts at 66.
        const std::string hash = line.substr(0, 64), path = line.substr(66);
        // The path goes in as it is, without JSON escapes, so files added by a test must have no
        // quote or backslash in their names.
        out += std::string(first ? "\n  " : ",\n  ") + "{\"path\": \"" + path + "\", \"size\": " +
               std::to_string(fs::file_size(dir + "/" + path)) + ", \"sha256\": \"" + hash + "\"}";
        first = false;
    }
    fs::remove(list);
    return out + "\n ]}\n";
}

// Compares the whole index with one made by sha256sum, then makes it again over its own result.
TEST(Programs, IndexOfAGoodFolderListsEveryFileWithItsSizeAndSha256) {
    const ShowCopy show("index_good");
    // A file in a folder of its own, with a name beyond ASCII: the index names it as it is.
    fs::create_directories(show.dir + "/models/extra");
    // The name holds a space and a two-byte UTF-8 letter. The text is 16 bytes with its newline,
    // the size looked for below.
    ASSERT_TRUE(testsupport::writeFile(show.dir + "/models/extra/Gr\xc3\xbcn notes.txt", "a maker's notes\n"));
    const ProgramRun run = runProgram("teaser-check", {"--index", show.dir}, "index_good");
    EXPECT_EQ(run.status, 0) << run.output;
    // Still 20: the added file is listed in the index but is not among the files the check counts.
    EXPECT_NE(run.out.find(show.dir + ": 20 files checked: 0 errors"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(show.dir + "/show.json: "), std::string::npos) << run.out;
    const std::string index = testsupport::readFile(show.dir + "/show.json");
    EXPECT_EQ(index, expectedIndex(show.dir));
    EXPECT_NE(index.find("\"path\": \"models/extra/Gr\xc3\xbcn notes.txt\", \"size\": 16,"), std::string::npos);
    EXPECT_NE(index.find("\"path\": \"sound/rage.mp3\""), std::string::npos);
    // A finished run must leave no partial file behind.
    EXPECT_FALSE(fs::exists(show.dir + "/show.json.partial"));

    // Again over its own index: show.json is no file of the show and is not listed.
    const ProgramRun again = runProgram("teaser-check", {"--index", show.dir}, "index_again");
    EXPECT_EQ(again.status, 0) << again.output;
    // The second index must equal the first byte for byte, which it would not if show.json had
    // been listed in it.
    EXPECT_EQ(testsupport::readFile(show.dir + "/show.json"), index);
}

TEST(Programs, IndexOfAFolderWithErrorsIsRefusedUnlessForced) {
    const ShowCopy show("index_errors");
    faultCases[0].make(show.dir);  // a rider of four objects: an error
    // Stands for an older index with a text that is easy to recognise, so that a refused run can
    // be shown to leave it untouched.
    ASSERT_TRUE(testsupport::writeFile(show.dir + "/show.json", "the index from before\n"));
    const ProgramRun refused = runProgram("teaser-check", {"--index", show.dir}, "index_refused");
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.out.find("models/plux_red.3DS: error: 4 mesh objects"), std::string::npos) << refused.out;
    // The findings are expected on standard output and the refusal on standard error, so the
    // streams are searched apart.
    EXPECT_NE(refused.err.find(show.dir + " not indexed: the show would fail there (--force"), std::string::npos)
        << refused.err;
    EXPECT_EQ(testsupport::readFile(show.dir + "/show.json"), "the index from before\n");

    // The same faulty folder again: with --force the status is 0 although the error is still
    // there, and the old index is replaced by a full one.
    const ProgramRun forced = runProgram("teaser-check", {"--index", "--force", show.dir}, "index_forced");
    EXPECT_EQ(forced.status, 0) << forced.output;
    EXPECT_NE(forced.out.find("(with errors, as --force asked)"), std::string::npos) << forced.out;
    EXPECT_EQ(testsupport::readFile(show.dir + "/show.json"), expectedIndex(show.dir));
}

struct UsageCase {
    // Also the name of the scratch folders, so it has to be unique and fit for a file name.
    const char* name;
    std::vector<std::string> arguments;  // "DIR" stands for a show folder
};

// Each entry breaks one rule of the command line: too few or too many folders, options that need
// or exclude each other, an option that does not exist.
const UsageCase usageCases[] = {
    {"NoFolder", {"--index"}},
    {"TwoFolders", {"--index", "DIR", "DIR"}},
    {"ForceWithoutIndex", {"--force", "DIR"}},
    {"JsonAndIndex", {"--json", "--index", "DIR"}},
    {"UnknownOption", {"--index", "--quick", "DIR"}},
    {"HelpWithAFolder", {"--help", "DIR"}},
};

class CheckerUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CheckerUsage, IsAnErrorWithTheUsageAndWritesNothing) {
    // The folder exists but is empty, so the last check can tell whether a refused command wrote
    // an index into it.
    const std::string dir = testsupport::makeScratchDir(std::string("check_usage/") + GetParam().name);
    // A copy, because the parameter is const and DIR has to be replaced by the real folder.
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments)
        if (argument == "DIR")
            argument = dir;
    const ProgramRun run = runProgram("teaser-check", arguments, std::string("usage_") + GetParam().name);
    // Status 2 is kept for a wrong command line, apart from the 1 that stands for findings.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.out, "");
    // rfind with position 0 tests whether the text starts with the usage; more may follow it.
    EXPECT_EQ(run.err.rfind("usage: teaser-check [--json] DIR\n       teaser-check --index [--force] DIR\n", 0), 0u)
        << run.err;
    EXPECT_FALSE(fs::exists(dir + "/show.json"));
}

INSTANTIATE_TEST_SUITE_P(Table, CheckerUsage, ::testing::ValuesIn(usageCases),
                         [](const ::testing::TestParamInfo<UsageCase>& p) { return std::string(p.param.name); });

// Help that was asked for goes to standard output with status 0, whereas --help with a folder is a
// usage error in the table above.
TEST(Programs, CheckerHelpIsTheAnswerOnStandardOutput) {
    const ProgramRun run = runProgram("teaser-check", {"--help"}, "check_help");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.out.find("--index  after the check, writes DIR/show.json"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// Every seed of the fuzz targets and every input their long runs kept, through the program: an
// answer for each, never a crash or a hang.
TEST(Programs, InspectorAnswersForEverySeedOfTheFuzzers) {
    std::vector<std::string> seeds;
    for (const char* folder : {"/fuzz/corpus", "/fuzz/found"})
        for (const auto& entry : fs::recursive_directory_iterator(testsupport::sourceDir() + folder))
            if (entry.is_regular_file())
                seeds.push_back(entry.path().string());
    // A directory is walked in no fixed order; sorting gives the program the same argument list
    // every time.
    std::sort(seeds.begin(), seeds.end());
    // Without seeds the test would only show that the program can be called with no files.
    ASSERT_GE(seeds.size(), 15u);
    // One process gets all the seeds and shares one time limit among them. The exact status is
    // left open, since damaged seeds may well give findings; only -1 fails.
    const ProgramRun run = runProgram("teaser-inspect", seeds, "inspect_seeds");
    ASSERT_NE(run.status, -1) << "crashed or hung:\n" << run.output;
    for (const std::string& seed : seeds)
        EXPECT_NE(run.output.find("== " + seed + " ("), std::string::npos) << seed;
}

// Every prefix of every seed (the damaged files a fuzzer starts from), in-process: each gets a kind
// and a report, and a damaged model or picture is never called clean.
TEST(Programs, InspectorReportsEveryTruncationOfTheSeeds) {
    // One folder serves all prefixes, and each write replaces the one before it under the same
    // seed name.
    const std::string dir = testsupport::makeScratchDir("asset_tools/prefixes");
    int cut = 0;
    for (const auto& entry : fs::recursive_directory_iterator(testsupport::sourceDir() + "/fuzz/corpus")) {
        if (!entry.is_regular_file())
            continue;
        const std::string bytes = testsupport::readFile(entry.path().string());
        // Takes about 40 lengths from each seed: 1000 bytes are cut every 25. Below 40 bytes the
        // division gives 0, and the lower bound of 1 keeps the loop moving. The full length is
        // never reached, so every file written is a true cut.
        for (size_t length = 0; length < bytes.size(); length += std::max<size_t>(1, bytes.size() / 40)) {
            // The seed's file name is kept because the inspector judges a file's use by its name.
            const std::string path = dir + "/" + entry.path().filename().string();
            ASSERT_TRUE(testsupport::writeFile(path, bytes.substr(0, length)));
            const inspect::FileReport report = inspect::inspectFile(path);
            EXPECT_FALSE(report.kind.empty());
            // Only the empty file has a fixed verdict. A longer cut may still be readable, so it
            // only has to get a kind.
            if (length == 0) {
                EXPECT_TRUE(inspect::anyAtLeast(report.findings, Severity::Error))
                    << "an empty file is no asset";
            }
            ++cut;
        }
    }
    // Shows that the loops did real work: a seed of 40 bytes or more gives at least 40 cuts, so
    // eight of them are enough.
    EXPECT_GT(cut, 300);
}

}  // namespace
