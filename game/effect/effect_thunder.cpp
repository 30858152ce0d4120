// Thunder light: the flash, the delayed thunder sound and the rumble.
#include "game/effect/effect_thunder.h"

#include <cmath>
#include <cstring>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3dLight.h"
#include "game/player/plyr_dmg.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/sound3d.h"
#include "game/system/haptic_cue.h"

THUNDER_LIGHT_CTRL ThunderLightCtrl;

namespace {

constexpr int kThunderCue = 5;

void ThunderRumble(float strength) {
    VibrateRequest1(0, 1);
    Vantor_HapticCue(kThunderCue, strength);
}

void ThunderFlashStep(THUNDER_LIGHT_CTRL& t) {
    // The states run 4, 1, 2, 3, then 0. Counting steps from the request, lightning is 1 after
    // step 1, 0 after steps 2 to 4, 1 after steps 5 to 15, and 0 from step 16, which ends the
    // flash.
    switch (t.flash_state) {
        case 4:
            if (t.flash_cnt-- == 0) t.lightning = 1, t.flash_state = 1, t.flash_cnt = 1;
            break;
        case 1:
            t.lightning = 1;
            if (t.flash_cnt-- == 1) t.lightning = 0, t.flash_state = 2, t.flash_cnt = 2;
            break;
        case 2:
            if (t.flash_cnt == 1) t.flash_state = 3, t.flash_cnt = 12;
            else --t.flash_cnt;
            break;
        case 3:
            t.lightning = 1;
            if (t.flash_cnt-- == 1) t.flash_state = 0, t.lightning = 0;
            break;
        default: break;
    }
}

void ThunderSoundStep(THUNDER_LIGHT_CTRL& t) {
    switch (t.snd_state) {
        case 4:
            // The test sees the count before it drops, so a delay of 0 plays on the first step and
            // a delay of 15 on step 16, the last one the flash allows.
            if (t.snd_cnt-- == 0) {
                SND_3D_SET source{t.snd_pos, nullptr, nullptr};
                snd_utilAutoBDPlay(27, 28, 0, 0, 12800, 4096, 0, &source);
                t.snd_state = 1, t.snd_cnt = 1;
                ThunderRumble(1.0f);
            }
            break;
        case 1:
            --t.snd_cnt;
            ThunderRumble(1.0f);
            if (t.snd_cnt <= 0) t.snd_state = 2, t.snd_cnt = 2;
            break;
        case 2:
            if (t.snd_cnt == 1) t.snd_state = 3, t.snd_cnt = 45;
            else --t.snd_cnt;
            break;
        case 3:
            --t.snd_cnt;
            // The lowered count sets the strength: 44 gives about 0.98 and 33 about 0.81, with 0.3
            // as the floor of the formula.
            ThunderRumble(static_cast<float>(t.snd_cnt) * 0.7f / 45.0f + 0.3f);
            if (t.snd_cnt <= 0) t.snd_state = 0;
            break;
        default: break;
    }
}

// The thunder light. A direction of length 0 gives the zero vector.
void ThunderLight(G3DLIGHT* l) {
    const float* d = ThunderLightCtrl.dir;
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float k = len > 0.0f ? 1.0f / len : 0.0f;
    l->diffuse[0] = 0.8f, l->diffuse[1] = 0.8f, l->diffuse[2] = 1.0f, l->diffuse[3] = 1.0f;
    l->type = 0;
    l->scale = 1.0f;  // its power
    // Normalised on use, so a request may give a direction of any length: (0, -2, 0) lights along
    // (0, -1, 0).
    for (int i = 0; i < 3; ++i) l->direction[i] = d[i] * k;
    l->direction[3] = d[3];
}

}  // namespace

void EffThunderReq(float* direction, int delay, float* sound_position) {
    THUNDER_LIGHT_CTRL& t = ThunderLightCtrl;
    // A null direction or sound position keeps the one from the previous request. The position is
    // copied whole, the direction as three floats.
    if (direction != nullptr)
        for (int i = 0; i < 3; ++i) t.dir[i] = direction[i];
    t.dir[3] = 0.0f;
    if (sound_position != nullptr) std::memcpy(t.snd_pos, sound_position, sizeof t.snd_pos);
    t.snd_cnt = delay;
    t.flash_state = 4;
    t.flash_cnt = 0;
    // The request itself lights nothing; the next EffectThunderLightExec does.
    t.lightning = 0;
    t.snd_state = 4;
}

void EffectThunderLightInit() {
    THUNDER_LIGHT_CTRL& t = ThunderLightCtrl;
    t.flash_state = t.flash_cnt = t.lightning = t.snd_state = t.snd_cnt = 0;
}

void EffectThunderLightExec() {
    THUNDER_LIGHT_CTRL& t = ThunderLightCtrl;
    // Tested before the flash moves on, so the step that ends the flash still advances the sound
    // once.
    if (t.flash_state == 0) return;
    ThunderFlashStep(t);
    ThunderSoundStep(t);
}

int EffThunderIsLightning() { return ThunderLightCtrl.lightning; }

void EffThunderApplyLight() {
    if (ThunderLightCtrl.lightning == 0) return;
    G3DLIGHT light{};
    // ThunderLight leaves some fields alone, so the defaults must go in first.
    g3dutilSetLightDefault(&light, 0);
    ThunderLight(&light);
    gra3dSetLight(1, &light);
    gra3dLightEnable(1, 1);
    gra3dApplyLight();
}

void EffThunderSetLight(G3DLIGHT* light) {
    if (light != nullptr) ThunderLight(light);
}
