// Stand-ins for what the character models and their draw registry call of
// the playable characters, the companions and the cat until those are
// built: the companion and cat works carry only the fields the models read,
// and the calls are counted in a record tests can read and fill.
#pragma once

#include <cstdint>

#include "game/player/player.h"
#include "game/player/cat_ctrl.h"
#include "game/player/player_anime.h"

class CharNpcModel;
class CharCatModel;
struct GRA3DEMULATIONLIGHTDATACREATIONDATA;

// A companion.
struct PLYR_CAMERA_WRK {
    float pos[4];
    float yaw;
    int32_t room;      // -1: the player's room
    int32_t light_no;  // its light entry
    CharNpcModel* model;
    uint32_t color;    // its colour state
};

// Installs a companion's light set for a room at a position.
void PlyrCameraSetLight(int light, int room, const float* pos);
// The companion light record used for shadows.
GRA3DEMULATIONLIGHTDATACREATIONDATA* PlyrCameraGetLightWrk();
// True while a companion talk runs.
int PlyrCameraIsSpeaking(int who);
void PlyrCameraDraw(PLYR_CAMERA_WRK* work);
// Sets a companion's flag that a film was developed.
void PlyrCameraSetEcSub(int who);
void CatDraw(CAT_WRK* work);

namespace PlyrChrStandin {

struct State {
    int speaking = 0;
    int setLightCalls = 0;
    int lastLight = 0;
    int lastRoom = 0;
    float lastPos[4] = {};
    int cameraDraws = 0;
    int catDraws = 0;
    int ecSubs = 0;  // PlyrCameraSetEcSub calls
};
State& Get();

}  // namespace PlyrChrStandin
