// The clear menu after a game clear: save the game, open the album or go back
// to the title (after a question), over the out-of-game backdrop. The save
// and the album run linked below it and come back to it. Game thread only.
#pragma once

#include "game/outgame/sel_menu.h"

extern const SEL_MENU_ROW clear_menu_list[4];

int init_Story_ClearMenu();
void pre_Story_ClearMenu();
int one_Story_ClearMenu();
void after_Story_ClearMenu();
int end_Story_ClearMenu();

int init_Story_ClearMenu_Main();
int one_Story_ClearMenu_Main();
int end_Story_ClearMenu_Main();

int ClearMenuGetStep();
int ClearMenuGetRet();
