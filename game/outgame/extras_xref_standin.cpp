#include "game/outgame/extras_xref_standin.h"

// No start menu opens a window yet: the pages run without one.
CWindowMsg* start_menu_sel_win = nullptr;
