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
    Uint16 vendor = 0x7E57;  // a real maker's id makes SDL take the pad for one of its kind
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

// A pad of one maker's kind (SDL tells the kind by the ids), attached and
// opened as a gamepad for as long as it lives.
class OpenPad {
public:
    OpenPad(const char* name, Uint16 vendor, Uint16 product);
    ~OpenPad();
    OpenPad(const OpenPad&) = delete;
    OpenPad& operator=(const OpenPad&) = delete;
    SDL_Gamepad* gamepad() const { return gamepad_; }

private:
    SDL_JoystickID id_ = 0;
    SDL_Gamepad* gamepad_ = nullptr;
};

// Sets state and lets SDL take it (SDL_UpdateJoysticks).
void Button(SDL_JoystickID id, SDL_GamepadButton button, bool down);
void Axis(SDL_JoystickID id, SDL_GamepadAxis axis, Sint16 value);
// Queues a gyro sample (radians per second) stamped `ns`.
void Gyro(SDL_JoystickID id, Uint64 ns, float x, float y, float z);
// A trigger at about `travel` of 0..32767 (read the exact value back).
void Trigger(SDL_JoystickID id, SDL_GamepadAxis axis, int travel);

}  // namespace TestPad
