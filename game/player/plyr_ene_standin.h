// Stand-ins for what the ghosts call of the player's sight until that part
// is built. Each keeps the name and signature of the real call
// and does the least its callers need; the units that own them replace this
// file (both together fail the link).
#pragma once

// The view-distance rate (the state's value).
float PlyrViewDistRate2(float near, float far, float half_angle, const float* pos);

namespace PlyrEneStandin {
struct State {
    float viewRate = 0.5f;
};
State& Get();
}  // namespace PlyrEneStandin
