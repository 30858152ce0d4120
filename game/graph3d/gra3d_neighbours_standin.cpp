// Stand-ins for the player services the 3D layer's lighting reads; see the
// header.
#include "game/graph3d/gra3d_neighbours_standin.h"

#include "game/player/player.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/ingame_wrk.h"

using GameNeighboursStandin::Get;

namespace GameNeighboursStandin {

World& Get() {
    static World world;
    return world;
}

}  // namespace GameNeighboursStandin

GRA3DCHARLIGHTS* GetPlyrCharLights() {
    // The held lights of the current character's model, else the table's.
    const PLYR_WRK* plyr = ingame_wrk.plyr;
    if (plyr != nullptr && plyr->mdl != nullptr) return plyr->mdl->GetLights();
    return Get().charLights;
}

