// Stand-ins for what the ghosts call of the player's sight until that part
// is built. Each keeps the name and signature of the real call
// and does the least its callers need; the units that own them replace this
// file (both together fail the link).
#pragma once

// The view-distance rate (the state's value).
float PlyrViewDistRate2(float near, float far, float half_angle, const float* pos);
// How near pos is to the centre of the camera's view, and the camera's and
// the player's distance rates (1 up to near, 0 from far): the state's
// values.
float PlyrCamViewRate(float half_angle, const float* pos);
float PlyrCamDistRate(float near, float far, const float* pos);
float PlyrDistRate(float near, float far, const float* pos);

namespace PlyrEneStandin {
struct State {
    float viewRate = 0.5f;
    float camViewRate = 1.0f;
    float camDistRate = 1.0f;
    float distRate = 1.0f;
};
State& Get();
}  // namespace PlyrEneStandin
