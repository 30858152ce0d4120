// Thunder light: an event's thunder flashes the rooms and the playable
// character with a cold directional light (on one frame, off three, on
// eleven), plays the thunder from a point in the world after a delay and
// shakes the pad with a fading rumble. One static record, stepped once per
// effect frame. Game thread only.
#pragma once

#include <cstdint>

struct G3DLIGHT;

struct THUNDER_LIGHT_CTRL {
    float dir[4];      // light direction, w 0
    float snd_pos[4];  // where the thunder sounds
    int32_t flash_state;  // 0 idle, 1-4
    int32_t flash_cnt;
    int32_t lightning;
    int32_t snd_state;  // 0 idle, 1-4
    int32_t snd_cnt;
};
extern THUNDER_LIGHT_CTRL ThunderLightCtrl;

// Restarts both sequences: the flash at once, the sound after `delay`
// frames. The flash lasts 16 steps and the sound sequence only advances
// while it runs, so a delay above 15 frames plays no sound.
void EffThunderReq(float* direction, int delay, float* sound_position);
void EffectThunderLightInit();
// One step of the flash, then of the sound and rumble; nothing while the
// flash is idle.
void EffectThunderLightExec();
int EffThunderIsLightning();
// While lightning: the thunder light as light 1, enabled and applied.
void EffThunderApplyLight();
// Fills the colour, type, power and direction of a caller's light with the
// thunder light's; the rest is left.
void EffThunderSetLight(G3DLIGHT* light);
