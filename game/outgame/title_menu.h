// The title: the top screen that waits for START, the attract movie after
// thirty idle seconds, the title menu (new game, load game, album, options,
// video mode) and the difficulty choice of a new game, as phases 15, 16, 17
// and 51 under the title root phase 5. The decisions made here reach the
// game through title_start_flg and the remembered difficulty. Game thread
// only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

struct TITLE_OBJ;
struct TITLE_MENU_OBJ;

// The title root's own start (a step machine on the root node's step), its
// frame drawing and its end; phase 5's handlers call them.
int init_Title_Mode();
void pre_Title_Mode();
int one_Title_Mode();
void after_Title_Mode();
int end_Title_Mode();

// Phase 15, the top screen.
int init_Title_Top();
int one_Title_Top();
int end_Title_Top();
// Phase 16, the attract movie.
int init_Title_Move_Movie();
int one_Title_Move_Movie();
int end_Title_Move_Movie();
// Phase 17, the title menu.
int init_Title_Menu();
void pre_Title_Menu();
int one_Title_Menu();
void after_Title_Menu();
int end_Title_Menu();
// Phase 51, the difficulty of a new game.
int init_Title_NewGame();
int one_Title_NewGame();
int end_Title_NewGame();

// A title decision without the menu (the developer jump tool).
void TitleMenuDecide(int type);
// The remembered difficulty back to normal (1).
void TitleMenuFlagSet();
// The remembered difficulty.
int TitleMenuCtrlInit();
// The remembered title menu position back to 0.
void TitleMovieFlagClear();
// The open difficulties (0-3, ascending) into out; their count.
int TitleMenuGetEnableItems(int out[4]);
// One step of the difficulty glow: the selected one rises by 0.125, the
// others fall by 0.125, within 0..1.
void TitleDifficultyGlowUpdate(int selected);
float TitleDifficultyGlow(int difficulty);
// The title object on the title movie (word 104).
void TitleObjCreate();
void TitleObjDelete();
int TitleObjIsReady();

// Layout hooks of the title layout.
int TitleMenuDrawItem(const B2D_HOOK_ARGS* args);
int TitleMenuDrawArrow(const B2D_HOOK_ARGS* args);
int TitleMenuDrawDifficulty(const B2D_HOOK_ARGS* args);
int TitleMenuDrawMovie(const B2D_HOOK_ARGS* args);
// The mouse boxes of the named item of the title layout: left and right
// beside it, decide on it.
void TitleMenuMouse(const char* name);

// The title layout's file for the current language.
int TitleLayoutFile();
