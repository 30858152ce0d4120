/*
 * Hands every caller the same static layer, whose draw is empty.
 */
#include "game/system/cap_ctl_standin.h"

void capCtl::Draw(capCtl*) {}

capCtl* GetCmnFadeLayer() {
    static capCtl layer;
    return &layer;
}
