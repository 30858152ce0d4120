// The screen saver: after five minutes without input, large pictures of a
// screen-saver file fade in and out at random places through an alpha
// threshold, blurred and jittering, under old-film damage: scratch lines,
// dust, grain pulses, a flickering copy of the last frame and now and then
// a vertical jerk of the picture. The film-damage pieces also serve the
// film noise and shake screen filter. Game thread only.
#pragma once

#include <cstdint>

struct SCRSAVER_TEX {
    float scale;
    float scale_add;
    int16_t base_x, base_y;  // centre on the screen
    int16_t x, y;            // jittered centre
    int32_t in_w, hold_w, out_w;  // weights of fade-in, hold, fade-out
    int32_t left, total;          // frames
    uint8_t alpha;
    uint8_t alpha_ref;  // alpha-test threshold
    uint8_t blur;
    float blur_sx, blur_sy;
    // start, full, end of each animated value
    int16_t alpha_key[3];
    int16_t scale_add_key[3];
    int16_t blur_key[3];
    int16_t blur_sx_key[3];  // x 100
    int16_t blur_sy_key[3];  // x 100
};

struct EFF_FILM_LINE {
    int32_t life;
    float x, y;
    float speed;
    float dy;
    uint8_t sprt;  // 0-3
};

struct SCRSAVER_CTRL {
    SCRSAVER_TEX tex;
    EFF_FILM_LINE line[8];
    int32_t shake_cnt;
    int16_t shake_dx, shake_dy;
    float shake_sx, shake_sy;
    uint8_t shake_alpha;
    int32_t state;  // 0 idle, 1 loading, 2 playing
    void* buf;
    int32_t load_id;
    int32_t idle_cnt;
    int32_t tex_wait, tex_cnt;
    int32_t dither_wait;
    float dither_alpha;
    int32_t dither_cnt;
    int32_t flash_cnt, flash_wait;
    uint8_t flash_alpha;
};
extern SCRSAVER_CTRL scrsaver_ctrl;

extern const uint64_t eff_film_alpha_tbl[4];

// The file calls of the saver's load; tests may replace them.
struct SCRSAVER_FILE_OPS {
    int (*size)(int file);
    int (*load)(int file, void* buffer);
    int (*is_loaded)(int id);
};
extern SCRSAVER_FILE_OPS scrsaver_file_ops;
extern const SCRSAVER_FILE_OPS scrsaver_game_file_ops;

void ScreenSaverInit();
// Input, idle count, load and timing; once per frame.
void ScreenSaverMain();
// Draws the saver while it plays.
void ScreenSaverDraw();
void ScreenSaverOneTexInit(SCRSAVER_TEX* tex, int frames);
void ScreenSaverOneTexStep(SCRSAVER_TEX* tex);
void ScreenSaverPlayMain(SCRSAVER_CTRL* ctrl);
// The grain strength of frame k (0-30) of a pulse.
float ScreenSaverDitherAlphaGet(int k);

// Film lines and dust with their chances and alphas (0: not drawn).
void EffFilmNoiseDraw(float dust_chance, float line_chance, uint8_t dust_alpha, uint8_t line_alpha);
// The vertical jerk, started with the chance.
void EffFilmShakeDraw(float chance);
void EffFilmDustDraw(float chance, uint8_t alpha, int blend);
void EffFilmLineDraw(const EFF_FILM_LINE* line, uint8_t alpha, int blend);
void EffFilmLineStep(float chance, EFF_FILM_LINE* line);
void EffFilmLineInit();
void EffFilmShakeInit();
// The last frame's half-size copy over the screen, shifted and scaled.
void EffFilmFrameCopyDraw(float x, float y, float scale_x, float scale_y, uint8_t alpha, int blend);
