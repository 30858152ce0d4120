// Stand-ins for what the character models call of the effects until those
// are built: the lightning flash, the angles of a direction and the reset of
// a model's effect slots.
#pragma once

struct G3DLIGHT;

// True while a lightning flash lasts.
int EffThunderIsLightning();
// Fills a light with the lightning light.
void EffThunderSetLight(G3DLIGHT* light);
// The pitch (atan2 of the horizontal length against y, plus pi/2, wrapped)
// and the yaw (atan2(x, z)) of a direction; both 0 for the null vector.
void Vector2Rot(const float* direction, float* pitch, float* yaw);
// Resets the effect slots bound to a model file.
void IngameEffSlotMdlReset(int file, int mode);

namespace EffChrStandin {

struct State {
    int lightning = 0;
    int resets = 0;
    int lastResetFile = -1;
};
State& Get();

}  // namespace EffChrStandin
