// The player and stick as the over-the-shoulder camera reads them.
#include "game/map/map_camera_ots.h"

#include <cstring>

#include "game/game_standin_input.h"
#include "game/player/plyr_map_standin.h"

int MapCamOtsGetPlayer(MAP_CAM_OTS_PLAYER* out) {
    *out = MAP_CAM_OTS_PLAYER{};
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr) return 0;
    out->id = pl;
    std::memcpy(out->pos, pl->pos, sizeof out->pos);
    out->facing = pl->rot[1];
    out->mode = pl->dmg_status;
    out->flags = pl->state_flags;
    out->peep = pl->peep;
    out->move[0] = pl->move_vec[0];
    out->move[1] = pl->move_vec[1];
    out->act_flags = pl->act_flags;
    return 1;
}

void MapCamOtsGetRightStick(uint8_t* x, uint8_t* y) { GetStickRaw(4, x, y); }
