// Stand-ins for what the camera calls of units that are not built yet: a
// ghost's hit effect and the finder scale of the camera's parameters. Each keeps the name and signature of the real
// call and records what it was given for tests; the unit that owns it
// replaces this file (both together fail the link).
#pragma once

// The photograph hit effect on a ghost: its effect number, position and
// kind (0-2 the ordinary shot, 3-25 lens kinds).
void EneHitEffectReq(int effect, const float* pos, int kind);

// The finder's scale for a character and finder level (255 the current
// ones): the stand-in's scale, 1.0 unless set.
float PlyrGetFinderScale(int ch, int level);

namespace PhotoSvcStandin {

struct State {
    int hitEffects = 0;
    int lastHitKind = -1;
    float finderScale = 1.0f;
};
State& Get();

}  // namespace PhotoSvcStandin
