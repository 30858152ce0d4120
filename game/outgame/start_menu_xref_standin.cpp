/*
 * Each hook binder here only logs its own name and binds no hooks.
 */
#include "game/outgame/start_menu_xref_standin.h"

#include "game/game_standin_log.h"

void StartMenuMissionSetHooks() { StandinLog("StartMenuMissionSetHooks"); }
void StartMenuOptionSetHooks() { StandinLog("StartMenuOptionSetHooks"); }
void StartMenuGallerySetHooks() { StandinLog("StartMenuGallerySetHooks"); }
