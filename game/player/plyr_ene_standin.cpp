#include "game/player/plyr_ene_standin.h"

#include "game/enemy/enemy.h"
#include "game/game_standin_input.h"
#include "game/system/sys_wrk.h"

void PLYR_MDL_FX::Req(int, int, int, int v, int k) {
    const bool running = kind >= 1 && kind <= 4;
    if (running && k >= 1 && k <= 4) return;
    kind = k;
    value = v;
}

void PLYR_MDL_FX::Main(CharModel*, float) {}

namespace PlyrEneStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrEneStandin

float PlyrGaugeDmgRate(PLYR_GAUGE*) { return PlyrEneStandin::Get().dmgRate; }

void PlyrSePlay(PLYR_WRK*, int sound, int, int) {
    ++PlyrEneStandin::Get().sePlays;
    PlyrEneStandin::Get().lastSe = sound;
}

int PlyrIsMode5Or2000000() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->dmg_status == 5 || (p->act_flags & 0x2000000) != 0);
}

int PlyrSetMode(int mode, PLYR_WRK* P) {
    if (P == nullptr) P = PlyrGetCurWrk();
    if (P == nullptr) return 0;
    const int old = P->dmg_status;
    if (old == 7 && mode != 0) return old;
    P->mode_prev = P->dmg_status;
    P->dmg_status = static_cast<uint8_t>(mode);
    return old;
}

void PlyrMode10Cancel(PLYR_WRK* P) { P->state_flags &= ~(1ull << 21); }
void PlyrSetEneWait(PLYR_WRK* P, int frames) { P->ene_wait = static_cast<int16_t>(frames / GetFrameTimeScale()); }
void PlyrHitDamage() { ++PlyrEneStandin::Get().hits; }
void SetPlyrAnime(int motion, int, int, int, int, float) { PlyrEneStandin::Get().anime = motion; }
void PlyrDamageCameraReq(ENE_WRK*) { ++PlyrEneStandin::Get().damageCameras; }
int ConvertRot2Dir(float angle, int) { return angle >= -1.5707964f && angle <= 1.5707964f ? 0 : 1; }
PLYR_MDL_FX* PlyrGetMdlFx(PLYR_WRK*) { return &PlyrEneStandin::Get().fx; }

int IsPosInView(const float*) { return PlyrEneStandin::Get().inView; }

int PlyrIsHeldBy(const ENE_WRK* wrk) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr || p->dmg_status != 4 || p->hold_time <= 0.0f) return 0;
    return wrk == nullptr || p->holder == wrk->alg.slot_no;
}

float PlyrViewDistRate2(float, float, float, const float*) { return PlyrEneStandin::Get().viewRate; }
int PlyrGet348() { return PlyrEneStandin::Get().get348; }
