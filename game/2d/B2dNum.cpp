/*
 * Draws integers with glyph rectangles read from the items of a loaded layout. B2dNumSetFont fills
 * the one shared font, B2dNumSetTex selects its texture and B2dNumDraw then places glyphs from
 * right to left through B2dNumPutGlyph. The calls must come in that order, since each relies on
 * the font or texture state left by the one before.
 */
#include "game/2d/B2dNum.h"

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpDraw.h"
#include "game/2d/BpTex.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_renderer.h"

#include <cstdlib>
#include <cstring>

B2D_NUM_FONT b2d_num_font;

namespace {

constexpr size_t kNameMax = 250;

B2D_NUM_GLYPH GlyphOf(const B2D_ITEM* item) {
    if (!item) return B2D_NUM_GLYPH{};
    return B2D_NUM_GLYPH{item->parts[B2D_PART_U].current, item->parts[B2D_PART_V].current,
                         item->parts[B2D_PART_W].current, item->parts[B2D_PART_H].current};
}

}  // namespace

int B2dNumSetFont(int handle, const char* digit_name, const char* separator_name) {
    // Starts from an empty font, so no glyph or separator flag of the previous one remains.
    b2d_num_font = B2D_NUM_FONT{};
    b2d_num_font.handle = handle;
    char name[kNameMax + 1] = {};
    if (digit_name) std::strncpy(name, digit_name, kNameMax);
    const size_t n = std::strlen(name);
    // With "num0" the items looked up are "num0" to "num9". An empty name skips the loop, which
    // also keeps n - 1 in range.
    for (int d = 0; d < 10 && n > 0; ++d) {
        name[n - 1] = static_cast<char>('0' + d);
        const B2D_ITEM* item = B2dCtlFindItemByName(handle, name);
        b2d_num_font.digit[d] = GlyphOf(item);
        if (d == 0 && item) b2d_num_font.tex = item->parts[B2D_PART_TEX].current;
    }
    if (separator_name) {
        b2d_num_font.separator = GlyphOf(B2dCtlFindItemByName(handle, separator_name));
        b2d_num_font.flags |= 1;
    }
    return 0;
}

void B2dNumSetTex() {
    B2D_HOOK_ARGS a{};
    a.slot[0] = b2d_num_font.handle;
    a.slot[1] = b2d_num_font.tex;
    BpTexSetFunc(&a);
}

void* B2dNumPutGlyph(void* packet, const B2D_NUM_GLYPH* g, int x, int y, int alpha) {
    const uint32_t rgba = 0x808080u | uint32_t(alpha & 0xFF) << 24;
    BpPacketSprite(rgba, g->u, g->v, x - g->w, y - g->h, g->u + g->w, g->v + g->h, x, y, 100);
    const float l = float(x - g->w), r = float(x), t = float(y - g->h), b = float(y);
    // Corners run top left, top right, bottom left, bottom right; the texture corners below must
    // keep the same order.
    const float pos[8] = {l, t, r, t, l, b, r, b};
    const float tu = float(g->u), tv = float(g->v), tr = float(g->u + g->w), tb = float(g->v + g->h);
    const float tex[8] = {tu, tv, tr, tv, tu, tb, tr, tb};
    const uint64_t v = BpTexGetHostTex0();
    sceGsTex0 tex0;
    std::memcpy(&tex0, &v, 8);
    Vantor_RendererSetGs2dDepth(100);
    Vantor_RendererDrawTexturedQuadClamp(&tex0, GetGsRegCached(GS_REG_TEX1_1), pos, tex,
                                         static_cast<int32_t>(*GetGsRegCached(GS_REG_CLAMP_1)), 128, 128, 128,
                                         static_cast<uint8_t>(alpha));
    return packet;
}

int B2dNumDraw(int value, int x, int y, int alpha, int min_length) {
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in 32 bits. The sign is not drawn.
    uint32_t n = static_cast<uint32_t>(std::llabs(static_cast<long long>(value)));
    int drawn = 0, group = 0;
    for (;;) {
        const B2D_NUM_GLYPH& g = b2d_num_font.digit[n % 10];
        B2dNumPutGlyph(nullptr, &g, x, y, alpha);
        x -= g.w;
        // Ends a plain 0 when no minimum length is asked for, after its single glyph.
        if (n == 0 && drawn >= min_length) break;
        // A separator needs further digits to its left: 123 gets none, 1234 gets one once 2 is
        // drawn, and padding zeros get none.
        if (++group == 3 && (b2d_num_font.flags & 1) && n / 10 != 0) {
            const B2D_NUM_GLYPH& s = b2d_num_font.separator;
            B2dNumPutGlyph(nullptr, &s, x, y, alpha);
            x -= s.w;
            ++drawn;
            group = 0;
            n /= 10;
            continue;
        }
        ++drawn;
        if (n / 10 == 0 && drawn >= min_length) break;
        n /= 10;
    }
    return 0;
}
