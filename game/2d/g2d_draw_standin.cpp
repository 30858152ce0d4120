// Stand-in for flat drawing and screen copies until the 2D drawing module is
// built: draw records are filled as the game fills them, while drawing and
// copying are only counted.
#include "game/2d/g2d_draw.h"

namespace {

G2dDrawCalls g_calls;

// `last` must have room for three values. They are overwritten at each call, so the counters tell
// how often a copy was asked for and these tell what the latest one was.
void Note(int* last, int a, int b, int c) {
    last[0] = a;
    last[1] = b;
    last[2] = c;
}

}  // namespace

// Fills the same values as the drawing module's function of this name. Both define it, so one
// program can link only one of them.
void CopySprDToSpr2(DISP_SPRT2* sprite, const SPRT_DAT2* data) {
    *sprite = DISP_SPRT2{};
    sprite->u_min = static_cast<uint16_t>(static_cast<int>(data->u_min * 16.0f));
    sprite->v_min = static_cast<uint16_t>(static_cast<int>(data->v_min * 16.0f));
    sprite->u_max = static_cast<uint16_t>(static_cast<int>(data->u_max * 16.0f));
    sprite->v_max = static_cast<uint16_t>(static_cast<int>(data->v_max * 16.0f));
    sprite->sw = data->sw;
    sprite->sh = data->sh;
    sprite->x = data->x;
    sprite->y = data->y;
    // The nearest priority, 0, gives the largest depth; 5 gives 0xFFFFA.
    sprite->z = 0xFFFFF - (data->pri & 0xFFFFF);
    sprite->scale_x = sprite->scale_y = 1.0f;
    sprite->prim = 0x154;
    sprite->tex0 = data->tex0;
    sprite->tex1 = 0x161;
    sprite->texa = 0x8000008000;
    sprite->alpha_reg = 0x8000000044;
    sprite->zbuf = 0x10A000118;
    sprite->test = 0x30003;
    sprite->clamp = 5;
    sprite->pri = data->pri;
    sprite->r = sprite->g = sprite->b = 0x80;
    sprite->alpha = data->alpha;
}

void DispSprD2(DISP_SPRT2* sprite) {
    g_calls.sprites += 1;
    // Keeps a copy of the record, so the caller may change or discard its own afterwards.
    g_calls.last_sprite = *sprite;
}

int LocalCopyLtoB(int layout, int which, int tbp) {
    g_calls.copy_ltob += 1;
    Note(g_calls.last_ltob, layout, which, tbp);
    // No pixels move, and the result is 0, where the real copy returns 1.
    return 0;
}

int LocalCopyBtoL(int layout, int which, int tbp) {
    g_calls.copy_btol += 1;
    Note(g_calls.last_btol, layout, which, tbp);
    return 0;
}

int LocalCopyLtoL(int row, int src, int dst) {
    g_calls.copy_ltol += 1;
    Note(g_calls.last_ltol, row, src, dst);
    return 0;
}

// Returns the live counters by reference, so a caller can also clear them between checks.
G2dDrawCalls& G2dDrawGetCalls() { return g_calls; }
