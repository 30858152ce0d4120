#include "game/player/plyr_pending_standin.h"

namespace PlyrPendingStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrPendingStandin


void CatViewInit() {}
void CatViewCtrl() {}
void CatViewCameraSet() {}


void IgEffectPlyrPutSet() { ++PlyrPendingStandin::Get().effectPutSets; }
void IgEffectPlyrPutDelete() { ++PlyrPendingStandin::Get().effectPutDeletes; }

void CatPlyrHitCheck(float*, const float*, float) {}


