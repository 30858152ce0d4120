// The mission page of the start menu: the list of a group's missions with
// their best ranks and values, the sub-menu (save the game or open the
// album), the save page it leads to, and the start of a chosen mission.
// Phases 83 StartMenu_Mission with its children 114 StartMenu_MissionMain
// (whose child is 119 StartMenu_MissionSel) and 115 StartMenu_MissionSave.
// Game thread only.
#pragma once

// Set when the page was entered back from a mission: cancel then asks
// whether to save.
extern int start_menu_mission_back;
// Set while the leave-with-save question and its save run.
extern int start_menu_mission_quit;

// The list's layout file (by language) and its backdrop.
int MissionListFile();
constexpr int MISSION_LIST_BACK_FILE = 4734;
// Handles of the two layouts; -1 while not loaded.
int MissionListHandle();
int MissionListBackHandle();

// Binds the list's draw hooks; the start menu calls it once its layouts are
// ready.
void MissionListSetHooks();
// Shows the selected mission's character, the row cursor and the open
// groups' tabs.
void MissionListRefresh();
// The sub-menu's entry: 0 save the game, 1 the album.
int MissionListSubEntry();

int init_StartMenu_Mission();
int one_StartMenu_Mission();
int end_StartMenu_Mission();

int init_StartMenu_MissionMain();
void pre_StartMenu_MissionMain();
int one_StartMenu_MissionMain();
int end_StartMenu_MissionMain();

int init_StartMenu_MissionSel();
int one_StartMenu_MissionSel();
int end_StartMenu_MissionSel();

int init_StartMenu_MissionSave();
int one_StartMenu_MissionSave();
int end_StartMenu_MissionSave();
