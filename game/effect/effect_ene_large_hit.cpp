// The large hit: its 50 kinds, two slots with their captures, and the fan.
#include "game/effect/effect_ene_large_hit.h"

#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_pdef_calc.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libgraph.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_renderer.h"

// clang-format off
const ENE_DMG_LARGE_HIT_PARAMETER LargeHitParameter[LARGE_HIT_PARAMETER_NUM] = {
    // col_in, col_out, grid_w, grid_h, size, end_scale, frames, push, dist, angle, cap_interval, cap_count, blend
    {{222, 206, 255, 60}, {121, 188, 243, 0}, 60, 15, 68, 120, 30, 16, 901, 3600, 2, 2, {0, 2, 0, 1, 0}},  // 0
    {{188, 216, 255, 95}, {255, 201, 255, 48}, 39, 15, 101, 472, 29, 259, 971, 3600, 2, 2, {0, 1, 0, 1, 0}},  // 1
    {{233, 227, 191, 64}, {233, 227, 191, 9}, 17, 15, 95, 284, 15, 327, 975, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 2
    {{241, 189, 113, 0}, {241, 189, 113, 0}, 17, 15, 100, 167, 46, 0, 1000, 3600, 1, 2, {0, 2, 0, 1, 0}},  // 3
    {{100, 68, 146, 125}, {73, 75, 78, 0}, 17, 15, 100, 176, 35, 0, 940, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 4
    {{73, 72, 73, 13}, {73, 72, 73, 0}, 17, 15, 100, 169, 33, 948, 946, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 5
    {{203, 154, 93, 28}, {203, 154, 93, 0}, 17, 15, 100, 961, 8, 13, 946, 3600, 1, 6, {0, 2, 0, 1, 0}},  // 6
    {{116, 125, 180, 89}, {116, 125, 180, 26}, 17, 15, 100, 740, 31, 625, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 7
    {{203, 154, 93, 30}, {203, 154, 93, 25}, 17, 15, 100, 961, 8, 13, 946, 3600, 1, 6, {0, 2, 0, 1, 0}},  // 8
    {{116, 125, 180, 80}, {116, 125, 180, 25}, 17, 15, 100, 740, 31, 625, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 9
    {{203, 154, 93, 40}, {207, 154, 93, 30}, 17, 15, 100, 961, 8, 13, 946, 3701, 1, 6, {0, 2, 0, 1, 0}},  // 10
    {{116, 125, 180, 92}, {116, 125, 180, 29}, 17, 15, 100, 740, 31, 625, 992, 3500, 1, 1, {0, 2, 0, 1, 0}},  // 11
    {{145, 152, 111, 30}, {175, 175, 114, 11}, 17, 15, 101, 30, 11, 0, 974, 3600, 0, 0, {0, 2, 0, 1, 0}},  // 12
    {{156, 153, 107, 30}, {172, 161, 111, 35}, 17, 15, 104, 308, 29, 62, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 13
    {{145, 152, 111, 50}, {175, 175, 114, 11}, 17, 15, 101, 30, 11, 0, 974, 3600, 2, 2, {0, 2, 0, 1, 0}},  // 14
    {{156, 153, 107, 38}, {169, 161, 111, 40}, 17, 15, 104, 308, 29, 62, 992, 3600, 2, 8, {0, 2, 0, 1, 0}},  // 15
    {{145, 152, 111, 60}, {175, 175, 114, 11}, 17, 15, 98, 209, 17, 320, 1001, 3651, 2, 2, {0, 2, 0, 1, 0}},  // 16
    {{156, 153, 107, 40}, {169, 161, 111, 60}, 17, 15, 104, 308, 29, 62, 992, 3550, 2, 8, {0, 2, 0, 1, 0}},  // 17
    {{100, 158, 126, 145}, {100, 158, 126, 0}, 17, 15, 100, 100, 33, 0, 1000, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 18
    {{116, 163, 159, 255}, {116, 127, 159, 0}, 17, 15, 100, 501, 35, 636, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 19
    {{255, 247, 175, 108}, {255, 233, 177, 255}, 17, 15, 100, 105, 31, 0, 1001, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 20
    {{116, 127, 159, 39}, {116, 127, 159, 43}, 17, 15, 100, 231, 1, 0, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 21
    {{206, 101, 63, 81}, {196, 119, 114, 60}, 17, 15, 101, 171, 4, 27, 974, 3654, 2, 2, {0, 2, 0, 1, 0}},  // 22
    {{234, 110, 107, 70}, {255, 114, 111, 50}, 17, 15, 104, 308, 9, 62, 992, 3483, 5, 6, {0, 2, 0, 1, 0}},  // 23
    {{206, 101, 63, 80}, {196, 119, 114, 60}, 17, 15, 101, 171, 4, 27, 974, 3654, 2, 2, {0, 2, 0, 1, 0}},  // 24
    {{234, 110, 107, 70}, {255, 114, 111, 80}, 17, 15, 104, 308, 9, 62, 992, 3483, 5, 6, {0, 2, 0, 1, 0}},  // 25
    {{206, 101, 63, 200}, {196, 119, 114, 100}, 17, 15, 101, 171, 4, 27, 974, 3654, 2, 2, {0, 2, 0, 1, 0}},  // 26
    {{234, 110, 107, 81}, {255, 114, 111, 101}, 17, 15, 104, 308, 9, 62, 992, 3483, 5, 6, {0, 2, 0, 1, 0}},  // 27
    {{114, 152, 111, 32}, {126, 175, 114, 0}, 17, 15, 101, 10, 8, 1, 985, 3600, 0, 0, {0, 2, 0, 1, 0}},  // 28
    {{114, 153, 107, 194}, {103, 161, 111, 123}, 17, 15, 104, 308, 8, 881, 992, 3600, 1, 0, {0, 2, 0, 1, 0}},  // 29
    {{114, 152, 111, 153}, {126, 175, 114, 0}, 17, 15, 101, 10, 11, 0, 974, 3600, 2, 2, {0, 2, 0, 1, 0}},  // 30
    {{114, 153, 107, 113}, {103, 161, 111, 0}, 17, 15, 104, 308, 10, 62, 992, 3600, 2, 3, {0, 2, 0, 1, 0}},  // 31
    {{114, 152, 111, 153}, {126, 175, 114, 0}, 17, 15, 101, 10, 11, 0, 974, 3600, 2, 2, {0, 2, 0, 1, 0}},  // 32
    {{114, 153, 107, 113}, {103, 161, 111, 0}, 17, 15, 104, 308, 10, 62, 992, 3600, 2, 3, {0, 2, 0, 1, 0}},  // 33
    {{255, 247, 193, 94}, {255, 233, 204, 255}, 17, 15, 180, 100, 83, 0, 1001, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 34
    {{116, 127, 159, 39}, {116, 127, 159, 43}, 17, 15, 262, 312, 1, 0, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 35
    {{184, 255, 193, 0}, {188, 255, 182, 255}, 17, 15, 98, 209, 17, 320, 1001, 3600, 2, 2, {0, 2, 0, 1, 0}},  // 36
    {{133, 226, 159, 0}, {144, 233, 159, 154}, 17, 15, 100, 336, 10, 351, 992, 3600, 2, 2, {0, 2, 0, 1, 0}},  // 37
    {{93, 154, 203, 12}, {93, 154, 203, 0}, 17, 15, 100, 961, 8, 13, 946, 3600, 1, 6, {0, 2, 0, 1, 0}},  // 38
    {{116, 111, 116, 100}, {180, 125, 116, 0}, 17, 15, 100, 740, 31, 625, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 39
    {{93, 154, 203, 40}, {93, 154, 203, 33}, 17, 15, 100, 961, 8, 13, 946, 3600, 1, 6, {0, 2, 0, 1, 0}},  // 40
    {{116, 100, 116, 100}, {180, 125, 116, 0}, 17, 15, 100, 740, 31, 625, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 41
    {{93, 154, 203, 84}, {93, 154, 207, 84}, 17, 15, 100, 961, 8, 13, 946, 3600, 1, 6, {0, 2, 0, 1, 0}},  // 42
    {{116, 100, 116, 100}, {180, 125, 116, 0}, 17, 15, 100, 740, 31, 625, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 43
    {{152, 55, 223, 11}, {148, 52, 223, 100}, 17, 15, 100, 961, 8, 13, 946, 3600, 1, 6, {0, 2, 0, 1, 0}},  // 44
    {{172, 154, 156, 70}, {130, 128, 125, 60}, 17, 15, 100, 740, 31, 625, 992, 3600, 1, 1, {0, 2, 0, 1, 0}},  // 45
    {{152, 55, 223, 11}, {148, 52, 223, 120}, 17, 15, 100, 961, 8, 13, 946, 3303, 1, 6, {0, 2, 0, 1, 0}},  // 46
    {{172, 154, 156, 80}, {130, 128, 125, 70}, 17, 15, 100, 740, 31, 625, 992, 3906, 1, 1, {0, 2, 0, 1, 0}},  // 47
    {{152, 55, 223, 11}, {148, 52, 223, 144}, 17, 15, 100, 961, 8, 13, 946, 3312, 1, 6, {0, 2, 0, 1, 0}},  // 48
    {{172, 154, 156, 91}, {130, 128, 125, 87}, 17, 15, 100, 740, 31, 625, 992, 3906, 1, 1, {0, 2, 0, 1, 0}},  // 49
};
// clang-format on

ENE_DMG_LARGE_HIT_CTRL EneDmgLargeHitCtrl;

namespace {

constexpr float kPi = 3.14159265358979f;

// The single buffer at LARGE_HIT_CAPTURE_ADDR is overwritten each time, and
// EneDmgLargeHitEffectDisp reads it back for both slots, so a new capture changes the picture of
// every hit still running.
void Capture() { LocalCopyLtoBAdrs(1, LARGE_HIT_CAPTURE_ADDR, LARGE_HIT_CAPTURE_SRC); }

// Only slot 0 decides when to capture; a hit in slot 1 is drawn from whatever picture the shared
// buffer holds.
void Captures() {
    if (!EneDmgLargeHitCtrl.active[0]) return;
    ENE_DMG_LARGE_HIT& s = EneDmgLargeHitCtrl.slot[0];
    // cnt stays 0 through the delay frame and the first drawn frame, so a new hit captures on
    // both. Neither capture is charged to cap_count.
    if (s.cnt == 0) {
        Capture();
    } else if (s.cap_count != 0 && s.cap_interval != 0 && s.cnt % s.cap_interval == 0) {
        Capture();
        --s.cap_count;
    }
}

// Runs one frame of a slot: derives every animated value from cnt, draws, then advances. Nothing
// is accumulated from frame to frame, so each value depends only on t and the record's start
// values.
void StepSlot(int i) {
    if (!EneDmgLargeHitCtrl.active[i]) return;
    ENE_DMG_LARGE_HIT& s = EneDmgLargeHitCtrl.slot[i];
    if (s.delay > 0) {
        --s.delay;
        return;
    }
    // t starts at 0 and stops just short of 1, because cnt is raised after the draw: a 30-frame
    // hit is drawn with cnt 0 to 29, ending at 29/30. With frames 0, t is 0 and the slot is drawn
    // once before it retires.
    const float t = s.frames != 0 ? static_cast<float>(s.cnt) / static_cast<float>(s.frames) : 0.0f;
    // Only the fan centre moves along the plane's z axis; the ring stays at z 0, so the flat
    // picture turns into a shallow cone as the hit goes on.
    s.center[2] = -s.push * t;
    // The fade starts from the untouched alpha_in, not from col_in[3], which this line overwrites;
    // reading the faded value back would compound the fade. Kind 0 has alpha 60, so at cnt 15 of
    // 30 it gives 30.
    s.col_in[3] = static_cast<uint8_t>(static_cast<uint32_t>(static_cast<float>(s.alpha_in) * (1.0f - t)));
    s.col_out[3] = static_cast<uint8_t>(static_cast<uint32_t>(static_cast<float>(s.alpha_out) * (1.0f - t)));
    float turn = s.angle * t;
    // sceVu0RotMatrixZ expects an angle from -pi to pi. One correction by a full turn is enough
    // while the table stays within 540 degrees either way. Kind 47 turns 306 degrees: at t 30/31
    // that is about 296, which becomes about -64.
    if (turn > kPi) turn -= 2.0f * kPi;
    else if (turn < -kPi) turn += 2.0f * kPi;
    // Goes linearly from 1 towards end_scale: kind 0 ends near 1.2 and passes 1.1 at half time,
    // while kind 12, with 0.3, shrinks.
    const float scale = 1.0f + (s.end_scale - 1.0f) * t;
    // The draw reads the centre and both colours from the slot itself, so they must be updated
    // before this call; only scale and turn are passed.
    EneDmgLargeHitEffectDisp(i, scale, turn);
    s.cnt += 1;
    if (s.cnt >= s.frames) EneDmgLargeHitCtrl.active[i] = 0;
}

// The plane that faces the camera `dist` in front of it.
void PlaneMatrix(float (*m)[4], float dist) {
    // The origin lies on the view axis, so the fan centre starts in the middle of the view and its
    // push moves it along that axis.
    const float* pos = gra3dcamGetPosition();
    const float* dir = gra3dcamGetDirection();
    float origin[4];
    for (int k = 0; k < 3; ++k) origin[k] = pos[k] + dir[k] * dist;
    origin[3] = 1.0f;
    float rx = 0.0f, ry = 0.0f;
    Vector2Rot(dir, &rx, &ry);
    // The order matters: X turn, then Y turn, and the translation last. Each rotation call also
    // turns the translation row, so translating earlier would swing the origin around the world
    // origin.
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, rx);
    sceVu0RotMatrixY(m, m, ry);
    sceVu0TransMatrix(m, m, origin);
}

// The ring around the plane's rectangle after the centre; the count.
int FanVertices(const ENE_DMG_LARGE_HIT& s, float (*v)[4]) {
    // Kind 0 has size 0.68, which gives a rectangle of about 2.18 by 1.52. The count returned is 2
    // * grid_w + 2 * grid_h - 2: 148 for its 60 x 15 grid, 62 for the common 17 x 15.
    const float w = 3.2f * s.size, h = 2.24f * s.size;
    const int gw = static_cast<int>(s.grid_w), gh = static_cast<int>(s.grid_h);
    // A grid of one point has no step; the test keeps gw - 1 from being a zero divisor.
    const float sx = gw > 1 ? w / static_cast<float>(gw - 1) : 0.0f;
    const float sy = gh > 1 ? h / static_cast<float>(gh - 1) : 0.0f;
    // Vertex 0 must be the centre, since EneDmgLargeHitMakePacket builds every triangle from it
    // and gives it the inner colour.
    std::memcpy(v[0], s.center, sizeof v[0]);
    int n = 1;
    auto put = [&](float x, float y) {
        // Vertices past the limit are dropped, because the caller's arrays hold LARGE_HIT_FAN_MAX
        // entries. The largest table grid needs 148.
        if (n >= LARGE_HIT_FAN_MAX) return;
        v[n][0] = x, v[n][1] = y, v[n][2] = 0.0f, v[n][3] = 1.0f;
        ++n;
    };
    // The first three sides leave out their end corner, which the next side supplies, so no corner
    // is doubled.
    for (int i = 0; i < gw - 1; ++i) put(-w / 2 + sx * static_cast<float>(i), -h / 2);
    for (int i = 0; i < gh - 1; ++i) put(w / 2, -h / 2 + sy * static_cast<float>(i));
    for (int i = 0; i < gw - 1; ++i) put(w / 2 - sx * static_cast<float>(i), h / 2);
    // The last side runs one point further and ends on (-w/2, -h/2), the first ring vertex again.
    // Without that repeat the fan would have a gap of one triangle.
    for (int i = 0; i < gh; ++i) put(-w / 2, h / 2 - sy * static_cast<float>(i));
    return n;
}

}  // namespace

// A to D take two bits each from bit 0 up and FIX takes bits 32 to 39, hence the widening to 64
// bits before the shift. The table's {0, 2, 0, 1, 0} packs to 0x48, source times its alpha added
// to the screen; kind 1's {0, 1, 0, 1, 0} packs to 0x44, an ordinary alpha mix.
uint64_t EffPackBlend(const int32_t* b) {
    return (uint64_t(b[0] & 3)) | (uint64_t(b[1] & 3) << 2) | (uint64_t(b[2] & 3) << 4) | (uint64_t(b[3] & 3) << 6) |
           (uint64_t(b[4] & 0xFF) << 32);
}

int EneDmgLargeHitReq(int kind) {
    // A kind outside the table would mark a slot active without filling it.
    if (kind < 0 || kind >= LARGE_HIT_PARAMETER_NUM) return 0;
    ENE_DMG_LARGE_HIT_CTRL& c = EneDmgLargeHitCtrl;
    // Slot 0 is preferred whenever it is free, even if slot 1 is still running, so a later hit can
    // be drawn beneath an older one.
    const int i = !c.active[0] ? 0 : (!c.active[1] ? 1 : -1);
    if (i < 0) return 0;
    c.active[i] = 1;
    EneDmgLargeHitInit(&c.slot[i], &LargeHitParameter[kind]);
    // This has to follow the init, which zeroes the whole slot. StepSlot uses up the one-frame
    // delay without drawing, while Captures already takes the picture.
    c.slot[i].delay = 1;
    return 1;
}

// Turns the table's integers into working units. It does not set the active flag or the delay;
// those belong to the caller.
void EneDmgLargeHitInit(ENE_DMG_LARGE_HIT* s, const ENE_DMG_LARGE_HIT_PARAMETER* r) {
    if (s == nullptr || r == nullptr) return;
    std::memset(s, 0, sizeof *s);
    for (int k = 0; k < 4; ++k) {
        s->col_in[k] = static_cast<uint8_t>(r->col_in[k]);
        s->col_out[k] = static_cast<uint8_t>(r->col_out[k]);
    }
    // The start alphas are kept apart because StepSlot overwrites the fourth colour byte on each
    // drawn frame.
    s->alpha_in = static_cast<uint32_t>(r->col_in[3]);
    s->alpha_out = static_cast<uint32_t>(r->col_out[3]);
    s->blend = EffPackBlend(r->blend);
    s->size = static_cast<float>(r->size) / 100.0f;
    s->end_scale = static_cast<float>(r->end_scale) / 100.0f;
    s->push = static_cast<float>(r->push) / 250.0f;
    // Kind 0's 901 becomes 3.604 units in front of the camera.
    s->dist = static_cast<float>(r->dist) / 250.0f;
    // The stored angle is offset by 3600 so that turns both ways stay positive: 3600 is no turn,
    // and 3500 is -100 degrees, about -1.745 radians.
    s->angle = static_cast<float>(r->angle - 3600) * kPi / 180.0f;
    s->grid_w = static_cast<uint32_t>(r->grid_w);
    s->grid_h = static_cast<uint32_t>(r->grid_h);
    s->frames = static_cast<uint32_t>(r->frames);
    s->cap_interval = static_cast<uint32_t>(r->cap_interval);
    s->cap_count = static_cast<uint32_t>(r->cap_count);
    s->cnt = 0;
    s->center[0] = s->center[1] = s->center[2] = 0.0f;
    // w must be 1 for the plane's translation to apply to the centre; FanVertices copies all four
    // components.
    s->center[3] = 1.0f;
}

// The slot contents stay as they were; the next request wipes them in EneDmgLargeHitInit.
void EneDmgLargeHitStopAll() { EneDmgLargeHitCtrl.active[0] = EneDmgLargeHitCtrl.active[1] = 0; }

// Captures come first so that both slots draw from this frame's picture, and slot 1 is drawn after
// slot 0.
void EneDmgLargeHitMain() {
    Captures();
    StepSlot(0);
    StepSlot(1);
}

// Lays the fan out twice: once unzoomed, to find which screen point each vertex covers, and once
// zoomed and turned, to draw it. The difference between the two is the visible distortion; at
// scale 1 and turn 0 the picture lies where it was taken.
void EneDmgLargeHitEffectDisp(int slot, float scale, float turn) {
    if (slot < 0 || slot > 1) return;
    const ENE_DMG_LARGE_HIT& s = EneDmgLargeHitCtrl.slot[slot];
    // The captured picture has to be back in local memory at the texture's block before the fan is
    // drawn with it.
    LocalCopyBtoLAdrs(1, LARGE_HIT_CAPTURE_ADDR, LARGE_HIT_TEX_BLOCK);
    Vu0Matrix plane, proj;
    PlaneMatrix(plane, s.dist);
    const GRA3DCAMERA* cam = gra3dGetCamera();
    sceVu0MulMatrix(proj, cam->worldScreen, plane);
    float left = 0.0f, top = 0.0f, right = 640.0f, bottom = 448.0f;
    Vantor_RendererGetViewBounds(&left, &top, &right, &bottom);
    // The bounds become the last pixel inside the view, so that the clamp below cannot reach one
    // pixel past it.
    right -= 1.0f;
    bottom -= 1.0f;

    // Static work arrays, overwritten by every call, so two draws must not overlap.
    static float v[LARGE_HIT_FAN_MAX][4];
    static float stq[LARGE_HIT_FAN_MAX][4];
    const int n = FanVertices(s, v);
    for (int i = 0; i < n; ++i) {
        int p[4];
        sceVu0RotTransPers(p, proj, v[i], 0);
        // The projection gives GS coordinates in sixteenths of a pixel around 2048. A point at the
        // screen centre has p[0] 32768, which is 2048 and then 320; the vertical offset brings
        // 2048 to 224 in the same way.
        float x = static_cast<float>(p[0]) / 16.0f - 1728.0f, y = static_cast<float>(p[1]) / 16.0f - 1824.0f;
        // Vertices beyond the view sample its edge instead of texels outside the picture.
        x = x < left ? left : (x > right ? right : x);
        y = y < top ? top : (y > bottom ? bottom : y);
        // Full-size pixels over 1024 x 512 give the same fractions as half-size pixels over 512 x
        // 256: the screen centre (320, 224) becomes (0.3125, 0.4375). Q is 1, so the later
        // division changes nothing.
        stq[i][0] = x / 1024.0f, stq[i][1] = y / 512.0f, stq[i][2] = 1.0f, stq[i][3] = 0.0f;
    }
    Vu0Matrix zoom, fan;
    sceVu0UnitMatrix(zoom);
    // z is scaled too, so the centre's push grows or shrinks along with the picture.
    for (int r = 0; r < 3; ++r) zoom[r][r] = scale;
    sceVu0RotMatrixZ(zoom, zoom, turn);
    // The zoom is applied in plane space before the plane is placed, which keeps the scaling and
    // turning about the fan's own centre rather than the world origin.
    sceVu0MulMatrix(fan, plane, zoom);
    const GS_REG_SET regs[] = {{s.blend, GS_REG_ALPHA_1},
                               {0x161, GS_REG_TEX1_1},
                               {5, GS_REG_CLAMP_1},
                               {0x3000D, GS_REG_TEST_1},
                               {0x10A000118ull, GS_REG_ZBUF_1}};
    // EneDmgLargeHitMakePacket sets no registers itself, so the slot's blend and the other drawing
    // state must be in place first.
    SetGsRegsCached(regs, 5, 1);
    EneDmgLargeHitMakePacket(v, n, fan, s.col_in, s.col_out, stq, LARGE_HIT_TEX0);
}

void EneDmgLargeHitMakePacket(const float (*vertices)[4], int n, const float (*matrix)[4], const uint8_t* col_in,
                              const uint8_t* col_out, const float (*stq)[4], uint64_t tex0) {
    if (n < 1 || vertices == nullptr || matrix == nullptr || stq == nullptr) return;
    // The static arrays below hold this many vertices; a longer fan loses its tail.
    if (n > LARGE_HIT_FAN_MAX) n = LARGE_HIT_FAN_MAX;
    const GRA3DCAMERA* cam = gra3dGetCamera();
    Vu0Matrix screen, clip;
    // Two products are needed: the screen matrix gives the drawing position, the clip matrix tells
    // whether a vertex is outside the view.
    sceVu0MulMatrix(screen, cam->worldScreen, matrix);
    sceVu0MulMatrix(clip, cam->worldClip, matrix);
    struct Projected {
        float x, y, s, t;
        int clip;
    };
    static Projected p[LARGE_HIT_FAN_MAX];
    for (int i = 0; i < n; ++i) {
        int32_t out[4];
        p[i].clip = CalcPartsDeformXYZ(out, vertices[i], screen, clip, nullptr);
        p[i].x = static_cast<float>(out[0]) / 16.0f - 1728.0f;
        p[i].y = static_cast<float>(out[1]) / 16.0f - 1824.0f;
        // A zero Q is taken as 1, so S and T pass through instead of being divided by zero.
        const float q = stq[i][2] != 0.0f ? stq[i][2] : 1.0f;
        p[i].s = stq[i][0] / q;
        p[i].t = stq[i][1] / q;
    }
    if (n < 3) return;
    // A fan of n vertices has n - 2 triangles, written out with three vertices each: at most 762,
    // and 180 for a 62-vertex fan.
    constexpr int kMaxVerts = 3 * (LARGE_HIT_FAN_MAX - 2);
    static float pos[kMaxVerts * 2], uv[kMaxVerts * 2];
    static uint8_t col[kMaxVerts * 4];
    int count = 0;
    auto put = [&](int i, const uint8_t* c) {
        pos[2 * count] = p[i].x, pos[2 * count + 1] = p[i].y;
        uv[2 * count] = p[i].s, uv[2 * count + 1] = p[i].t;
        std::memcpy(&col[4 * count], c, 4);
        ++count;
    };
    for (int k = 1; k <= n - 2; ++k) {
        // A triangle is dropped only when all three vertices are flagged; one with a single
        // unflagged vertex is submitted whole.
        if (p[0].clip != 0 && p[k].clip != 0 && p[k + 1].clip != 0) continue;
        // The centre gets the inner colour and both ring vertices the rim colour, so tint and
        // alpha blend outwards across each triangle.
        put(0, col_in);
        put(k, col_out);
        put(k + 1, col_out);
    }
    if (count == 0) return;
    sceGsTex0 t;
    // Copies the 64 register bits into the structure the renderer takes, without reading them
    // through a pointer of another type.
    std::memcpy(&t, &tex0, sizeof t);
    // count is the number of vertices, not of triangles.
    Vantor_RendererDrawTexturedTriangles2D(&t, pos, uv, col, nullptr, count, 1, 1, 0);
}

// The pointer leads into the constant table, so it stays valid and must not be freed; callers have
// to test for null.
const ENE_DMG_LARGE_HIT_PARAMETER* EffEneDmgLargeHitParameterPtrGet(int n) {
    if (n < 0 || n >= LARGE_HIT_PARAMETER_NUM) return nullptr;
    return &LargeHitParameter[n];
}
