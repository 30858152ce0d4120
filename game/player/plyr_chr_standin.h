// Stand-ins for what the character models and their draw registry call of
// the playable characters, the companions and the cat until those are
// built: the companion and cat works carry only the fields the models read,
// and the calls are counted in a record tests can read and fill.
#pragma once

#include <cstdint>

#include "game/player/player.h"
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

// The cat: its first model is placed by position and yaw, the second hangs
// from the first.
struct CAT_WRK {
    float pos[4];
    float yaw;
    int32_t room;  // -1: the player's room
    CharCatModel* model[2];
    // What the developers' start-point window shows of the cat.
    int32_t active, loaded, visible, run_act, type, acs;
    CharCatModel* acs_model;
    int32_t area;
    int32_t act, label, step, move[2], sub[2], next;
    int32_t stay, idle, idle_step, left, pet[2], look, eye, door;
    int32_t motion[2], fixed;
    uint8_t lock[6];
};

// Installs a companion's light set for a room at a position.
void PlyrCameraSetLight(int light, int room, const float* pos);
// The companion light record used for shadows.
GRA3DEMULATIONLIGHTDATACREATIONDATA* PlyrCameraGetLightWrk();
// True while a companion talk runs.
int PlyrCameraIsSpeaking(int who);
void PlyrCameraDraw(PLYR_CAMERA_WRK* work);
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
};
State& Get();

}  // namespace PlyrChrStandin
