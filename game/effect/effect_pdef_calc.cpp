// The parts-deform projection.
#include "game/effect/effect_pdef_calc.h"

#include <cmath>
#include <cstring>

#include "ps2/libvu0.h"

int CalcPartsDeformXYZ(int32_t* out, const float* point, const float (*screen)[4], const float (*clip)[4],
                       float* out_depth) {
    const float v[4] = {point[0], point[1], point[2], 1.0f};
    float s[4], c[4];
    sceVu0ApplyMatrix(s, screen, v);
    sceVu0ApplyMatrix(c, clip, v);
    const float q = s[3] != 0.0f ? 1.0f / s[3] : 0.0f;
    // A point on the eye plane (w 0) projects to 0; its clip bits leave it
    // out.
    auto whole = [](float f) {
        if (!std::isfinite(f)) return int32_t(0);
        // Values outside the int32_t range are pinned to its ends, because converting them
        // directly is undefined in C++.
        if (f >= 2147483520.0f) return INT32_MAX;
        if (f <= -2147483648.0f) return INT32_MIN;
        return static_cast<int32_t>(f);
    };
    out[0] = whole(16.0f * s[0] * q);
    out[1] = whole(16.0f * s[1] * q);
    out[2] = whole(s[2] * q);
    std::memcpy(&out[3], &s[3], sizeof(float));
    if (out_depth != nullptr) *out_depth = c[3] != 0.0f ? c[2] / c[3] : 0.0f;
    // With the absolute value the bounds stay in order for a negative w too.
    const float w = std::fabs(c[3]);
    int bits = 0;
    if (c[0] > w) bits |= PDEF_CLIP_XP;
    if (c[0] < -w) bits |= PDEF_CLIP_XN;
    if (c[1] > w) bits |= PDEF_CLIP_YP;
    if (c[1] < -w) bits |= PDEF_CLIP_YN;
    if (c[2] > w) bits |= PDEF_CLIP_ZP;
    if (c[2] < -w) bits |= PDEF_CLIP_ZN;
    return bits;
}
