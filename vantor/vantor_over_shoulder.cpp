// The over-the-shoulder camera's settings and the calls that reach the
// camera the port installs.
#include "vantor/vantor_over_shoulder.h"

#include <cmath>
#include <cstddef>

#include "vantor/vantor_config.h"
#include "vantor/vantor_ots_geometry.h"

// Size and the offset of the last field are compared, so a field added to one record alone stops
// the build. Two ints swapped in one record would still pass, so their order has to be kept in
// step by hand.
static_assert(sizeof(Vantor_OverShoulderSettings) == sizeof(Vantor_ConfigOverShoulder));
static_assert(offsetof(Vantor_OverShoulderSettings, smoothing) == offsetof(Vantor_ConfigOverShoulder, smoothing));

namespace {

// Positional, in the order of the struct: camera off, right shoulder, collision and auto follow
// on, then distance to smoothing. Every number lies inside the range that
// Vantor_OverShoulderSetSettings clamps to, so the defaults pass through it unchanged.
constexpr Vantor_OverShoulderSettings kDefaults = {0, 0, 1, 1, 0, 0, 25.0f, 26.0f, 3.5f, 60.0f, 1.0f, 0.3f};

// Indexed by camera kind; the eleven entries must match the upper bound tested in
// Vantor_OverShoulderCameraName.
const char* const kKindNames[] = {
    "none",         "room camera",  "event camera",      "pinned target", "crawl view", "peep view",
    "Spirit Glass", "stance camera", "damage/death shot", "tattoo event",  "ladder",
};

Vantor_OverShoulderSettings s_settings = kDefaults;
Vantor_OverShoulderCamera s_camera = {};

int Switch(int v) { return v != 0 ? 1 : 0; }

// The finite test comes first because a NaN fails both comparisons and would come out as itself.
// Infinity takes the fallback too: a distance of 100 becomes 45, an infinite one 25.
float Range(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

extern "C" {

// The table is copied, so the caller's record may go away afterwards; null empties it again.
// Installing does not report the current enabled state through switched.
void Vantor_OverShoulderSetCamera(const Vantor_OverShoulderCamera* camera) {
    s_camera = camera ? *camera : Vantor_OverShoulderCamera{};
}

void Vantor_OverShoulderGetSettings(Vantor_OverShoulderSettings* settings) {
    if (settings) *settings = s_settings;
}

void Vantor_OverShoulderDefaults(Vantor_OverShoulderSettings* settings) {
    if (settings) *settings = kDefaults;
}

void Vantor_OverShoulderSetSettings(const Vantor_OverShoulderSettings* settings) {
    if (!settings) return;
    const Vantor_OverShoulderSettings& in = *settings;
    Vantor_OverShoulderSettings s;
    s.enabled = Switch(in.enabled);
    s.left_shoulder = Switch(in.left_shoulder);
    s.collision = Switch(in.collision);
    s.auto_follow = Switch(in.auto_follow);
    s.invert_y = Switch(in.invert_y);
    s.scare_camera = in.scare_camera >= 0 && in.scare_camera <= 2 ? in.scare_camera : 0;
    s.distance = Range(in.distance, 10.0f, 45.0f, kDefaults.distance);
    s.height = Range(in.height, 10.0f, 32.0f, kDefaults.height);
    s.side = Range(in.side, 0.0f, 12.0f, kDefaults.side);
    s.fov = Range(in.fov, 35.0f, 80.0f, kDefaults.fov);
    s.sensitivity = Range(in.sensitivity, 0.25f, 3.0f, kDefaults.sensitivity);
    s.smoothing = Range(in.smoothing, 0.0f, 0.8f, kDefaults.smoothing);
    // The callback runs after the store, so a camera that asks for the settings there sees the new
    // ones. Both sides are normalised, so going from 1 to 5 is no change.
    const int was = s_settings.enabled;
    s_settings = s;
    if (was != s.enabled && s_camera.switched) s_camera.switched(s.enabled);
}

int Vantor_OverShoulderEnabled(void) { return s_settings.enabled; }

// Goes through the full setter so that the value becomes 0 or 1 and the camera hears of a change.
void Vantor_OverShoulderSetEnabled(int enabled) {
    Vantor_OverShoulderSettings s = s_settings;
    s.enabled = enabled;
    Vantor_OverShoulderSetSettings(&s);
}

int Vantor_OverShoulderBeginFrame(void) {
    Vantor_OtsGeomNextFrame();
    // Passed on anew each frame, which is how a changed setting reaches the scenery store; the
    // setter itself does not tell it.
    Vantor_OtsGeomSetEnabled(s_settings.enabled && s_settings.collision);
    return s_camera.begin_frame ? s_camera.begin_frame() : 0;
}

void Vantor_OverShoulderNoteCamera(int kind) {
    if (s_camera.note_camera) s_camera.note_camera(kind);
}

int Vantor_OverShoulderCameraCtrl(void) { return s_camera.camera_ctrl ? s_camera.camera_ctrl() : 0; }

const char* Vantor_OverShoulderCameraName(int kind) {
    return kind >= 0 && kind <= 10 ? kKindNames[kind] : "?";
}

int Vantor_OverShoulderActive(void) { return s_camera.active ? s_camera.active() : 0; }
int Vantor_OverShoulderOwnsMovement(void) { return s_camera.owns_movement ? s_camera.owns_movement() : 0; }

// Without a camera the result is 0 and *out_yaw stays unwritten.
int Vantor_OverShoulderMoveYaw(int stick_held, float* out_yaw, float game_yaw) {
    return s_camera.move_yaw ? s_camera.move_yaw(stick_held, out_yaw, game_yaw) : 0;
}

void Vantor_OverShoulderFinderStart(float* yaw, float* pitch) {
    if (s_camera.finder_start) s_camera.finder_start(yaw, pitch);
}

int Vantor_OverShoulderHidePlayer(void) { return s_camera.hide_player ? s_camera.hide_player() : 0; }

void Vantor_OverShoulderGetDebug(Vantor_OverShoulderDebug* debug) {
    if (!debug) return;
    if (s_camera.get_debug) s_camera.get_debug(debug);
    else *debug = Vantor_OverShoulderDebug{};
}

}  // extern "C"
