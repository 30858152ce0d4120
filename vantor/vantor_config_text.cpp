// The settings file's text: every key read from a parsed text into the
// record and the input layer, and the whole file written from them, with the
// comment that documents each key.
#include "vantor/vantor_config_internal.h"
#include "vantor/vantor_game_mouse.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace VantorConfig {

namespace {

constexpr char kMainText[] = R"(; Vantor settings.  Deleting this file restores the defaults.
; VANTOR_* environment variables override anything set here.

[paths]
; The folder holding the game's files -- MURA3.FHD with IMG_BD.BIN or
;   an extracted bin/data tree -- or a disc image (.iso) of the game.
;   It may be anywhere; nothing requires it to be near Vantor itself,
;   which is the point of the setting.
;   Leave it empty to have the folder looked for beside the
;   executable and above it, and whatever is found written back here.
;   VANTOR_DATA_DIR overrides it for one run.
data_folder = %s

[window]
; windowed | borderless   (borderless is desktop fullscreen)
mode = %s
; windowed size only -- going fullscreen does not overwrite these
width = %d
height = %d

[render]
; Graphics API: auto | direct3d12 | vulkan | metal. Read at startup.
;   auto takes the first one that works here. One that cannot be
;   started falls back to it; one that starts and then misbehaves
;   is undone by writing auto.
;   SDL_GPU_DRIVER overrides it for one run.
backend = %s
; match_window | native | window_scale
;   native rasterises at 640x448 x scale, i.e. PS2 pixel density
mode = %s
scale = %.4f
; nearest = sharp but uneven at non-integer scale; linear = soft
upscale_filter = %s
; Optional replacement font PNGs: 0 = original, 1 = HD when available
hd_fonts = %d
; Bilinear font and HUD/menu sprites: 0 = PS2 sampling, 1 = smooth
smooth_2d = %d
; Multisample anti-aliasing on the finished frame: 1 (off), 2, 4, 8.
;   Only the image the game is rasterised into is multisampled; it is
;   resolved before anything reads it back, so the effects, the
;   photographs and the pause still are unchanged by it.
;   This game samples the frame buffer for its effects and
;   every such sample now forces a resolve of the whole target, so a
;   frame full of effects is much more expensive than a plain one.
;   Gameplay visibility uses a separate single-sample depth pass
;   at every MSAA setting.
;   A level the GPU will not grant is clamped down.
msaa = %d
; Anisotropic filtering on the game's textures: 1 (off), 2, 4, 8, 16.
;   No extra passes and no extra memory, and it is what stops tatami
;   and corridor floors shimmering at grazing angles. Applies only
;   where the PS2 asked for linear filtering in both directions, so
;   a point-sampled texture stays point-sampled.
anisotropy = %d
; auto | original | 4:3 | 16:9 | 16:10 | custom
;   a wider aspect shows more world, it does not stretch the image
;   original is 640:448, the framing the game was composed for
aspect = %s
aspect_ratio = %.4f
; Restores the one-texel alpha edge on cut-out textures --
;   foliage, fences, hair -- that bilinear magnification softens.
;   The game's own alpha test only ever discards fully transparent
;   texels, which was enough at 640x448 where a texel was a pixel;
;   above that the same step spreads over several pixels and drags
;   the colour behind the cut-out into the silhouette.
;   0 off (hardware behaviour) .. 1 full. Does nothing at or below
;   native resolution whatever it is set to.
alpha_sharpen = %.3f
; A hard cut-out threshold: discard any texel whose alpha is below
;   this. Blunter than alpha_sharpen and independent of it -- this
;   aliases the edge, and can thin or erase fine geometry that is
;   semi-transparent all the way across. Unlike alpha_sharpen it
;   applies at every resolution. 0 off (hardware behaviour).
alpha_cutoff = %.3f
; Keep rooms, furniture and doors on the GPU: decoded once when first
;   drawn, then drawn by reference with neighbouring parts merged.
;   0 re-decodes and re-uploads every mesh every frame, as the PS2-
;   shaped path always has. Same picture either way; 0 is the A/B.
resident_meshes = %d
; Resolve each room's, furniture's and door's textures once and stop
;   uploading them to the emulated GS every frame. 0 re-sends and
;   re-hashes them every draw, as the PS2 did -- the A/B.
resident_textures = %d

[lighting]
; vertex reproduces the PS2 VU1 path; fragment is smoother
spotlights = %s

[smoothing]
; Extra presents of each simulated frame, 0..3.  The game keeps its
;   own 30 Hz tick either way -- these are the same frame shown
;   again through a camera interpolated toward it, so 1 gives 60
;   fps of camera motion and no change at all to game speed.
;   Costs one more record and submit per extra frame.
extra_presents = %d
; 0 makes the extras identity copies -- a rendering self-test,
;   not something to play with.
interpolate_camera = %d
; Move the world as well as the eye, so characters and moving
;   objects stop stepping at 30 Hz.  Needs interpolate_camera.
;   Costs one vertex-buffer upload per presented frame.
interpolate_motion = %d

[shadow]
; How the projected shadow silhouette is sampled. soft averages a
;   3x3 of it; none is the hard single tap the PS2's projected
;   sprite gave.
filter = %s

[hdr]
; off | auto | scrgb | hdr10
;   auto uses HDR only when the display reports headroom, and
;   follows it if you switch the OS setting or move the window.
;   scrgb is preferred wherever both work: it is linear with sRGB
;   primaries, so the conversion is one scale and nothing is
;   requantised. hdr10 is for displays that only accept PQ.
;   The game is SDR and stays SDR -- this is an output transform,
;   not a rendering change. Set at launch it also buys a 10-bit
;   scene target; turned on mid-session it works from 8.
mode = %s
; Nits an SDR white pixel is shown at. THIS is the brightness
;   control that matters in HDR: it moves the whole picture without
;   touching a ratio inside it, so nothing clips and nothing
;   crushes. 0 follows the OS's own SDR white level; 200 is the
;   reference both BT.2408 and Windows use.
paper_white = %.1f
; Brightest a lifted highlight may reach, in nits. 0 follows what
;   the display reports it can do.
peak = %.1f
; How far into that headroom the top of the SDR range is stretched,
;   0..1. 0 presents the image at paper_white and invents nothing,
;   which is the faithful setting; higher makes the camera flash,
;   lanterns and fire read as light rather than as paper.
highlight_expansion = %.3f
; Where that lift starts, as a fraction of paper white. Below it
;   the picture is untouched, so a low knee reaches further down
;   into the midtones.
highlight_knee = %.3f

[grade]
; Display controls, applied in SDR as well as HDR and in the same
;   order a monitor's own menu applies them. All four at 1.0 is
;   identity, and identity costs nothing -- the output pass is
;   skipped entirely unless HDR needs it.
brightness = %.3f
contrast = %.3f
gamma = %.3f
saturation = %.3f

[effects]
; The film grain scrolled over the picture, armed every frame the
;   player is walking around.
;     off     no grain at all.
;     ps2     the ROM's own 128x128 sheet, one texel to a PS2
;             pixel. Faithful, but a PS2 pixel is three or four of
;             yours, so the grain arrives magnified to match.
;     native  the same grain at one texel per screen pixel, off a
;             larger sheet generated to match your resolution.
;             Same density, same drift, same blend -- it is the
;             sheet's size that changes, and that was a memory
;             budget rather than a look.
film_grain = %s

[finder]
; While the viewfinder is up, treat the world a wide window shows
;   OUTSIDE the original 640x448 frame -- geometry the game was
;   never composed to display. The 640x448 itself is left exactly
;   as rendered. Does nothing on a 4:3 window. 0 off, 1 on.
surround = %d
; How far out of focus it goes, 0..1. 0 with a darken of 1 is a
;   plain black surround instead.
surround_blur = %.3f
; How far it is darkened, 0 none .. 1 black.
surround_darken = %.3f
; How strongly it is drained of colour and cast cold: ink indigo
;   in the shadows to a pale moonlit blue-white, 0 none .. 1 full.
surround_tint = %.3f
; The clear rectangle, against the original 640x448 frame. 1.0 is
;   that frame exactly. Below 1.0 the surround climbs over the frame
;   line and into the picture the game did compose, which is the one
;   value here that can spoil the original look.
surround_scale = %.3f
%s
[profiler]
summary = %d
fps_only = %d

%s
%s)";

constexpr char kOverShoulderText[] = R"(
[over_shoulder_camera]
; A modern camera behind and beside the player instead of the
;   game's fixed angles. The right stick turns it, R3 puts it back
;   behind her, and the left stick walks the way it is pushed as
;   seen through it. Event cameras, the viewfinder, ladders and the
;   game's other special shots still play as they were made.
;   0 off, 1 on.
enabled = %d
; 1 over the left shoulder instead of the right.
left_shoulder = %d
; Pull in against the rooms and furniture as they are drawn: over a
;   low table, short of a wall or a closed door. 0 never pulls in.
collision = %d
; Drift back behind her while she walks and the right stick is idle.
auto_follow = %d
; Stick up looks down. On top of the game's own "Point of view"
;   option, which this camera follows too.
invert_y = %d
; When the game cuts to an event camera while she can still walk
;   (a ghost appearing, something to look at, the dream's graveyard
;   path): guided keeps this camera and turns it once towards what
;   the event's shot frames; original shows the event's shot; off
;   keeps this camera and looks nowhere. Moments that take control
;   away always play their own shot.
scare_camera = %s
; World units; Ysa stands about 27 tall.
;   distance 10..45 behind the shoulder, height 10..32 of the pivot
;   above her feet, side 0..12 off her shoulder.
distance = %.2f
height = %.2f
side = %.2f
; Vertical field of view in degrees, 35..80.
fov = %.1f
; Right-stick speed, 0.25..3.
sensitivity = %.2f
; How far the camera lags her movement, 0 (rigid)..0.8.
smoothing = %.2f
)";

constexpr char kMouseText[] = R"(
[mouse]
; The mouse in play: it turns the over-the-shoulder camera and aims
;   the Spirit Glass (the pointer is captured while it does, and
;   free in every menu and while the overlay's bar is up; F1 hides
;   it). 0 off, 1 on.
look = %d
; How far it turns, 0.25..4.
sensitivity = %.2f
; hold: the Spirit Glass is up while its button is held.
;   toggle: a click raises it, another lowers it.
camera_button = %s
; What each is on: left, right, middle, x1 (back), x2 (forward),
;   wheel_up, wheel_down or none. The shutter, lens shot and film
;   changes work while the Spirit Glass is up.
raise_camera = %s
shutter = %s
lens_shot = %s
film_previous = %s
film_next = %s
)";

constexpr char kGyroText[] = R"(
[gyro]
; While the Spirit Glass is raised, a gamepad with a gyroscope aims
;   it by being turned; the stick still works alongside it. The
;   gyro's drift is learned whenever the pad lies still with the
;   Spirit Glass down. 0 off, 1 on.
look = %d
; Multiplies the pad's own rotation: 1.0 turns the view as far as the
;   pad turned. 0.1..8.
sensitivity = %.3f
; What turns it left and right: yaw (point the pad left and right) or
;   roll (tip it sideways, like a wheel).
turn = %s
; 1 swaps left and right, or up and down.
invert_x = %d
invert_y = %d
)";

constexpr char kRumbleText[] = R"(
[rumble]
; How hard the controller shakes, 0..1: 1 is as hard as the game asks.
;   The game's own Vibration option turns it off altogether.
strength = %.3f
; 1 also plays what the shaking is for -- heartbeats, blows, a ghost's
;   grip, thunder, the cutscenes -- on the motors behind the triggers of
;   a controller that has them (Xbox One and later). 0 leaves every
;   controller to the game's two motors.
triggers = %d
; The trigger motors alone, 0..1, on top of strength.
trigger_strength = %.3f
; 1 also plays the Spirit Glass there: the shutter, the charge and a
;   shutter chance. The original does not shake for these.
camera = %d
)";

constexpr const char* kActKeys[] = {"raise_camera", "shutter", "lens_shot", "film_previous", "film_next"};

int* MouseActionField(Vantor_ConfigMouse& m, int i) {
    int* const fields[] = {&m.raise_camera, &m.shutter, &m.lens_shot, &m.film_previous, &m.film_next};
    return fields[i];
}

const char* ScareCameraName(int value) { return value == 1 ? "original" : (value == 2 ? "off" : "guided"); }

// A word of the list without regard to case; its index, or -1.
int WordIndex(const char* value, std::initializer_list<const char*> words) {
    int i = 0;
    for (const char* word : words) {
        if (SDL_strcasecmp(value, word) == 0) return i;
        ++i;
    }
    return -1;
}

// Reads a value that is one of a fixed list of words (no name table).
void ReadWord(const IniTable& table, const char* section, const char* key,
              std::initializer_list<const char*> words, int* field) {
    const char* value = Lookup(table, section, key);
    if (!value || !*value) return;
    const int index = WordIndex(value, words);
    if (index < 0) {
        LogUnreadable(section, key, value);
        return;
    }
    *field = index;
}

// [render] aspect: a mode's name, a width:height ratio or a plain ratio,
// either of which selects the custom mode.
void ReadAspect(const IniTable& table) {
    const char* value = Lookup(table, "render", "aspect");
    if (!value || !*value) return;
    Vantor_Config& c = vantor_config;
    if (Vantor_ConfigNameToValue(kAspectModes, value, &c.render_aspect)) return;
    const double first = std::strtod(value, nullptr);
    const char* colon = std::strchr(value, ':');
    double ratio = 0.0;
    if (colon && first > 0.0) {
        const double second = std::strtod(colon + 1, nullptr);
        if (second > 0.0) ratio = first / second;
    }
    if (!(ratio > 0.0)) ratio = first;
    const float r = static_cast<float>(ratio);
    if (!(r > 0.0f) || !std::isfinite(r)) {
        LogUnreadable("render", "aspect", value);
        return;
    }
    c.render_aspect = 5;
    c.render_aspect_ratio = r;
}

void ReadOverShoulder(const IniTable& table) {
    const char* s = "over_shoulder_camera";
    Vantor_ConfigOverShoulder& o = vantor_config.over_shoulder_camera;
    ReadInt(table, s, "enabled", &o.enabled);
    ReadInt(table, s, "left_shoulder", &o.left_shoulder);
    ReadInt(table, s, "collision", &o.collision);
    ReadInt(table, s, "auto_follow", &o.auto_follow);
    ReadInt(table, s, "invert_y", &o.invert_y);
    // The older switch: 0 showed the event's own shots.
    int event_cameras = 1;
    if (ReadInt(table, s, "event_cameras", &event_cameras) && event_cameras == 0) o.scare_camera = 1;
    ReadWord(table, s, "scare_camera", {"guided", "original", "off"}, &o.scare_camera);
    ReadReal(table, s, "distance", &o.distance);
    ReadReal(table, s, "height", &o.height);
    ReadReal(table, s, "side", &o.side);
    ReadReal(table, s, "fov", &o.fov);
    ReadReal(table, s, "sensitivity", &o.sensitivity);
    ReadReal(table, s, "smoothing", &o.smoothing);
}

void ReadMouse(const IniTable& table) {
    Vantor_ConfigMouse& m = vantor_config.mouse;
    ReadInt(table, "mouse", "look", &m.look);
    ReadReal(table, "mouse", "sensitivity", &m.sensitivity);
    ReadWord(table, "mouse", "camera_button", {"hold", "toggle"}, &m.camera_button);
    for (int i = 0; i < 5; ++i) {
        const char* value = Lookup(table, "mouse", kActKeys[i]);
        if (!value || !*value) continue;
        const int source = Vantor_GameMouseSourceFromName(value);
        if (source < 0) {
            LogUnreadable("mouse", kActKeys[i], value);
            continue;
        }
        *MouseActionField(m, i) = source;
    }
}

std::string ModuleSections() {
    const Vantor_Config& c = vantor_config;
    const Vantor_ConfigOverShoulder& o = c.over_shoulder_camera;
    const Vantor_ConfigMouse& m = c.mouse;
    const Vantor_ConfigGyro& g = c.gyro;
    const Vantor_ConfigRumble& r = c.rumble;
    std::string text = Format(kOverShoulderText, o.enabled, o.left_shoulder, o.collision, o.auto_follow, o.invert_y,
                              ScareCameraName(o.scare_camera), o.distance, o.height, o.side, o.fov, o.sensitivity,
                              o.smoothing);
    text += Format(kMouseText, m.look, m.sensitivity, m.camera_button == 0 ? "hold" : "toggle",
                   Vantor_GameMouseSourceName(m.raise_camera), Vantor_GameMouseSourceName(m.shutter),
                   Vantor_GameMouseSourceName(m.lens_shot), Vantor_GameMouseSourceName(m.film_previous),
                   Vantor_GameMouseSourceName(m.film_next));
    text += Format(kGyroText, g.look, g.sensitivity, Vantor_ConfigValueToName(kGyroTurns, g.turn), g.invert_x,
                   g.invert_y);
    text += Format(kRumbleText, r.strength, r.triggers, r.trigger_strength, r.camera);
    text += "\n[overlay]\n; The menu bar F1 shows and hides, as it was left.\nmenu_bar = ";
    text += c.overlay_menu_bar != 0 ? "1\n" : "0\n";
    return text;
}

}  // namespace

void ReadSettings(const IniTable& table) {
    Vantor_Config& c = vantor_config;
    ReadStringKey(table, "paths", "data_folder", c.paths_data_folder, sizeof c.paths_data_folder);
    ReadEnum(table, "window", "mode", kWindowModes, &c.window_mode);
    ReadInt(table, "window", "width", &c.window_width);
    ReadInt(table, "window", "height", &c.window_height);
    ReadEnum(table, "render", "backend", kBackends, &c.render_backend);
    ReadEnum(table, "render", "mode", kRenderModes, &c.render_mode);
    ReadReal(table, "render", "scale", &c.render_scale);
    ReadEnum(table, "render", "upscale_filter", kFilters, &c.render_upscale_filter);
    ReadInt(table, "render", "hd_fonts", &c.render_hd_fonts);
    ReadInt(table, "render", "smooth_2d", &c.render_smooth_2d);
    ReadInt(table, "render", "msaa", &c.render_msaa);
    ReadInt(table, "render", "anisotropy", &c.render_anisotropy);
    ReadReal(table, "render", "aspect_ratio", &c.render_aspect_ratio);
    ReadReal(table, "render", "alpha_sharpen", &c.render_alpha_sharpen);
    ReadReal(table, "render", "alpha_cutoff", &c.render_alpha_cutoff);
    ReadInt(table, "render", "resident_meshes", &c.render_resident_meshes);
    ReadInt(table, "render", "resident_textures", &c.render_resident_textures);
    ReadAspect(table);
    ReadEnum(table, "lighting", "spotlights", kLightingModes, &c.lighting_spotlights);
    ReadEnum(table, "shadow", "filter", kShadowFilters, &c.shadow_filter);
    ReadInt(table, "smoothing", "extra_presents", &c.smoothing_extra_presents);
    ReadInt(table, "smoothing", "interpolate_camera", &c.smoothing_interpolate_camera);
    ReadInt(table, "smoothing", "interpolate_motion", &c.smoothing_interpolate_motion);
    ReadEnum(table, "hdr", "mode", kHdrModes, &c.hdr_mode);
    ReadReal(table, "hdr", "paper_white", &c.hdr_paper_white);
    ReadReal(table, "hdr", "peak", &c.hdr_peak);
    ReadReal(table, "hdr", "highlight_expansion", &c.hdr_highlight_expansion);
    ReadReal(table, "hdr", "highlight_knee", &c.hdr_highlight_knee);
    ReadReal(table, "grade", "brightness", &c.grade_brightness);
    ReadReal(table, "grade", "contrast", &c.grade_contrast);
    ReadReal(table, "grade", "gamma", &c.grade_gamma);
    ReadReal(table, "grade", "saturation", &c.grade_saturation);
    ReadEnum(table, "effects", "film_grain", kFilmGrain, &c.effects_film_grain);
    ReadInt(table, "finder", "surround", &c.finder_surround);
    ReadReal(table, "finder", "surround_blur", &c.finder_surround_blur);
    ReadReal(table, "finder", "surround_darken", &c.finder_surround_darken);
    ReadReal(table, "finder", "surround_tint", &c.finder_surround_tint);
    ReadReal(table, "finder", "surround_scale", &c.finder_surround_scale);
    if (c.window_width < 320) c.window_width = 320;
    if (c.window_height < 240) c.window_height = 240;

    ReadInt(table, "profiler", "summary", &c.profiler_summary);
    ReadInt(table, "profiler", "fps_only", &c.profiler_fps_only);
    ReadInt(table, "overlay", "menu_bar", &c.overlay_menu_bar);
    ReadOverShoulder(table);
    ReadMouse(table);
    ReadInt(table, "gyro", "look", &c.gyro.look);
    ReadReal(table, "gyro", "sensitivity", &c.gyro.sensitivity);
    ReadEnum(table, "gyro", "turn", kGyroTurns, &c.gyro.turn);
    ReadInt(table, "gyro", "invert_x", &c.gyro.invert_x);
    ReadInt(table, "gyro", "invert_y", &c.gyro.invert_y);
    ReadReal(table, "rumble", "strength", &c.rumble.strength);
    ReadInt(table, "rumble", "triggers", &c.rumble.triggers);
    ReadReal(table, "rumble", "trigger_strength", &c.rumble.trigger_strength);
    ReadInt(table, "rumble", "camera", &c.rumble.camera);

    ReadInputSection(table);
    ReadTitle(table, true);
}

std::string SettingsText() {
    const Vantor_Config& c = vantor_config;
    return Format(kMainText, c.paths_data_folder, Vantor_ConfigValueToName(kWindowModes, c.window_mode),
                  c.window_width, c.window_height, Vantor_ConfigValueToName(kBackends, c.render_backend),
                  Vantor_ConfigValueToName(kRenderModes, c.render_mode), c.render_scale,
                  Vantor_ConfigValueToName(kFilters, c.render_upscale_filter), c.render_hd_fonts, c.render_smooth_2d,
                  c.render_msaa, c.render_anisotropy, Vantor_ConfigValueToName(kAspectModes, c.render_aspect),
                  c.render_aspect_ratio, c.render_alpha_sharpen, c.render_alpha_cutoff, c.render_resident_meshes,
                  c.render_resident_textures, Vantor_ConfigValueToName(kLightingModes, c.lighting_spotlights),
                  c.smoothing_extra_presents, c.smoothing_interpolate_camera, c.smoothing_interpolate_motion,
                  Vantor_ConfigValueToName(kShadowFilters, c.shadow_filter),
                  Vantor_ConfigValueToName(kHdrModes, c.hdr_mode), c.hdr_paper_white, c.hdr_peak,
                  c.hdr_highlight_expansion, c.hdr_highlight_knee, c.grade_brightness, c.grade_contrast,
                  c.grade_gamma, c.grade_saturation, Vantor_ConfigValueToName(kFilmGrain, c.effects_film_grain),
                  c.finder_surround, c.finder_surround_blur, c.finder_surround_darken, c.finder_surround_tint,
                  c.finder_surround_scale, ModuleSections().c_str(), c.profiler_summary, c.profiler_fps_only,
                  BuildInputSection().c_str(), TitleText().c_str());
}

}  // namespace VantorConfig
