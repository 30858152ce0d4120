// The game's own option screens: phase 7 with its top screen (19) and the
// system (20), brightness (21), controls (22) and button-layout (23)
// sub-screens, which edit the options record from the title menu or over a
// running game, and the option background that the pause phase also uses
// while the port's options menu is open over a game. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

class CWindowMsg;

extern CWindowMsg* option_sel_win;
extern int16_t option_from_phase;
extern int32_t option_from_title;  // 1 when opened from the title menu (phase 17)
extern int32_t option_cancel;      // a sub-screen was left with the back button
extern int32_t option_button_view; // button screen: 0 normal, 1 viewfinder

// The option background: the title movie from the title, else the menu
// background over the game.
void OptionBgStart();
int OptionBgLoadWait();
int OptionBgIsReady();
void OptionBgStop();
int OptionBgIsStopped();

void OptionMenuCsrInit();
void OptionMenuCsrRelease();
void OptionRelease();

int init_Option_Main();
void pre_Option_Main();
int one_Option_Main();
void after_Option_Main();
int end_Option_Main();

int init_OptionTop();
int one_OptionTop();
int end_OptionTop();
int init_OptionSystem();
int one_OptionSystem();
int end_OptionSystem();
int init_OptionAkarusa();
int one_OptionAkarusa();
int end_OptionAkarusa();
int init_OptionSousa();
int one_OptionSousa();
int end_OptionSousa();
int init_OptionButton();
int one_OptionButton();
int end_OptionButton();

// The top layout's handle (-1 none) and the sub-screen's.
int OptionTopHandle();
int OptionSubHandle();
