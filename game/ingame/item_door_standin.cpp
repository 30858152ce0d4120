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

void CatDoorFollowStart(int, float*, float*) { StandinLog("CatDoorFollowStart"); }
void CatDoorFollowGo() { StandinLog("CatDoorFollowGo"); }
void CatDoorFollowEnd() { StandinLog("CatDoorFollowEnd"); }

void RandGhostAreaChange(short area) {
    StandinLog("RandGhostAreaChange");
    IdS().randArea = area;
}

int RegSecListGet4Pos(const float*, int, REG_DAT_ST** list, int capacity, int) {
    StandinLog("RegSecListGet4Pos");
    int n = 0;
    for (int i = 0; i < IdS().regionNum && i < 4 && n < capacity; ++i) list[n++] = &IdS().regions[i];
    return n;
}

int RegSecListHasLabel(REG_DAT_ST* const* list, int count, uint32_t label) {
    for (int i = 0; i < count; ++i)
        if (list[i] != nullptr && list[i]->label == label) return 1;
    return 0;
}
