// Gyro aiming: the chosen gamepad's gyroscope turns the raised Spirit Glass.
// Each sample becomes a rotation rate with the sensor's drift taken off; the
// drift is learnt whenever the pad lies still while the game is not aiming.
// Game thread only.
#pragma once

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_gamepad.h>

extern "C" {

// Laid out exactly as the settings record's [gyro] block.
typedef struct Vantor_GyroSettings {
    int look;           // 0 or 1
    float sensitivity;  // 0.1..8; 1 turns the view as far as the pad turned
    int turn;           // 0 yaw (point left and right), 1 roll (tip sideways)
    int invert_x;
    int invert_y;
} Vantor_GyroSettings;

typedef struct Vantor_GyroStatus {
    int gamepad_present;
    int gyro_present;
    int gyro_active;
    int aim_requested;  // this or the previous frame
    float rate_hz;
    float calibration;  // 0..1
    float bias_x, bias_y, bias_z;  // degrees per second
    float yaw_rate, pitch_rate;    // degrees per second
} Vantor_GyroStatus;

void Vantor_GyroDefaults(Vantor_GyroSettings* settings);
void Vantor_GyroGetSettings(Vantor_GyroSettings* settings);
// Stores a normalised copy; switches the sensor when look changed.
void Vantor_GyroSetSettings(const Vantor_GyroSettings* settings);
int Vantor_GyroSettingsAreDefault(void);

// The input layer hands over every new gamepad (or none). Clears all filter,
// motion, drift and calibration state.
void Vantor_GyroSetGamepad(SDL_Gamepad* gamepad);
void Vantor_GyroRecalibrate(void);

// Every host event; takes gyro samples of the chosen gamepad and focus loss.
void Vantor_GyroEvent(const SDL_Event* event);
// Once per input update.
void Vantor_GyroPoll(void);
// The game aims with the gyro this frame (call every frame it aims).
void Vantor_GyroRequestAim(void);
// This frame's rotation in radians, scaled and inverted per the settings;
// 0 when inactive or pad input is suppressed. 1 when either is not 0.
int Vantor_GyroLook(float* yaw, float* pitch);
void Vantor_GyroGetStatus(Vantor_GyroStatus* status);

}  // extern "C"
