// Many candles (effect type 28): fields of up to 120 small candle flames a
// slot, each with its own flicker row and glow, their positions read in
// groups from file 29 by a loader that requests one slot per group. Nothing
// starts the loader in play; the slots are simulated (their flames are
// console packets only). Game thread only.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

constexpr int MANY_CANDLE_FILE = 29;
constexpr int MANY_CANDLE_GROUPS = 6;
constexpr int MANY_CANDLE_MAX = 120;

struct MANY_CANDLE_LOAD_CTRL {
    float origin[4];
    void* buf;
    int32_t state;  // 0 idle, 1 loading, 2 loaded, 3 cut while loading
    int32_t load_id;
    int32_t count;
    EFFECT_CONT* slot[MANY_CANDLE_GROUPS];
};
extern MANY_CANDLE_LOAD_CTRL many_candle_load;

// One candle of a slot's control: position (y and z turned), glow alpha and
// flicker row.
struct MANY_CANDLE_ONE {
    float pos[4];
    int32_t zero;
    int32_t alpha;
    int32_t row;
    int32_t spare;
};
struct MANY_CANDLE_CTRL {
    MANY_CANDLE_ONE candle[MANY_CANDLE_MAX];
    float origin[4];
    int32_t group;
    int32_t rgb[3];
    int32_t count;
};

// One group of file 29: its candle records (four floats each) and count.
struct MANY_CANDLE_GROUP {
    const float (*list)[4];
    int32_t count;
};
// Reads the groups of a file-29 image of `size` bytes: the file's group
// count (0 when it is negative or the file too short), with at most `max`
// groups filled; a group whose header or candles lie outside the file, or
// that holds more than 120 candles, is filled with no list.
int ManyCandleFileGroups(const void* file, uint32_t size, MANY_CANDLE_GROUP* out, int max);

// Starts loading file 29 for an origin while the loader is idle; the load
// id, or -1.
int EffectManyCandleLoadReq(const float* origin);
// The loader's frame step: once the file is in, one slot per group (at most
// six); once a cut load is in, the buffer is freed.
void EffManyCandleLoadMain(MANY_CANDLE_LOAD_CTRL* loader);
// Cuts the loader and its slots.
void EffectManyCandleLoadCut();
EFFECT_CONT* EffManyCandleReq(const float* origin, const void* list, int count, int group);
void EffectManyCandleCut(EFFECT_CONT* slot);
void SetManyCandle(EFFECT_CONT* slot);
// The effect manager's per-frame start and release of the object effects.
void InitEffectObjEF();
void InitEffectObj();
