/*
 * Counts hit effect requests and keeps the last kind in one shared State, ignoring effect and
 * position.
 */
#include "game/photo/photo_svc_standin.h"

namespace PhotoSvcStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace PhotoSvcStandin

void EneHitEffectReq(int, const float*, int kind) {
    ++PhotoSvcStandin::Get().hitEffects;
    PhotoSvcStandin::Get().lastHitKind = kind;
}

