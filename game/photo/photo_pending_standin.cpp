#include "game/photo/photo_pending_standin.h"

void PlyrFinderStartCheck() {}
void PlyrFinderStartEnd() {}
void PlyrFinderEndEnd() {}

void FinderViewTurnToEne(int, int slot) { PhotoPendingStandin::Get().finderTurnSlot = slot; }
void PhotoModeSePlay(int sound, int, int) { PhotoPendingStandin::Get().cameraSound = sound; }
void HudSlowGaugeDraw(int state, float, float, float, float) { PhotoPendingStandin::Get().slowGaugeState = state; }

void PHOTO_WRK_1E8::SeStop() { ++PhotoPendingStandin::Get().chargeSeStops; }

namespace PhotoPendingStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace PhotoPendingStandin
