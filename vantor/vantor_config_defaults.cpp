// The settings record's static initial contents are the defaults; nothing
// computes them at run time except the title scenes appended at load.
#include "vantor/vantor_config.h"

#include <SDL3/SDL.h>

#include <cstring>

extern "C" {

// Each table ends in a row with a null name, which is where both searches below stop; without it
// they would read past the array. Names may share a value: borderless and fullscreen both give 1,
// and since the earlier row wins on the way back, 1 is written as borderless.
const Vantor_ConfigName kWindowModes[] = {{"windowed", 0}, {"borderless", 1}, {"fullscreen", 1}, {nullptr, 0}};
// Accepted aliases stand after the preferred spelling. A file saying dx12 reads as 1, and 1 is
// named direct3d12 again.
const Vantor_ConfigName kBackends[] = {{"auto", 0},     {"direct3d12", 1}, {"vulkan", 2}, {"metal", 3},
                                       {"d3d12", 1},    {"dx12", 1},       {nullptr, 0}};
const Vantor_ConfigName kRenderModes[] = {{"match_window", 0}, {"native", 1}, {"window_scale", 2}, {nullptr, 0}};
const Vantor_ConfigName kFilters[] = {{"nearest", 0}, {"linear", 1}, {nullptr, 0}};
const Vantor_ConfigName kAspectModes[] = {{"auto", 0}, {"original", 1}, {"4:3", 2},   {"16:9", 3},
                                          {"16:10", 4}, {"custom", 5},  {nullptr, 0}};
const Vantor_ConfigName kLightingModes[] = {{"vertex", 0}, {"fragment", 1}, {"fragment-all", 2}, {nullptr, 0}};
// The name "on" reads as 1 and is named ps2 on the way back, because the ps2 row comes first.
const Vantor_ConfigName kFilmGrain[] = {{"off", 0}, {"ps2", 1}, {"native", 2}, {"on", 1}, {nullptr, 0}};
const Vantor_ConfigName kShadowFilters[] = {{"none", 0}, {"soft", 1}, {nullptr, 0}};
const Vantor_ConfigName kHdrModes[] = {{"off", 0}, {"auto", 1}, {"scrgb", 2},  {"hdr10", 3},
                                       {"on", 1},  {"pq", 3},   {"st2084", 3}, {nullptr, 0}};
// The first row also names values that no row has, so its place matters: here an unknown 5 becomes
// room, although room's value is 1 and not 0.
const Vantor_ConfigName kTitleBackdrops[] = {{"room", 1}, {"classic", 0}, {"original", 0}, {nullptr, 0}};
const Vantor_ConfigName kTitleMotions[] = {{"pingpong", 0}, {"loop", 1}, {"once", 2}, {nullptr, 0}};
const Vantor_ConfigName kTitleEasings[] = {{"smooth", 0}, {"linear", 1}, {nullptr, 0}};
const Vantor_ConfigName kGyroTurns[] = {{"yaw", 0}, {"roll", 1}, {nullptr, 0}};
const Vantor_ConfigName kTitleChanges[] = {{"pass", 0}, {"visit", 1}, {nullptr, 0}};

// Designated initialisers have to follow the order in which the members are declared, and a member
// left out becomes zero. The scene count must agree with the number of scenes written out: one is
// filled here, and the other elements of the array are zeros.
Vantor_Config vantor_config = {
    .window_mode = 0,
    .window_width = 1280,
    .window_height = 896,
    .render_backend = 0,
    .render_mode = 0,
    .render_scale = 1.0f,
    .render_upscale_filter = 1,
    .render_hd_fonts = 1,
    .render_smooth_2d = 1,
    .render_msaa = 1,
    .render_anisotropy = 1,
    .render_aspect = 0,
    .render_aspect_ratio = 16.0f / 9.0f,
    .lighting_spotlights = 0,
    .shadow_filter = 1,
    .smoothing_extra_presents = 0,
    .smoothing_interpolate_camera = 1,
    .smoothing_interpolate_motion = 1,
    .hdr_mode = 0,
    .hdr_paper_white = 200.0f,
    .hdr_peak = 0.0f,
    .hdr_highlight_expansion = 0.35f,
    .hdr_highlight_knee = 0.75f,
    .grade_brightness = 1.0f,
    .grade_contrast = 1.0f,
    .grade_gamma = 1.0f,
    .grade_saturation = 1.0f,
    .effects_film_grain = 2,
    .finder_surround = 1,
    .finder_surround_blur = 0.75f,
    .finder_surround_darken = 0.45f,
    .finder_surround_tint = 0.55f,
    .finder_surround_scale = 1.0f,
    .render_alpha_sharpen = 0.0f,
    .render_alpha_cutoff = 0.0f,
    .render_resident_meshes = 1,
    .render_resident_textures = 1,
    .paths_data_folder = "",
    .title =
        {
            .backdrop = 1,
            .change = 0,
            .passes = 1,
            .dim = 0.2f,
            .music = 0,
            .music_volume = 1.0f,
            .attract_movie = 0,
            .scene_count = 1,
            .scenes = {{
                .name = "Opening room",
                .enabled = 1,
                .room = 6,
                .night = 0,
                .camera_set = 1,
                .a_eye = {-69.6f, -113.7f, 526.3f},
                .a_target = {-86.4f, -117.2f, 585.4f},
                .a_fov = 46.1f,
                .b_eye = {-72.7f, -122.1f, 526.5f},
                .b_target = {-91.3f, -126.1f, 585.2f},
                .b_fov = 45.5f,
                .travel_seconds = 30.0f,
                .hold_seconds = 4.0f,
                .motion = 0,
                .easing = 0,
            }},
        },
    .profiler_summary = 0,
    .profiler_fps_only = 0,
    .over_shoulder_camera =
        {
            .enabled = 0,
            .left_shoulder = 0,
            .collision = 1,
            .auto_follow = 1,
            .invert_y = 0,
            .scare_camera = 0,
            .distance = 25.0f,
            .height = 26.0f,
            .side = 3.5f,
            .fov = 60.0f,
            .sensitivity = 1.0f,
            .smoothing = 0.3f,
        },
    .mouse =
        {
            .look = 1,
            .sensitivity = 1.0f,
            .camera_button = 0,
            .raise_camera = 2,
            .shutter = 1,
            .lens_shot = 3,
            .film_previous = 6,
            .film_next = 7,
        },
    .gyro = {.look = 1, .sensitivity = 1.5f, .turn = 0, .invert_x = 0, .invert_y = 0},
    .rumble = {.strength = 1.0f, .triggers = 1, .trigger_strength = 1.0f, .camera = 0},
    .overlay_menu_bar = 1,
};

// Compares the whole name without regard to case, so "Vulkan" matches but "vulkan ; note" does
// not. On a miss the value is left untouched, which lets ReadEnum pass its field straight in and
// try a number afterwards.
int Vantor_ConfigNameToValue(const Vantor_ConfigName* table, const char* name, int* value) {
    if (!table || !name) return 0;
    for (const Vantor_ConfigName* row = table; row->name; ++row) {
        if (SDL_strcasecmp(row->name, name) == 0) {
            // A null value pointer is allowed, for a caller that wants to know whether the name
            // exists and no more.
            if (value) *value = row->value;
            return 1;
        }
    }
    return 0;
}

// The search runs from the top, so where several names share a value the first is returned: 3 in
// the HDR table gives hdr10, not pq or st2084. The returned text belongs to the table.
const char* Vantor_ConfigValueToName(const Vantor_ConfigName* table, int value) {
    if (!table || !table->name) return "";
    for (const Vantor_ConfigName* row = table; row->name; ++row) {
        if (row->value == value) return row->name;
    }
    // A value with no row falls back to the first name, so a caller still gets a word that reads
    // back: backend 9 gives auto. An empty table has already returned an empty text.
    return table->name;
}

// Replaces everything in the scene, its name included; a null scene is ignored.
void Vantor_ConfigTitleSceneDefault(Vantor_ConfigTitleScene* scene) {
    if (!scene) return;
    // Zeroing first covers the members not set below, such as the name, both eye points, the
    // motion and the easing, and leaves the padding equal between scenes too.
    std::memset(scene, 0, sizeof *scene);
    scene->enabled = 1;
    scene->room = 6;
    // The eyes stay at the origin, so a target one unit along z keeps eye and target apart; with
    // both at zero the camera would have no direction to look in.
    scene->a_target[2] = 1.0f;
    scene->a_fov = 50.0f;
    scene->b_target[2] = 1.0f;
    scene->b_fov = 50.0f;
    scene->travel_seconds = 30.0f;
    scene->hold_seconds = 4.0f;
}

}  // extern "C"
