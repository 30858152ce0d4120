// The seal-door burn: its load, step, draw and release.
#include "game/effect/effect_seal_door.h"

#include <algorithm>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/2d/tim2.h"
#include "game/effect/effect_dither.h"
#include "game/effect/effect_host.h"
#include "game/effect/effect_pdeform.h"
#include "game/effect/effect_thunder.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/sound/snd_ctrl.h"
#include "vantor/vantor_renderer.h"

// Zero is a valid load id to SealLoadDone, so a control with no load must hold -1, not the zero of
// plain initialisation.
SEAL_DOOR_BURN_CTRL SealDoorBurnCtrl = [] {
    SEAL_DOOR_BURN_CTRL c{};
    c.load_id = -1;
    return c;
}();
const int seal_door_burn_file[3] = {7, 8, 9};

namespace {

constexpr int kSealWorkFbp = 0x3020;
constexpr uint64_t kSealWorkTex0 = 0x2000000224117020ull;
constexpr uint32_t kSealBurnSound = (6811u << 16) | 13u;
constexpr float kSealPi = 3.14159265358979f;

SEAL_DOOR_BURN_CTRL& Seal() { return SealDoorBurnCtrl; }

// A negative id counts as done. A sequence whose file has no size, whose buffer could not be had
// or whose load was refused therefore still leaves state 1 and runs without the seal pictures.
bool SealLoadDone(const SEAL_DOOR_BURN_CTRL& c) { return c.load_id < 0 || IsLoadEnd(c.load_id); }

void SealFreePack(SEAL_DOOR_BURN_CTRL& c) {
    // The loader must not write into a freed buffer. Only a pack of ours has
    // a load of ours: without one the id may name another unit's load.
    if (c.pack != nullptr && c.load_id >= 0 && !IsLoadEnd(c.load_id)) FileLoadCancelWait(c.load_id);
    EFFECT_FREE(c.pack);
    c.pack = nullptr;
    c.load_id = -1;
}

// The ripple keeps its last value here. It does no harm, since drawing needs a state other than 0
// and a dark above 0, and the step out of state 1 clears the ripple first.
void SealIdle(SEAL_DOOR_BURN_CTRL& c) {
    SealFreePack(c);
    c.state = c.cnt = 0;
    c.dark = c.burn = 0.0f;
}

// The pack is freed before the memset, which would otherwise lose its pointer. The memset also
// leaves load_id at 0, so it has to be put back to -1 afterwards.
void SealClear() {
    SEAL_DOOR_BURN_CTRL& c = Seal();
    SealFreePack(c);
    std::memset(&c, 0, sizeof c);
    c.load_id = -1;
}

// The sprite of picture n of the pack, placed at (192, 96).
SPRT_DAT SealSprite(uint64_t tex0) {
    SPRT_DAT s{};
    s.tex0 = tex0;
    // At 256 x 256 the picture's centre is (192 + 128, 96 + 128) = (320, 224), the middle of the
    // 640 x 448 screen and the point most draws below scale about.
    s.w = s.h = 256;
    s.x = 192, s.y = 96;
    s.alpha = 128;
    s.filter = 1;
    return s;
}

// A sprite scaled about (cx, cy) by (sx, sy), with an alpha-test reference
// (alpha above it is drawn), colour, alpha and blend.
void SealSpriteDraw(const SPRT_DAT& s, float x, float y, float cx, float cy, float sx, float sy, int ref, int r,
                    int g, int b, int alpha, uint64_t blend) {
    DISP_SPRT d;
    CopySprDToSpr(&d, &s);
    d.x = x, d.y = y;
    d.scale_x = sx, d.scale_y = sy;
    d.scale_cx = cx, d.scale_cy = cy;
    // The reference goes into bits 4-11 of the GS test value, and the clamp keeps it out of the
    // neighbouring fields. A reference of 33 gives 0x210 + 0x3000D = 0x3021D: pass when alpha is
    // greater than 33, depth test always passing.
    d.test = 16 * static_cast<uint64_t>(std::clamp(ref, 0, 255)) + 0x3000D;
    d.tex1 = 0x161;
    d.r = static_cast<uint8_t>(r), d.g = static_cast<uint8_t>(g), d.b = static_cast<uint8_t>(b);
    d.alpha = static_cast<uint8_t>(alpha);
    d.alpha_reg = blend;
    DispSprD(&d);
}

// The ripple: two one-frame parts deforms seen by a fixed camera.
void EffSealDoorBurnDeformDraw(SEAL_DOOR_BURN_CTRL& c) {
    // A full copy, because the calls below overwrite the game's own camera. It is put back and
    // applied again at the end; without that, whatever is drawn next would use the fixed view.
    const GRA3DCAMERA saved = *gra3dGetCamera();
    gra3dcamSetPosition(0.0f, 0.0f, -500.0f);
    gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
    gra3dcamSetRoll(0.0f);
    gra3dcamSetFov(kSealPi / 3.0f);
    gra3dApplyCamera(nullptr, 1, 1);
    // The deforms are given pointers to this origin and to b_speed and b_amp, so these live in the
    // control and not on the stack.
    c.origin[0] = c.origin[1] = c.origin[2] = 0.0f, c.origin[3] = 1.0f;
    EFFECT_CONT& a = c.deform[1];
    EFFECT_CONT& b = c.deform[0];
    for (EFFECT_CONT* s : {&a, &b}) {
        *s = EFFECT_CONT{};
        s->eff_type = 22;
        s->req_flags = EFF_REQ_ONE_FRAME;
        s->dat_b[4] = 255;
        s->dat_b[5] = 1;
        s->pnt[0] = c.origin;
        s->fval[1] = 1.0f;
    }
    a.dat_b[2] = 39;
    a.dat_f[0] = 16.05f, a.dat_f[1] = 13.43f;
    // The ripple of 0 to 1 sets the strength of both deforms. At 0.5 this one gets int(26.5) = 26
    // and the other int(15.5) = 15.
    a.dat_l = static_cast<uint32_t>(static_cast<int>(c.ripple * 53.0f));
    a.tail_b[0] = a.tail_b[1] = a.tail_b[2] = 128;
    b.dat_b[2] = 24;
    b.dat_f[0] = 18.47f, b.dat_f[1] = 16.54f;
    b.pnt[2] = &c.b_speed;
    b.pnt[4] = &c.b_amp;
    b.dat_l = static_cast<uint32_t>(static_cast<int>(c.ripple * 31.0f));
    b.tail_b[0] = 123, b.tail_b[1] = 131, b.tail_b[2] = 129;
    SetPartsDeform(&a);
    SetPartsDeform(&b);
    _gra3dSetCameraForce(&saved);
    gra3dApplyCamera(nullptr, 1, 1);
}

}  // namespace

void EffSealDoorBurnInit() { SealClear(); }

int EffSealDoorBurnLoad(int kind) {
    SEAL_DOOR_BURN_CTRL& c = Seal();
    // A call during a running sequence changes nothing and returns that sequence's state, so a
    // non-zero result does not prove that this kind was taken.
    if (c.state != 0) return c.state;
    // The kind picks a row of the file table: others are refused.
    if (kind < 0 || kind > 2) return 0;
    const int file = seal_door_burn_file[kind];
    const int size = GetFileSize(file);
    c.pack = size > 0 ? EFFECT_MALLOC(size) : nullptr;
    c.load_id = -1;
    if (c.pack != nullptr) {
        c.load_id = LoadReq(file, c.pack);
        if (c.load_id < 0) SealFreePack(c);
    }
    // SealClear zeroes these two, so each start sets them again. The state becomes 1 even when
    // there is no pack.
    c.b_speed = 1.89f, c.b_amp = 4.0f;
    c.state = 1;
    c.cnt = 0;
    c.dark = c.burn = 0.0f;
    return c.state;
}

int EffSealDoorBurnIsEnd() { return Seal().state == 0 ? 1 : 0; }

void EffSealDoorBurnRelease() {
    SEAL_DOOR_BURN_CTRL& c = Seal();
    if (c.state != 0) SealIdle(c);
}

// Each call advances one frame. A stage shows its counts from 0 to its limit less one; the call
// that finds the limit reached sets the end values and runs the next stage's first count at once,
// so no frame is lost between stages.
void EffSealDoorBurnStep() {
    SEAL_DOOR_BURN_CTRL& c = Seal();
    // A stage that ends hands the same frame on to the next one.
    for (;;) {
        switch (c.state) {
            case 1:
                if (!SealLoadDone(c)) return;
                c.dark = c.burn = c.ripple = 0.0f;
                c.cnt = 0;
                c.state = 2;
                continue;
            case 2:
                if (c.cnt < 10) {
                    c.dark = static_cast<float>(c.cnt++) / 10.0f;
                    return;
                }
                c.dark = 1.0f, c.burn = 0.0f;
                c.state = 3, c.cnt = 0;
                continue;
            case 3:
                if (c.cnt < 30) {
                    c.ripple = static_cast<float>(c.cnt++) / 30.0f;
                    return;
                }
                c.burn = 0.0f, c.ripple = 1.0f;
                // The count is not reset here: it comes in at 30, so burn starts at 30 / 129,
                // about 0.23, and the stage lasts 99 frames, counts 30 to 128. The 0 given to burn
                // above is replaced in the same call.
                c.state = 4;
                SndSePlay(kSealBurnSound, 100, 4096, 0, nullptr, 0);
                continue;
            case 4:
                if (c.cnt < 129) {
                    c.burn = static_cast<float>(c.cnt++) / 129.0f;
                    return;
                }
                c.burn = 1.0f;
                c.state = 5, c.cnt = 0;
                continue;
            case 5:
                if (c.cnt < 10) {
                    // Runs from 1.0 down to 0.1. The next call goes idle and frees the pack.
                    c.ripple = c.dark = 1.0f - static_cast<float>(c.cnt++) / 10.0f;
                    return;
                }
                SealIdle(c);
                return;
            default: return;
        }
    }
}

void EffSealDoorBurnDraw() {
    SEAL_DOOR_BURN_CTRL& c = Seal();
    if (c.state == 0 || !(c.dark > 0.0f)) return;
    DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 0, 0, 0, 0, static_cast<uint8_t>(static_cast<int>(c.dark * 64.0f)));
    // The null check is needed as well, since SealLoadDone is also true when there was no load.
    const bool pictures = c.pack != nullptr && SealLoadDone(c);
    if (pictures) PK4SendVram(c.pack, 0, -1, -1);
    const int s = static_cast<uint8_t>(static_cast<int>(c.dark * 132.0f));
    const float p = c.burn;
    // A pack whose pictures were refused names no texture.
    const uint64_t intact_tex = pictures ? GetTex0RegPK(c.pack, 0, 0) : 0;
    const uint64_t order_tex = pictures ? GetTex0RegPK(c.pack, 1, 0) : 0;
    // Without both textures the seal is left out, but the darkening, dither and ripple still run.
    if (intact_tex != 0 && order_tex != 0) {
        const SPRT_DAT intact = SealSprite(intact_tex);
        const SPRT_DAT order = SealSprite(order_tex);
        if (c.state == 2 || c.state == 3) {
            SealSpriteDraw(intact, 192, 96, 320, 224, 1.1f, 1.1f, 0, 128, 128, 128, s, 0x44);
        } else if (c.state == 4) {
            // At the first burning frame p is 0.2326, so b = 59, t = 29 and, with s = 132, fading
            // = 70. The intact picture is gone once p reaches 0.5, where the factor is no longer
            // positive.
            const int b = static_cast<int>(p * 255.0f);
            const int t = b / 2;
            const int fading = static_cast<int>((1.0f - 2.0f * p) * static_cast<float>(s));
            if (fading > 0) SealSpriteDraw(intact, 192, 96, 320, 224, 1.1f, 1.1f, 0, 128, 128, 128, fading, 0x44);
            Vantor_RendererSet2dAlphaTest(1);
            // The edge band: the part of the seal whose alpha lies between
            // the two thresholds, drawn into the work frame.
            if (Vantor_EffHostWorkBegin2D(kSealWorkFbp, 320, 448)) {
                DispSqrRect(0.0f, 0.0f, 256.0f, 256.0f, 0, 0, 0, 0, 128);
                // The first draw adds the picture where alpha is above t + 4, the second subtracts
                // it again where alpha is above the higher threshold, and only the band between is
                // left. With p = 0.2326 the thresholds are 33 and 38, so alphas 34 to 38 remain;
                // the band widens as p grows.
                SealSpriteDraw(order, 0, 0, 128, 128, 1.0f, 1.0f, t + 4, 128, 128, 128, 128, 0x8000000068ull);
                SealSpriteDraw(order, 0, 0, 128, 128, 1.0f, 1.0f, t + 4 + static_cast<int>(p * 22.0f), 128, 128, 128,
                               128, 0x8000000062ull);
                Vantor_EffHostWorkEnd();
            }
            // As t rises, the parts with the lowest alpha drop out first, which is what makes the
            // seal burn away.
            SealSpriteDraw(order, 192, 96, 320, 224, 1.1f, 1.1f, t, 128, 128, 128, s, 0x44);
            Vantor_RendererSet2dAlphaTest(0);
            if (b > 0) {
                const SPRT_DAT glow = SealSprite(kSealWorkTex0);
                SealSpriteDraw(glow, 192, 96, 320, 224, 1.1f, 1.1f, 0, 24, 90, 220, 128, 0x48);
                // Stretched copies of the glow, scaled about y = 352, the sprite's unscaled bottom
                // edge, so they reach upwards. The tallest are the faintest: with b = 59, m = 1
                // has alpha 196 / 22 = 8 and scale 2.29, m = 22 has alpha 196 and scale 1.15.
                for (int m = 1; m <= 22; ++m) {
                    const int alpha = (255 - b) / (23 - m);
                    if (alpha == 0) continue;
                    const float sy = (static_cast<float>(b) * 23.0f / (1259.0f * static_cast<float>(m)) + 1.0f) * 1.1f;
                    SealSpriteDraw(glow, 192, 96, 320, 352, 1.1f, sy, 0, 24, 90, 220, alpha, 0x48);
                }
            }
        }
    }
    const GS_REG_SET regs[] = {{0x48, GS_REG_ALPHA_1},
                               {0x161, GS_REG_TEX1_1},
                               {0, GS_REG_CLAMP_1},
                               {0x3000D, GS_REG_TEST_1},
                               {0x10A000118ull, GS_REG_ZBUF_1}};
    SetGsRegsCached(regs, 5, 1);
    SubDither3(5, static_cast<uint8_t>(static_cast<int>(c.ripple * 95.0f)), 24, 64.0f, 64.0f);
    EffSealDoorBurnDeformDraw(c);
}

// Clearing the seal also drops a sequence in progress, with its load cancelled and its pack freed.
void EffectObjOthInit() {
    EffectThunderLightInit();
    ThunderLightCtrl = THUNDER_LIGHT_CTRL{};
    SealClear();
}
