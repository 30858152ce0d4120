// Stand-ins for the in-game services of the map; see the header.
#include "game/ingame/map_area_standin.h"

namespace MapAreaStandin {

State& Get() {
    static State state;
    return state;
}

void Reset() { Get() = State(); }

}  // namespace MapAreaStandin

void ev_seChangeRoom(int room) {
    ++MapAreaStandin::Get().seChanges;
    MapAreaStandin::Get().lastChange = room;
}
