// Settings of the screen effects redone at render resolution: film grain,
// alpha sharpen and cutoff, and the viewfinder surround.
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

using namespace VantorRenderer;

extern "C" {

// Stores the screen effect settings in the shared g_renderer.settings, where the film grain and
// finder mask code reads them when it draws. The setters bound each number before storing it, so a
// getter returns the value in force, which can differ from the one passed in.
void Vantor_RendererSetFilmGrain(int32_t mode) {
    // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295 and is stored
    // as 2, just like 3. Mode 2 is the one in which Vantor_RendererFilmGrainBegin uses its
    // generated sheet.
    g_renderer.settings.film_grain_mode = static_cast<uint32_t>(mode) <= 2u ? mode : 2;
}
int32_t Vantor_RendererGetFilmGrain(void) { return g_renderer.settings.film_grain_mode; }
void Vantor_RendererSetAlphaSharpen(float amount) {
    g_renderer.settings.alpha_sharpen = ClampSetting(amount, 0.0f, 1.0f);
}
float Vantor_RendererGetAlphaSharpen(void) { return g_renderer.settings.alpha_sharpen; }
void Vantor_RendererSetAlphaCutoff(float cutoff) {
    g_renderer.settings.alpha_cutoff = ClampSetting(cutoff, 0.0f, 1.0f);
}
float Vantor_RendererGetAlphaCutoff(void) { return g_renderer.settings.alpha_cutoff; }

void Vantor_RendererSetFinderMask(int32_t enabled, float blur, float darken, float tint, float scale) {
    g_renderer.settings.finder_mask_enabled = enabled != 0;
    g_renderer.settings.finder_mask_blur = ClampSetting(blur, 0.0f, 1.0f);
    g_renderer.settings.finder_mask_darken = ClampSetting(darken, 0.0f, 1.0f);
    g_renderer.settings.finder_mask_tint = ClampSetting(tint, 0.0f, 1.0f);
    // The lower bound keeps the clear rectangle from collapsing: its half size is scale times 320
    // by 224, so 0.25 still leaves 80 by 56.
    g_renderer.settings.finder_mask_scale = ClampSetting(scale, 0.25f, 2.0f);
}

void Vantor_RendererGetFinderMask(int32_t* enabled, float* blur, float* darken, float* tint, float* scale) {
    if (enabled) *enabled = g_renderer.settings.finder_mask_enabled ? 1 : 0;
    if (blur) *blur = g_renderer.settings.finder_mask_blur;
    if (darken) *darken = g_renderer.settings.finder_mask_darken;
    if (tint) *tint = g_renderer.settings.finder_mask_tint;
    if (scale) *scale = g_renderer.settings.finder_mask_scale;
}

}  // extern "C"
