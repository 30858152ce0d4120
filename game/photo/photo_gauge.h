// A ghost's own gauge, kept in its ghost work: after its hold runs out the
// value drops by its drop step a frame, not below 0. Game thread only.
#pragma once

#include <cstdint>

struct ENE_GAUGE {
    float value;
    float max;    // 100
    float scale;  // 1.0
    float drop;   // per frame
    int32_t hold_time;  // 210 frames, 175 in PAL mode
    int32_t hold;       // frames left before the value drops
};

void EneGaugeInit(ENE_GAUGE* gauge);
void EneGaugeWork(ENE_GAUGE* gauge);
// value / maximum x 100.
float EneGaugeGetRate(const ENE_GAUGE* gauge);
