// Stand-ins for what the character models call of the effects until those
// are built: the lightning flash and the angles of a direction.
#pragma once

struct G3DLIGHT;

// True while a lightning flash lasts.
int EffThunderIsLightning();
// Fills a light with the lightning light.
void EffThunderSetLight(G3DLIGHT* light);
// The pitch (atan2 of the horizontal length against y, plus pi/2, wrapped)
// and the yaw (atan2(x, z)) of a direction; both 0 for the null vector.
void Vector2Rot(const float* direction, float* pitch, float* yaw);

namespace EffChrStandin {

struct State {
    int lightning = 0;
};
State& Get();

}  // namespace EffChrStandin
