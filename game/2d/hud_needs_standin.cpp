/*
 * Forgets the current texture, then writes the test and depth registers through the cache.
 */
#include "game/2d/hud_needs_standin.h"

#include "game/2d/B2dCtl.h"
#include "game/graph3d/gs_reg.h"

__attribute__((weak)) void SetDefaultGsDrawState() {
    B2dResetCurTex();
    SetGsRegCached(0x30003, GS_REG_TEST_1, 1);
    SetGsRegCached(0x10a000118ull, GS_REG_ZBUF_1, 1);
}
