// Every key of the settings file, described once: the rows of the record,
// of its [title] block and of a title scene. The record's defaults are built
// from them when the program is compiled.
#include "vantor/vantor_config_keys.h"

#include <cstddef>

namespace VantorConfig {

namespace {

// Ties a row to a member by naming it in code, so renaming or removing the member breaks the build
// here and does not leave a stale row behind. The argument may be a path into a nested block, as
// over_shoulder_camera.distance is. The three macros differ in the structure they start from and
// are undefined again after the tables.
#define AT(member) VANTOR_CONFIG_FIELD(Vantor_Config, member)
// Members are named from the title block and not from the whole record. That lets DefaultRecord
// fill a title block by itself and then assign it to c.title.
#define TITLE(member) VANTOR_CONFIG_FIELD(Vantor_ConfigTitle, member)
// Members are named from a single scene, so one set of rows serves whichever scene is being
// handled, as well as the default scene kNewScene.
#define SCENE(member) VANTOR_CONFIG_FIELD(Vantor_ConfigTitleScene, member)

// Section and key are the names in the user's file. Renaming one makes saved values unreachable
// unless the old name keeps a row, as event_cameras does; it shares its field with scare_camera,
// so a field may have more than one row. The aspect row likewise names the ratio, which also has a
// row of its own. Limits stand on width and height alone; for the modules' settings, out-of-range
// values are normalised by the module and come back through Vantor_ConfigCapture. Rows of one
// section stand together. Defaults of named settings are numbers: film_grain's 2 is "native" in
// kFilmGrain.
constexpr Key kRecordKeys[] = {
    Text("paths", "data_folder", AT(paths_data_folder), "", R"(
The folder holding the game's files -- MURA3.FHD with IMG_BD.BIN or
  an extracted bin/data tree -- or a disc image (.iso) of the game.
  It may be anywhere; nothing requires it to be near Vantor itself,
  which is the point of the setting.
  Leave it empty to have the folder looked for beside the
  executable and above it, and whatever is found written back here.
  VANTOR_DATA_DIR overrides it for one run.)"),
    Named("window", "mode", AT(window_mode), kWindowModes, 0,
        "windowed | borderless   (borderless is desktop fullscreen)"),
    Whole("window", "width", AT(window_width), 1280,
        "windowed size only -- going fullscreen does not overwrite these").AtLeast(320),
    Whole("window", "height", AT(window_height), 896).AtLeast(240),
    Named("render", "backend", AT(render_backend), kBackends, 0, R"(
Graphics API: auto | direct3d12 | vulkan | metal. Read at startup.
  auto takes the first one that works here. One that cannot be
  started falls back to it; one that starts and then misbehaves
  is undone by writing auto.
  SDL_GPU_DRIVER overrides it for one run.)"),
    Named("render", "mode", AT(render_mode), kRenderModes, 0, R"(
match_window | native | window_scale
  native rasterises at 640x448 x scale, i.e. PS2 pixel density)"),
    Real("render", "scale", AT(render_scale), 4, 1.0f),
    Named("render", "upscale_filter", AT(render_upscale_filter), kFilters, 1,
        "nearest = sharp but uneven at non-integer scale; linear = soft"),
    Whole("render", "hd_fonts", AT(render_hd_fonts), 1,
        "Optional replacement font PNGs: 0 = original, 1 = HD when available"),
    Whole("render", "smooth_2d", AT(render_smooth_2d), 1,
        "Bilinear font and HUD/menu sprites: 0 = PS2 sampling, 1 = smooth"),
    Whole("render", "msaa", AT(render_msaa), 1, R"(
Multisample anti-aliasing on the finished frame: 1 (off), 2, 4, 8.
  Only the image the game is rasterised into is multisampled; it is
  resolved before anything reads it back, so the effects, the
  photographs and the pause still are unchanged by it.
  This game samples the frame buffer for its effects and
  every such sample now forces a resolve of the whole target, so a
  frame full of effects is much more expensive than a plain one.
  Gameplay visibility uses a separate single-sample depth pass
  at every MSAA setting.
  A level the GPU will not grant is clamped down.)"),
    Whole("render", "anisotropy", AT(render_anisotropy), 1, R"(
Anisotropic filtering on the game's textures: 1 (off), 2, 4, 8, 16.
  No extra passes and no extra memory, and it is what stops tatami
  and corridor floors shimmering at grazing angles. Applies only
  where the PS2 asked for linear filtering in both directions, so
  a point-sampled texture stays point-sampled.)"),
    Aspect("render", "aspect", AT(render_aspect), kAspectModes, AT(render_aspect_ratio), 0, R"(
auto | original | 4:3 | 16:9 | 16:10 | custom
  a wider aspect shows more world, it does not stretch the image
  original is 640:448, the framing the game was composed for)"),
    Real("render", "aspect_ratio", AT(render_aspect_ratio), 4, 16.0f / 9.0f),
    Real("render", "alpha_sharpen", AT(render_alpha_sharpen), 3, 0.0f, R"(
Restores the one-texel alpha edge on cut-out textures --
  foliage, fences, hair -- that bilinear magnification softens.
  The game's own alpha test only ever discards fully transparent
  texels, which was enough at 640x448 where a texel was a pixel;
  above that the same step spreads over several pixels and drags
  the colour behind the cut-out into the silhouette.
  0 off (hardware behaviour) .. 1 full. Does nothing at or below
  native resolution whatever it is set to.)"),
    Real("render", "alpha_cutoff", AT(render_alpha_cutoff), 3, 0.0f, R"(
A hard cut-out threshold: discard any texel whose alpha is below
  this. Blunter than alpha_sharpen and independent of it -- this
  aliases the edge, and can thin or erase fine geometry that is
  semi-transparent all the way across. Unlike alpha_sharpen it
  applies at every resolution. 0 off (hardware behaviour).)"),
    Whole("render", "resident_meshes", AT(render_resident_meshes), 1, R"(
Keep rooms, furniture and doors on the GPU: decoded once when first
  drawn, then drawn by reference with neighbouring parts merged.
  0 re-decodes and re-uploads every mesh every frame, as the PS2-
  shaped path always has. Same picture either way; 0 is the A/B.)"),
    Whole("render", "resident_textures", AT(render_resident_textures), 1, R"(
Resolve each room's, furniture's and door's textures once and stop
  uploading them to the emulated GS every frame. 0 re-sends and
  re-hashes them every draw, as the PS2 did -- the A/B.)"),
    Named("lighting", "spotlights", AT(lighting_spotlights), kLightingModes, 0,
        "vertex reproduces the PS2 VU1 path; fragment is smoother"),
    Whole("smoothing", "extra_presents", AT(smoothing_extra_presents), 0, R"(
Extra presents of each simulated frame, 0..3.  The game keeps its
  own 30 Hz tick either way -- these are the same frame shown
  again through a camera interpolated toward it, so 1 gives 60
  fps of camera motion and no change at all to game speed.
  Costs one more record and submit per extra frame.)"),
    Whole("smoothing", "interpolate_camera", AT(smoothing_interpolate_camera), 1, R"(
0 makes the extras identity copies -- a rendering self-test,
  not something to play with.)"),
    Whole("smoothing", "interpolate_motion", AT(smoothing_interpolate_motion), 1, R"(
Move the world as well as the eye, so characters and moving
  objects stop stepping at 30 Hz.  Needs interpolate_camera.
  Costs one vertex-buffer upload per presented frame.)"),
    Named("shadow", "filter", AT(shadow_filter), kShadowFilters, 1, R"(
How the projected shadow silhouette is sampled. soft averages a
  3x3 of it; none is the hard single tap the PS2's projected
  sprite gave.)"),
    Named("hdr", "mode", AT(hdr_mode), kHdrModes, 0, R"(
off | auto | scrgb | hdr10
  auto uses HDR only when the display reports headroom, and
  follows it if you switch the OS setting or move the window.
  scrgb is preferred wherever both work: it is linear with sRGB
  primaries, so the conversion is one scale and nothing is
  requantised. hdr10 is for displays that only accept PQ.
  The game is SDR and stays SDR -- this is an output transform,
  not a rendering change. Set at launch it also buys a 10-bit
  scene target; turned on mid-session it works from 8.)"),
    Real("hdr", "paper_white", AT(hdr_paper_white), 1, 200.0f, R"(
Nits an SDR white pixel is shown at. THIS is the brightness
  control that matters in HDR: it moves the whole picture without
  touching a ratio inside it, so nothing clips and nothing
  crushes. 0 follows the OS's own SDR white level; 200 is the
  reference both BT.2408 and Windows use.)"),
    Real("hdr", "peak", AT(hdr_peak), 1, 0.0f, R"(
Brightest a lifted highlight may reach, in nits. 0 follows what
  the display reports it can do.)"),
    Real("hdr", "highlight_expansion", AT(hdr_highlight_expansion), 3, 0.35f, R"(
How far into that headroom the top of the SDR range is stretched,
  0..1. 0 presents the image at paper_white and invents nothing,
  which is the faithful setting; higher makes the camera flash,
  lanterns and fire read as light rather than as paper.)"),
    Real("hdr", "highlight_knee", AT(hdr_highlight_knee), 3, 0.75f, R"(
Where that lift starts, as a fraction of paper white. Below it
  the picture is untouched, so a low knee reaches further down
  into the midtones.)"),
    Real("grade", "brightness", AT(grade_brightness), 3, 1.0f, R"(
Display controls, applied in SDR as well as HDR and in the same
  order a monitor's own menu applies them. All four at 1.0 is
  identity, and identity costs nothing -- the output pass is
  skipped entirely unless HDR needs it.)"),
    Real("grade", "contrast", AT(grade_contrast), 3, 1.0f),
    Real("grade", "gamma", AT(grade_gamma), 3, 1.0f),
    Real("grade", "saturation", AT(grade_saturation), 3, 1.0f),
    Named("effects", "film_grain", AT(effects_film_grain), kFilmGrain, 2, R"(
The film grain scrolled over the picture, armed every frame the
  player is walking around.
    off     no grain at all.
    ps2     the ROM's own 128x128 sheet, one texel to a PS2
            pixel. Faithful, but a PS2 pixel is three or four of
            yours, so the grain arrives magnified to match.
    native  the same grain at one texel per screen pixel, off a
            larger sheet generated to match your resolution.
            Same density, same drift, same blend -- it is the
            sheet's size that changes, and that was a memory
            budget rather than a look.)"),
    Whole("finder", "surround", AT(finder_surround), 1, R"(
While the viewfinder is up, treat the world a wide window shows
  OUTSIDE the original 640x448 frame -- geometry the game was
  never composed to display. The 640x448 itself is left exactly
  as rendered. Does nothing on a 4:3 window. 0 off, 1 on.)"),
    Real("finder", "surround_blur", AT(finder_surround_blur), 3, 0.75f, R"(
How far out of focus it goes, 0..1. 0 with a darken of 1 is a
  plain black surround instead.)"),
    Real("finder", "surround_darken", AT(finder_surround_darken), 3, 0.45f,
        "How far it is darkened, 0 none .. 1 black."),
    Real("finder", "surround_tint", AT(finder_surround_tint), 3, 0.55f, R"(
How strongly it is drained of colour and cast cold: ink indigo
  in the shadows to a pale moonlit blue-white, 0 none .. 1 full.)"),
    Real("finder", "surround_scale", AT(finder_surround_scale), 3, 1.0f, R"(
The clear rectangle, against the original 640x448 frame. 1.0 is
  that frame exactly. Below 1.0 the surround climbs over the frame
  line and into the picture the game did compose, which is the one
  value here that can spoil the original look.)"),
    Whole("over_shoulder_camera", "enabled", AT(over_shoulder_camera.enabled), 0, R"(
A modern camera behind and beside the player instead of the
  game's fixed angles. The right stick turns it, R3 puts it back
  behind her, and the left stick walks the way it is pushed as
  seen through it. Event cameras, the viewfinder, ladders and the
  game's other special shots still play as they were made.
  0 off, 1 on.)"),
    Whole("over_shoulder_camera", "left_shoulder", AT(over_shoulder_camera.left_shoulder), 0,
        "1 over the left shoulder instead of the right."),
    Whole("over_shoulder_camera", "collision", AT(over_shoulder_camera.collision), 1, R"(
Pull in against the rooms and furniture as they are drawn: over a
  low table, short of a wall or a closed door. 0 never pulls in.)"),
    Whole("over_shoulder_camera", "auto_follow", AT(over_shoulder_camera.auto_follow), 1,
        "Drift back behind her while she walks and the right stick is idle."),
    Whole("over_shoulder_camera", "invert_y", AT(over_shoulder_camera.invert_y), 0, R"(
Stick up looks down. On top of the game's own "Point of view"
  option, which this camera follows too.)"),
    // The older switch: 0 showed the event's own shots.
    Former("over_shoulder_camera", "event_cameras", AT(over_shoulder_camera.scare_camera), 0, 1),
    Word("over_shoulder_camera", "scare_camera", AT(over_shoulder_camera.scare_camera), kScareCameras, 0, R"(
When the game cuts to an event camera while she can still walk
  (a ghost appearing, something to look at, the dream's graveyard
  path): guided keeps this camera and turns it once towards what
  the event's shot frames; original shows the event's shot; off
  keeps this camera and looks nowhere. Moments that take control
  away always play their own shot.)"),
    Real("over_shoulder_camera", "distance", AT(over_shoulder_camera.distance), 2, 25.0f, R"(
World units; Ysa stands about 27 tall.
  distance 10..45 behind the shoulder, height 10..32 of the pivot
  above her feet, side 0..12 off her shoulder.)"),
    Real("over_shoulder_camera", "height", AT(over_shoulder_camera.height), 2, 26.0f),
    Real("over_shoulder_camera", "side", AT(over_shoulder_camera.side), 2, 3.5f),
    Real("over_shoulder_camera", "fov", AT(over_shoulder_camera.fov), 1, 60.0f,
        "Vertical field of view in degrees, 35..80."),
    Real("over_shoulder_camera", "sensitivity", AT(over_shoulder_camera.sensitivity), 2, 1.0f,
        "Right-stick speed, 0.25..3."),
    Real("over_shoulder_camera", "smoothing", AT(over_shoulder_camera.smoothing), 2, 0.3f,
        "How far the camera lags her movement, 0 (rigid)..0.8."),
    Whole("mouse", "look", AT(mouse.look), 1, R"(
The mouse in play: it turns the over-the-shoulder camera and aims
  the Spirit Glass (the pointer is captured while it does, and
  free in every menu and while the overlay's bar is up; F1 hides
  it). 0 off, 1 on.)"),
    Real("mouse", "sensitivity", AT(mouse.sensitivity), 2, 1.0f,
        "How far it turns, 0.25..4."),
    Word("mouse", "camera_button", AT(mouse.camera_button), kCameraButtons, 0, R"(
hold: the Spirit Glass is up while its button is held.
  toggle: a click raises it, another lowers it.)"),
    Button("mouse", "raise_camera", AT(mouse.raise_camera), 2, R"(
What each is on: left, right, middle, x1 (back), x2 (forward),
  wheel_up, wheel_down or none. The shutter, lens shot and film
  changes work while the Spirit Glass is up.)"),
    Button("mouse", "shutter", AT(mouse.shutter), 1),
    Button("mouse", "lens_shot", AT(mouse.lens_shot), 3),
    Button("mouse", "film_previous", AT(mouse.film_previous), 6),
    Button("mouse", "film_next", AT(mouse.film_next), 7),
    Whole("gyro", "look", AT(gyro.look), 1, R"(
While the Spirit Glass is raised, a gamepad with a gyroscope aims
  it by being turned; the stick still works alongside it. The
  gyro's drift is learned whenever the pad lies still with the
  Spirit Glass down. 0 off, 1 on.)"),
    Real("gyro", "sensitivity", AT(gyro.sensitivity), 3, 1.5f, R"(
Multiplies the pad's own rotation: 1.0 turns the view as far as the
  pad turned. 0.1..8.)"),
    Named("gyro", "turn", AT(gyro.turn), kGyroTurns, 0, R"(
What turns it left and right: yaw (point the pad left and right) or
  roll (tip it sideways, like a wheel).)"),
    Whole("gyro", "invert_x", AT(gyro.invert_x), 0,
        "1 swaps left and right, or up and down."),
    Whole("gyro", "invert_y", AT(gyro.invert_y), 0),
    Real("rumble", "strength", AT(rumble.strength), 3, 1.0f, R"(
How hard the controller shakes, 0..1: 1 is as hard as the game asks.
  The game's own Vibration option turns it off altogether.)"),
    Whole("rumble", "triggers", AT(rumble.triggers), 1, R"(
1 also plays what the shaking is for -- heartbeats, blows, a ghost's
  grip, thunder, the cutscenes -- on the motors behind the triggers of
  a controller that has them (Xbox One and later). 0 leaves every
  controller to the game's two motors.)"),
    Real("rumble", "trigger_strength", AT(rumble.trigger_strength), 3, 1.0f,
        "The trigger motors alone, 0..1, on top of strength."),
    Whole("rumble", "camera", AT(rumble.camera), 0, R"(
1 also plays the Spirit Glass there: the shutter, the charge and a
  shutter chance. The original does not shake for these.)"),
    Switch("overlay", "menu_bar", AT(overlay_menu_bar), 1,
        "The menu bar F1 shows and hides, as it was left."),
    Whole("profiler", "summary", AT(profiler_summary), 0),
    Whole("profiler", "fps_only", AT(profiler_fps_only), 0),
};

// Title settings are not passed to a module by Vantor_ConfigApply, so nothing there normalises
// them, and each row here carries its own rule: passes runs from 1 to 100, dim and music_volume
// from 0 to 1, and music has a lower limit but no upper one. The two named rows need a rule as
// well, because ReadEnum accepts a bare number that no name has, such as 7. The scene count and
// the scenes have no rows; DefaultRecord sets them for a fresh record.
constexpr Key kTitleKeys[] = {
    Named("title", "backdrop", TITLE(backdrop), kTitleBackdrops, 1, R"(
The title screen's backdrop: room | classic.  room draws one of the
  game's rooms, lit as the game lights it, behind the original logo
  and menus while the camera travels between two points.  classic is
  the original title, movie and picture of Ysa and all.  The
  overlay's Settings > Title screen window edits everything here
  live, and copies it out and pastes it back in.)").Known(),
    Named("title", "change", TITLE(change), kTitleChanges, 0, R"(
When the title moves on to another scene, picked at random among
  the enabled ones: pass (after `passes` runs of the camera path)
  | visit (each time the title comes up).)").Known(),
    Whole("title", "passes", TITLE(passes), 1).Range(1, 100),
    Real("title", "dim", TITLE(dim), 3, 0.2f,
        "Black laid over the room under the logo, 0 none .. 1 black.").Range(0, 1),
    Whole("title", "music", TITLE(music), 0, R"(
0 is the game's own title music, played as the original plays it.
  Anything else is a stream file number, looped -- the overlay
  lists them; 4009 (0xfa9) is BGM_00_TITLE, 3861 (0xf15) the
  entrance hall's ambience.)").AtLeast(0),
    Real("title", "music_volume", TITLE(music_volume), 3, 1.0f,
        "Its volume, 0..1; 1 is the level the game plays its music at.").Range(0, 1),
    Whole("title", "attract_movie", TITLE(attract_movie), 0, R"(
1 lets the attract movie start after thirty idle seconds, as the
  original does.  Room backdrop only: classic always does.)").Flag(),
};

// A scene's section is named by its number; its rows carry no section.
constexpr Key kSceneKeys[] = {
    Label(nullptr, "name", SCENE(name), ""),
    Whole(nullptr, "enabled", SCENE(enabled), 1).Flag(),
    // A room out of range is replaced together with the camera set (see
    // the scene reader).
    Whole(nullptr, "room", SCENE(room), 6),
    Whole(nullptr, "night", SCENE(night), 0).Flag(),
    Whole(nullptr, "camera_set", SCENE(camera_set), 0).Flag(),
    Triple(nullptr, "a_eye", SCENE(a_eye), 2, {0.0f, 0.0f, 0.0f}),
    Triple(nullptr, "a_target", SCENE(a_target), 2, {0.0f, 0.0f, 1.0f}),
    Real(nullptr, "a_fov", SCENE(a_fov), 2, 50.0f).Range(10, 120),
    Triple(nullptr, "b_eye", SCENE(b_eye), 2, {0.0f, 0.0f, 0.0f}),
    Triple(nullptr, "b_target", SCENE(b_target), 2, {0.0f, 0.0f, 1.0f}),
    Real(nullptr, "b_fov", SCENE(b_fov), 2, 50.0f).Range(10, 120),
    Real(nullptr, "travel_seconds", SCENE(travel_seconds), 2, 30.0f).Range(0.5, 600),
    Real(nullptr, "hold_seconds", SCENE(hold_seconds), 2, 4.0f).Range(0, 600),
    Named(nullptr, "motion", SCENE(motion), kTitleMotions, 0).Known(),
    Named(nullptr, "easing", SCENE(easing), kTitleEasings, 0).Known(),
};

#undef AT
#undef TITLE
#undef SCENE

// Runs while compiling, which works because the three tables are constexpr, so a row that breaks
// the table rules stops the build and does not wait for a settings file to reach it. The assertion
// has to stay below the tables it names, and a further table would have to be added to the
// condition to be checked.
static_assert(WellFormed(kRecordKeys) && WellFormed(kTitleKeys) && WellFormed(kSceneKeys));

// The scene a fresh record starts with.
constexpr Vantor_ConfigTitleScene kOpeningRoom = {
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
};

// Starts from an all-zero scene and takes the rest from the rows: enabled, room 6, both targets at
// 0, 0, 1, fields of view of 50, 30 seconds of travel and 4 of hold. Changing a default in
// kSceneKeys therefore changes new scenes, but not kOpeningRoom, which spells out its own values
// and has to be edited separately. The targets differ from the eyes at the origin, so a new scene
// has a direction to look in.
constexpr Vantor_ConfigTitleScene kNewScene = WithDefaults(Vantor_ConfigTitleScene{}, kSceneKeys);

// Builds the record from the inside out: first the title block from its rows, then its one scene,
// then the record's own rows. It is constexpr so that vantor_config can be initialised with the
// finished result, which means that everything it calls has to be usable in a constant expression
// as well.
constexpr Vantor_Config DefaultRecord() {
    // Value-initialising sets every member to zero first. Members that have no row, such as the
    // scenes after the first, thus have a defined content, and a constant expression could not
    // read them otherwise.
    Vantor_Config c{};
    // Assigns the complete block, so it has to come before the two lines below: placed after them
    // it would put the count back to zero and empty the first scene again.
    c.title = WithDefaults(Vantor_ConfigTitle{}, kTitleKeys);
    // Must equal the number of scenes filled in here. With 0 the opening room would sit in the
    // array without being counted, and with 2 an all-zero scene would count as a real one.
    c.title.scene_count = 1;
    // Uses the scene written out above and not kNewScene, so a fresh record opens with a framed
    // camera path from one point to another, where a new scene has both eyes at the origin.
    c.title.scenes[0] = kOpeningRoom;
    // The record's rows go in last, onto the copy that already holds the title. No row of
    // kRecordKeys names a member of the title block, so the scene and the title defaults set above
    // stay as they are. A title setting added to kRecordKeys by mistake would end that separation.
    return WithDefaults(c, kRecordKeys);
}

}  // namespace

// The tables have internal linkage, so other files reach them through these three functions. The
// span points at the static table without copying it and stays valid for the whole run; its length
// comes from the array, so a new row needs no count changed anywhere.
std::span<const Key> RecordKeys() { return kRecordKeys; }
// Covers the plain title settings. Code that walks these rows does not meet the scenes, which have
// to be handled one by one with SceneKeys.
std::span<const Key> TitleKeys() { return kTitleKeys; }
// These rows have a null section, because one set serves all scenes and each scene has a section
// of its own. The caller has to supply the section's name: Lookup turns a null section into an
// empty one, so handing on the row's own value would search the keys that stand before the first
// heading.
std::span<const Key> SceneKeys() { return kSceneKeys; }

}  // namespace VantorConfig

extern "C" {

// constinit demands that the value is computed while compiling. The defaults are therefore in
// place before any static constructor runs, in whichever file, and a change that makes
// DefaultRecord need run-time work fails the build. It does not make the record constant:
// Vantor_ConfigCapture writes into it. Once a field has been overwritten, its default is found in
// the key rows and no longer here.
constinit Vantor_Config vantor_config = VantorConfig::DefaultRecord();

// Gives callers outside the namespace the same starting scene that the rows describe, so the
// defaults of a scene are kept in one place. It can be called on a scene in any state, since
// nothing of the old content is read.
void Vantor_ConfigTitleSceneDefault(Vantor_ConfigTitleScene* scene) {
    // The assignment replaces the whole scene, name included, so a caller that wants to keep a
    // name or a room has to set it afterwards. A null pointer is ignored.
    if (scene) *scene = VantorConfig::kNewScene;
}

}  // extern "C"
