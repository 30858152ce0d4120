// The second character's slow-motion gauge, kept in the camera work and
// saved with it, and the two factors every player timer and the ghosts'
// damage use: the player's time step and the damage factor. The gauge
// functions act only while character 1 is current.
#pragma once

#include <cstdint>

struct PLYR_GAUGE {
    float disp;       // shown fill 0-1, eased toward the fill
    float fill;       // 0-1000
    int32_t loop_se;  // the slow-motion loop voice, -1 none
};
static_assert(sizeof(PLYR_GAUGE) == 12);

constexpr float PLYR_GAUGE_MAX = 1000.0f;
constexpr float PLYR_GAUGE_START_COST = 50.0f;
constexpr uint32_t PLYR_SE_SLOW_START = 0x1B7F0006;
constexpr uint32_t PLYR_SE_SLOW_LOOP = 0x1B7F0007;
constexpr uint32_t PLYR_SE_SLOW_END = 0x1B7F0008;

void PlyrGaugeInit(PLYR_GAUGE* g);
void PlyrGaugeAdd(float v, PLYR_GAUGE* g);
void PlyrGaugeSub(float v, PLYR_GAUGE* g);
float PlyrGaugeGet(PLYR_GAUGE* g);
// fill / 1000 for character 1, else 0.
float PlyrGaugeGetRate(PLYR_GAUGE* g);
// Refused (0) unless character 1 is current with fill >= 50; else 1.
int PlyrGaugeSlowStart(PLYR_GAUGE* g);
void PlyrGaugeSlowEnd(PLYR_GAUGE* g);
// Fades the loop sound out alone.
void PlyrGaugeSeStop(PLYR_GAUGE* g);
void PlyrGaugeMain(PLYR_GAUGE* g);
void PlyrGaugeDraw(float x, float y, PLYR_GAUGE* g, int alpha);
PLYR_GAUGE* PlyrGaugeGetSaveData(PLYR_GAUGE* g);
// The current character's time step this frame.
float PlyrGaugeTimeStep(PLYR_GAUGE* g);
// The factor of ghost damage to the player.
float PlyrGaugeDmgRate(PLYR_GAUGE* g);
