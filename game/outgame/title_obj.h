// The title movie object: the game's own title movie played on the single
// movie texture player (the sky's, which the film projector shares too) and
// drawn over the whole screen with its own alpha. The title shows it behind
// its logo and the out-of-game screens use it as a background. A negative
// movie number means no movie: every operation then succeeds at once.
// Game thread only.
#pragma once

#include <cstdint>

struct TITLE_OBJ {
    // Alpha 0, not paused; a movie of 0 or above is set on the player at
    // 320 x 224, looping.
    explicit TITLE_OBJ(int movie);
    // Paused off; the player is reset when a movie was set.
    ~TITLE_OBJ();
    TITLE_OBJ(const TITLE_OBJ&) = delete;
    TITLE_OBJ& operator=(const TITLE_OBJ&) = delete;

    // The player's first frame is ready (1 without a movie).
    int CheckReady();
    // Lets the player decode the next frame unless paused and draws the
    // frame over the screen: 0 when a frame was drawn or none is ready yet,
    // 1 without a movie or when the player reports the movie over.
    int Draw();
    // Alpha steps by 128 / frames (all at once for 0 or less); 1 once at 128
    // (in) or 0 (out).
    int FadeIn(int frames);
    int FadeOut(int frames);
    void Pause();  // only with a movie
    int IsPaused() const { return 1; }
    void Resume() { paused = 0; }

    int32_t movie;   // negative: none
    int32_t alpha;   // 0..128
    int32_t draw_a;  // handed to the sprite draw: depth word
    int32_t draw_b;  // handed to the sprite draw: the drawing hook's alpha (0: the fade's alpha)
    int32_t paused;
};
