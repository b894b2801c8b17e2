// app/music_start.h -- the show's music: started with the title, and a failure found later reported.
//
// Main thread only. No GL: the idle callback, the recorder and the tests call it alike.
#pragma once

// Start-up's first step: the music player starts the music file and plays it. When it cannot, the
// player has printed why; a file that could not be used is named in the log, "error initializing
// sound..." follows, and the show goes on silently.
void startMusic();

// Once a frame: the music file goes on decoding after start-up, and when that fails the console
// and the log get the same lines as for a file that could not be loaded at start-up, once.
void checkMusicDecoding();
