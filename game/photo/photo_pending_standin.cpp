/*
 * The finder start and end calls do nothing, while the finder turn and the charge's SeStop and
 * Draw record into the one State from Get.
 */
#include "game/photo/photo_pending_standin.h"

void PlyrFinderStartCheck() {}
void PlyrFinderStartEnd() {}
void PlyrFinderEndEnd() {}

void FinderViewTurnToEne(int, int slot) { PhotoPendingStandin::Get().finderTurnSlot = slot; }

void PHOTO_WRK_1E8::SeStop() { ++PhotoPendingStandin::Get().chargeSeStops; }
void PHOTO_WRK_1E8::Draw(float, float, int) { ++PhotoPendingStandin::Get().chargeDraws; }

namespace PhotoPendingStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace PhotoPendingStandin
