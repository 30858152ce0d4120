#include "game/enemy/ene_chr_standin.h"

namespace EneChrStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace EneChrStandin

void EnemyDrawOne(ENE_WRK*, int) { ++EneChrStandin::Get().enemyDraws; }
void FlyDraw(FLY_MDL_WRK*) { ++EneChrStandin::Get().flyDraws; }

void EneGetJointPos(ENE_WRK* work, int, float* out, void*) {
    for (int k = 0; k < 3; ++k) out[k] = work->body[k] + EneChrStandin::Get().jointOffset[k];
    out[3] = 1.0f;
}
