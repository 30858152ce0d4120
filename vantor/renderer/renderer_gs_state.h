// The game's GS drawing registers as the renderer keeps them: the codes of
// the depth tests and blend equations, and the sticky state every queued
// draw copies.
#pragma once

#include <cstdint>

namespace VantorRenderer {

// The GS depth test codes; the larger depth value is nearer.
enum GsDepthCompare : int32_t { kDepthNever = 0, kDepthAlways = 1, kDepthGequal = 2, kDepthGreater = 3 };

// Blend equations of the GS ALPHA register that the pipelines realise.
enum GsBlendMode : int32_t {
    kBlendNormal = 0,           // (Cs - Cd) x As + Cd
    kBlendAddAlpha = 1,         // Cs x As + Cd
    kBlendAdd = 2,              // Cs + Cd
    kBlendSourceMinusDest = 3,  // (Cs - Cd) x As
    kBlendDarken = 4,           // Cd x (1 - As)
    kBlendSourceAlpha = 5,      // Cs x As
    kBlendBrighten = 6,         // Cd x As + Cd
    kBlendSubtractAlpha = 7,    // Cd - Cs x As
    kBlendSubtract = 8,         // Cd - Cs
    kBlendNormalKeepAlpha = 9,  // mode 0 leaving the destination alpha alone
    kBlendConstant = 10,        // Cs x F + Cd x (1 - F)
    kBlendDepthOnly = 11,       // no colour writes
};

// Owned by renderer_gs_state.cpp, whose register calls decode each value
// once, when the game sets it. Sticky: valid for the whole process from the
// start values below, across frames. The frame begin resets only the 2D
// alpha-test scope; the depth-capable 2D draw that takes the armed 2D depth
// disarms it.
struct GsDrawState {
    float alpha_test_raw[4] = {0, 0, 0, 0};  // as TEST sets it; 2D draws inside the alpha-test scope
    float alpha_test[4] = {0, 0, 0, 0};      // off when it would hide opaque pixels; 3D and clip-space draws
    bool dest_alpha_test = false;
    GsDepthCompare ztst = kDepthAlways;
    GsBlendMode blend_mode = kBlendNormal;
    float blend_constant = 1.0f;
    bool depth_write = true;
    int32_t scissor[4] = {0, 0, 639, 447};
    int32_t z_2d = 16777215;
    bool depth_2d_armed = false;
    int32_t alpha_test_scope_2d = 0;
    bool mirror_winding = false;
    float fog[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    float fog_color[4] = {0, 0, 0, 0};  // r, g, b, enabled
};

}  // namespace VantorRenderer
