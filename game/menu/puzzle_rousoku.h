// The candle puzzle: two groups of nine candle places; each burning candle
// pushes a common shadow by its place's vector, and the puzzle is solved
// when the vectors of the burning candles cancel out. No move limit and no
// failure. Game thread only.
#pragma once

#include "vantor/vantor_menu_mouse.h"

#include <cstdint>

struct B2D_HOOK_ARGS;

constexpr int ROUSOKU_PLACES = 18;

// Place value bits.
enum : int32_t {
    ROUSOKU_BURNING = 0x1,
    ROUSOKU_FIXED = 0x10,
};

// Flame states.
enum : int32_t {
    ROUSOKU_OUT = 0,
    ROUSOKU_LIGHTING = 1,
    ROUSOKU_BURN = 2,
    ROUSOKU_GOING_OUT = 3,
    ROUSOKU_FLARE = 4,
};

struct ROUSOKU_FLAME {
    int32_t state = ROUSOKU_OUT;
    int32_t frame = 0;
    float w = 0.0f, h = 0.0f;

    void SetState(int s);
    void UpdateSize();
    void Step();

private:
    void StartBurning();  // at a random frame 0-149
};

struct ROUSOKU_BOARD_DEF {
    int32_t place[ROUSOKU_PLACES];
};

struct ROUSOKU_BOARD {
    int32_t place[ROUSOKU_PLACES];
    int16_t shadow_x, shadow_y;
    int16_t saved_x, saved_y;
    const ROUSOKU_BOARD_DEF* def;
    int16_t cursor;
    ROUSOKU_FLAME* flame[ROUSOKU_PLACES];
    int32_t fade;  // frames left of the shadow cross-fade
    int32_t left_on, right_on;
    int32_t shadow_on;
    int32_t buttons_on;

    explicit ROUSOKU_BOARD(const ROUSOKU_BOARD_DEF& def_);
    ~ROUSOKU_BOARD();
    ROUSOKU_BOARD(const ROUSOKU_BOARD&) = delete;
    ROUSOKU_BOARD& operator=(const ROUSOKU_BOARD&) = delete;

    void Reset();
    void CheckHalves();
    void Toggle();
    void CalcShadow();
    void SaveShadow();
    bool IsBalanced();
    void Step();
    void LightAll();
};

extern ROUSOKU_BOARD* rousoku_board;
extern int16_t rousoku_csr;

const ROUSOKU_BOARD_DEF* RousokuGetBoardDef(int i);
// A place's shadow vector.
void RousokuGetCellPos(int place, int* x, int* y);
// The shadow drawn for the sum (sx, sy): its angle in degrees and length.
void RousokuShadowShape(int sx, int sy, float* angle, float* length);
void RousokuDrawInit();
void RousokuDraw();
void RousokuDrawButtons(int on);
void RousokuDrawShadowAt(int sx, int sy, float alpha, int layout, int x, int y, uint32_t colour);
int RousokuDrawShadow(const B2D_HOOK_ARGS* args);
int RousokuDrawLight(const B2D_HOOK_ARGS* args);
int RousokuDrawFlame(const B2D_HOOK_ARGS* args);
// The drawn box of a place's candle, made 24 pixels taller; false when not drawn.
bool RousokuDrawMouseBox(int place, Vantor_MenuBox* box);
void RousokuBoardCreate();
void RousokuBoardDelete();
void RousokuPzlOpen();
int RousokuPzlHasItem();

int init_Story_PzlRousoku();
void pre_Story_PzlRousoku();
int one_Story_PzlRousoku();
void after_Story_PzlRousoku();
int end_Story_PzlRousoku();
int init_PzlRousoku_Select();
int one_PzlRousoku_Select();
int end_PzlRousoku_Select();
int init_PzlRousoku_Check();
int one_PzlRousoku_Check();
int end_PzlRousoku_Check();
