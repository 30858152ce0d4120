/*
 * Keeps the event camera's change flag in one record, built on first use, that tests fill.
 */
#include "game/map/map_player_standin.h"

namespace MapPlayerStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace MapPlayerStandin

int MapCamGetEventChangeFlg() { return MapPlayerStandin::Get().eventChange; }
void MapCamClearEventChangeFlg() { MapPlayerStandin::Get().eventChange = 0; }
