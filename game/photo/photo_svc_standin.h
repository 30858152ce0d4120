// Stand-ins for what the camera calls of units that are not built yet: a
// ghost's hit effect. Each keeps the name and signature of the real
// call and records what it was given for tests; the unit that owns it
// replaces this file (both together fail the link).
#pragma once

// The photograph hit effect on a ghost: its effect number, position and
// kind (0-2 the ordinary shot, 3-25 lens kinds).
void EneHitEffectReq(int effect, const float* pos, int kind);

namespace PhotoSvcStandin {

struct State {
    int hitEffects = 0;
    int lastHitKind = -1;
};
State& Get();

}  // namespace PhotoSvcStandin
