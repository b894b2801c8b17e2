// record/record_main.cpp -- the recorder's entry: options, script, the other variant, the display.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/show.h"
#include "platform/data_dir.h"
#include "platform/file_read.h"
#include "play/script.h"
#include "record/crash_report.h"
#include "record/options.h"
#include "record/private_display.h"
#include "record/recorder.h"
#include "record/record_variant.h"

namespace {

int usageError(const std::string& message) {
    std::fprintf(stderr, "teaser_record: %s\n%s", message.c_str(), record::usageText);
    return 2;
}

// The other blur variant is the sibling program, built from the same sources with the other
// variant file and installed beside this one: run it with the same arguments. Its directory is this
// program's own file's, not argv[0]'s, which names no directory when the recorder was found on PATH.
int runOtherVariant(char** argv, const char* sibling) {
    std::string self = platform::executablePath();
    if (self.empty())
        self = argv[0];
    const size_t slash = self.rfind('/');
    const std::string path = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + sibling;
    execv(path.c_str(), argv);
    std::fprintf(stderr, "teaser_record: cannot start %s\n", path.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    record::installCrashReport();
    record::Options options;
    std::string error;
    if (!record::parseOptions(argc, argv, options, error))
        return usageError(error);
    if (options.help) {
        std::fputs(record::usageText, stdout);
        return 0;
    }
    if (!options.variant.empty() && options.variant != recordvariant::name)
        return runOtherVariant(argv, recordvariant::siblingProgram);
    if (options.video.empty())
        options.video = std::string(recordvariant::showProgram) + ".mp4";

    std::string scriptText = play::wholeShowScript;
    if (options.scriptFile.empty() && options.fps != play::wholeShowScriptFps)
        return usageError("the built-in script's times are for " + std::to_string(play::wholeShowScriptFps) +
                          " frames a second (the drive's pace follows the frame rate); for --fps " +
                          std::to_string(options.fps) + " give a --script timed for it");
    int readError = 0;
    if (!options.scriptFile.empty() &&
        (!platform::readWholeFile(options.scriptFile.c_str(), scriptText, &readError) || readError != 0))
        return usageError("cannot read the script " + options.scriptFile);
    const play::ScriptResult script = play::parseScript(scriptText);
    if (!script.error.empty())
        return usageError("script " + (options.scriptFile.empty() ? std::string("(built in)") : options.scriptFile) +
                          ", " + script.error);
    bool escape = false;
    for (const play::ScriptKey& key : script.keys)
        escape = escape || key.key == show::escapeKey;
    if (!escape && options.lengthSeconds <= 0)
        return usageError("the script never presses Escape, so the show would not end: give --length");

    // A dead ffmpeg shows as a failed write, not as a signal that ends us silently.
    std::signal(SIGPIPE, SIG_IGN);
    // The show's sound layer plays into nothing; the recorder lays the music under the video itself.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!record::startPrivateDisplay(options.width, options.height, error)) {
        std::fprintf(stderr, "teaser_record: %s\n", error.c_str());
        return 1;
    }
    record::recordShow(options, script.keys, recordvariant::showProgram);
}
