// The movie front end: plays a full-screen movie file through the movie
// player with its sound, one picture a game frame, drawn over a black screen
// and scaled to 640 x 448; lets the player skip it; and, for story movies,
// runs the movie's effect script and captions beside it. The game-over and
// game-clear screens use it as well. Game thread only.
#pragma once

#include <cstdint>

// Bytes of the movie buffer, borrowed like a scene package's.
constexpr int MOVIE_BUF_SIZE = 2817408;
// GS block the pictures land in.
constexpr int MOVIE_GS_BLOCK = 11200;

// 1 when the movie plays; 0 when its buffers, its sound memory or its
// stream could not be had (within a few seconds), with everything freed.
int StartMovie(int file, int volume, int audio);
// One frame: 0 while playing, else the player's end result (1 when no movie
// plays). Skippable: a new press of `buttons` (-1: the confirm buttons or
// START) stops the movie.
int MovieDispMain(int skippable, int buttons);
// Stops and frees everything; nothing when no movie plays.
void EndMovie();
// No movie plays (at game start).
void MovieResetPlaying();
// Frames shown, in game frames (halved in PAL mode, where a movie frame is
// one field); -1 when no movie plays.
int MovieCountGet();

// A scene's movie with its volume, and its captions selected.
int InitMovieWithTitle(int scene, int audio);
void EndMovieWithTitle();
// One frame of the movie, then its effects (with effect data) and the screen
// flash, then the captions; MovieDispMain's result.
int PlayMovieWithTitle(const void* effect, uint32_t effect_size, int caption, int skippable, int buttons);

// How long a failed start waits between its attempts (tests: none).
void MovieSetRetryWait(void (*wait)(uint32_t ms));
