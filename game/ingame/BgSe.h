// The area background sound: up to four looping ambient sounds of the
// current area of the real world, placed at fixed points of its room and
// chosen from a constant table at every entry into the area, each with its
// own chance; a sound may wait until the character enters a labelled region.
// Game thread only.
#pragma once

#include <cstdint>

struct REG_DAT_ST;

struct LAYOUT_SE_DAT {
    int32_t area;
    uint32_t sound;  // bank file in the upper 16 bits
    int32_t positional;
    float chance;  // percent
    int32_t volume;
    int32_t label;  // region label that starts it; -1 none
    float x, y, z;  // relative to the room's world offset
};
static_assert(sizeof(LAYOUT_SE_DAT) == 36);

constexpr int LAYOUT_SE_DAT_NUM = 34;
extern const LAYOUT_SE_DAT layout_se_dat[LAYOUT_SE_DAT_NUM];

// One channel.
struct LAYOUT_SE_CH {
    int32_t state;  // 0 idle, 1 waiting for its bank, 2 waiting for its region, 3 playing
    int32_t positional;
    int32_t voice;  // -1 none
    int32_t label;  // -1 none
    int32_t volume;
    uint32_t sound;  // -1 none
    alignas(16) float pos[4];

    // Loads the bank and, unless that fails, takes the sound: state 1.
    void Set(uint32_t sound, int label, int positional, int volume, const float* pos);
    void Play();
    void Main(REG_DAT_ST* const* regions, int count);
    void Stop();
};
static_assert(sizeof(LAYOUT_SE_CH) == 48);

class CBgSe {
public:
    CBgSe();
    virtual ~CBgSe();
    // Chooses the sounds of an area; nothing when it is current already.
    void SetArea(int area);
    void Main();
    void StopAll();

    int32_t area;  // -1 none
    LAYOUT_SE_CH ch[4];
};

CBgSe* GetLayoutSeWrk();
