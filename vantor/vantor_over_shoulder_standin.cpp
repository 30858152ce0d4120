// Stand-in for the over-the-shoulder camera until it is built: it keeps the
// camera's settings within their ranges and starts the scenery store's
// frames and keeps the last camera kind noted; it never drives the view and
// never hides the player.
#include "vantor/vantor_over_shoulder.h"

#include "vantor/vantor_config.h"
#include "vantor/vantor_ots_geometry.h"

#include <cmath>
#include <cstddef>

// Guards the layout shared with the settings record: a field added on one side has to be added on
// the other.
static_assert(sizeof(Vantor_OverShoulderSettings) == sizeof(Vantor_ConfigOverShoulder));
static_assert(offsetof(Vantor_OverShoulderSettings, smoothing) == offsetof(Vantor_ConfigOverShoulder, smoothing));

namespace {

// Also the fallbacks for numbers that are not finite, so each has to stay within its own range
// below.
constexpr Vantor_OverShoulderSettings kDefaults = {0, 0, 1, 1, 0, 0, 25.0f, 26.0f, 3.5f, 60.0f, 1.0f, 0.3f};

Vantor_OverShoulderSettings s_settings = kDefaults;
// The last kind noted, stored without a range check; 0 until the first one.
int s_kind = 0;

int Switch(int v) { return v != 0 ? 1 : 0; }

float Range(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

extern "C" {

// vantor_over_shoulder.cpp defines this function as well, so a program can link just one of the
// two files.
void Vantor_OverShoulderGetSettings(Vantor_OverShoulderSettings* settings) {
    if (settings) *settings = s_settings;
}

void Vantor_OverShoulderDefaults(Vantor_OverShoulderSettings* settings) {
    if (settings) *settings = kDefaults;
}

// Builds the whole record before replacing the stored one; null changes nothing. For example, a
// fov of 90 becomes 80, a NaN becomes 60 and a scare mode of 3 becomes 0.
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
    s_settings = s;
}

int Vantor_OverShoulderBeginFrame(void) {
    // The scenery store still gets its frames and its on/off state here, although nothing in this
    // file reads the scenery back.
    Vantor_OtsGeomNextFrame();
    Vantor_OtsGeomSetEnabled(s_settings.enabled && s_settings.collision);
    return 0;
}

int Vantor_OverShoulderHidePlayer(void) { return 0; }

void Vantor_OverShoulderNoteCamera(int kind) { s_kind = kind; }
int Vantor_OverShoulderCameraCtrl(void) { return 0; }
// Not declared in vantor_over_shoulder.h, so a caller needs its own declaration with C linkage.
int Vantor_OverShoulderLastKind(void) { return s_kind; }

}  // extern "C"
