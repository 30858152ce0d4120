/*
 * Turns gyro samples into one look rotation per frame. Vantor_GyroEvent passes the chosen pad's
 * samples to Sample, which learns the drift and, while the game aims, adds rate times time to a
 * motion sum. Vantor_GyroPoll closes the frame: it converts that sum into the look values, then
 * clears the sum and the aim request, so the request has to be repeated between polls.
 * Vantor_GyroLook reads the result without using it up. All state is in plain globals without a
 * lock.
 */
#include "vantor/vantor_gyro.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstddef>

#include "vantor/vantor_config.h"
#include "vantor/vantor_input.h"

static_assert(sizeof(Vantor_GyroSettings) == sizeof(Vantor_ConfigGyro));
static_assert(offsetof(Vantor_GyroSettings, invert_y) == offsetof(Vantor_ConfigGyro, invert_y));

namespace {

constexpr float kStillNoise = 0.034906585f;  // 2 degrees per second
constexpr float kStillRate = 0.17453292f;    // 10 degrees per second
constexpr float kDeadZone = 0.034906585f;
constexpr float kDegrees = 57.295776f;

const Vantor_GyroSettings kDefaults = {1, 1.5f, 0, 0, 0};

Vantor_GyroSettings g_set = kDefaults;
SDL_Gamepad* g_gamepad = nullptr;
SDL_JoystickID g_gamepad_id = 0;
bool g_has = false;
bool g_active = false;
float g_rate_hz = 0.0f;
bool g_enable_failure_logged = false;
// 0 means there is no earlier sample to measure a time step from.
Uint64 g_last_ns = 0;
float g_fast[3] = {};
bool g_fast_valid = false;
float g_bias[3] = {};
float g_still_s = 0.0f;
float g_calibrated_s = 0.0f;
float g_rate_yaw = 0.0f;
float g_rate_pitch = 0.0f;
float g_motion_yaw = 0.0f;
float g_motion_pitch = 0.0f;
float g_look_yaw = 0.0f;
float g_look_pitch = 0.0f;
bool g_request = false;
// The request the last poll consumed. Samples that arrive after a poll but before the game asks
// again still count as aiming because of it.
bool g_request_prev = false;

// Filter, motion, look and rates; the drift bias stays.
void ClearMotion() {
    g_fast[0] = g_fast[1] = g_fast[2] = 0.0f;
    g_fast_valid = false;
    g_last_ns = 0;
    g_motion_yaw = g_motion_pitch = 0.0f;
    g_look_yaw = g_look_pitch = 0.0f;
    g_rate_yaw = g_rate_pitch = 0.0f;
}

// Brings g_has, g_active and the rate in line with the pad and the look setting. With a gyro
// present, motion is cleared only when the active state flips, so a repeated call does not disturb
// a running filter.
void SyncSensor() {
    if (!g_gamepad) {
        g_has = g_active = false;
        g_rate_hz = 0.0f;
        ClearMotion();
        return;
    }
    if (!SDL_GamepadHasSensor(g_gamepad, SDL_SENSOR_GYRO)) {
        g_has = false;
        if (g_active) ClearMotion();
        g_active = false;
        g_rate_hz = 0.0f;
        return;
    }
    g_has = true;
    const bool want = g_set.look != 0;
    bool active = want;
    if (!SDL_SetGamepadSensorEnabled(g_gamepad, SDL_SENSOR_GYRO, want)) {
        // A refused switch counts as inactive in either direction. It is logged once per pad,
        // since Vantor_GyroSetGamepad resets the flag.
        active = false;
        if (!g_enable_failure_logged) {
            g_enable_failure_logged = true;
            const char* name = SDL_GetGamepadName(g_gamepad);
            SDL_Log("Vantor: could not %s the gyro on \"%s\": %s", want ? "enable" : "disable", name ? name : "",
                    SDL_GetError());
        }
    }
    if (active != g_active) ClearMotion();
    g_active = active;
    g_rate_hz = SDL_GetGamepadSensorDataRate(g_gamepad, SDL_SENSOR_GYRO);
}

void Sample(const SDL_GamepadSensorEvent& e) {
    const Uint64 t = e.sensor_timestamp ? e.sensor_timestamp : e.timestamp;
    float dt = 0.0f;
    if (g_last_ns != 0 && g_last_ns < t) dt = static_cast<float>(static_cast<double>(t - g_last_ns) * 1e-9);
    // A step that is zero, backwards or above 50 ms is replaced by one nominal period. At 250 Hz a
    // 2 s stall counts as 4 ms and not as one huge turn.
    if (!(dt > 0.0f && dt <= 0.05f)) dt = g_rate_hz > 0.0f ? 1.0f / g_rate_hz : 0.004f;
    g_last_ns = t;

    const float* raw = e.data;
    // The first sample seeds the filter, which would otherwise have to climb from zero.
    if (!g_fast_valid) {
        for (int i = 0; i < 3; ++i) g_fast[i] = raw[i];
        g_fast_valid = true;
    } else {
        // Low-pass with a time constant of 0.2 s: at dt = 0.004, k is about 0.02, so each sample
        // closes 2% of the gap.
        const float k = dt / (0.2f + dt);
        for (int i = 0; i < 3; ++i) g_fast[i] += (raw[i] - g_fast[i]) * k;
    }

    // No drift is learnt while aiming, or a slow deliberate turn would be taken for drift and
    // subtracted.
    const bool aiming = g_request || g_request_prev;
    bool still = !aiming;
    for (int i = 0; i < 3 && still; ++i) {
        // The first test rejects shaking. A smooth steady turn passes it, so the second rejects a
        // filtered rate above 10 degrees per second.
        if (std::fabs(raw[i] - g_fast[i]) > kStillNoise || std::fabs(g_fast[i]) > kStillRate) still = false;
    }
    if (!still) {
        g_still_s = 0.0f;
    } else {
        g_still_s += dt;
        // Learning starts after half a second of unbroken stillness. The first second of it uses a
        // quick 0.25 s time constant, later learning a slower 1 s one; g_calibrated_s also serves
        // as the progress in the status.
        if (g_still_s >= 0.5f) {
            float weight;
            if (g_calibrated_s < 1.0f) {
                g_calibrated_s += dt;
                weight = dt / (0.25f + dt);
            } else {
                weight = dt / (1.0f + dt);
            }
            for (int i = 0; i < 3; ++i) g_bias[i] += (g_fast[i] - g_bias[i]) * weight;
        }
    }

    float pitch = raw[0] - g_bias[0];
    // SDL counts counter-clockwise rotation as positive; the minus turns that round for yaw.
    float yaw = g_set.turn == 1 ? -(raw[2] - g_bias[2]) : -(raw[1] - g_bias[1]);
    const float m = std::sqrt(yaw * yaw + pitch * pitch);
    // Small rates are scaled down rather than cut off: 1 degree per second is halved, and at 2 the
    // factor reaches 1, so there is no jump at the edge.
    if (m < kDeadZone) {
        yaw *= m / kDeadZone;
        pitch *= m / kDeadZone;
    }
    g_rate_yaw = yaw;
    g_rate_pitch = pitch;
    if (aiming && !Vantor_InputIsSuppressed()) {
        g_motion_yaw += yaw * dt;
        g_motion_pitch += pitch * dt;
    }
}

}  // namespace

extern "C" {

void Vantor_GyroDefaults(Vantor_GyroSettings* settings) {
    if (settings) *settings = kDefaults;
}

void Vantor_GyroGetSettings(Vantor_GyroSettings* settings) {
    if (settings) *settings = g_set;
}

void Vantor_GyroSetSettings(const Vantor_GyroSettings* settings) {
    if (!settings) return;
    Vantor_GyroSettings s = *settings;
    s.look = s.look != 0;
    s.invert_x = s.invert_x != 0;
    s.invert_y = s.invert_y != 0;
    s.turn = s.turn == 1 ? 1 : 0;
    // NaN fails both comparisons of the clamp below and would pass through it.
    if (std::isnan(s.sensitivity)) s.sensitivity = 0.1f;
    s.sensitivity = s.sensitivity < 0.1f ? 0.1f : (s.sensitivity > 8.0f ? 8.0f : s.sensitivity);
    const bool look_changed = s.look != g_set.look;
    g_set = s;
    // SyncSensor reads g_set.look, so the new settings must be stored first.
    if (look_changed) SyncSensor();
}

int Vantor_GyroSettingsAreDefault(void) {
    return g_set.look == 1 && g_set.sensitivity == 1.5f && g_set.turn == 0 && g_set.invert_x == 0 &&
           g_set.invert_y == 0;
}

void Vantor_GyroSetGamepad(SDL_Gamepad* gamepad) {
    ClearMotion();
    // Drift belongs to one sensor, so a new pad starts from zero.
    g_bias[0] = g_bias[1] = g_bias[2] = 0.0f;
    g_still_s = g_calibrated_s = 0.0f;
    g_enable_failure_logged = false;
    g_gamepad = gamepad;
    g_gamepad_id = gamepad ? SDL_GetGamepadID(gamepad) : 0;
    SyncSensor();
    if (!gamepad) return;
    if (g_has)
        SDL_Log("Vantor: it has a gyro (%.0f Hz); gyro aiming is %s", static_cast<double>(g_rate_hz),
                g_active ? "on" : "off");
    else
        SDL_Log("Vantor: it reports no gyro");
}

void Vantor_GyroRecalibrate(void) {
    ClearMotion();
    g_bias[0] = g_bias[1] = g_bias[2] = 0.0f;
    g_still_s = g_calibrated_s = 0.0f;
    SDL_Log("Vantor: gyro calibration restarted");
}

void Vantor_GyroEvent(const SDL_Event* event) {
    if (!event) return;
    if (event->type == SDL_EVENT_WINDOW_FOCUS_LOST) {
        ClearMotion();
        // The learnt drift stays, but the half second of stillness has to be earned again.
        g_still_s = 0.0f;
        return;
    }
    if (event->type != SDL_EVENT_GAMEPAD_SENSOR_UPDATE || !g_active || !g_gamepad) return;
    if (event->gsensor.sensor != SDL_SENSOR_GYRO || event->gsensor.which != g_gamepad_id) return;
    Sample(event->gsensor);
}

void Vantor_GyroPoll(void) {
    const bool requested = g_request;
    g_request_prev = requested;
    g_request = false;
    // Example: 0.02 rad gathered at sensitivity 1.5 gives a look of 0.03 rad. Without a request
    // the sum is dropped below, so motion from a frame that did not aim cannot appear in a later
    // one.
    if (requested) {
        g_look_yaw = g_motion_yaw * g_set.sensitivity;
        g_look_pitch = g_motion_pitch * g_set.sensitivity;
        if (g_set.invert_x) g_look_yaw = -g_look_yaw;
        if (g_set.invert_y) g_look_pitch = -g_look_pitch;
    } else {
        g_look_yaw = g_look_pitch = 0.0f;
    }
    g_motion_yaw = g_motion_pitch = 0.0f;
}

void Vantor_GyroRequestAim(void) { g_request = true; }

int Vantor_GyroLook(float* yaw, float* pitch) {
    float y = g_look_yaw, p = g_look_pitch;
    if (!g_active || Vantor_InputIsSuppressed()) y = p = 0.0f;
    if (yaw) *yaw = y;
    if (pitch) *pitch = p;
    return y != 0.0f || p != 0.0f;
}

void Vantor_GyroGetStatus(Vantor_GyroStatus* status) {
    if (!status) return;
    status->gamepad_present = g_gamepad != nullptr;
    status->gyro_present = g_has;
    status->gyro_active = g_active;
    status->aim_requested = g_request || g_request_prev;
    status->rate_hz = g_rate_hz;
    const float progress = g_calibrated_s;
    status->calibration = progress >= 1.0f ? 1.0f : (progress < 0.0f ? 0.0f : progress);
    status->bias_x = g_bias[0] * kDegrees;
    status->bias_y = g_bias[1] * kDegrees;
    status->bias_z = g_bias[2] * kDegrees;
    status->yaw_rate = g_rate_yaw * kDegrees;
    status->pitch_rate = g_rate_pitch * kDegrees;
}

}  // extern "C"
