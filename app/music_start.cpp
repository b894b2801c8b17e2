// app/music_start.cpp -- the show's music: started with the title, and a failure found later reported.
#include "app/music_start.h"

#include <cstdio>
#include <string>

#include "assets/show_files.h"
#include "audio/mp3_frames.h"
#include "audio/music_player.h"
#include "log/message_log.h"
#include "platform/data_dir.h"
#include "platform/fsound.h"

namespace {

// The player prints only the sound layer's text; a file it could not use is also named in the
// log. A decoding that fails after start-up is reported as start-up's own failure would have been:
// for the listener they are the same, music that never starts.
void reportNoMusic() {
    const int code = FSOUND_GetError();
    if (code == SoundErrorFileNotFound || code == SoundErrorFileFormat || code == SoundErrorFileBad) {
        const std::string why = std::string(musicFile) + ": " + soundErrorText(code);
        reportError("initApplication", why.c_str());
    }
    printf("error initializing sound...\n");
    fflush(stdout);
}

}  // namespace

void startMusic() {
    const std::string musicPath = platform::dataPath(musicFile);
    if (!musicPlayer.init(musicPath.c_str())) {
        reportNoMusic();
        return;
    }
    // The decoder plays a cut file up to the cut without a word: say where the music will stop.
    if (const std::string cut = mp3FileCutText(musicPath.c_str()); !cut.empty())
        reportWarning("initApplication", (std::string(musicFile) + ": " + cut).c_str());
    musicPlayer.play();
}

void checkMusicDecoding() {
    if (musicPlayer.checkDecoding())
        reportNoMusic();
}
