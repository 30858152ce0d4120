/*
 * Counts the release calls in one shared record, created on first use by Get.
 */
#include "game/enemy/rand_ghost_standin.h"

namespace RandGhostStandin {
Calls& Get() {
    static Calls calls;
    return calls;
}
}  // namespace RandGhostStandin

void RandGhostReleaseAll() { ++RandGhostStandin::Get().releaseAll; }
void RandGhostCandleRelease() { ++RandGhostStandin::Get().candleRelease; }
