// The over-the-shoulder camera: an optional camera behind and beside the
// player in place of the game's fixed room shots. The settings live here;
// the camera itself, which reads the player and the scenery, is installed by
// the port (Vantor_OverShoulderSetCamera) and reached through the calls
// below, which answer as a camera that never drives the view until then.
// Game thread only.
#pragma once

extern "C" {

// Laid out exactly as the settings record's [over_shoulder_camera] block.
typedef struct Vantor_OverShoulderSettings {
    int enabled;        // 0 or 1
    int left_shoulder;  // 0 or 1
    int collision;      // 0 or 1: pull in against scenery
    int auto_follow;    // 0 or 1: drift back behind the player
    int invert_y;       // 0 or 1
    int scare_camera;   // 0 guided, 1 original, 2 off
    float distance;     // 10..45
    float height;       // 10..32
    float side;         // 0..12
    float fov;          // 35..80 degrees, vertical
    float sensitivity;  // 0.25..3
    float smoothing;    // 0..0.8
} Vantor_OverShoulderSettings;

// What the developer overlay shows of the camera.
typedef struct Vantor_OverShoulderDebug {
    int drove;           // drove the view this frame
    int event_taken;     // took over an event camera
    int guide_running;
    int game_kind;       // the game's camera kind
    int frames_since_step;
    float yaw_deg;
    float pitch_deg;
    float boom;
    float boom_wanted;
    float distance;
    int pieces;          // scenery pieces recorded
    int cast_pieces;     // the last cast: pieces and triangles tested
    int cast_triangles;
    int cast_hit;
    float hit_size[3];
} Vantor_OverShoulderDebug;

// Copies the stored settings; the defaults before the first set.
void Vantor_OverShoulderGetSettings(Vantor_OverShoulderSettings* settings);
// Fills a record with the defaults (the camera off).
void Vantor_OverShoulderDefaults(Vantor_OverShoulderSettings* settings);
// Stores a normalised copy: switches become 0 or 1, a scare mode outside
// 0..2 becomes 0, numbers are clamped to their ranges and one that is not
// finite takes its default. Switching the camera off or on resets what it
// kept of the view it drove.
void Vantor_OverShoulderSetSettings(const Vantor_OverShoulderSettings* settings);
int Vantor_OverShoulderEnabled(void);
void Vantor_OverShoulderSetEnabled(int enabled);

// At the very start of the game's camera step: starts a frame of the scenery
// store, which records only while the camera and its collision are on, and
// puts back the game's camera if this camera replaced it. Returns whether
// the camera drove the view in the previous frame.
int Vantor_OverShoulderBeginFrame(void);
// The game's camera kind this frame (0-10), then the step after the game's
// camera ran, which may replace the view; 1 when it did.
void Vantor_OverShoulderNoteCamera(int kind);
int Vantor_OverShoulderCameraCtrl(void);
// The name of a camera kind; "?" above 10.
const char* Vantor_OverShoulderCameraName(int kind);
// Whether the camera drove the view this frame.
int Vantor_OverShoulderActive(void);
// 1 while the player walks relative to this camera.
int Vantor_OverShoulderOwnsMovement(void);
// The yaw the left stick's movement is relative to: 1 with it in *out_yaw,
// 0 when the player keeps her own (game_yaw) reference.
int Vantor_OverShoulderMoveYaw(int stick_held, float* out_yaw, float game_yaw);
// The viewfinder's start yaw and pitch while the camera drives the view.
void Vantor_OverShoulderFinderStart(float* yaw, float* pitch);
// 1 while the camera sits so close that the player's model is not drawn.
int Vantor_OverShoulderHidePlayer(void);
void Vantor_OverShoulderGetDebug(Vantor_OverShoulderDebug* debug);

// The camera behind these calls; each entry may be null.
typedef struct Vantor_OverShoulderCamera {
    int (*begin_frame)(void);
    void (*note_camera)(int kind);
    int (*camera_ctrl)(void);
    int (*active)(void);
    int (*owns_movement)(void);
    int (*move_yaw)(int stick_held, float* out_yaw, float game_yaw);
    void (*finder_start)(float* yaw, float* pitch);
    int (*hide_player)(void);
    void (*get_debug)(Vantor_OverShoulderDebug* debug);
    void (*switched)(int enabled);  // the enabled setting changed
} Vantor_OverShoulderCamera;
void Vantor_OverShoulderSetCamera(const Vantor_OverShoulderCamera* camera);

}  // extern "C"
