// Room dust, motes and menu snow.
#include "game/effect/effect_map_part.h"

#include <cmath>
#include <cstring>

#include "game/common/single_link_list.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_host.h"
#include "game/effect/effect_obj.h"
#include "game/effect/effect_preset.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/map/MapLoad.h"
#include "game/system/sys_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_log.h"

// Each cell's body is one EFF_MAP_PART, and the particle block its part points to belongs to the
// set, so a set's block is freed before its cell is removed.
SINGLE_LINK_LIST eff_map_part_list;

namespace {

constexpr int MpkSnowCount = 1200;

float MpRand() { return GetRandValF(1.0f); }
float MpRandRange(float lo, float hi) { return lo + MpRand() * (hi - lo); }

EFF_MAP_PART* MpSetOf(SLL_CELL* c) { return static_cast<EFF_MAP_PART*>(SingleLinkListCellBodyPtr(c)); }

int MpFadeInFrames() { return GetPALMode() ? 100 : 120; }

// The y of a kind-0 or kind-1 particle: random between the land height and
// the set's origin while the set is first filled, else the origin plus the
// offset.
float MpDustY(const EFF_MAP_PART& s, const float* ofs) {
    // Y grows downward here: falling adds to it and a landing height is a larger y than the air
    // above. layer_y is left out because the callers add it after placing.
    return s.placed ? s.pos[1] + ofs[1] : MpRandRange(s.land_y, s.pos[1]);
}
// Snow enters one set height above the origin once the set is filled. With the menu's origin at 0
// and size 100 that is y -100, while the first fill spreads flakes from there down to land_y 43,
// so the snow does not begin as a single sheet.
float MpSnowY(const EFF_MAP_PART& s) {
    const float top = s.pos[1] - s.size[1];
    return s.placed ? top : MpRandRange(s.land_y, top);
}

void MpPlaceAt(const EFF_MAP_PART& s, EFF_MAP_PARTICLE& p, const float* ofs, float y) {
    p.pos[0] = s.pos[0] + ofs[0];
    p.pos[1] = y;
    p.pos[2] = s.pos[2] + ofs[2];
    p.pos[3] = s.pos[3];
}

// Rolls everything about a record-driven particle except its place and alpha. The fall is stored
// in tenths, and shrink is a factor applied to the size every frame, so 1 keeps the size.
void EffMapPartPrmMotion(const EFF_MAP_PART_PRM& r, EFF_MAP_PARTICLE& p) {
    for (int k = 0; k < 4; ++k) p.wander_vel[k] = 0.0f;
    for (int k = 0; k < 3; ++k) p.vel[k] = r.vel_base[k] + MpRand() * r.vel_range[k];
    p.vel[3] = 0.0f;
    p.fall = (r.fall_base + MpRand() * r.fall_range) * 0.1f;
    p.size_w = p.size_h = r.size_base + MpRand() * r.size_range;
    p.shrink = r.shrink;
    for (int k = 0; k < 3; ++k) p.rgb[k] = r.rgb[k];
}

// The remainder bounds only the random part, not the base. Base 40 with a draw of 20 gives 60,
// while a draw of 280 wraps to 24 and gives 64.
int MpDustAlpha(int base, int range) { return base + (static_cast<int>(MpRand() * static_cast<float>(range)) % 256); }

// Setups: kinds 0 and 1 from the record, kind 2 fixed.
void EffMapPart0Setup(EFF_MAP_PART& s) {
    // Needs a record, which EffMapPartCreate supplies for kinds 0 and 1 only. The record's land is
    // a height above zero, so its sign is turned for the downward y: land 50 becomes land_y -50.
    // Wander is stored in hundredths.
    const EFF_MAP_PART_PRM& r = *s.prm;
    for (int k = 0; k < 3; ++k) s.size[k] = r.size[k], s.wander[k] = r.wander[k] * 0.01f;
    s.size[3] = s.wander[3] = 0.0f;
    s.land_y = -r.land;
    s.wander_rate = r.wander_rate;
    s.speed_rate = r.speed_rate;
    s.alpha_reg = 68;
    s.test_reg = 0x5000B;
}
void EffMapPart1Setup(EFF_MAP_PART& s) { EffMapPart0Setup(s); }
// Uses constants only, because prm is null for kind 2.
void EffMapPart2Setup(EFF_MAP_PART& s) {
    const float size[4] = {188, 100, 210, 0}, wander[4] = {0.0015f, 0.0014f, 0.0016f, 0};
    std::memcpy(s.size, size, sizeof size);
    std::memcpy(s.wander, wander, sizeof wander);
    s.land_y = 43.0f;
    s.wander_rate = 0.7f;
    s.speed_rate = 0.98f;
    s.alpha_reg = 66;
    s.test_reg = 0x3000B;
}

void EffMapPart0ParticleInit(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p, const float* ofs) {
    MpPlaceAt(s, p, ofs, MpDustY(s, ofs));
    EffMapPartPrmMotion(*s.prm, p);
    p.alpha = MpDustAlpha(s.prm->alpha_base, s.prm->alpha_range);
    p.land_cnt = p.land_time = 0;
    p.tex_no = 48;
    // Only area 10 fades its dust in; elsewhere a count of 0 makes EffMapPartDrawAlpha skip the
    // fade-in.
    p.fade_in = static_cast<int16_t>(s.area == 10 ? MpFadeInFrames() : 0);
    p.moving = 1;
    p.landed = p.disc_fade = p.near_fade = p.visible = 0;
}
void EffMapPart1ParticleInit(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p, const float* ofs) {
    MpPlaceAt(s, p, ofs, MpDustY(s, ofs));
    EffMapPartPrmMotion(*s.prm, p);
    // Screen effects 5 and 6 take one off both the base and the range of the alpha. The test is
    // made at spawn, so living motes keep the alpha they have.
    const int less = EffectNowScreenEffectIs5Or6() ? 1 : 0;
    p.alpha = MpDustAlpha(s.prm->alpha_base - less, s.prm->alpha_range - less);
    p.land_cnt = p.land_time = 0;
    p.tex_no = 62;
    p.fade_in = 0;
    p.near_fade = 1;
    p.moving = 1;
    p.landed = p.disc_fade = p.visible = 0;
}
void EffMapPart2ParticleInit(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p, const float* ofs) {
    MpPlaceAt(s, p, ofs, MpSnowY(s));
    p.vel[0] = 0.04f + 0.15f * MpRand();
    p.vel[1] = 0.05f + 0.13f * MpRand();
    p.vel[2] = -0.04f + 0.08f * MpRand();
    p.vel[3] = 0.0f;
    for (int k = 0; k < 4; ++k) p.wander_vel[k] = 0.0f;
    p.fall = (0.12f + 0.04f * MpRand()) * 0.1f;
    p.shrink = 0.999999f;
    p.rgb[0] = p.rgb[1] = 120;
    p.rgb[2] = 160;
    p.size_w = p.size_h = 0.799999f + 0.48f * MpRand();
    p.tex_no = 60;
    p.alpha = 65 + static_cast<int>(12.0f * MpRand());
    p.disc_fade = 1;
    p.moving = 1;
    p.landed = p.near_fade = p.visible = 0;
    p.land_cnt = p.land_time = p.fade_in = 0;
}

// The set-position functions change only the position, so a particle moved out of a kill box keeps
// the speed, size and alpha already rolled for it.
void EffMapPart0SetPos(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p, const float* ofs) { MpPlaceAt(s, p, ofs, MpDustY(s, ofs)); }
void EffMapPart1SetPos(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p, const float* ofs) { EffMapPart0SetPos(s, p, ofs); }
void EffMapPart2SetPos(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p, const float* ofs) { MpPlaceAt(s, p, ofs, MpSnowY(s)); }

// Dust is snapped onto the floor of its layer and stopped, then shrinks by 8 percent a frame. With
// land_time 4 it is drawn at 4/4, 3/4, 2/4 and 1/4 of its alpha before it respawns.
void EffMapPart0Land(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p) {
    p.pos[1] = s.land_y + s.layer_y;
    p.moving = 0;
    p.shrink = 0.92f;
    p.land_cnt = 0;
    p.land_time = 4;
    p.landed = 1;
}
// Moving stays set, so a mote drifts on past the land height while it fades over 16 frames.
void EffMapPart1Land(EFF_MAP_PART&, EFF_MAP_PARTICLE& p) {
    p.land_cnt = 0;
    p.land_time = 16;
    p.landed = 1;
}
void EffMapPart2Land(EFF_MAP_PART&, EFF_MAP_PARTICLE& p) {
    p.land_cnt = 0;
    p.land_time = 4;
    p.landed = 1;
}

using SetupFn = void (*)(EFF_MAP_PART&);
using InitFn = void (*)(EFF_MAP_PART&, EFF_MAP_PARTICLE&, const float*);
using LandFn = void (*)(EFF_MAP_PART&, EFF_MAP_PARTICLE&);
// These four tables are indexed by the set's kind without a check at the call. EffMapPartCreate
// refuses kinds outside 0 to 2, and a new kind needs an entry in each table as well as a wider
// check there.
constexpr SetupFn eff_map_part_setup[3] = {EffMapPart0Setup, EffMapPart1Setup, EffMapPart2Setup};
constexpr InitFn eff_map_part_init[3] = {EffMapPart0ParticleInit, EffMapPart1ParticleInit, EffMapPart2ParticleInit};
constexpr InitFn eff_map_part_set_pos[3] = {EffMapPart0SetPos, EffMapPart1SetPos, EffMapPart2SetPos};
constexpr LandFn eff_map_part_land[3] = {EffMapPart0Land, EffMapPart1Land, EffMapPart2Land};

// Spreads spawns over one and a half times the set's size, centred on the origin. For a random
// value from 0 to 1 and a size of 188, the offset runs from -141 to 141.
void MpSpawnOffset(const EFF_MAP_PART& s, float* ofs) {
    for (int k = 0; k < 3; ++k) ofs[k] = (MpRand() - 0.5f) * 1.5f * s.size[k];
    ofs[3] = 0.0f;
}

// Fills one particle and tries up to eight new places while it lies in a kill box. If all eight
// fail it stays where it is, and the next motion step respawns it.
void EffMapPartParticleSet(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p) {
    p = EFF_MAP_PARTICLE{};
    float ofs[4];
    MpSpawnOffset(s, ofs);
    eff_map_part_init[s.kind](s, p, ofs);
    p.alive = 1;
    p.pos[1] += s.layer_y;
    for (int tries = 0; tries < 8 && EffMapPartInKillBox(&s, p.pos); ++tries) {
        MpSpawnOffset(s, ofs);
        eff_map_part_set_pos[s.kind](s, p, ofs);
        // Placing writes y afresh, so the layer offset has to be added again after each try.
        p.pos[1] += s.layer_y;
    }
}

// Clearing placed makes the y functions scatter particles through the whole height. It must be set
// again afterwards, or later respawns would appear in mid-air instead of at their entry height.
void MpPlaceAll(EFF_MAP_PART& s) {
    s.placed = 0;
    for (int i = 0; i < s.num; ++i) EffMapPartParticleSet(s, s.part[i]);
    s.placed = 1;
}

// Unlike the first fill this makes a single attempt; a spawn inside a kill box is caught by the
// same test on the next frame.
void MpRespawn(EFF_MAP_PART& s, EFF_MAP_PARTICLE& p) {
    p = EFF_MAP_PARTICLE{};
    float ofs[4];
    MpSpawnOffset(s, ofs);
    eff_map_part_init[s.kind](s, p, ofs);
    p.alive = 1;
    p.pos[3] = 1.0f;
    p.pos[1] += s.layer_y;
}

// Moves the boxes of a box file into world coordinates once, and keeps the
// counts the set may use.
void MpTakeBoxes(EFF_MAP_PART& s, const EFF_OBJ_BUF_TBL& row) {
    // Cleared first so that every early return below leaves the set without boxes, which
    // EffMapPartInKillBox reads as no kill boxes.
    s.scl = nullptr;
    s.scl_boxes = s.scl_keep = 0;
    if (row.scl == nullptr) return;
    int keep = 0;
    const int boxes = EffMapSclUsableBoxes(row.scl, static_cast<size_t>(row.scl_size), &keep);
    if (boxes < 0) {
        Vantor_LogPrintf("<<warning>> map particles: box file %d of area %d refused; no kill boxes\n", row.file,
                         s.area);
        return;
    }
    if (boxes == 0) return;
    EFF_MAP_SCL* scl = row.scl;
    // The box data belongs to the area's row and is shared by the sets of that area. The converted
    // flag lives in the data itself, so a second set does not add the map offset twice.
    if (scl->converted == 0) {
        float ofs[4] = {0, 0, 0, 0};
        MapLoadGetOffsetVector(ofs, MapLoadGetBuffID(s.area));
        for (int i = 0; i < boxes; ++i)
            for (int k = 0; k < 3; ++k) scl->box[i][k] += ofs[k], scl->box[i][4 + k] += ofs[k];
        scl->converted = 1;
    }
    s.scl = scl;
    s.scl_boxes = boxes;
    s.scl_keep = keep;
}

// Elements 0 to 2 are the low corner and 4 to 6 the high one. Points on a face count as inside,
// and a NaN coordinate counts as outside.
bool MpInBox(const float* b, const float* p) {
    for (int k = 0; k < 3; ++k)
        if (!(b[k] <= p[k] && p[k] <= b[4 + k])) return false;
    return true;
}

// The particles' motion for one frame.
void MpMoveParticles(EFF_MAP_PART& s) {
    for (int i = 0; i < s.num; ++i) {
        EFF_MAP_PARTICLE& p = s.part[i];
        if (!p.alive) continue;
        if (p.moving) {
            // The wander rate is a chance per frame: at 0.7, about seven frames in ten give the
            // particle a new push.
            if (s.wander_rate > 0.0f && MpRand() < s.wander_rate)
                for (int k = 0; k < 3; ++k) p.wander_vel[k] += (MpRand() - 0.5f) * s.wander[k];
            for (int k = 0; k < 3; ++k) {
                p.wander_vel[k] *= s.speed_rate;
                p.vel[k] = (p.vel[k] + p.wander_vel[k]) * s.speed_rate;
            }
            // The fall is added after the damping, which gives a steady speed instead of endless
            // acceleration. With speed_rate 0.98 and a fall of 0.014, and wander left aside, the
            // speed settles at 0.014 / 0.02 = 0.7 a frame.
            p.vel[1] += p.fall;
            for (int k = 0; k < 3; ++k) p.pos[k] += p.vel[k];
        }
        p.size_w *= p.shrink;
        p.size_h *= p.shrink;
        if (!p.landed) {
            if (p.fade_in > 0) --p.fade_in;
            // The kill box is tested before the floor, so a particle that meets both conditions
            // respawns at once without a landing fade.
            if (EffMapPartInKillBox(&s, p.pos)) MpRespawn(s, p);
            else if (p.pos[1] > s.land_y + s.layer_y) eff_map_part_land[s.kind](s, p);
        } else {
            // A landed particle still obeys the kill boxes until its time is up, which matters for
            // motes and snow because they keep moving.
            if (++p.land_cnt >= p.land_time) {
                MpRespawn(s, p);
            } else {
                if (p.fade_in > 0) --p.fade_in;
                if (EffMapPartInKillBox(&s, p.pos)) MpRespawn(s, p);
            }
        }
    }
}

bool MpInGs(int v) { return v >= 0x4000 && v <= 0xC000; }

// Projects every particle and works out its alpha; true when any is seen.
bool MpProject(EFF_MAP_PART& s, float fade, const GRA3DCAMERA& cam) {
    // Turns a world size into pixels at a depth. A fov of 0.64 gives 800, so a particle of size 1
    // at w 200 reaches 4 pixels to each side of its centre.
    const float f = cam.fov != 0.0f ? 512.0f / cam.fov : 0.0f;
    bool any = false;
    for (int i = 0; i < s.num; ++i) {
        EFF_MAP_PARTICLE& p = s.part[i];
        p.visible = 0;
        if (!p.alive) continue;
        const float at[4] = {p.pos[0], p.pos[1], p.pos[2], 1.0f};
        float v[4];
        sceVu0ApplyMatrix(v, cam.worldScreen, at);
        const float w = v[3];
        // Drops points behind the camera, and NaN, before w is used as a divisor.
        if (!(w > 0.0f)) continue;
        const float hw = p.size_w * f / w, hh = p.size_h * f / w;
        const float x = v[0] / w, y = v[1] / w, z = v[2] / w;
        const float out[8] = {x - hw, y - hh, z, w, x + hw, y + hh, z, w};
        bool fits = true;
        for (int k = 0; k < 8; ++k) {
            // The range is tested in double before the cast, since converting a float that does
            // not fit an int32_t is undefined.
            const double scaled = static_cast<double>(out[k]) * 16.0;
            if (!(scaled > -2147483648.0 && scaled < 2147483647.0)) fits = false;
            else p.scr[k] = static_cast<int32_t>(scaled);
        }
        // Coordinates are in sixteenths of a pixel, so the limits 0x4000 and 0xC000 are 1024 and
        // 3072, around a centre of 2048. Both corners must fit; a square that is partly outside is
        // dropped, not clipped.
        if (!fits || !MpInGs(p.scr[0]) || !MpInGs(p.scr[4]) || !MpInGs(p.scr[1]) || !MpInGs(p.scr[5]) || p.scr[2] < 1 ||
            p.scr[2] > 0xFFFFFF)
            continue;
        p.visible = 1;
        // EffMapPartDrawAlpha reads the scr values, so it can run only after they are written
        // above.
        const int a = EffMapPartDrawAlpha(&p, fade);
        p.draw_alpha = static_cast<int16_t>(a);
        any = any || a > 0;
    }
    return any;
}

// Reads a four-bit power of two from the TEX0 register: 8 gives 256 texels. Exponents over 10 give
// 0, which makes the caller draw nothing and also avoids a division by zero.
float MpTexSide(uint64_t tex0, int shift) {
    const int e = static_cast<int>((tex0 >> shift) & 0xF);
    return e > 10 ? 0.0f : static_cast<float>(1 << e);
}

void MpDrawQuads(EFF_MAP_PART& s, const GRA3DCAMERA& cam) {
    if (EffHostDrawFrameRedirected()) return;
    // One particle stands for the whole set, because texture and colour come from the kind or its
    // record and are the same for each particle.
    const EFF_MAP_PARTICLE& first = s.part[0];
    if (first.tex_no < 0 || first.tex_no >= EFFDAT_NUM) return;
    const SPRT_DAT& spr = effdat[first.tex_no];
    const float tw = MpTexSide(spr.tex0, 26), th = MpTexSide(spr.tex0, 30);
    if (tw == 0.0f || th == 0.0f) return;
    SetGsRegCached(s.alpha_reg, GS_REG_ALPHA_1, 1);
    SetGsRegCached(0x161, GS_REG_TEX1_1, 1);
    SetGsRegCached(0, GS_REG_CLAMP_1, 1);
    SetGsRegCached(s.test_reg, GS_REG_TEST_1, 1);
    SetGsRegCached(0x10A000118ull, GS_REG_ZBUF_1, 1);
    int r = first.rgb[0], g = first.rgb[1], b = first.rgb[2];
    if (eff_wrk.monochrome) r = g = b = (r + g + b) / 3;
    const float u1 = spr.w / tw, v1 = spr.h / th;
    const float uvs[4][2] = {{0, 0}, {u1, 0}, {0, v1}, {u1, v1}};
    const Vu0Matrix& view = cam.worldView;
    const Vu0Matrix& ws = cam.worldScreen;
    const float right[3] = {view[0][0], view[1][0], view[2][0]};
    const float up[3] = {view[0][1], view[1][1], view[2][1]};
    // rx and uy tell how far projected x and y move for one world unit along the camera's right
    // and up axes. Dividing by them turns the wanted screen size back into a world offset, so a
    // zero has to stop the drawing.
    const float rx = right[0] * ws[0][0] + right[1] * ws[1][0] + right[2] * ws[2][0];
    const float uy = up[0] * ws[0][1] + up[1] * ws[1][1] + up[2] * ws[2][1];
    if (rx == 0.0f || uy == 0.0f) return;
    const float f = cam.fov != 0.0f ? 512.0f / cam.fov : 0.0f;
    for (int i = 0; i < s.num; ++i) {
        const EFF_MAP_PARTICLE& p = s.part[i];
        if (!p.visible || p.draw_alpha <= 0) continue;
        // Half size in pixels times w is the world size times f.
        const float a = -(p.size_w * f) / rx, bb = -(p.size_h * f) / uy;
        float corners[4][4];
        // Bit 0 of c picks the horizontal side and bit 1 the vertical one, the same order as the
        // entries of uvs.
        for (int c = 0; c < 4; ++c) {
            const float sa = (c & 1) ? a : -a, sb = (c & 2) ? bb : -bb;
            for (int k = 0; k < 3; ++k) corners[c][k] = p.pos[k] + sa * right[k] + sb * up[k];
            corners[c][3] = 1.0f;
        }
        Vantor_Graph3dDrawEffectQuad(corners, 4, uvs, r, g, b, p.draw_alpha, spr.tex0, 0.0f);
    }
}

void MpFreeSet(EFF_MAP_PART* s) {
    EFFECT_FREE(s->part);
    s->part = nullptr;
}

void MpCutWhere(int kind, int owner) {
    SLL_CELL* c = eff_map_part_list.head;
    while (c != nullptr) {
        // The next cell is fetched before the current one may be removed.
        SLL_CELL* next = c->next;
        EFF_MAP_PART* s = MpSetOf(c);
        // Since a negative owner matches everything, a set stored with a negative owner cannot be
        // cut on its own.
        if (owner < 0 || (s->kind == kind && s->owner == owner)) {
            MpFreeSet(s);
            SingleLinkListRemove(&eff_map_part_list, c);
        }
        c = next;
    }
}

}  // namespace

// Applies the fades one after another, each scaling what the last one left. An alpha of 80 at fade
// 1, landed with land_cnt 1 of 4, becomes 60; a mote whose scr[3] is 300 then halves that to 30.
int EffMapPartDrawAlpha(const EFF_MAP_PARTICLE* p, float fade) {
    const int fade_len = MpFadeInFrames();
    int a = static_cast<int>(static_cast<float>(p->alpha) * fade);
    if (p->landed && p->land_time != 0) a = a * (p->land_time - p->land_cnt) / p->land_time;
    if (p->fade_in > 0) a = a * (fade_len - p->fade_in) / fade_len;
    const int sw = p->scr[3];
    if (p->disc_fade) {
        // Snow thins out with depth and is gone at 14861. scr[3] is w times 16, so a value of
        // 7430, or w of about 464, leaves half the alpha.
        if (sw >= 0) a = sw >= 14861 ? 0 : a - static_cast<int>(static_cast<int64_t>(sw) * a / 14860);
        // Distance is measured from the square's first corner to a point 249 pixels above the
        // screen centre. 247009 is 497 squared, so alpha falls to nothing at a radius of 497
        // pixels.
        const int64_t dx = p->scr[0] / 16 - 2048, dy = p->scr[1] / 16 - 2048 + 249;
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 < 247009)
            a -= static_cast<int>(std::sqrt(static_cast<double>(d2) / 247009.0) * a) % 256;
        else
            a = 0;
    }
    if (p->near_fade && sw < 600) a = a * sw / 600;
    return a;
}

// Beyond -160 the layer moves 80 units for every 80 of camera height: -200 gives -80 and -250
// gives -160. Past -880 no step matches and the result is 0 again.
float EffMapPartCameraLayer(float h) {
    if (h >= -160.0f) return 0.0f;
    for (int k = 1; k <= 9; ++k)
        if (h >= -160.0f - 80.0f * static_cast<float>(k)) return -80.0f * static_cast<float>(k);
    return 0.0f;
}

int EffMapPartInKillBox(const EFF_MAP_PART* s, const float* pos) {
    if (s->scl == nullptr || s->scl_boxes <= 0) return 0;
    // The keep boxes come first in the array and win: a point inside one is spared even where a
    // kill box overlaps it.
    for (int i = 0; i < s->scl_keep; ++i)
        if (MpInBox(s->scl->box[i], pos)) return 0;
    for (int i = s->scl_keep; i < s->scl_boxes; ++i)
        if (MpInBox(s->scl->box[i], pos)) return 1;
    return 0;
}

void EffMapPartListInit() { SingleLinkListInit(&eff_map_part_list, sizeof(EFF_MAP_PART)); }

void EffMapPartInit() {
    EffMapPartListInit();
    eff_menu_bg = EFF_MENU_BG{};
}

// On success the set owns a new particle block, which the caller must keep with the set or free;
// on failure there is nothing to free.
int EffMapPartCreate(EFF_MAP_PART* set, const float* pos, int count, int kind, int area) {
    // The count is kept in 16 bits.
    if (set == nullptr || count <= 0 || count > 0x7FFF || kind < 0 || kind > 2) return 0;
    *set = EFF_MAP_PART{};
    set->part = static_cast<EFF_MAP_PARTICLE*>(EFFECT_MALLOC(count * static_cast<int>(sizeof(EFF_MAP_PARTICLE))));
    if (set->part == nullptr) return 0;
    set->kind = static_cast<int16_t>(kind);
    set->area = area;
    EffObjBufTblSelect(area);
    const EFF_OBJ_BUF_TBL* row = EffObjBufTblGet();
    // The record is pointed to, not copied, and is read again at every respawn, so it must outlive
    // the set.
    set->prm = kind < 2 ? &row->prm[kind] : nullptr;
    MpTakeBoxes(*set, *row);
    for (int k = 0; k < 4; ++k) set->pos[k] = pos != nullptr ? pos[k] : (k == 3 ? 1.0f : 0.0f);
    set->num = static_cast<int16_t>(count);
    set->layer_y = 0.0f;
    if (kind == 1 && area == 6) set->layer_y = EffMapPartCameraLayer(gra3dcamGetPosition()[1]);
    // Size, land height and layer all have to be in place before MpPlaceAll, which reads them for
    // every particle.
    eff_map_part_setup[kind](*set);
    std::memset(set->part, 0, sizeof(EFF_MAP_PARTICLE) * static_cast<size_t>(count));
    MpPlaceAll(*set);
    return 1;
}

int EffMapPartReq(int kind, const float* pos, int owner, int area) {
    if (kind < 0 || kind > 2) return 0;
    int count = MpkSnowCount;
    if (kind < 2) {
        EffObjBufTblSelect(area);
        count = EffObjBufTblGet()->prm[kind].count;
    }
    if (count > 0x7FFF) count = 0x7FFF;
    EFF_MAP_PART set;
    if (!EffMapPartCreate(&set, pos, count, kind, area)) return 0;
    set.owner = owner;
    if (SingleLinkListAddEnd(&eff_map_part_list, &set) == nullptr) {
        // The local set still owns its particles when the list refuses it, so they are freed here.
        MpFreeSet(&set);
        return 0;
    }
    return 1;
}

void EffMapPart0Req(const float* pos, int owner, int area) { EffMapPartReq(0, pos, owner, area); }
void EffMapPart1Req(const float* pos, int owner, int area) { EffMapPartReq(1, pos, owner, area); }

void EffMapPartCut(int kind, int owner) { MpCutWhere(kind, owner); }
void EffMapPart0Cut(int owner) { MpCutWhere(0, owner); }
void EffMapPart1Cut(int owner) { MpCutWhere(1, owner); }
void EffMapPartRelease() { MpCutWhere(0, -1); }

// Drawing also advances the set, so each call is one frame of motion and a second call in a frame
// would double the speed.
void EffMapPartDraw(float fade, EFF_MAP_PART* s) {
    if (s == nullptr || s->part == nullptr || s->num <= 0) return;
    if (s->kind == 1 && s->area == 6) {
        const float layer = EffMapPartCameraLayer(gra3dcamGetPosition()[1]);
        // Spawn and landing heights both include the layer, so a camera that crosses into another
        // one has the whole set scattered afresh there.
        if (layer != s->layer_y) {
            s->layer_y = layer;
            MpPlaceAll(*s);
        }
    }
    // During a photo sequence the particles stand still but are still projected and drawn.
    if (!eff_wrk.photo_seq) MpMoveParticles(*s);
    const GRA3DCAMERA* cam = gra3dGetCamera();
    if (cam == nullptr) return;
    if (MpProject(*s, fade, *cam)) MpDrawQuads(*s, *cam);
}

void EffMapPartDrawType(float fade, int kind) {
    // Returning here also skips the motion, so a fully faded set is frozen. The negated form
    // rejects NaN too.
    if (!(fade > 0.0f && fade <= 1.0f)) return;
    for (SLL_CELL* c = eff_map_part_list.head; c != nullptr; c = c->next)
        if (MpSetOf(c)->kind == kind) EffMapPartDraw(fade, MpSetOf(c));
}

void EffMapPartInPhoto() {
    EffMapPartDrawType(1.0f, 0);
    EffMapPartDrawType(1.0f, 1);
}
