// The track player of a real-time scene: it steps through the recorded
// camera and light frames of a scene package at the game's frame rate
// (pinned to the cut times in PAL mode), decodes camera and light frame
// records for the scene drawing to blend, turns the track's lights into light
// sets of the 3D layer by a selector, and changes lights for scene effects.
//
// Tracks come from scene files: every record is read only while it lies
// whole inside its track. A header too short for what it claims leaves the
// track without records; a frame record whose size does not move forward or
// leaves the track ends the track there (later frames reuse the last good
// record). Positions are flipped into the game's axes and moved by the main
// room's offset. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/gra3dLight.h"

constexpr int FOD_LIGHT_MAX = 36;
constexpr int FOD_EFF_PARAM_MAX = 12;

enum : uint8_t { FOD_LIGHT_PARALLEL = 1, FOD_LIGHT_SPOT = 2, FOD_LIGHT_POINT = 3 };

// One track light as the track lists it (32 bytes); the name is lower case.
struct FOD_LIGHT {
    uint8_t id;
    uint8_t type;      // 1 parallel, 2 spot, 3 point; anything else none
    uint8_t animated;  // 1: the light has data in every frame record
    uint8_t rsv;
    char name[28];     // not always terminated
};
static_assert(sizeof(FOD_LIGHT) == 32);

// Camera values of one recorded frame.
struct FOD_CAMERA_DATA {
    float pos[4];
    float target[4];
    float roll;  // radians
    float fov;   // radians
    float value1;
    float value2;
};

// A track in memory with the bytes it may use.
struct FOD_TRACK {
    const uint8_t* data;
    uint32_t size;
};

struct FOD_CTRL {
    FOD_LIGHT light[FOD_LIGHT_MAX];
    G3DLIGHT g3dlight[FOD_LIGHT_MAX];
    // Base ambient, then the groups "c", "r", "f", "d", "o".
    float ambient[6][4];
    FOD_TRACK lit_track;
    int32_t lit_keep[3];
    int32_t light_num;
    int32_t hand_spot;  // light index, -1 none
    FOD_TRACK cam_track;
    const uint8_t* cam_first;
    const uint8_t* cam_now;
    const uint8_t* cam_next;
    int32_t cam_records;  // records lying whole inside the track, at most F
    const uint8_t* lit_first;
    const uint8_t* lit_now;
    const uint8_t* lit_next;
    int32_t lit_frames;   // light frame records the track claims (0: never walked)
    int32_t lit_records;  // of them lying whole inside
    FOD_TRACK eff_track;  // the third track, always empty in scenes
    const uint8_t* eff_first;
    const uint8_t* eff_now;
    int32_t eff_param;
    float offset[4];  // the main room's offset
    int32_t frame;    // starts at 1
    int32_t frame_num;  // F
    int32_t tick;
    int32_t ticks;  // per recorded frame
    int32_t end;
    float frame_f;  // starts at 1.0
    int32_t cut_index;
};

// The light set built by the light selection.
extern GRA3DLIGHTDATA FodLight;

void FodInit(FOD_CTRL* player, FOD_TRACK camera, FOD_TRACK light, FOD_TRACK third, const float* offset);
// One game frame; 1 once the scene has passed its last recorded frame.
int FodNextFrame(FOD_CTRL* player, int scene);
// Jumps to recorded frame n (1..F; others are ignored).
void FodSetFrame(FOD_CTRL* player, int frame);

// Camera values of the track's head, and of a frame record over `values`
// (absent items keep theirs).
void FodGetFirstCam(FOD_CAMERA_DATA* values, const FOD_CTRL* player, const float* offset);
void FodGetCamData(FOD_CAMERA_DATA* values, const uint8_t* record, const float* offset);
// Applies a light frame record to `lights`, a copy of the player's lights.
void FodGetToSgLight(const FOD_CTRL* player, G3DLIGHT* lights, const uint8_t* record, const float* offset);
// What the scene drawing blends on frames whose tick counter is 0: the
// fraction t of the float frame, the lights at current x (1 - t) + next x t,
// and the camera values blended the same way from `values`.
float FodLerpRate(const FOD_CTRL* player);
void FodLerpLights(const FOD_CTRL* player, G3DLIGHT* lights);
void FodLerpCam(const FOD_CTRL* player, FOD_CAMERA_DATA* values);

// Light selection: the hand spot light and the lights whose names contain
// the selector (or, unless it begins with "c", begin with "room"), at most
// three of each kind, into a fresh light set with the selector group's
// ambient.
void FodChangeFodLightToGra3dLight(GRA3DLIGHTDATA* set, FOD_CTRL* player, const char* selector);
// Builds FodLight by the selector and makes it the 3D layer's light set.
void FodSetMyLight(FOD_CTRL* player, const char* selector);
void FodSetSpotLights(const G3DLIGHT* lights, int count);
GRA3DLIGHTDATA* FodGetGra3DLight();
// The last light named "<4 characters of prefix>?drop_spot..." gives its
// position and target; nothing is written when none matches.
void FodGetDropSpotPos(const FOD_CTRL* player, const char* prefix, float* pos, float* target);
// The PAL cut times of a real-time scene, ending with -1; none for others.
const int* SceneCutTimingGet(int scene);

// Light changes for scene effects: the lights of a type (2 spot, 3 point,
// 0 and 1 parallel) named by the type word and number and by the model
// ("ch", "f", "d", "o" and three digits) take the colour, range and, for
// spots, the cone from an angle in degrees; the hand spot light likewise.
void FodChangeLightParameter(FOD_CTRL* player, float r, float g, float b, float range, float angle, int type,
                             int number, int kind, int model);
void FodChangeHandSpotLightParameter(FOD_CTRL* player, float r, float g, float b, float range, float angle);
