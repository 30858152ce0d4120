#include "game/player/plyr_dmg_standin.h"

namespace PlyrDmgStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrDmgStandin

namespace {
PlyrDmgStandin::State& DmgS() { return PlyrDmgStandin::Get(); }
}  // namespace

void EffPlyrHazeReq() { ++DmgS().hazes; }
void EneStreamFadeOut(int) { ++DmgS().streamFades; }
void TattooEvEffectStop() { ++DmgS().tattooStops; }
int TattooEvEffectIsStop() { return DmgS().tattooStopped; }
void TattooEvEffectRelease() { ++DmgS().tattooReleases; }
void GameOverReq() { ++DmgS().gameOvers; }
void FlyFadeAll() { ++DmgS().flyFades; }
void RandGhostAppearReq(int kind) { DmgS().randAppear = kind; }
