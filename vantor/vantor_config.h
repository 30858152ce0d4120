// The port's settings: one process-wide record whose static initial contents
// are the defaults, kept in "vantor.ini" in the user folder.
#pragma once

#include <cstddef>

extern "C" {

// One camera scene of the title screen's room backdrop.
typedef struct Vantor_ConfigTitleScene {
    char name[32];
    int enabled;
    int room;
    int night;
    int camera_set;
    float a_eye[3];
    float a_target[3];
    float a_fov;
    float b_eye[3];
    float b_target[3];
    float b_fov;
    float travel_seconds;
    float hold_seconds;
    int motion;
    int easing;
} Vantor_ConfigTitleScene;

enum { VANTOR_TITLE_SCENES_MAX = 64 };

// The [title] section and its scenes; only scene_count scenes are in use.
typedef struct Vantor_ConfigTitle {
    int backdrop;
    int change;
    int passes;
    float dim;
    int music;
    float music_volume;
    int attract_movie;
    int scene_count;
    Vantor_ConfigTitleScene scenes[VANTOR_TITLE_SCENES_MAX];
} Vantor_ConfigTitle;

// The four module blocks are laid out exactly as the settings structures of
// their modules, so applying and capturing copy each block whole.
typedef struct Vantor_ConfigOverShoulder {
    int enabled;
    int left_shoulder;
    int collision;
    int auto_follow;
    int invert_y;
    int scare_camera;
    float distance;
    float height;
    float side;
    float fov;
    float sensitivity;
    float smoothing;
} Vantor_ConfigOverShoulder;

typedef struct Vantor_ConfigMouse {
    int look;
    float sensitivity;
    int camera_button;
    int raise_camera;
    int shutter;
    int lens_shot;
    int film_previous;
    int film_next;
} Vantor_ConfigMouse;

typedef struct Vantor_ConfigGyro {
    int look;
    float sensitivity;
    int turn;
    int invert_x;
    int invert_y;
} Vantor_ConfigGyro;

typedef struct Vantor_ConfigRumble {
    float strength;
    int triggers;
    float trigger_strength;
    int camera;
} Vantor_ConfigRumble;

enum { VANTOR_DATA_FOLDER_SIZE = 1024 };

typedef struct Vantor_Config {
    int window_mode;
    int window_width;
    int window_height;
    int render_backend;
    int render_mode;
    float render_scale;
    int render_upscale_filter;
    int render_hd_fonts;
    int render_smooth_2d;
    int render_msaa;
    int render_anisotropy;
    int render_aspect;
    float render_aspect_ratio;
    int lighting_spotlights;
    int shadow_filter;
    int smoothing_extra_presents;
    int smoothing_interpolate_camera;
    int smoothing_interpolate_motion;
    int hdr_mode;
    float hdr_paper_white;
    float hdr_peak;
    float hdr_highlight_expansion;
    float hdr_highlight_knee;
    float grade_brightness;
    float grade_contrast;
    float grade_gamma;
    float grade_saturation;
    int effects_film_grain;
    int finder_surround;
    float finder_surround_blur;
    float finder_surround_darken;
    float finder_surround_tint;
    float finder_surround_scale;
    float render_alpha_sharpen;
    float render_alpha_cutoff;
    int render_resident_meshes;
    int render_resident_textures;
    // Folder of the game's files or path of a disc image; NUL-terminated.
    char paths_data_folder[VANTOR_DATA_FOLDER_SIZE];
    Vantor_ConfigTitle title;
    int profiler_summary;
    int profiler_fps_only;
    Vantor_ConfigOverShoulder over_shoulder_camera;
    Vantor_ConfigMouse mouse;
    Vantor_ConfigGyro gyro;
    Vantor_ConfigRumble rumble;
    int overlay_menu_bar;
} Vantor_Config;

// The settings record. Read and written on the game thread, without a lock.
extern Vantor_Config vantor_config;

// One row of a settings name table; a table ends with a row whose name is
// null. Later rows holding the same value are aliases, read but never written.
typedef struct Vantor_ConfigName {
    const char* name;
    int value;
} Vantor_ConfigName;

extern const Vantor_ConfigName kWindowModes[];
extern const Vantor_ConfigName kBackends[];
extern const Vantor_ConfigName kRenderModes[];
extern const Vantor_ConfigName kFilters[];
extern const Vantor_ConfigName kAspectModes[];
extern const Vantor_ConfigName kLightingModes[];
extern const Vantor_ConfigName kFilmGrain[];
extern const Vantor_ConfigName kShadowFilters[];
extern const Vantor_ConfigName kHdrModes[];
extern const Vantor_ConfigName kTitleBackdrops[];
extern const Vantor_ConfigName kTitleMotions[];
extern const Vantor_ConfigName kTitleEasings[];
extern const Vantor_ConfigName kGyroTurns[];
extern const Vantor_ConfigName kTitleChanges[];
extern const Vantor_ConfigName kScareCameras[];
extern const Vantor_ConfigName kCameraButtons[];

// Reads a name without regard to case; 1 and the value when a row matches.
int Vantor_ConfigNameToValue(const Vantor_ConfigName* table, const char* name, int* value);
// The first row's name holding the value, else the table's first name.
const char* Vantor_ConfigValueToName(const Vantor_ConfigName* table, int value);

// Fills one scene with the default scene.
void Vantor_ConfigTitleSceneDefault(Vantor_ConfigTitleScene* scene);

// Loads the settings once per process; later calls return at once. A
// concurrent first call waits for the first to finish. Appends the default
// title scenes, then reads "vantor.ini" in the user folder into the record
// and the input bindings; a missing file is written with every default. A
// file that is empty or of 1 MiB or more is ignored and left as it is.
void Vantor_ConfigLoad(void);

// The settings file's full path, or null when the user folder gave none.
const char* Vantor_ConfigPath(void);

// Rewrites the whole settings file from the record and the live input
// bindings. False when nothing was written: a VANTOR_* render override is
// set (logged once per process), there is no path, or the write failed. A
// failed write leaves the previous file whole.
bool Vantor_ConfigSave(void);

// Why a path cannot be stored as [paths] data_folder: 0 it can, 1 it holds a
// line break (which would end the line), 2 it is longer than the setting
// holds (VANTOR_DATA_FOLDER_SIZE - 1 bytes).
int Vantor_ConfigDataFolderProblem(const char* path);

// Stores a new [paths] data_folder (null means empty) and saves the settings
// when it changed. True when nothing needed writing or the save succeeded;
// false, storing nothing, for a path Vantor_ConfigDataFolderProblem refuses.
bool Vantor_ConfigSetDataFolder(const char* path);

// Pushes the record into the modules it configures, once, when the renderer
// starts: each module keeps its own normalised copy.
void Vantor_ConfigApply(void);

// Pulls every module's current (normalised) values back into the record; the
// windowed size only when it is at least 320 x 240. No allocation, no file
// access.
void Vantor_ConfigCapture(void);

// Vantor_ConfigCapture, then Vantor_ConfigSave; the save's result.
bool Vantor_ConfigCaptureAndSave(void);

// ---- Title backdrop text ----

// The [title] section followed by every scene's section, as the settings
// file holds them. Returns the whole length; when buffer is not null and size
// is above 0, copies the text cut to size - 1 bytes with a terminating NUL.
int Vantor_ConfigTitleText(char* buffer, int size);

// One scene's section, numbered index + 1; empty (length 0) for an index
// outside the scenes in use. Copies as Vantor_ConfigTitleText does.
int Vantor_ConfigTitleSceneText(int index, char* buffer, int size);

// Takes the scene sections of a text in the settings file's form (and a bare
// scene whose keys come before any header when it has a room key), appending
// them up to 64 scenes in all. With replace, the text's [title] keys are
// read too and the old scenes dropped first. Returns the number of scenes
// taken; 0 and no change when the text holds none.
int Vantor_ConfigTitlePaste(const char* text, int replace);

}  // extern "C"
