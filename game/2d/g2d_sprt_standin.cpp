/*
 * Builds a full draw record from a constant sprite descriptor, and logs draw requests in one
 * shared record instead of drawing them.
 */
#include "game/2d/g2d_sprt_standin.h"

void CopySprDToSpr(DISP_SPRT* s, const SPRT_DAT* d) {
    *s = DISP_SPRT{};
    s->flip = d->flip;
    s->u = d->u;
    s->v = d->v;
    s->w = d->w;
    s->h = d->h;
    s->x = static_cast<float>(d->x);
    s->y = static_cast<float>(d->y);
    // Depth is inverted within 20 bits: pri 0 gives 0xFFFFF, pri 0xFFFFF gives 0, and higher bits
    // are dropped.
    s->z = 0xFFFFF - (d->pri & 0xFFFFF);
    s->scale_x = s->scale_y = 1.0f;
    s->prim = 0x154;
    s->tex0 = d->tex0;
    s->tex1 = static_cast<uint64_t>(d->filter) << 5 | 0x141;
    s->texa = 0x8000008000;
    s->alpha_reg = 0x8000000044;
    s->zbuf = 0x10A000118;
    s->test = 0x30003;
    s->pri = d->pri;
    s->r = s->g = s->b = 0x80;
    s->alpha = d->alpha;
}

G2dSprtStandinCalls& G2dSprtStandinLast() {
    static G2dSprtStandinCalls calls;
    return calls;
}

void DispSprD(DISP_SPRT* sprite) {
    G2dSprtStandinLast().count += 1;
    G2dSprtStandinLast().last = *sprite;
}
