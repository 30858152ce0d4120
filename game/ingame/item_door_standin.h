// Stand-ins for what the items and the doors call of the playable
// characters, the camera's film, the candle, the cat, the photographable
// subjects, the random ghosts and the region lists until those are built.
// Each keeps the name and signature of the real call and does the least its
// callers need; most log their call to the stand-in log, and their effects
// and answers live in the record below, which tests read and fill. The
// units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/player/player.h"
#include "game/enemy/rand_ghost.h"
#include "game/map/RegDat.h"
#include "game/photo/photo_obj.h"

// The camera loads a film by its item number.
void FilmSetByItem(int item);

// The candle's animation state (0 out) and power.
int CandleGetState();
void CandleSetState(int state);
void CandleSetPower(float power);


// The cat following the character through a door.
void CatDoorFollowStart(int mark, float* pos, float* target);
void CatDoorFollowGo();
void CatDoorFollowEnd();

// The distinct region sections of a kind holding a position, at most
// `capacity`; whether a list holds a label. Stand-in: the sections whose
// labels the record lists.
int RegSecListGet4Pos(const float* pos, int floor, REG_DAT_ST** list, int capacity, int kind);
int RegSecListHasLabel(REG_DAT_ST* const* list, int count, uint32_t label);

namespace ItemDoorStandin {

struct State {
    int candleState = 0;
    float candlePower = 0.0f;
    int filmItem = -1;
    int randArea = -1;
    REG_DAT_ST regions[4] = {};  // the labels of the sections at the character
    int regionNum = 0;
};
State& Get();
void Reset();

}  // namespace ItemDoorStandin
