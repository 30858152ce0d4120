#include "game/player/plyr_ene_standin.h"

#include "game/enemy/enemy.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"

namespace PlyrEneStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrEneStandin

void PlyrSePlay(PLYR_WRK*, int sound, int, int) {
    ++PlyrEneStandin::Get().sePlays;
    PlyrEneStandin::Get().lastSe = sound;
}

void PlyrMode10Cancel(PLYR_WRK* P) { P->flags &= ~(1ull << 21); }

void PlyrSetEneWait(PLYR_WRK* P, int frames) {
    if (P != nullptr) P->ene_wait = static_cast<uint16_t>(frames / GetFrameTimeScale());
}

void PlyrHitDamage() { ++PlyrEneStandin::Get().hits; }
void PlyrDamageCameraReq(ENE_WRK*) { ++PlyrEneStandin::Get().damageCameras; }

int PlyrIsHeldBy(const ENE_WRK* wrk) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr || p->status != 4 || p->status_time <= 0.0f) return 0;
    return wrk == nullptr || p->hold_ene == wrk->alg.slot_no;
}

float PlyrViewDistRate2(float, float, float, const float*) { return PlyrEneStandin::Get().viewRate; }
