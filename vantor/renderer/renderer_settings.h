// The renderer's settings as the setting calls leave them.
#pragma once

#include <cstdint>

namespace VantorRenderer {

// Owned by renderer_settings.cpp and renderer_effect_settings.cpp, whose
// setters clamp and store (Vantor_RendererSetResidentTextures in
// renderer_textures.cpp stores resident_textures). Valid for the whole
// process: each value holds its default until a setter, the settings file
// applied by the start or an environment override read by the start
// replaces it. The window mode also follows the fullscreen key and falls
// back to windowed when fullscreen fails.
struct RenderSettings {
    // The backend asked for (0 automatic); read when the device is made.
    int backend = 0;
    int window_mode = 0;  // 0 windowed, 1 fullscreen
    int hdr_mode = 0;
    int msaa_request = 1;
    int anisotropy_request = 1;
    int render_res_mode = 0;
    float render_res_scale = 1.0f;
    int upscale_filter = 1;
    bool smooth_2d = true;
    int aspect_mode = 0;
    float aspect_custom = 16.0f / 9.0f;
    int lighting_mode = 0;
    int shadow_filter = 1;
    float hdr_paper_white = 200.0f;
    float hdr_peak = 0.0f;
    float hdr_expansion = 0.35f;
    float hdr_expansion_knee = 0.75f;
    float grade_brightness = 1.0f;
    float grade_contrast = 1.0f;
    float grade_gamma = 1.0f;
    float grade_saturation = 1.0f;
    // Game frames per present.
    int present_interval = 1;
    bool resident_textures = true;
    // The screen effects redone at render resolution.
    int32_t film_grain_mode = 2;
    float alpha_sharpen = 0.0f;
    float alpha_cutoff = 0.0f;
    bool finder_mask_enabled = true;
    float finder_mask_blur = 0.75f;
    float finder_mask_darken = 0.45f;
    float finder_mask_tint = 0.55f;
    float finder_mask_scale = 1.0f;
    // The debug view flags, bits 0 to 9 of Vantor_RendererSetDebugViewFlags.
    bool dbg_wireframe = false;
    bool dbg_nodepth = false;
    bool dbg_flatcolor = false;
    bool dbg_nolighting = false;
    bool dbg_disable_billboard_host = false;
    bool dbg_skip_billboard_legacy_packets = false;
    bool dbg_disable_sky_dome = false;
    bool dbg_disable_sky_horizon = false;
    bool dbg_no_2d_depth = false;
    bool dbg_shadow_view = false;
};

}  // namespace VantorRenderer
