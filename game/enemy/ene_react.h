// How ghosts react to photographs and what the camera, events and scripts
// ask of all ghosts: damage reactions (0 none, 2 small recoil, 3 large
// recoil begins, 4 and 5 large recoil continued with and without a shutter
// chance), shutter chances, the living ghosts, their levels and the hide
// marks. Game thread only.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

// Chooses dmg_react for a photograph taken with a lens (128 and above: no
// lens); marks the ghost as hit this frame.
void EneDmgReactSet(ENE_WRK* wrk, int8_t lens);
void EneLevelByDmgReact(ENE_WRK* wrk);
bool EneIsDmgReactBig(const ENE_WRK* wrk);
// Some active ghost with hit points has a large reaction.
bool EneAnyDmgReactBig();
// 0, 1 or 2: the level of the first active, living ghost offering a shutter
// chance within shot range.
int ShutterChanceChk();
// Hit-point bars left: the ceiling of hp / hp_max (0 when hp_max is 0).
int EneHpRateCeil(const ENE_WRK* wrk);
// Some active ghost has hit points.
int EneIsAnyAlive();
// The lowest level of the active living ghosts, at most 3.
int EneGetMinLevel();
// type 0 lifts the marked hides; 1, 2, 3 set the mark, the hide or both on
// the active ghosts (slots 0-7 left out by their bit of skip).
void EneFlagReq(uint8_t type, uint8_t skip);
