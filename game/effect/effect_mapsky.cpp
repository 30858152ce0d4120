/*
 * Runs the map sky from an effect slot. SetMapSky allocates a small work block on its first call
 * and keeps it in the slot's pnt[1], where null tells the other calls that there is no sky. The
 * block holds only a ready flag; its methods pass everything else to the object from
 * GetMapSkyData.
 */
#include "game/effect/effect_mapsky.h"

#include "game/effect/effect.h"
#include "game/map/MapSky.h"

namespace {

EFF_MAP_SKY_WRK* Work(const EFFECT_CONT* slot) { return static_cast<EFF_MAP_SKY_WRK*>(slot->pnt[1]); }

}  // namespace

void EFF_MAP_SKY_WRK::Init() {
    GetMapSkyData()->Create();
    ready = 0;
}

int EFF_MAP_SKY_WRK::Exec(const float* position) {
    MAP_SKY_DATA* sky = GetMapSkyData();
    // The wait ends once: after the sky has been ready, IsReady is not asked again.
    if (ready == 0) {
        if (!sky->IsReady()) return 0;
        ready = 1;
    }
    if (sky->Proc()) return 1;
    sky->Draw(position);
    return 0;
}

void EFF_MAP_SKY_WRK::Release() { GetMapSkyData()->Release(); }
void EFF_MAP_SKY_WRK::Stop() { GetMapSkyData()->Stop(); }
int EFF_MAP_SKY_WRK::IsNotStopping() { return GetMapSkyData()->IsNotStopping(); }

EFFECT_CONT* EffMapSkyReq(const float* position) { return SetEffects(18, EFF_REQ_PERSIST, position); }

void SetMapSky(EFFECT_CONT* slot) {
    EFF_MAP_SKY_WRK* w = Work(slot);
    if (w == nullptr) {
        w = static_cast<EFF_MAP_SKY_WRK*>(EFFECT_MALLOC(sizeof(EFF_MAP_SKY_WRK)));
        if (w == nullptr) {
            ResetEffects(slot);
            return;
        }
        slot->pnt[1] = w;
        w->Init();
    }
    if (!w->Exec(static_cast<const float*>(slot->pnt[0]))) return;
    // Only a one-frame slot gives up its finished sky here; a persistent one keeps it until
    // EffMapSkyRelease.
    if (slot->req_flags & EFF_REQ_ONE_FRAME) {
        w->Release();
        EFFECT_FREE(w);
        ResetEffects(slot);
    }
}

void EffMapSkyRelease(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    if (EFF_MAP_SKY_WRK* w = Work(slot)) {
        w->Release();
        EFFECT_FREE(w);
        slot->pnt[1] = nullptr;
    }
    ResetEffects(slot);
}

void EffMapSkyStop(EFFECT_CONT* slot) {
    if (slot != nullptr && Work(slot) != nullptr) Work(slot)->Stop();
}

int EffMapSkyIsStopped(EFFECT_CONT* slot) {
    if (slot == nullptr || Work(slot) == nullptr) return 1;
    return Work(slot)->IsNotStopping();
}
