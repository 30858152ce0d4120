/*
 * Plays one movie through the sky's texture player and draws its current frame as a sprite over
 * the screen. The constructor hands the movie to the player, repeated calls of Draw step the
 * decoding and put the picture up, and the fades only change the alpha that the next Draw uses.
 * Because the player is shared, the destructor resets it.
 */
#include "game/outgame/title_obj.h"

#include "game/2d/g2d_draw.h"
#include "game/map/MapSky.h"
#include "game/mpeg/playpss.h"

#include <algorithm>

namespace {

constexpr int kPlayerBase = 11200;  // the player's texture in GS memory
constexpr int kMovieWidth = 320;
constexpr int kMovieHeight = 224;
// Base 11200, buffer width 320, 512 x 512, 32-bit texels.
constexpr uint64_t kMovieTex0 = 0x2000000264116BC0ull;
constexpr int kFull = 128;

// Whole-number division, so a fade can take longer than asked: 30 frames give steps of 4, and 128
// is reached on the 32nd call.
int FadeStep(int frames) { return frames <= 0 ? kFull : kFull / frames; }

}  // namespace

TITLE_OBJ::TITLE_OBJ(int movie_file) : movie(movie_file), alpha(0), draw_a(68), draw_b(0), paused(0) {
    if (movie >= 0) GetMapSky()->MovieSet(movie, kPlayerBase, kMovieWidth, kMovieHeight, 1, 0);
}

TITLE_OBJ::~TITLE_OBJ() {
    paused = 0;
    if (movie >= 0) GetMapSky()->Reset();
}

int TITLE_OBJ::CheckReady() { return movie < 0 ? 1 : GetMapSky()->MovieIsReady() != 0; }

int TITLE_OBJ::Draw() {
    if (movie < 0) return 1;
    MAP_SKY* sky = GetMapSky();
    if (sky->MovieProc(paused) != 0) return 1;
    if (sky->MovieSendFrame() == 0) return 0;
    PLAY_PSS_MPEG_INFO info{};
    playPssGetMpegInfo(&info);
    // A picture without a size is drawn at the player's own.
    const int w = info.width > 0 ? info.width : kMovieWidth;
    const int h = info.height > 0 ? info.height : kMovieHeight;
    SPRT_DAT data{};
    data.tex0 = kMovieTex0;
    data.w = uint16_t(w);
    data.h = uint16_t(h);
    data.pri = uint32_t(draw_a);
    // A drawing hook's alpha, when one handed it over, else the fade's.
    data.alpha = uint8_t(std::clamp(draw_b > 0 ? draw_b : alpha, 0, kFull));
    data.filter = 1;
    DISP_SPRT sprite;
    CopySprDToSpr(&sprite, &data);
    // With the scale centre at 0, 0 the picture grows right and down from its corner; 320 x 224
    // gets a scale of 2 both ways.
    sprite.scale_cx = sprite.scale_cy = 0.0f;
    sprite.scale_x = 640.0f / float(w);
    sprite.scale_y = 448.0f / float(h);
    DispSprD(&sprite);
    return 0;
}

int TITLE_OBJ::FadeIn(int frames) {
    alpha = std::min(alpha + FadeStep(frames), kFull);
    return alpha >= kFull;
}

int TITLE_OBJ::FadeOut(int frames) {
    alpha = std::max(alpha - FadeStep(frames), 0);
    return alpha <= 0;
}

void TITLE_OBJ::Pause() {
    if (movie >= 0) paused = 1;
}
