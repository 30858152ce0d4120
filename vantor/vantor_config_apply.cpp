// Moving settings from the record into the renderer, whose setters keep a
// normalised copy of each.
#include "vantor/vantor_config.h"
#include "vantor/vantor_renderer.h"

extern "C" {

void Vantor_ConfigApply(void) {
    const Vantor_Config& c = vantor_config;
    Vantor_RendererSetBackend(c.render_backend);
    Vantor_RendererSetAspectMode(c.render_aspect, c.render_aspect_ratio);
    Vantor_RendererSetRenderResolution(c.render_mode, c.render_scale);
    Vantor_RendererSetUpscaleFilter(c.render_upscale_filter);
    Vantor_RendererSetSmooth2d(c.render_smooth_2d);
    Vantor_RendererSetMsaaSamples(c.render_msaa);
    Vantor_RendererSetAnisotropy(c.render_anisotropy);
    Vantor_RendererSetLightingMode(c.lighting_spotlights);
    Vantor_RendererSetShadowFilter(c.shadow_filter);
    Vantor_RendererSetExtraPresents(c.smoothing_extra_presents);
    Vantor_RendererSetPresentInterpolation(c.smoothing_interpolate_camera);
    Vantor_RendererSetGeometryInterpolation(c.smoothing_interpolate_motion);
    Vantor_RendererSetFilmGrain(c.effects_film_grain);
    Vantor_RendererSetAlphaSharpen(c.render_alpha_sharpen);
    Vantor_RendererSetAlphaCutoff(c.render_alpha_cutoff);
    Vantor_RendererSetResidentMeshes(c.render_resident_meshes);
    Vantor_RendererSetResidentTextures(c.render_resident_textures);
    Vantor_RendererSetFinderMask(c.finder_surround, c.finder_surround_blur, c.finder_surround_darken,
                                 c.finder_surround_tint, c.finder_surround_scale);
    Vantor_RendererSetHdrMode(c.hdr_mode);
    Vantor_RendererSetHdrPaperWhite(c.hdr_paper_white);
    Vantor_RendererSetHdrPeak(c.hdr_peak);
    Vantor_RendererSetHdrExpansion(c.hdr_highlight_expansion, c.hdr_highlight_knee);
    Vantor_RendererSetGrade(c.grade_brightness, c.grade_contrast, c.grade_gamma, c.grade_saturation);
    Vantor_RendererSetWindowMode(c.window_mode);
}

}  // extern "C"
