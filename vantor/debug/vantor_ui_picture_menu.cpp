// The "Display" and "Graphics" submenus of the overlay's Settings menu:
// every item shows the renderer's current value and hands a change straight
// to it. Nothing here writes the settings file, except the HD fonts switch;
// the autosave notices the rest.
#include <imgui.h>

#include <cstdint>

#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_renderer.h"

namespace VantorUi {

namespace {

// A menu sizes itself to its content, so the sliders get a fixed width that does not depend on the
// menu around them.
constexpr float kSliderWidth = 180.0f;

// The text goes through "%s" so that a percent sign in a note is printed and not read as a format.
void MenuNote(const char* text) { ImGui::TextDisabled("%s", text); }

// A radio item ticked when `current` is `value`; true when clicked.
bool MenuRadioAt(const char* label, int current, int value, bool enabled = true, const char* shortcut = nullptr) {
    return ImGui::MenuItem(label, shortcut, current == value, enabled);
}

// Returns true in each frame in which the value changes, so callers that pass it on at once update
// the picture during a drag and not just at its end. The width applies to the next item only and
// must be set for each slider.
bool MenuSlider(const char* label, float* value, float low, float high, const char* format) {
    ImGui::SetNextItemWidth(kSliderWidth);
    return ImGui::SliderFloat(label, value, low, high, format);
}

void WindowItems() {
    MenuNote("Window");
    // The mode is read before the items run, so both ticks in a frame are judged against the same
    // value.
    const int mode = Vantor_RendererGetWindowMode();
    if (MenuRadioAt("Windowed", mode, 0, true, "Alt+Enter")) Vantor_RendererSetWindowMode(0);
    if (MenuRadioAt("Borderless fullscreen", mode, 1, true, "Alt+Enter")) Vantor_RendererSetWindowMode(1);
}

void AspectItems() {
    MenuNote("Aspect ratio");
    int mode = 0;
    // These are starting values for the getter to write over.
    float ratio = 16.0f / 9.0f;
    Vantor_RendererGetAspectMode(&mode, &ratio);
    static const char* const kModes[] = {"Auto (window)", "Original 640:448 (PS2 framing)", "4:3", "16:9", "16:10",
                                         "Custom"};
    for (int i = 0; i < 6; ++i) {
        // The index in kModes is the mode number, so the order of the labels is fixed. The ratio
        // is handed over with each mode, which keeps the custom value when another mode is picked.
        if (MenuRadioAt(kModes[i], mode, i)) Vantor_RendererSetAspectMode(i, ratio);
    }
    // Moving the slider also selects mode 5, Custom, so there is no need to tick that item first.
    if (MenuSlider("Custom ratio", &ratio, 0.5f, 5.0f, "%.3f")) Vantor_RendererSetAspectMode(5, ratio);
    int x = 0, y = 0, w = 0, h = 0;
    Vantor_RendererGetPresentRect(&x, &y, &w, &h);
    // The size is printed before the offset, although the getter returns the offset first:
    // 1440x1080 +240+0 is a picture centred in a 1920 wide window.
    ImGui::Text("  presented at %dx%d +%d+%d", w, h, x, y);
}

void GradeMenu() {
    if (!ImGui::BeginMenu("Brightness and colour")) return;
    float grade[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Vantor_RendererGetGrade(&grade[0], &grade[1], &grade[2], &grade[3]);
    // The results are joined with |= and not ||, because || would stop at the first changed slider
    // and leave the ones after it undrawn for that frame.
    bool changed = MenuSlider("Brightness", &grade[0], 0.25f, 2.0f, "%.2f");
    changed |= MenuSlider("Contrast", &grade[1], 0.5f, 2.0f, "%.2f");
    changed |= MenuSlider("Gamma", &grade[2], 0.5f, 2.5f, "%.2f");
    changed |= MenuSlider("Saturation", &grade[3], 0.0f, 2.0f, "%.2f");
    // The setter takes all four values, so the unchanged ones go back exactly as they were read.
    if (changed) Vantor_RendererSetGrade(grade[0], grade[1], grade[2], grade[3]);
    if (ImGui::MenuItem("Reset grade")) Vantor_RendererSetGrade(1.0f, 1.0f, 1.0f, 1.0f);
    MenuNote("  all four at 1.00 skips the output pass");
    ImGui::EndMenu();
}

void AntiAliasingMenu() {
    if (!ImGui::BeginMenu("Anti-aliasing / filtering")) return;
    // The requested count decides the tick, while the running count is what the device really
    // uses. Keeping them apart lets the menu show the user's choice even when it is not in force.
    const int requested = Vantor_RendererGetMsaaSamples();
    const int running = Vantor_RendererGetMsaaActiveSamples();
    const int max = Vantor_RendererGetMsaaMaxSamples();
    MenuNote("MSAA (final image)");
    // Both groups in this menu have items called "Off", "2x", "4x" and "8x". Dear ImGui identifies
    // items by label within the ID stack, so each group needs its own pushed ID, or the items
    // would clash.
    ImGui::PushID("msaa");
    static const char* const kMsaa[] = {"Off", "2x", "4x", "8x"};
    static const int kSamples[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        // Counts above the device maximum are greyed out: with a maximum of 4, only "8x" is
        // disabled. The renderer is given the sample count, not the index, and "Off" is 1 sample.
        if (MenuRadioAt(kMsaa[i], requested, kSamples[i], max >= kSamples[i])) Vantor_RendererSetMsaaSamples(kSamples[i]);
    }
    ImGui::PopID();
    // Shown only when the two differ, which explains a tick that does not match the picture.
    if (requested != running) ImGui::TextDisabled("  running at %dx (device maximum %dx)", running, max);
    for (const char* line :
         {"  smooths geometry edges in the frame the game is", "  drawn into. Everything read back out of that frame",
          "  -- photographs, the pause still, effect grabs --", "  sees the resolved copy, so none of them changes.",
          "  Cost: this game samples the frame buffer for its", "  effects, and each such grab forces a full resolve,",
          "  so an effect-heavy scene costs far more than a", "  plain one. Gameplay visibility uses its own depth",
          "  pass at every MSAA setting."}) {
        MenuNote(line);
    }
    ImGui::Separator();
    const int aniso = Vantor_RendererGetAnisotropy();
    const int aniso_running = Vantor_RendererGetAnisotropyActive();
    MenuNote("Anisotropic filtering (all textures)");
    ImGui::PushID("aniso");
    static const char* const kAniso[] = {"Off", "2x", "4x", "8x", "16x"};
    for (int i = 0; i < 5; ++i) {
        // The level is a power of two, so index 0 gives 1 (off), index 3 gives 8 and index 4 gives
        // 16. Unlike MSAA no entry is disabled beforehand; a mismatch is reported below instead.
        if (MenuRadioAt(kAniso[i], aniso, 1 << i)) Vantor_RendererSetAnisotropy(1 << i);
    }
    ImGui::PopID();
    if (aniso != aniso_running) ImGui::TextDisabled("  running at %dx (device refused the request)", aniso_running);
    for (const char* line :
         {"  stops tatami and corridor floors shimmering at", "  grazing angles. No extra passes, no extra memory.",
          "  Only where the PS2 asked for linear filtering in", "  both directions, so point-sampled art is untouched.",
          "  The port keeps one mip level per GS page, so this", "  supersamples the texel footprint rather than",
          "  picking a mip -- it helps the near and middle of a", "  floor much more than the far end of one."}) {
        MenuNote(line);
    }
    ImGui::EndMenu();
}

void SmoothingMenu() {
    if (!ImGui::BeginMenu("Frame smoothing")) return;
    // The limit is asked for every frame, so the choices on offer follow it while the menu is
    // open.
    const int max = Vantor_RendererGetMaxExtraPresents();
    const int current = Vantor_RendererGetExtraPresents();
    static const char* const kExtra[] = {"Off      -  1 present per frame", "1 extra  -  2 presents per frame",
                                         "2 extra  -  3 presents per frame", "3 extra  -  4 presents per frame"};
    for (int i = 0; i < 4; ++i) {
        // The index is the number of extra presents. With a limit of 1, "Off" and "1 extra" can be
        // chosen and the other two are greyed out.
        if (MenuRadioAt(kExtra[i], current, i, i <= max)) Vantor_RendererSetExtraPresents(i);
    }
    ImGui::Separator();
    // The limit is one less than the fields waited, so a limit of 1 is printed as 2 fields a tick.
    ImGui::TextDisabled("At most %d extra: the game waits %d fields a tick", max, max + 1);
    MenuNote("and vfunc() always keeps the last one for itself.");
    ImGui::Separator();
    const bool camera = Vantor_RendererGetPresentInterpolation() != 0;
    // There is nothing to interpolate without extra presents, so the item is disabled at 0. The
    // state is passed by value and the click sends its opposite.
    if (ImGui::MenuItem("Interpolate camera", nullptr, camera, current > 0)) {
        Vantor_RendererSetPresentInterpolation(camera ? 0 : 1);
    }
    const bool motion = Vantor_RendererGetGeometryInterpolation() != 0;
    // Motion needs both extra presents and camera interpolation. Turning the camera off only
    // disables this item; its own setting is not changed here and counts again when the camera
    // returns.
    if (ImGui::MenuItem("Interpolate motion", nullptr, motion, current > 0 && camera)) {
        Vantor_RendererSetGeometryInterpolation(motion ? 0 : 1);
    }
    ImGui::Separator();
    for (const char* line :
         {"The simulation keeps its own rate either way -- the", "extra fields come out of the wait the game already",
          "does, so nothing speeds up.  Watch 'present/frame'", "in the summary follow this.",
          "With interpolation off the picture must not change."}) {
        MenuNote(line);
    }
    ImGui::Separator();
    for (const char* line :
         {"'Interpolate motion' moves the world as well as the", "eye: characters and moving objects stop stepping at",
          "30 Hz.  It re-uploads the vertex buffer once per", "present, so 'Renderer upload' rises with the frame",
          "rate -- with it off, upload must stay flat.  Watch", "'geo' in the summary: it is the share of 3D draws",
          "that found a matching draw last frame."}) {
        MenuNote(line);
    }
    ImGui::EndMenu();
}

// Takes the renderer's getter and setter as plain function pointers, so each use is one call with
// its notes. The value is read anew each frame and no copy is kept between frames. The range is
// fixed at 0 to 1.
void SliderWithNotes(const char* label, float (*get)(), void (*set)(float), std::initializer_list<const char*> notes) {
    float value = get();
    if (MenuSlider(label, &value, 0.0f, 1.0f, "%.2f")) set(value);
    for (const char* line : notes) MenuNote(line);
}

void ScreenEffectsMenu() {
    if (!ImGui::BeginMenu("Screen effects")) return;
    MenuNote("Film grain");
    // The items are not listed in the order of their values: off is 0, native resolution 2 and the
    // PS2 sheet 1. The numbers are what the renderer is given, so moving an item must not renumber
    // it.
    const int grain = Vantor_RendererGetFilmGrain();
    if (MenuRadioAt("Off", grain, 0)) Vantor_RendererSetFilmGrain(0);
    if (MenuRadioAt("Native resolution", grain, 2)) Vantor_RendererSetFilmGrain(2);
    MenuNote("  one grain per screen pixel, whatever the");
    MenuNote("  resolution -- same density and drift as the PS2");
    if (MenuRadioAt("PS2 (128x128 sheet)", grain, 1)) Vantor_RendererSetFilmGrain(1);
    MenuNote("  faithful: one grain per 640x448 pixel, so each");
    MenuNote("  one arrives as big as your upscale makes it");
    ImGui::Separator();
    MenuNote("Cut-out edges");
    SliderWithNotes("Sharpen", Vantor_RendererGetAlphaSharpen, Vantor_RendererSetAlphaSharpen,
                    {"  restores the one-texel alpha edge on foliage,", "  fences and hair that magnification softens",
                     "  0.00 is the hardware's own edge; no effect at",
                     "  or below native resolution whatever it is set to"});
    SliderWithNotes("Hard cutoff", Vantor_RendererGetAlphaCutoff, Vantor_RendererSetAlphaCutoff,
                    {"  discards any texel below this outright -- a", "  blunter tool than Sharpen, and independent of",
                     "  it. Aliases the edge, applies at every", "  resolution, and can thin hair and far foliage.",
                     "  0.00 off; 0.50 is the usual cut-out midpoint."});
    ImGui::EndMenu();
}

void ViewfinderMenu() {
    if (!ImGui::BeginMenu("Viewfinder")) return;
    int32_t enabled = 0;
    float blur = 0.0f, darken = 0.0f, tint = 0.0f, size = 1.0f;
    // All five values are read together and written together, so changing one cannot disturb the
    // others.
    Vantor_RendererGetFinderMask(&enabled, &blur, &darken, &tint, &size);
    bool changed = false;
    // The flag is an int32_t and MenuItem can only toggle a bool, so it is passed by value and
    // flipped by hand.
    if (ImGui::MenuItem("Treat the world outside 640x448", nullptr, enabled != 0)) {
        enabled = enabled ? 0 : 1;
        changed = true;
    }
    MenuNote("  a port addition -- the PS2 rendered 640x448");
    MenuNote("  and nothing beyond it. No effect on a 4:3");
    MenuNote("  window, where there is nothing outside.");
    ImGui::Separator();
    // Uses the value just toggled, so the sliders become available in the same frame as the click.
    // They are still drawn when disabled and keep showing their settings.
    ImGui::BeginDisabled(!enabled);
    changed |= MenuSlider("Blur", &blur, 0.0f, 1.0f, "%.2f");
    changed |= MenuSlider("Darken", &darken, 0.0f, 1.0f, "%.2f");
    MenuNote("  darken 1.00 with blur 0.00 is a black");
    MenuNote("  surround rather than a defocused one");
    changed |= MenuSlider("Indigo", &tint, 0.0f, 1.0f, "%.2f");
    MenuNote("  drains the colour toward ink indigo and");
    MenuNote("  a cold, moonlit blue-white");
    changed |= MenuSlider("Frame size", &size, 0.25f, 2.0f, "%.2f");
    MenuNote("  1.00 is the original 640x448 frame; below");
    MenuNote("  it the surround covers game composition");
    ImGui::EndDisabled();
    // One call after all the controls covers the switch and the sliders alike, and it is skipped
    // in frames without a change.
    if (changed) Vantor_RendererSetFinderMask(enabled, blur, darken, tint, size);
    ImGui::EndMenu();
}

void BackendItems() {
    MenuNote("Graphics API");
    // This is the chosen backend, which can differ from the one that is drawing. The ticks follow
    // the choice, and the line below the list names the active one.
    const int backend = Vantor_RendererGetBackend();
    for (int i = 0; i < 4; ++i) {
        // Backends that cannot be used here are left out instead of greyed out, so the position in
        // the list is not the backend number; the number is always i.
        if (!Vantor_RendererBackendIsAvailable(i)) continue;
        if (MenuRadioAt(Vantor_RendererGetBackendLabel(i), backend, i)) Vantor_RendererSetBackend(i);
    }
    ImGui::TextDisabled("  drawing with %s", Vantor_RendererGetBackendLabel(Vantor_RendererGetBackendActive()));
    // Cases 1 and 2 name the chosen backend, since the line above already gives the active one.
    // Any other status prints nothing.
    switch (Vantor_RendererGetBackendStatus()) {
        case 1: ImGui::TextDisabled("  restart Vantor to switch to %s", Vantor_RendererGetBackendLabel(backend)); break;
        case 2: ImGui::TextDisabled("  %s could not be started", Vantor_RendererGetBackendLabel(backend)); break;
        case 3: MenuNote("  SDL_GPU_DRIVER overrides this setting"); break;
        default: break;
    }
}

void ResolutionItems() {
    MenuNote("Render resolution");
    int mode = 0;
    float scale = 1.0f;
    Vantor_RendererGetRenderResolution(&mode, &scale);
    static const char* const kModes[] = {"Match window", "Native PS2 (640x448 x scale)", "Window x scale"};
    for (int i = 0; i < 3; ++i) {
        // Mode and scale share one setter. A mode click passes the current scale along, and the
        // slider below passes the current mode, so neither resets the other.
        if (MenuRadioAt(kModes[i], mode, i)) Vantor_RendererSetRenderResolution(i, scale);
    }
    if (MenuSlider("Scale", &scale, 0.25f, 4.0f, "%.2fx")) Vantor_RendererSetRenderResolution(mode, scale);
    const int filter = Vantor_RendererGetUpscaleFilter();
    if (MenuRadioAt("Upscale: nearest (sharp)", filter, 0)) Vantor_RendererSetUpscaleFilter(0);
    if (MenuRadioAt("Upscale: linear (smooth)", filter, 1)) Vantor_RendererSetUpscaleFilter(1);
    // This switch lives in the configuration and not in the renderer, so it has no setter to call
    // and is saved at once.
    bool hd_fonts = vantor_config.render_hd_fonts != 0;
    if (ImGui::Checkbox("HD fonts (if available)", &hd_fonts)) {
        vantor_config.render_hd_fonts = hd_fonts ? 1 : 0;
        Vantor_ConfigSave();
    }
    bool smooth = Vantor_RendererGetSmooth2d() != 0;
    if (ImGui::Checkbox("Smooth sprite textures", &smooth)) Vantor_RendererSetSmooth2d(smooth ? 1 : 0);
    MenuNote("  Bilinear text and sprite textures, including effects; off uses PS2 sampling.");
    uint32_t width = 0, height = 0;
    Vantor_RendererGetRenderSize(&width, &height);
    // The size in pixels is read back from the renderer, so it shows what mode and scale come to
    // together and not just what was asked for.
    ImGui::TextDisabled("  rasterised at %ux%u", width, height);
}

void ShadingItems() {
    MenuNote("Static mesh shading");
    // Each tooltip call directly follows the item it describes. The three lighting modes are
    // exclusive, and the shadow filter below is a separate setting.
    const int lighting = Vantor_RendererGetLightingMode();
    if (MenuRadioAt("Vertex lighting (PS2)", lighting, 0)) Vantor_RendererSetLightingMode(0);
    ItemTooltip("Every light on the CPU, once per vertex. What the PS2 did.");
    if (MenuRadioAt("Fragment lighting (spots)", lighting, 1)) Vantor_RendererSetLightingMode(1);
    ItemTooltip("Spotlights per pixel, the rest per vertex on the CPU.");
    if (MenuRadioAt("Fragment lighting (all lights)", lighting, 2)) Vantor_RendererSetLightingMode(2);
    ItemTooltip(
        "The whole light image per pixel; no CPU vertex lighting at all.\nSharper speculars and cone edges than the "
        "PS2 had.");
    ImGui::Separator();
    MenuNote("Projected shadows");
    const int shadow = Vantor_RendererGetShadowFilter();
    if (MenuRadioAt("Hard edge (PS2)", shadow, 0)) Vantor_RendererSetShadowFilter(0);
    ItemTooltip("One tap of the silhouette, as the projected sprite gave.");
    if (MenuRadioAt("Soft edge", shadow, 1)) Vantor_RendererSetShadowFilter(1);
    ItemTooltip("Average a 3x3 of the silhouette.");
}

// A nits slider whose setting 0 or less follows the system: then it shows
// the value in effect, disabled, and the ticked follow item sets `own`;
// otherwise it edits the setting and the unticked item sets 0 again.
void FollowedSlider(const char* label, float setting, float effective, float low, float high, const char* follow,
                    float own, void (*set)(float)) {
    const bool following = setting <= 0.0f;
    float shown = following ? effective : setting;
    ImGui::BeginDisabled(following);
    // The check on `following` makes sure that the displayed system value is never stored as if
    // the user had chosen it.
    if (MenuSlider(label, &shown, low, high, "%.0f nits") && !following) set(shown);
    ImGui::EndDisabled();
    // With a setting of 0 and 240 nits in effect, the slider shows 240 greyed out. A click stores
    // `own`, say 200, and the slider can be moved; another click stores 0 and returns to the
    // system's value.
    if (ImGui::MenuItem(follow, nullptr, following)) set(following ? own : 0.0f);
}

}  // namespace

void DrawHdrMenu() {
    if (!ImGui::BeginMenu("HDR")) return;
    const int mode = Vantor_RendererGetHdrMode();
    static const char* const kModes[] = {"Off (SDR)", "Auto (use HDR when the display has it)",
                                         "Force scRGB (extended linear)", "Force HDR10 (PQ)"};
    for (int i = 0; i < 4; ++i) {
        if (MenuRadioAt(kModes[i], mode, i)) Vantor_RendererSetHdrMode(i);
    }
    // The mode is a request and this is the result: "Auto" can be ticked while the output is still
    // SDR, so the controls below depend on this and not on the mode.
    const bool active = Vantor_RendererGetHdrActive() != 0;
    float sdr_white = 0.0f, display_peak = 0.0f;
    Vantor_RendererGetHdrDisplayInfo(&sdr_white, &display_peak);
    ImGui::TextDisabled("  output: %s", active ? "HDR" : "SDR");
    // A white level of 0 stands for no report from the display, in which case neither number is
    // printed.
    if (sdr_white > 0.0f) {
        ImGui::TextDisabled("  display: SDR white %.0f nits, peak %.0f nits", sdr_white, display_peak);
    } else {
        MenuNote("  display: no HDR headroom reported");
    }
    if (active && !Vantor_RendererHdrIsFullPrecision()) MenuNote("  8-bit scene; restart with HDR on for 10-bit");
    float effective_white = 0.0f, effective_peak = 0.0f;
    Vantor_RendererGetHdrEffective(&effective_white, &effective_peak);
    ImGui::Separator();
    MenuNote("Brightness (HDR)");
    // Covers everything down to the matching EndDisabled, so the values stay readable in SDR.
    // Disabled blocks nest: the inner one in FollowedSlider can add to this state but cannot lift
    // it.
    ImGui::BeginDisabled(!active);

    FollowedSlider("Paper white", Vantor_RendererGetHdrPaperWhite(), effective_white, 50.0f, 1000.0f,
                   "   follow the OS SDR white level", 200.0f, Vantor_RendererSetHdrPaperWhite);
    // Leaving the follow mode starts from the display's reported peak, so the picture has a
    // sensible first value, or from 1000 nits when none is reported.
    FollowedSlider("Peak", Vantor_RendererGetHdrPeak(), effective_peak, 100.0f, 4000.0f,
                   "   follow the display's headroom", display_peak > 0.0f ? display_peak : 1000.0f,
                   Vantor_RendererSetHdrPeak);

    ImGui::Separator();
    MenuNote("Highlights (HDR)");
    float expansion = 0.0f, knee = 0.5f;
    Vantor_RendererGetHdrExpansion(&expansion, &knee);
    // Expansion and knee share a setter, so both sliders are drawn first and the pair is sent
    // once.
    bool changed = MenuSlider("Expansion", &expansion, 0.0f, 1.0f, "%.2f");
    changed |= MenuSlider("Knee", &knee, 0.5f, 1.0f, "%.2f");
    if (changed) Vantor_RendererSetHdrExpansion(expansion, knee);
    MenuNote("  0 shows the SDR image at paper white and");
    MenuNote("  invents nothing -- the faithful setting.");
    ImGui::EndDisabled();
    ImGui::EndMenu();
}

// The helpers draw straight into this open menu, so they may only run after BeginMenu returned
// true. Those named Menu open a submenu of their own, and those named Items add their entries
// here.
void DrawDisplaySettingsMenu() {
    if (!ImGui::BeginMenu("Display")) return;
    WindowItems();
    ImGui::Separator();
    AspectItems();
    ImGui::Separator();
    DrawHdrMenu();
    GradeMenu();
    ImGui::EndMenu();
}

// Follows the same pattern as the display menu; the order of the calls is the order on screen, and
// each helper reads its own values, so they can be moved without affecting each other.
void DrawGraphicsSettingsMenu() {
    if (!ImGui::BeginMenu("Graphics")) return;
    BackendItems();
    ImGui::Separator();
    ResolutionItems();
    ImGui::Separator();
    AntiAliasingMenu();
    SmoothingMenu();
    ImGui::Separator();
    ShadingItems();
    ImGui::Separator();
    ScreenEffectsMenu();
    ViewfinderMenu();
    ImGui::EndMenu();
}

}  // namespace VantorUi
