// The generic particle emitters and the three generic effect lists.
#include "game/effect/effect_kind1d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/2d/tim2.h"
#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_fall_part.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_particle.h"
#include "game/effect/effect_sub.h"
#include "game/file/file_cache.h"
#include "game/graph3d/gra3d.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_rand.h"

// Columns: the variants 0-8; rows in the order of the named columns.
const int32_t kind1d_param[KIND1D_VARIANTS][KIND1D_PARAMS] = {
    {26, 1023, 998, 15, 1100, 920, 1111, 917, 1046, 956, 1000, 992, 1141, 1000, 955, 916, 1003, 960, 1140, 95, 95,
     95, 28, 120, 240, 120, 240, 272, 27, 29, 28, 36, 30, 239, 0, 1, 0, 1, 0, 10000, 10000, 10000, 0, 0},
    {200, 1040, 970, 20, 1100, 920, 1111, 917, 1046, 956, 1000, 992, 1141, 1000, 955, 916, 1003, 960, 1140, 95, 95,
     95, 30, 150, 625, 185, 530, 640, 27, 29, 29, 36, 30, 239, 0, 1, 0, 1, 0, 10000, 10000, 10000, 0, 0},
    {200, 1010, 960, 20, 1100, 920, 1111, 917, 1046, 956, 1000, 992, 1141, 1000, 955, 916, 1003, 960, 1140, 95, 95,
     95, 14, 124, 576, 133, 510, 556, 96, 96, 48, 36, 30, 239, 2, 0, 0, 1, 0, 10000, 10000, 10000, 0, 0},
    {31, 1021, 970, 42, 1254, 757, 1000, 850, 1050, 950, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 100,
     100, 100, 103, 9, 0, 111, 239, 480, 47, 44, 43, 36, 30, 239, 0, 2, 0, 1, 0, 10000, 10000, 10000, 0, 0},
    {40, 1000, 965, 42, 1254, 757, 1000, 850, 1050, 950, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 100,
     100, 100, 103, 9, 0, 111, 239, 480, 10, 255, 255, 36, 30, 239, 1, 0, 0, 1, 0, 10000, 10000, 10000, 0, 0},
    {80, 1020, 980, 282, 1120, 880, 1030, 990, 1120, 880, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 100,
     100, 100, 68, 32, 32, 16, 410, 480, 50, 45, 40, 36, 30, 239, 0, 1, 0, 1, 0, 10000, 9990, 10000, 0, 0},
    {0, 1020, 990, 27, 1500, 500, 1056, 794, 1230, 704, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 95, 95,
     95, 51, 20, 100, 180, 36, 271, 128, 128, 128, 12, 6, 102, 0, 1, 0, 1, 0, 10000, 10000, 10000, 20, 10},
    {0, 1020, 990, 14, 1410, 689, 1092, 744, 1534, 851, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 95, 95,
     95, 30, 20, 100, 180, 40, 243, 128, 128, 128, 12, 8, 98, 0, 1, 0, 1, 0, 10000, 10000, 10000, 20, 10},
    {0, 1000, 1000, 32, 1150, 850, 1150, 850, 1150, 850, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 95, 95,
     95, 96, 10, 10, 60, 100, 300, 255, 255, 255, 0, 0, 0, 0, 1, 0, 1, 0, 10000, 10000, 10000, 0, 0},
};

// Holds the result of the file request in EffKind1DReq. Drawing does not use it: EffKind1DCtrl
// looks the file up in the cache through EmitterTexture.
void* kind1d_tex = nullptr;
namespace {
// A lamp record of the first list: position, state, spin, count, four
// cycle counters, id and kind.
constexpr uint32_t kLampRecordSize = 52;
}  // namespace
SINGLE_LINK_LIST EffKind1DListA{kLampRecordSize, 0, nullptr, nullptr};
SINGLE_LINK_LIST EffKind1DListB{sizeof(FALL_PART_GROUP), 0, nullptr, nullptr};
SINGLE_LINK_LIST EffKind1DListC{sizeof(EFF_PARTICLE_CTRL), 0, nullptr, nullptr};

namespace {

constexpr float kK1Pi = 3.14159265f;
// The uploaded emitter texture of the trailing and flying-part variants.
constexpr uint64_t kKind1DTex0 = 0x2005980621312BC0ull;
// The particle corners: top left, top right, bottom left, bottom right.
constexpr float kind1d_quad[4][4] = {{-5, -5, 0, 1}, {5, -5, 0, 1}, {-5, 5, 0, 1}, {5, 5, 0, 1}};

float K1R() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }
// A speed column in units per frame.
float Speed(int32_t v) { return (static_cast<float>(v) - 1000.0f) / 2500.0f; }
float Between(int32_t hi, int32_t lo) { return K1R() * static_cast<float>(hi - lo) + static_cast<float>(lo); }
// A table value of 1000 stands still. The pair 1100 and 920 becomes 0.04 and -0.032 units per
// frame, so a draw between them can go either way.
float SpeedBetween(int32_t hi, int32_t lo) { return K1R() * (Speed(hi) - Speed(lo)) + Speed(lo); }

bool ValidVariant(int v) { return v >= 0 && v < KIND1D_VARIANTS; }
// These tests split the variants. 0 to 5 store particles in world space; 6 to 8 store them
// relative to the emitter and need the uploaded texture; 6 and 7 also drift towards an older
// emitter position as they age.
bool Trailing(int v) { return v == 6 || v == 7; }
bool Textured(int v) { return v >= 6; }

// (x, z) turned about y by `yaw`.
void TurnY(float* v, float yaw) {
    if (yaw == 0.0f) return;
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixY(m, m, yaw);
    const float in[4] = {v[0], v[1], v[2], 0.0f};
    float out[4];
    sceVu0ApplyMatrix(out, m, in);
    v[0] = out[0], v[1] = out[1], v[2] = out[2];
}

// The emitter texture once it is in the file cache, else none.
const void* EmitterTexture() {
    for (const FILE_CACHE_ENT& e : file_cache.ent)
        if (e.file == KIND1D_TEX_FILE && e.loaded) return e.buffer;
    return nullptr;
}

float Yaw(const KIND1D_WRK* c) { return c->heading != nullptr ? c->heading[1] : 0.0f; }

void Wind(const int32_t* prm, const KIND1D_WRK* c, float* out) {
    // Three winds take turns over six phases: even phases hold wind a, odd ones blend it into the
    // next over 60 frames. Phase 3 with timer 30 lies halfway between the second and third wind,
    // and phase 5 leads back to the first.
    const int a = c->phase / 2, b = (a + 1) % 3;
    const float w = (c->phase & 1) ? static_cast<float>(c->timer) / 60.0f : 0.0f;
    for (int k = 0; k < 3; ++k) {
        const float from = Speed(prm[K1D_WIND1 + 3 * a + k]), to = Speed(prm[K1D_WIND1 + 3 * b + k]);
        out[k] = from + (to - from) * w;
    }
}

void WindAdvance(const int32_t* prm, KIND1D_WRK* c) {
    const int t = ++c->timer;
    // The timer is raised before the test, so a hold of 0 still lasts one frame. A blend ends
    // after its weight of 59/60, and the following hold starts exactly on the target wind.
    const bool ends = (c->phase & 1) ? t > 59 : t >= prm[K1D_HOLD1 + c->phase / 2];
    if (!ends) return;
    c->timer = 0;
    c->phase = (c->phase + 1) % 6;
}

void Spawn(const int32_t* prm, KIND1D_WRK* c) {
    const int p = prm[K1D_RATE];
    // The rate is in hundredths of a particle per frame: 250 spawns two, plus a third with a
    // chance of one half.
    int n = p / 100;
    if (K1R() * 100.0f <= static_cast<float>(p - 100 * n)) ++n;
    // Offsets are stored with 10000 added, so 9990 means -10. They apply only to an emitter with a
    // heading, which turns them; without one they are dropped.
    float offset[3] = {static_cast<float>(prm[K1D_OFFSET] - 10000), static_cast<float>(prm[K1D_OFFSET + 1] - 10000),
                       static_cast<float>(prm[K1D_OFFSET + 2] - 10000)};
    if (c->heading != nullptr) TurnY(offset, Yaw(c));
    else offset[0] = offset[1] = offset[2] = 0.0f;
    const bool world = !Textured(c->variant);
    for (int s = 0; s < n; ++s) {
        // live is the count left by the last Step and is not raised here. Within this loop it is
        // the search for a part with life 0 that notices a full array.
        if (c->live > 127) return;
        KIND1D_PART* part = nullptr;
        for (KIND1D_PART& q : c->part)
            if (q.life == 0) {
                part = &q;
                break;
            }
        if (part == nullptr) continue;
        // The radius is drawn evenly, not by area, so particles gather more densely towards the
        // centre of the disc.
        const float radius = K1R() * static_cast<float>(prm[K1D_RADIUS]);
        const float angle = K1R() * 2.0f * kK1Pi - kK1Pi;
        part->pos[0] = radius * std::sin(angle);
        part->pos[2] = radius * std::cos(angle);
        part->pos[1] = Between(prm[K1D_HEIGHT_HI] - 1000, prm[K1D_HEIGHT_LO] - 1000);
        part->pos[3] = 1.0f;
        // Emitter-relative variants leave c->pos out here because DrawPos adds it at drawing time;
        // adding it in both places would count it twice.
        for (int k = 0; k < 3; ++k) part->pos[k] += offset[k] + (world ? c->pos[k] : 0.0f);
        part->vel[0] = SpeedBetween(prm[K1D_VX_HI], prm[K1D_VX_LO]);
        part->vel[1] = SpeedBetween(prm[K1D_VY_HI], prm[K1D_VY_LO]);
        part->vel[2] = SpeedBetween(prm[K1D_VZ_HI], prm[K1D_VZ_LO]);
        part->vel[3] = 0.0f;
        // Life counts down through fade-in, full and fade-out, and 0 marks a free slot.
        part->life = prm[K1D_FADE_IN] + prm[K1D_FULL] + prm[K1D_FADE_OUT];
        part->alpha = 0;
        part->scale = static_cast<float>(prm[K1D_SCALE0]) / 100.0f;
        part->angle = 0.0f;
        part->spin = 0.0f;
        if (prm[K1D_SPIN_PERIOD] != 0) {
            // The columns give degrees per period, turned into radians per frame: 90 degrees over
            // a period of 30 is 3 degrees, about 0.052. Half of the particles turn the other way.
            part->spin = Between(prm[K1D_SPIN_HI], prm[K1D_SPIN_LO]) * kK1Pi / 180.0f /
                         static_cast<float>(prm[K1D_SPIN_PERIOD]);
            if (K1R() < 0.5f) part->spin = -part->spin;
        }
    }
}

void Step(const int32_t* prm, KIND1D_WRK* c) {
    float wind[3];
    // The wind is read before it advances, so this frame moves with the phase that was in force
    // when it began.
    Wind(prm, c, wind);
    WindAdvance(prm, c);
    const int fi = prm[K1D_FADE_IN], full = prm[K1D_FULL], fo = prm[K1D_FADE_OUT];
    const int total = fi + full + fo;
    const float s0 = static_cast<float>(prm[K1D_SCALE0]) / 100.0f, s1 = static_cast<float>(prm[K1D_SCALE1]) / 100.0f;
    int stepped = 0;
    for (KIND1D_PART& q : c->part) {
        if (q.life == 0) continue;
        ++stepped;
        if (total == 0) {
            q.scale = s1;
            q.alpha = 0;
            continue;
        }
        // With stages of 10, 20 and 10 frames, a life of 35 is age 5 and fades in at 0.5; a life
        // of 5 is age 35 and fades out at 0.5. A fade-in of 0 frames never reaches the division.
        const int age = total - q.life;
        float fade = 1.0f;
        if (age < fi) fade = static_cast<float>(age) / static_cast<float>(fi);
        else if (age >= fi + full) fade = fo == 0 ? 0.0f : 1.0f - static_cast<float>(age - fi - full) / fo;
        // Grows or shrinks evenly from s0 at birth towards s1, stopping one step short of it at
        // life 1.
        q.scale = (1.0f - static_cast<float>(q.life) / total) * (s1 - s0) + s0;
        q.alpha = static_cast<int32_t>(static_cast<float>(prm[K1D_PEAK]) * fade);
        float move[3] = {q.vel[0] + wind[0], q.vel[1] + wind[1], q.vel[2] + wind[2]};
        // The turned copy moves the particle while q.vel stays unturned, so a change of heading
        // also steers particles already in flight.
        if (Trailing(c->variant)) TurnY(move, Yaw(c));
        for (int k = 0; k < 3; ++k) q.pos[k] += move[k];
        q.angle += q.spin;
        // A single correction is enough as long as the spin stays below a full turn per frame.
        if (q.angle > kK1Pi) q.angle -= 2.0f * kK1Pi;
        else if (q.angle < -kK1Pi) q.angle += 2.0f * kK1Pi;
        if (--q.life == 0) q.alpha = 0;
    }
    // Particles that expired in this very step are still counted, so the limit in Spawn sees their
    // slots as taken for one more frame.
    c->live = static_cast<int16_t>(stepped);
}

// Where the particle is drawn, for its variant.
void DrawPos(const int32_t* prm, const KIND1D_WRK* c, const KIND1D_PART& q, const float* lagged, float* out) {
    const int v = c->variant;
    if (!Textured(v)) {
        for (int k = 0; k < 3; ++k) out[k] = q.pos[k];
    } else if (v == 8) {
        for (int k = 0; k < 3; ++k) out[k] = q.pos[k] + c->pos[k];
    } else {
        const int total = prm[K1D_FADE_IN] + prm[K1D_FULL] + prm[K1D_FADE_OUT];
        // Drawing happens after an earlier Step has lowered life, hence the extra 1: a particle
        // drawn for the first time has age 0.
        const int age = total - q.life - 1, s = prm[K1D_TRAIL_AGE];
        float anchor[3];
        // Young particles stay attached to the emitter's present position. The second test keeps
        // the divisor below from being 0 or negative.
        if (age < s || total - s - 1 <= 0) {
            for (int k = 0; k < 3; ++k) anchor[k] = c->pos[k];
        } else {
            // Squaring f makes the drift start gently. With total 31 and s 10, age 20 gives f =
            // 0.5 and a weight of 0.75, so the anchor is still three quarters of the way to the
            // current position.
            const float f = static_cast<float>(age - s) / static_cast<float>(total - s - 1);
            for (int k = 0; k < 3; ++k) anchor[k] = lagged[k] + (c->pos[k] - lagged[k]) * (1.0f - f * f);
        }
        for (int k = 0; k < 3; ++k) out[k] = q.pos[k] + anchor[k];
    }
    out[3] = 1.0f;
}

// Keeps the finished matrix beside its depth, so after sorting the quads can be drawn without
// computing anything again.
struct Drawn {
    float depth;  // distance along the line of sight
    int index;
    Vu0Matrix m;
};

void Draw(const int32_t* prm, KIND1D_WRK* c, float rate, const float* lagged, int r, int g, int b) {
    // Variant 5 is never drawn, though EffKind1DCtrl still spawns and steps its particles.
    if (c->variant == 5) return;
    const float* eye = gra3dcamGetPosition();
    const float* target = gra3dcamGetTarget();
    float pitch = 0.0f, yaw = 0.0f, sight[3] = {0.0f, 0.0f, 1.0f};
    if (eye != nullptr && target != nullptr) {
        Get2PosRot(eye, target, &pitch, &yaw);
        for (int k = 0; k < 3; ++k) sight[k] = target[k] - eye[k];
    }
    // Scratch space shared by all emitters and overwritten by each call, so nothing may hold on to
    // an entry after Draw returns.
    static Drawn drawn[KIND1D_PARTS];
    int count = 0;
    for (int i = 0; i < KIND1D_PARTS; ++i) {
        KIND1D_PART& q = c->part[i];
        if (q.life == 0) continue;
        float at[4];
        DrawPos(prm, c, q, lagged, at);
        Drawn& d = drawn[count];
        sceVu0UnitMatrix(d.m);
        d.m[0][0] = d.m[1][1] = d.m[2][2] = q.scale;
        // The spin must come before pitch and yaw: it then turns the quad within its own plane,
        // and the other two tilt that plane to match the line of sight.
        sceVu0RotMatrixZ(d.m, d.m, q.angle);
        sceVu0RotMatrixX(d.m, d.m, pitch);
        sceVu0RotMatrixY(d.m, d.m, yaw);
        sceVu0TransMatrix(d.m, d.m, at);
        float world[4][4];
        for (int k = 0; k < 4; ++k) sceVu0ApplyMatrix(world[k], d.m, kind1d_quad[k]);
        // A rejected particle does not raise count, so the next one overwrites its entry.
        if (!EffWorldPointsDrawable(world, 4)) continue;
        for (int32_t& a : q.corner_alpha) a = static_cast<int32_t>(static_cast<float>(q.alpha) * rate);
        // Measured at the first corner along an unnormalised sight vector. The extra factor is the
        // same for the whole call and does not affect the order.
        d.depth = eye != nullptr ? (world[0][0] - eye[0]) * sight[0] + (world[0][1] - eye[1]) * sight[1] +
                                       (world[0][2] - eye[2]) * sight[2]
                                 : 0.0f;
        d.index = i;
        ++count;
    }
    // Farthest first, since blended quads must be laid over what lies behind them. The index
    // settles equal depths, because std::sort alone promises no order for them.
    std::sort(drawn, drawn + count, [](const Drawn& x, const Drawn& y) {
        return x.depth != y.depth ? x.depth > y.depth : x.index < y.index;
    });
    const int mono = eff_wrk.monochrome ? 1 : 0;
    for (int n = 0; n < count; ++n) {
        const KIND1D_PART& q = c->part[drawn[n].index];
        if (Textured(c->variant)) {
            // TEX0 stores width and height as powers of two in these two fields, so the shifts
            // give the size in texels and the rectangle covers the whole texture.
            const int rect[4] = {0, 0, 1 << ((kKind1DTex0 >> 26) & 0xF), 1 << ((kKind1DTex0 >> 30) & 0xF)};
            const int colour[4] = {r, g, b, q.corner_alpha[0]};
            EffMatTexQuad(kKind1DTex0, drawn[n].m, kind1d_quad, rect, colour);
        } else {
            EffMatSprite(&effdat[82 + mono], kind1d_quad, drawn[n].m, r, g, b, q.corner_alpha[0]);
        }
    }
}

EFFECT_CONT* Request(const float* pos, const float* heading, int id, int variant, const float* rate) {
    // Checked before SetEffects, so a bad variant never occupies an effect slot.
    if (!ValidVariant(variant)) return nullptr;
    return SetEffects(29, 2, static_cast<const void*>(pos), static_cast<const void*>(heading), id, variant,
                      static_cast<const void*>(rate));
}

}  // namespace

EFFECT_CONT* EffKind1DMapReq(const float* pos, int variant) { return Request(pos, nullptr, 0, variant, nullptr); }
EFFECT_CONT* EffKind1DIdReq(const float* pos, int id, int variant) {
    return Request(pos, nullptr, id, variant, nullptr);
}
EFFECT_CONT* EffKind1DReq(float* pos, float* rot, float* rate, int n, int load_texture) {
    if (load_texture != 0) kind1d_tex = file_cache.Req(KIND1D_TEX_FILE);
    // n counts from the first textured variant: 0 to 2 select 6 to 8, and anything above is
    // refused by Request.
    return Request(pos, rot, 0, n + 6, rate);
}
EFFECT_CONT* EffKind1DReq3(const float* pos, const float* heading, const float* rate) {
    return Request(pos, heading, 998, 3, rate);
}
EFFECT_CONT* EffKind1DReq4(const float* pos, const float* heading, const float* rate) {
    return Request(pos, heading, 999, 4, rate);
}
// Shares id 999 with EffKind1DReq4, so EffKind1DCutId(999) ends the emitters of both.
EFFECT_CONT* EffKind1DReq5(const float* pos, const float* heading, const float* rate) {
    return Request(pos, heading, 999, 5, rate);
}

void EffKind1DSetRate(float rate, EFFECT_CONT* slot) {
    // SetEffKind1D passes this value on at each run, where it is multiplied by the value behind
    // the request's rate pointer, if there is one.
    if (slot != nullptr) slot->fval[0] = rate;
}

void EffKind1DRelease(void* handle) {
    auto* slot = static_cast<EFFECT_CONT*>(handle);
    if (slot == nullptr) return;
    SingleLinkListFree(static_cast<SINGLE_LINK_LIST*>(slot->pnt[4]));
    EFFECT_FREE(slot->pnt[1]);
    // The slot is reset last because both frees above still read their pointers from it.
    ResetEffects(slot);
}

void EffKind1DTexRelease() {
    file_cache.Release(KIND1D_TEX_FILE);
    kind1d_tex = nullptr;
}

void EffKind1DCut(EFFECT_CONT* slot, int release_texture) {
    if (slot == nullptr) return;
    EffKind1DRelease(slot);
    if (release_texture != 0) EffKind1DTexRelease();
}

void EffKind1DCutId(int id) {
    EFFECT_CONT* slots = EffectWorldSlots();
    for (int i = 0; i < EFF_WORLD_SLOTS; ++i) {
        EFFECT_CONT* s = &slots[i];
        const auto* c = static_cast<const KIND1D_WRK*>(s->pnt[1]);
        // The type is tested before the id, since pnt[1] of another effect type need not point to
        // a KIND1D_WRK.
        if (s->eff_type == 29 && c != nullptr && c->id == id) EffKind1DRelease(s);
    }
}

void EffKind1DInitEF() {}

void SetEffKind1D(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    const int variant = static_cast<int>(slot->dat_f_u[0]);
    if (!ValidVariant(variant)) {
        EffKind1DRelease(slot);
        return;
    }
    // The first run for a slot builds its work; later runs go straight to EffKind1DCtrl. If the
    // work cannot be allocated, the release also frees the history made just before it.
    if (slot->pnt[1] == nullptr) {
        if (Trailing(variant)) slot->pnt[4] = SingleLinkListAlloc(4 * sizeof(float));
        auto* c = static_cast<KIND1D_WRK*>(EFFECT_MALLOC(sizeof(KIND1D_WRK)));
        if (c == nullptr) {
            EffKind1DRelease(slot);
            return;
        }
        // Zeroed parts have life 0 and are thus free, and the wind starts at the beginning of its
        // first hold.
        std::memset(c, 0, sizeof *c);
        for (KIND1D_PART& q : c->part) q.pos[3] = 1.0f;
        // The pointers are kept, not the values, so a moving emitter is followed from frame to
        // frame. What they point to must stay valid until the slot is released.
        c->pos = static_cast<float*>(slot->pnt[0]);
        c->heading = static_cast<float*>(slot->pnt[2]);
        c->rate_src = static_cast<float*>(slot->pnt[3]);
        c->id = static_cast<int32_t>(slot->dat_w);
        c->variant = static_cast<int16_t>(variant);
        slot->pnt[1] = c;
    }
    EffKind1DCtrl(slot->fval[0], static_cast<KIND1D_WRK*>(slot->pnt[1]),
                  static_cast<SINGLE_LINK_LIST*>(slot->pnt[4]));
}

void EffKind1DCtrl(float rate, KIND1D_WRK* c, SINGLE_LINK_LIST* history) {
    if (c == nullptr || c->pos == nullptr || !ValidVariant(c->variant)) return;
    const int32_t* prm = kind1d_param[c->variant];
    if (Textured(c->variant)) {
        // Whoever holds the file: another ghost may still hold it after one
        // let go of it.
        const void* tex = EmitterTexture();
        // Until the texture is loaded the emitter stands still entirely: nothing is drawn, spawned
        // or stepped.
        if (tex == nullptr) return;
        MakeTim2Direct(tex, 0, -1);
        MakeClutDirect(tex, 0, -1);
    }
    int r = prm[K1D_RED], g = prm[K1D_GREEN], b = prm[K1D_BLUE];
    // Monochrome replaces the colour by its mean, so 27, 29, 28 becomes 28 in all three channels.
    // Variant 4 keeps its own colour.
    if (eff_wrk.monochrome && c->variant != 4) r = g = b = (r + g + b) / 3;
    // Packs the GS ALPHA register: four two-bit selectors, then the fixed alpha from bit 32.
    // Columns 0, 1, 0, 1, 0 give 0x44, ordinary blending by source alpha.
    const uint64_t alpha = static_cast<uint64_t>(prm[K1D_BLEND]) | static_cast<uint64_t>(prm[K1D_BLEND + 1]) << 2 |
                           static_cast<uint64_t>(prm[K1D_BLEND + 2]) << 4 |
                           static_cast<uint64_t>(prm[K1D_BLEND + 3]) << 6 |
                           static_cast<uint64_t>(prm[K1D_BLEND + 4]) << 32;
    EffListRegsSet(alpha, 0x5000D);
    if (c->rate_src != nullptr) rate *= *c->rate_src;
    // Clearing before Draw makes a rate of 0 take effect at once. Spawn still runs below, but
    // while the rate stays 0 its particles are cleared in the next call before being drawn.
    if (rate == 0.0f)
        for (KIND1D_PART& q : c->part) q.life = 0;
    // Starts as the present position, so without a history the trail simply does not lag.
    float lagged[3] = {c->pos[0], c->pos[1], c->pos[2]};
    if (Trailing(c->variant) && history != nullptr) {
        if (rate == 0.0f) SingleLinkListAllCellFree(history);
        if (prm[K1D_TRAIL_DELAY] != 0) {
            SingleLinkListAddEnd(history, c->pos);
            // The current position is part of the list, so with a delay of 20 the head is the
            // position of 19 calls ago. Until the list fills, it is the first one recorded.
            if (history->count > prm[K1D_TRAIL_DELAY]) SingleLinkListRemoveBegin(history);
            if (history->head != nullptr)
                std::memcpy(lagged, SingleLinkListCellBodyPtr(history->head), sizeof lagged);
        }
    }
    // Drawn before spawning and stepping, so a new particle first shows in the next call, after
    // Step has set its alpha and scale.
    Draw(prm, c, rate, lagged, r, g, b);
    // During a photo sequence the particles and the wind freeze but are still drawn.
    if (eff_wrk.photo_seq) return;
    Spawn(prm, c);
    Step(prm, c);
}

void EffKind1DInit() {
    SingleLinkListInit(&EffKind1DListA, kLampRecordSize);
    SingleLinkListInit(&EffKind1DListB, sizeof(FALL_PART_GROUP));
    SingleLinkListInit(&EffKind1DListC, sizeof(EFF_PARTICLE_CTRL));
}

void EffKind1DReleaseAll() {
    // Only the first list is emptied directly here; the falling parts and the particles are ended
    // through their own cut functions.
    SingleLinkListAllCellFree(&EffKind1DListA);
    EffFallPartCut(-1);
    EffParticleCut(-1, -1);
}
