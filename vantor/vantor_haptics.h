// Rumble: the chosen gamepad's grip motors follow the game's two console
// motors, and pads with trigger motors also play named cues (heartbeat, blows,
// a ghost's grip, thunder, ...). A timer re-mixes and resends every 16 ms
// while anything plays. One lock guards everything: the game thread calls in,
// SDL's timer thread ticks.
#pragma once

#include <SDL3/SDL_gamepad.h>

extern "C" {

// Laid out exactly as the settings record's [rumble] block.
typedef struct Vantor_HapticsSettings {
    float strength;          // 0..1, scales everything
    int triggers;            // use the trigger motors of pads that have them
    float trigger_strength;  // 0..1, extra factor for the trigger motors
    int camera;              // also play the Spirit Glass cues 7, 8 and 9
} Vantor_HapticsSettings;

typedef struct Vantor_HapticsStatus {
    int pad_present;
    int rumble_capable;
    int trigger_mode;  // 0 none, 2 the pad's own trigger rumble
    float levels[4];   // last sent: low grip, high grip, left trigger, right trigger
} Vantor_HapticsStatus;

enum {
    VANTOR_CUE_HEARTBEAT = 0,
    VANTOR_CUE_HIT = 1,
    VANTOR_CUE_HELD = 2,
    VANTOR_CUE_STRICKEN = 3,
    VANTOR_CUE_SHOT = 4,
    VANTOR_CUE_THUNDER = 5,
    VANTOR_CUE_SCENE = 6,
    VANTOR_CUE_SHUTTER = 7,
    VANTOR_CUE_CHARGE = 8,
    VANTOR_CUE_CHANCE = 9,
    VANTOR_CUE_COUNT = 10,
};

// Raises a cue (0..9) when the pad has trigger rumble (cues 7..9 only with
// the camera setting on). Sustained cues must be raised again within 100 ms.
void Vantor_HapticsCue(int cue, float strength);
// The console's small (on/off) and large (0..255) motor; they count for
// 120 ms. 1 when a pad is attached.
int Vantor_HapticsMotors(int small_motor, int large_motor);
void Vantor_HapticsSetGamepad(SDL_Gamepad* pad);

void Vantor_HapticsDefaults(Vantor_HapticsSettings* settings);
void Vantor_HapticsGetSettings(Vantor_HapticsSettings* settings);
void Vantor_HapticsSetSettings(const Vantor_HapticsSettings* settings);
int Vantor_HapticsSettingsAreDefault(void);
const char* Vantor_HapticsCueName(int cue);
// Overlay: plays one cue at full strength (sustained ones for 1.2 s), and
// the motor test (each motor in turn at 0.8).
void Vantor_HapticsPreview(int cue);
void Vantor_HapticsTest(void);
void Vantor_HapticsGetStatus(Vantor_HapticsStatus* status);

// Seam for driving the trigger motors of pads whose own driver cannot; none
// on this platform.
int Vantor_XboxMotorsSupported(void);
void* Vantor_XboxMotorsFind(int vendor);
int Vantor_XboxMotorsSet(void* handle, float left, float right);
void Vantor_XboxMotorsRelease(void* handle);

}  // extern "C"
