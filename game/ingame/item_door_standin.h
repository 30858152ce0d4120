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
#include "game/map/RegDat.h"
#include "game/photo/photo_obj.h"

// The camera loads a film by its item number.
void FilmSetByItem(int item);

// The candle's animation state (0 out) and power.
int CandleGetState();
void CandleSetState(int state);
void CandleSetPower(float power);




namespace ItemDoorStandin {

struct State {
    int candleState = 0;
    float candlePower = 0.0f;
    int filmItem = -1;
};
State& Get();
void Reset();

}  // namespace ItemDoorStandin
