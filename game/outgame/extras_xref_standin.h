// What the points shop and the gallery use of the start menu's own units
// before those exist: the start menu's shared selection window. Game thread
// only.
#pragma once

class CWindowMsg;

// The selection window the start menu opens at its entry and shares with
// its pages; null while the start menu is not open.
extern CWindowMsg* start_menu_sel_win;
