// Moving settings between the record and the modules they configure: the
// renderer, the over-the-shoulder camera, the game mouse, the gyro and the
// rumble layer. Each module keeps a normalised copy of what it is given, so a
// value out of range in the file comes back normalised at the next capture.
#include "vantor/vantor_config.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_haptics.h"
#include "vantor/vantor_over_shoulder.h"
#include "vantor/vantor_renderer.h"

#include <cstring>

namespace {

// The record's blocks are laid out as the modules' settings structures.
template <typename To, typename From>
To Block(const From& from) {
    // Sizes are all that is compared here. Swapping two equally large fields in one of the
    // structures still compiles and then crosses their values, so field order and types have to be
    // kept equal by hand on both sides.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    // Copying the bytes makes a real object of the target type, where a cast pointer would read
    // the record through an unrelated type. This needs both structures to stay plain data.
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace

extern "C" {

// Reads the record and changes nothing in it; Vantor_ConfigCapture is the way back. A setting
// given a call here needs its getter there too, or a value changed in the module is not in the
// next save. The window's mode is sent but not its width and height.
void Vantor_ConfigApply(void) {
    const Vantor_Config& c = vantor_config;
    Vantor_RendererSetBackend(c.render_backend);
    // Mode and ratio go in one call, so the renderer does not see a new mode paired with the
    // previous ratio.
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

    // The module takes a pointer to its own structure, so the record's block is first converted
    // into a local of that type. The three blocks below follow the same pattern.
    const auto camera = Block<Vantor_OverShoulderSettings>(c.over_shoulder_camera);
    Vantor_OverShoulderSetSettings(&camera);
    const auto mouse = Block<Vantor_GameMouseSettings>(c.mouse);
    Vantor_GameMouseSetSettings(&mouse);
    const auto gyro = Block<Vantor_GyroSettings>(c.gyro);
    Vantor_GyroSetSettings(&gyro);
    const auto rumble = Block<Vantor_HapticsSettings>(c.rumble);
    Vantor_HapticsSetSettings(&rumble);
}

// Overwrites the record with what the modules hold now. An edit made straight in the record is
// lost if this runs before Vantor_ConfigApply has passed it on. Fields without a getter here, such
// as the data folder, the title block and the HD font switch, keep their values.
void Vantor_ConfigCapture(void) {
    Vantor_Config& c = vantor_config;
    c.render_backend = Vantor_RendererGetBackend();
    Vantor_RendererGetAspectMode(&c.render_aspect, &c.render_aspect_ratio);
    Vantor_RendererGetRenderResolution(&c.render_mode, &c.render_scale);
    c.render_upscale_filter = Vantor_RendererGetUpscaleFilter();
    c.render_smooth_2d = Vantor_RendererGetSmooth2d();
    c.render_msaa = Vantor_RendererGetMsaaSamples();
    c.render_anisotropy = Vantor_RendererGetAnisotropy();
    c.lighting_spotlights = Vantor_RendererGetLightingMode();
    c.shadow_filter = Vantor_RendererGetShadowFilter();
    c.smoothing_extra_presents = Vantor_RendererGetExtraPresents();
    c.smoothing_interpolate_camera = Vantor_RendererGetPresentInterpolation();
    c.smoothing_interpolate_motion = Vantor_RendererGetGeometryInterpolation();
    c.hdr_mode = Vantor_RendererGetHdrMode();
    c.hdr_paper_white = Vantor_RendererGetHdrPaperWhite();
    c.hdr_peak = Vantor_RendererGetHdrPeak();
    Vantor_RendererGetHdrExpansion(&c.hdr_highlight_expansion, &c.hdr_highlight_knee);
    Vantor_RendererGetGrade(&c.grade_brightness, &c.grade_contrast, &c.grade_gamma, &c.grade_saturation);
    Vantor_RendererGetFinderMask(&c.finder_surround, &c.finder_surround_blur, &c.finder_surround_darken,
                                 &c.finder_surround_tint, &c.finder_surround_scale);
    c.effects_film_grain = Vantor_RendererGetFilmGrain();
    c.render_alpha_sharpen = Vantor_RendererGetAlphaSharpen();
    c.render_alpha_cutoff = Vantor_RendererGetAlphaCutoff();
    c.render_resident_meshes = Vantor_RendererGetResidentMeshes();
    c.render_resident_textures = Vantor_RendererGetResidentTextures();
    c.window_mode = Vantor_RendererGetWindowMode();

    Vantor_OverShoulderSettings camera;
    Vantor_OverShoulderGetSettings(&camera);
    // The same byte copy in the other direction, so the size check holds for both conversions of
    // each pair.
    c.over_shoulder_camera = Block<Vantor_ConfigOverShoulder>(camera);
    Vantor_GameMouseSettings mouse;
    Vantor_GameMouseGetSettings(&mouse);
    c.mouse = Block<Vantor_ConfigMouse>(mouse);
    Vantor_GyroSettings gyro;
    Vantor_GyroGetSettings(&gyro);
    c.gyro = Block<Vantor_ConfigGyro>(gyro);
    Vantor_HapticsSettings rumble;
    Vantor_HapticsGetSettings(&rumble);
    c.rumble = Block<Vantor_ConfigRumble>(rumble);

    // Starting from zero means that a getter which writes nothing fails the test below, and the
    // recorded size stays.
    int width = 0;
    int height = 0;
    Vantor_RendererGetWindowedSize(&width, &height);
    // Both sides must pass or neither is stored: 1280 by 200 leaves the old pair in place. The
    // minimums equal those on the width and height rows of the key table, so change them together.
    if (width >= 320 && height >= 240) {
        c.window_width = width;
        c.window_height = height;
    }
}

// Capturing first makes the saved file show the modules' present values rather than those last
// loaded. The result is that of the save alone.
bool Vantor_ConfigCaptureAndSave(void) {
    Vantor_ConfigCapture();
    return Vantor_ConfigSave();
}

}  // extern "C"
