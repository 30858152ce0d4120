/*
 * Answers four view and distance rates from one shared state and ignores the arguments, so a
 * result changes only when the state is changed through Get.
 */
#include "game/player/plyr_ene_standin.h"

namespace PlyrEneStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrEneStandin

float PlyrViewDistRate2(float, float, float, const float*) { return PlyrEneStandin::Get().viewRate; }
float PlyrCamViewRate(float, const float*) { return PlyrEneStandin::Get().camViewRate; }
float PlyrCamDistRate(float, float, const float*) { return PlyrEneStandin::Get().camDistRate; }
float PlyrDistRate(float, float, const float*) { return PlyrEneStandin::Get().distRate; }
