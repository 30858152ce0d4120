#include "game/map/map_player_standin.h"

namespace MapPlayerStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace MapPlayerStandin

int Vantor_OverShoulderOwnsMovement() { return MapPlayerStandin::Get().ownsMovement; }

int Vantor_OverShoulderMoveYaw(int, float* out, float) {
    const MapPlayerStandin::State& s = MapPlayerStandin::Get();
    if (!s.shoulderYawSet) return 0;
    if (out != nullptr) *out = s.shoulderYaw;
    return 1;
}

int MapCamGetEventChangeFlg() { return MapPlayerStandin::Get().eventChange; }
void MapCamClearEventChangeFlg() { MapPlayerStandin::Get().eventChange = 0; }
int CamRailGetCutFlg() { return MapPlayerStandin::Get().railCut; }
