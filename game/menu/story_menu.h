// The story menu: phase 37 (Story_Menu) with the frozen game picture, the
// menu backdrop and music, the list of pages offered now with its cursor and
// the phase to return to; its top page (phase 57) and the camera upgrade
// page (phase 64). The other pages are sibling phases under 37. Game thread
// only.
#pragma once

#include <cstdint>

#include "game/2d/menu_util.h"

struct STORY_MENU_ITEM {
    const char* label;  // the layout item of the row
    int32_t id;
    int32_t help;  // message of group 110
};
// Seven pages and a terminator {none, -1, 0}.
extern const STORY_MENU_ITEM story_menu_item[8];
constexpr int STORY_MENU_HELP_GROUP = 110;
constexpr int STORY_MENU_CSR = 37;

extern MENU_LIST* story_menu_list;
extern int16_t story_menu_ret_phase;
extern int16_t story_menu_bgm_mode;  // 0 none, 2 the menu music plays

int StoryMenuGetItemNum();
const char* StoryMenuGetItemLabel(int i);
const char* StoryMenuGetItemLabelById(int id);

// The pages offered now: map, items, the camera while the Spirit Glass (item
// 8) is held, film, documents, memos while enabled, the ghost list while the
// Spirit Glass is held.
MENU_LIST* StoryMenuListCreate();
int StoryMenuGetRowId(int row);
int StoryMenuGetRowPhase(int row);  // -1 outside the list
int StoryMenuGetRowNum();
int StoryMenuGetCsrRow();
void StoryMenuCsrUpdate();
int StoryMenuCsrMovedSe();
int StoryMenuGetRetPhase();
// 7 outside the list, and for row 0 while the map is locked.
int StoryMenuGetHelpMsg(int row);
void StoryMenuBgmIn();
void StoryMenuBgmOut();

int init_Story_Menu();
void pre_Story_Menu();
int one_Story_Menu();
void after_Story_Menu();
int end_Story_Menu();

int init_StoryMenu_Top();
int one_StoryMenu_Top();
int end_StoryMenu_Top();
int StoryMenuTopHourHook(const B2D_HOOK_ARGS* args);
int StoryMenuTopMinHook(const B2D_HOOK_ARGS* args);
int StoryMenuTopSecHook(const B2D_HOOK_ARGS* args);
int StoryMenuTopPointHook(const B2D_HOOK_ARGS* args);

int init_StoryMenu_Camera();
int one_StoryMenu_Camera();
int end_StoryMenu_Camera();

// The menu music alone, for the ghost list's bonus page: stopped with the
// menu's fade, and started again.
void StoryMenuBgmStop();
void StoryMenuBgmPlay();
