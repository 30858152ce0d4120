// The start menu that a loaded save with a story clear leads into: its frame
// (layouts, cursors, the shared description window, the backdrop) and its
// top page with the difficulty choice for a new game and the costume pages.
// The mission page, the points shop and the gallery are pages of its own
// that it loads and binds at its start. Game thread only.
#pragma once

#include <cstdint>

class CWindowMsg;

// Layout files of the start menu; + the language index where marked.
constexpr int START_MENU_FILE_FRAME = 4723;
constexpr int START_MENU_FILE_TOP = 4718;      // + language: top, difficulty, costume
constexpr int START_MENU_FILE_SHOP = 4724;     // + language
constexpr int START_MENU_FILE_GALLERY = 4760;  // + language
constexpr int START_MENU_FILE_MISSION = 4729;  // + language
constexpr int START_MENU_FILE_MISSION_BG = 4734;
// The message group of the start menu's texts.
constexpr int START_MENU_MSG_GROUP = 106;

// Menu cursors by handle: the pages' phase numbers.
constexpr int START_MENU_CSR_TOP = 80;
constexpr int START_MENU_CSR_DIFFICULTY = 107;
constexpr int START_MENU_CSR_COSTUME = 108;
constexpr int START_MENU_CSR_VARIANT = 118;
constexpr int START_MENU_CSR_SHOP = 109;
constexpr int START_MENU_CSR_GALLERY = 111;

// The description window every page moves to its own item.
extern CWindowMsg* start_menu_sel_win;
// Costumes of characters 0-2, 0, accessories of characters 0-2, the cat's
// accessory: read when the top page opens, written back after a variant
// choice.
extern int32_t start_menu_costume_sel[8];
// Set once the start menu's loads are under way.
extern int32_t start_menu_loaded;

// The layout handle of a start-menu file, named by its base number (the
// START_MENU_FILE_ values); -1 while it is not loaded.
int StartMenuHandle(int file);

// Moves the shared description window to item `item` of the layout `layout`
// (a handle; the window stays where it is for -1) and shows message
// `number` of `group` in it.
void StartMenuSelWinSet(int layout, int item, int group, int number);
// Puts the top page's cursor on `entry` (0-6).
void StartMenuTopSetCsr(int entry);

// Binds the difficulty and costume name hooks of the top page's layout.
void StartMenuSetupSetHooks();

// Cursor filters: the continue entry is skipped while the save was made
// right at a clear; a difficulty is offered only when it is open; a variant
// cell holds the default 0, then each bought variant of the chosen entry,
// the rest empty.
void StartMenuTopCsrFilter(uint16_t* grid, int columns, int rows);
void StartMenuDiffCsrFilter(uint16_t* grid, int columns, int rows);
void StartMenuCostumeSelCsrFilter(uint16_t* grid, int columns, int rows);

// Phase 55.
int init_StartMenu_Main();
void pre_StartMenu_Main();
int one_StartMenu_Main();
int end_StartMenu_Main();
// Phase 80.
int init_StartMenu_Top();
int one_StartMenu_Top();
int end_StartMenu_Top();
// Phase 107.
int init_StartMenu_Difficulty();
int one_StartMenu_Difficulty();
int end_StartMenu_Difficulty();
// Phase 108.
int init_StartMenu_Costume();
int one_StartMenu_Costume();
int end_StartMenu_Costume();
// Phase 118.
int init_StartMenu_CostumeSel();
int one_StartMenu_CostumeSel();
int end_StartMenu_CostumeSel();
