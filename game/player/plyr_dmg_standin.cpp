#include "game/player/plyr_dmg_standin.h"

namespace PlyrDmgStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrDmgStandin

using PlyrDmgStandin::Get;

void CallNega2(int, int, int) { ++Get().negas; }
void CallDeform2(int, int, float level, int, int) {
    ++Get().deforms;
    Get().lastDeform = level;
}
void EffPlyrHazeReq() { ++Get().hazes; }
int EneActReqById(uint8_t, short id, uint8_t action) {
    ++Get().actReqs;
    Get().lastActId = id;
    Get().lastAct = action;
    return 1;
}
void EneStreamFadeOut(int) { ++Get().streamFades; }
void TattooEvEffectStop() { ++Get().tattooStops; }
int TattooEvEffectIsStop() { return Get().tattooStopped; }
void TattooEvEffectRelease() { ++Get().tattooReleases; }
void GameOverReq() { ++Get().gameOvers; }
void FlyFadeAll() { ++Get().flyFades; }
void RandGhostAppearReq(int kind) { Get().randAppear = kind; }
void PhotoModeSePlay(int, int, int) { ++Get().photoSes; }
void HudHpSet(HUD_HP_WRK*, float rate) { Get().hudRate = rate; }
