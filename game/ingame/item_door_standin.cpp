// Stand-ins for what the items and the doors call of units not built yet;
// see the header.
#include "game/ingame/item_door_standin.h"

#include <cstring>

#include "game/game_standin_log.h"

namespace ItemDoorStandin {

State& Get() {
    static State state;
    return state;
}

void Reset() { Get() = State(); }

}  // namespace ItemDoorStandin

namespace {
ItemDoorStandin::State& IdS() { return ItemDoorStandin::Get(); }
}  // namespace

void FilmSetByItem(int item) {
    StandinLog("FilmSetByItem");
    IdS().filmItem = item;
}

int CandleGetState() { return IdS().candleState; }
void CandleSetState(int state) { IdS().candleState = state; }
void CandleSetPower(float power) { IdS().candlePower = power; }



