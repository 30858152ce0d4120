// The ambient ghost sounds: region labels under the player start sound
// emitters of nine static definitions by chance, once per stay in the
// region; an emitter plays its sound at a fixed point of the room, may
// drift, fades with distance and ends with its life, its sound or the
// player leaving the region. Also the region-section lists by position
// that the area background sounds share. Game thread only.
#pragma once

#include <cstdint>

#include "game/sound/sound3d.h"

struct REG_DAT_ST;

// One definition (72 bytes).
struct ENE_SPE_OBJ_DAT {
    int32_t se;      // bank file in the upper 16 bits
    uint32_t group;  // one emitter of a group at a time
    int32_t label;   // the region label that enables it
    float chance;    // percent
    float ofs[3];    // from the room buffer's world offset
    uint8_t loop;    // 1: replays, and stops when the player leaves
    uint8_t pad29[3];
    float life;        // frames, 0 endless
    float drift_time;  // frames of drift
    float drift_dir;   // fraction of a turn
    float drift_spd;   // hundredths of a unit a frame
    float fade;        // fade-out frames
    float far_dist;    // silent from here
    float min_vol;     // percent at far_dist
    float full_dist;   // full volume up to here
    float delay;       // largest random start delay
    uint8_t side;      // 0 real world, 1 dream world, else both
    uint8_t started;   // rolled for the current stay in its region
    uint8_t pad70[2];
};
static_assert(sizeof(ENE_SPE_OBJ_DAT) == 72);

constexpr int ENE_SPE_OBJ_DAT_NUM = 9;
constexpr int ENE_SPE_OBJ_NUM = 10;
constexpr int ENE_SPE_OBJ_LIST_MAX = 24;
extern ENE_SPE_OBJ_DAT ene_spe_obj_dat[ENE_SPE_OBJ_DAT_NUM];

struct ENE_SPE_OBJ {
    int32_t se = -1;  // voice, -1 none
    int32_t active = 0;
    ENE_SPE_OBJ_DAT* dat = nullptr;
    float delay = 0.0f;
    float drift[4] = {};
    float pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float life = 0.0f;  // -1 endless
    float drift_time = 0.0f;
    float time_step = 1.0f;
    SND_3D_SET snd = {pos, nullptr, nullptr};

    // -1 when already running.
    int Start(ENE_SPE_OBJ_DAT* d);
    // One frame; -1 when it ended by itself.
    int Ctrl(REG_DAT_ST* const* sections, int count);
    void Stop(int frames);
    void SePlay();
};

struct ENE_SPE_OBJ_TBL {
    int32_t started = 0;
    int32_t banks_ready = 0;
    ENE_SPE_OBJ* obj[ENE_SPE_OBJ_NUM] = {};

    void Start();
    void Main();
    void StopAll();
    void Release();
    int CanStart(const ENE_SPE_OBJ_DAT* d);
    ENE_SPE_OBJ* GetFree();
};
ENE_SPE_OBJ_TBL* GetEneSpeObjTbl();

// The distinct sections whose rectangles of `kind` hold pos, of the region
// files of the floor holding it, at most `max`; -1 when no file holds pos.
int RegSecListGet4Pos(const float* pos, int floor, REG_DAT_ST** list, int max, int kind);
int RegSecListHasLabel(REG_DAT_ST* const* list, int count, uint32_t label);
// Appends the section when absent; the new count.
int RegSecListAddUnique(REG_DAT_ST** list, int count, REG_DAT_ST* section);
