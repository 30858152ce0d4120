// The player and stick as the over-the-shoulder camera reads them.
#include "game/map/map_camera_ots.h"

#include <cstring>

#include "game/player/player.h"
#include "game/player/unit_ctl.h"

int MapCamOtsGetPlayer(MAP_CAM_OTS_PLAYER* out) {
    *out = MAP_CAM_OTS_PLAYER{};
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr) return 0;
    out->id = pl;
    std::memcpy(out->pos, pl->pos, sizeof out->pos);
    out->facing = pl->rot[1];
    out->mode = pl->mode;
    out->flags = pl->flags;
    out->peep = static_cast<uint8_t>(pl->view_bits & 3);  // the peeping and cat views
    out->move[0] = pl->motion[0];
    out->move[1] = pl->motion[2];
    out->act_flags = static_cast<uint32_t>(pl->move_flags);
    return 1;
}

void MapCamOtsGetRightStick(uint8_t* x, uint8_t* y) { GetStickRaw(4, x, y); }
