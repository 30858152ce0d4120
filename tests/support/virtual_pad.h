// A virtual SDL gamepad for input tests: buttons, axes, an optional gyro and
// rumble callbacks that record what was sent.
#pragma once

#include <SDL3/SDL.h>

namespace TestPad {

struct Options {
    bool gyro = true;
    float gyro_rate = 200.0f;
    bool trigger_rumble = true;
    const char* name = "Test Pad";
    Uint16 product = 0x1234;
};

struct Rumble {
    int low = -1, high = -1;    // last grip levels sent (-1: never)
    int left = -1, right = -1;  // last trigger levels sent
    int grip_calls = 0, trigger_calls = 0;
    bool sensors_enabled = false;
};

// Starts SDL's gamepad subsystem and attaches a pad; 0 on failure.
SDL_JoystickID Attach(const Options& options, Rumble* rumble);
void Detach(SDL_JoystickID id);

// Sets state and lets SDL take it (SDL_UpdateJoysticks).
void Button(SDL_JoystickID id, SDL_GamepadButton button, bool down);
void Axis(SDL_JoystickID id, SDL_GamepadAxis axis, Sint16 value);
// Queues a gyro sample (radians per second) stamped `ns`.
void Gyro(SDL_JoystickID id, Uint64 ns, float x, float y, float z);
// A trigger at about `travel` of 0..32767 (read the exact value back).
void Trigger(SDL_JoystickID id, SDL_GamepadAxis axis, int travel);

}  // namespace TestPad
