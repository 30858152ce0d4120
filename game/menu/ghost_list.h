// The ghost list page of the story menu (phase 63): the soul list's entries
// in nine rows with their numbers and names, the picture, title and
// description of a read entry, the collected count and the total; and the
// bonus page (phase 88) that announces a collection threshold reached.
// Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

class B2d_ScrollBar3;
struct MENU_PIC;

constexpr int GHOST_LIST_CSR = 63;
constexpr int GHOST_LIST_ROWS = 9;
constexpr int GHOST_LIST_ROW_STEP = 32;
// The first entry's picture file.
constexpr int GHOST_LIST_PIC = 2158;

extern int32_t ghost_list_in;
extern MENU_PIC* ghost_list_pic;
extern B2d_ScrollBar3* ghost_list_bar;

// Message `line` (0 name, 1 title, 2 description) of an entry in group 84.
int SoulListMsgNo(int line, int entry);

int init_StoryMenu_GhostList();
void pre_StoryMenu_GhostList();
int one_StoryMenu_GhostList();
void after_StoryMenu_GhostList();
int end_StoryMenu_GhostList();
int init_StoryMenu_GhostListBonus();
int one_StoryMenu_GhostListBonus();
int end_StoryMenu_GhostListBonus();

int GhostListHaveNumHook(const B2D_HOOK_ARGS* args);
int GhostListTotalNumHook(const B2D_HOOK_ARGS* args);
int GhostListNoHook(const B2D_HOOK_ARGS* args);
int GhostListNameHook(const B2D_HOOK_ARGS* args);
int GhostListTitleHook(const B2D_HOOK_ARGS* args);
int GhostListDescHook(const B2D_HOOK_ARGS* args);
int GhostListBonusMsgHook(const B2D_HOOK_ARGS* args);
int GhostListTitleLeftHook(const B2D_HOOK_ARGS* args);
int GhostListTitleRightHook(const B2D_HOOK_ARGS* args);
int GhostListNewMarkHook(const B2D_HOOK_ARGS* args);
