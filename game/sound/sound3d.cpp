/*
 * Turns the position and motion of sound sources relative to one listener into left, right and
 * pitch factors. Sources live in a fixed pool inside g_3d. Moving a source only marks its record;
 * Snd3DMain then recalculates the marked ones, or every used one after the listener moved, and
 * Snd3DGetVal reads the last result. A hook can replace the built-in calculation.
 */
#include "game/sound/sound3d.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr float kFullVolume = 16383.0f;
constexpr float kSoundSpeed = 340.0f;  // metres a second

// near_dist, far_dist and sound_speed are products of metre and the metric values, so a change to
// env or metre must recompute them.
struct Snd3DState {
    SND_3D_WRK wrk[SND_3D_WRK_MAX];
    SND_3D_LISTENER listener;
    SND_3D_ENV env;
    float metre;
    float near_dist;  // in world units
    float far_dist;
    float sound_speed;
    SND_3D_CALC_FUNC calc;
};

// Until the sound system installs its own, the default environment and a
// listener at the origin facing +z.
Snd3DState g_3d = [] {
    Snd3DState s{};
    s.env = SND_3D_ENV{0.8f, 0.1f, 0.7f, 0.3f, 30.0f, 2.0f};
    s.listener.facing[2] = 1.0f;
    s.listener.up[0] = 1.0f;
    s.metre = 1.0f;
    s.near_dist = s.env.near_dist;
    s.far_dist = s.env.far_dist;
    s.sound_speed = kSoundSpeed;
    return s;
}();

void CopyOrNull(float* out, const float* v) {
    if (v != nullptr) {
        sceVu0CopyVector(out, v);
    } else {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
    }
}

// With metre = 100 and the default environment, near becomes 200, far 3000 and the speed of sound
// 34000 world units.
void Rescale() {
    g_3d.near_dist = g_3d.env.near_dist * g_3d.metre;
    g_3d.far_dist = g_3d.env.far_dist * g_3d.metre;
    g_3d.sound_speed = kSoundSpeed * g_3d.metre;
}

// Falls linearly from near to far, with min_volume as floor. With the defaults, 16 gives 1 - 14/28
// = 0.5, while 25 gives 0.18 and is raised to 0.3. The two early returns also keep equal distances
// from dividing by 0.
float DistanceFactor(float dist) {
    const SND_3D_ENV& env = g_3d.env;
    if (dist >= g_3d.far_dist) return kFullVolume * env.min_volume;
    if (dist <= g_3d.near_dist) return kFullVolume;
    float f = 1.0f - (dist - g_3d.near_dist) / (g_3d.far_dist - g_3d.near_dist);
    if (f < env.min_volume) f = env.min_volume;
    return kFullVolume * f;
}

// A source moving away at the speed of sound divides by 0: saturate.
int32_t ToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t ToVolume(float v) { return static_cast<int16_t>(ToInt(v)); }

}  // namespace

// Frees every source and resets the scale, but keeps the environment, the listener and the
// calculation hook.
void Snd3DInit() {
    g_3d.metre = 1.0f;
    g_3d.sound_speed = kSoundSpeed;
    g_3d.near_dist = g_3d.env.near_dist;
    g_3d.far_dist = g_3d.env.far_dist;
    for (SND_3D_WRK& w : g_3d.wrk) w.flags = 0;
}

void snd3DSet1Meter(float units) {
    g_3d.metre = units;
    Rescale();
}

void snd3DSetEnvironment(const SND_3D_ENV* env) {
    g_3d.env = *env;
    g_3d.near_dist = g_3d.env.near_dist * g_3d.metre;
    g_3d.far_dist = g_3d.env.far_dist * g_3d.metre;
}

// A null facing or up keeps the earlier vector, whereas a null velocity means standing still and
// clears it.
void SndSetListener(const SND_3D_SET* set, const float* up) {
    SND_3D_LISTENER& l = g_3d.listener;
    sceVu0CopyVector(l.position, set->position);
    if (set->facing != nullptr) sceVu0CopyVector(l.facing, set->facing);
    if (up != nullptr) sceVu0CopyVector(l.up, up);
    CopyOrNull(l.velocity, set->velocity);
    l.moved = 1;
}

// Calculates at once, so Snd3DGetVal has values before the next Snd3DMain. Returns null when all
// 30 records are used.
SND_3D_WRK* Snd3DCreateWrk(const SND_3D_SET* set) {
    for (SND_3D_WRK& w : g_3d.wrk) {
        if (w.flags & SND_3D_USED) continue;
        sceVu0CopyVector(w.position, set->position);
        CopyOrNull(w.velocity, set->velocity);
        w.flags = SND_3D_USED;
        Snd3DCalc(&w);
        return &w;
    }
    return nullptr;
}

void snd3DSetSET(SND_3D_WRK* entry, const SND_3D_SET* set) {
    sceVu0CopyVector(entry->position, set->position);
    CopyOrNull(entry->velocity, set->velocity);
    entry->flags |= SND_3D_RECALC;
}

void Snd3DSetPosition(SND_3D_WRK* entry, const float* position) {
    sceVu0CopyVector(entry->position, position);
    entry->flags |= SND_3D_RECALC;
}

void Snd3DFreeWrk(SND_3D_WRK* entry) { entry->flags &= ~SND_3D_USED; }

void Snd3DGetVal(const SND_3D_WRK* entry, VOLSET* out, short* pitch) {
    out->left = static_cast<int16_t>(entry->val.left);
    out->right = static_cast<int16_t>(entry->val.right);
    *pitch = static_cast<short>(entry->val.pitch);
}

void Snd3DSetCalcFunc(SND_3D_CALC_FUNC func) { g_3d.calc = func; }

// Signed speed of v along dir, which must be a unit vector; the early return avoids normalising a
// zero vector.
float GetLenDirection(const float* v, const float* dir) {
    const float len = std::sqrt(sceVu0InnerProduct(v, v));
    if (len == 0.0f) return 0.0f;
    Vu0Vector unit;
    sceVu0Normalize(unit, v);
    return sceVu0InnerProduct(unit, dir) * len;
}

void Snd3DCalc(SND_3D_WRK* entry) {
    SND_3D_LISTENER& l = g_3d.listener;
    if (g_3d.calc != nullptr) {
        g_3d.calc(&entry->val, entry, &l, 0);
        entry->flags &= ~SND_3D_RECALC;
        return;
    }
    const SND_3D_ENV& env = g_3d.env;

    Vu0Vector d, dir;
    sceVu0SubVector(d, entry->position, l.position);
    const float dist = std::sqrt(sceVu0InnerProduct(d, d));
    // A source exactly at the listener has no direction; zeros avoid the division by 0.
    if (dist == 0.0f) {
        dir[0] = dir[1] = dir[2] = dir[3] = 0.0f;
    } else {
        sceVu0ScaleVector(dir, d, 1.0f / dist);
    }

    const float g = DistanceFactor(dist);
    Vu0Vector side;
    sceVu0OuterProduct(side, l.up, l.facing);
    const float s = sceVu0InnerProduct(side, dir);
    float e = sceVu0InnerProduct(l.facing, dir);
    float f = env.front;
    if (e < 0.0f) {
        e = -e;
        f = env.rear;
    }
    // e is how far the source lies on the facing axis. With the defaults and g = 16383, a source
    // straight to the side gives 16383 and 1638, one straight ahead 13106 in both ears, and one
    // behind 11468.
    const int32_t near_ear = ToVolume(((1.0f - e) + e * f) * g);
    const int32_t far_ear = ToVolume(((1.0f - e) * env.far_ear + e * f) * g);
    if (s >= 0.0f) {
        entry->val.left = near_ear;
        entry->val.right = far_ear;
    } else {
        entry->val.left = far_ear;
        entry->val.right = near_ear;
    }

    const float* sv = entry->velocity;
    if (sv[0] == 0.0f && sv[1] == 0.0f && sv[2] == 0.0f) {
        entry->val.pitch = 4096;
    } else {
        const float v = g_3d.sound_speed;
        // dir points from the listener to the source, so a source coming closer has a negative
        // speed here and sounds higher: at 170 against 340 with a still listener, 4096 * 340 / 170
        // = 8192.
        const float p = 4096.0f * (v + GetLenDirection(l.velocity, dir)) / (v + GetLenDirection(sv, dir));
        entry->val.pitch = ToInt(p);
    }
    entry->flags &= ~SND_3D_RECALC;
}

void Snd3DMain() {
    // Every result depends on the listener, so after it moved the per-source marks are not enough.
    const bool all = g_3d.listener.moved != 0;
    for (SND_3D_WRK& w : g_3d.wrk) {
        if (!(w.flags & SND_3D_USED)) continue;
        if (all || (w.flags & SND_3D_RECALC)) Snd3DCalc(&w);
    }
    g_3d.listener.moved = 0;
}

SND_3D_LISTENER* Snd3DGetListener() { return &g_3d.listener; }
