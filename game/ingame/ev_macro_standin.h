// Stand-ins for what the event commands call of units not built yet: the
// film and flash resets, the game clear and the mission's end. Each
// keeps the name and signature of the real call, logs it to the stand-in log
// and does the least its callers need (queries answer their stand-in query);
// the units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/photo/finder_view.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"

// The world change's calls into the film, the flash and the companion-camera
// model: logged.
void FilmLoadType(int type);
void PlyrFlashUseReset();
void PlyrCameraMdlReset();
// The game's course: the mission's end, its cleared flag and health value.
void FinderModeMissionEnd();
void MissionRecordSetCleared();
// Stand-in query "FinderModeIsTimeUp", 0 unless set.
int FinderModeIsTimeUp();
// The running mission definition's health value (uint16); -1 without a
// definition. Stand-in query "FinderModeDefHealth", -1 unless set.
int FinderModeDefHealth();
