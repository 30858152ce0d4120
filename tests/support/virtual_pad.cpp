/*
 * Attaches virtual joysticks that SDL treats as gamepads and feeds them input. Attach opens each
 * joystick and keeps its handle by id; Button, Axis, Trigger and Gyro look the handle up, set the
 * state and have SDL update at once. In the other direction SDL calls the callbacks, which write
 * into the caller's Rumble. Detach ends a pad and drops its handle.
 */
#include "support/virtual_pad.h"

#include <map>

namespace TestPad {

namespace {

// The user pointer is null for pads attached without a Rumble. The call still reports success
// then, so SDL sees a pad that rumbles.
bool SDLCALL OnRumble(void* user, Uint16 low, Uint16 high) {
    Rumble* r = static_cast<Rumble*>(user);
    if (r) {
        r->low = low;
        r->high = high;
        ++r->grip_calls;
    }
    return true;
}

bool SDLCALL OnTriggers(void* user, Uint16 left, Uint16 right) {
    Rumble* r = static_cast<Rumble*>(user);
    if (r) {
        r->left = left;
        r->right = right;
        ++r->trigger_calls;
    }
    return true;
}

bool SDLCALL OnSensors(void* user, bool enabled) {
    if (Rumble* r = static_cast<Rumble*>(user)) r->sensors_enabled = enabled;
    return true;
}

// The setters index this with [], so their id must come from Attach and not have been detached
// yet.
std::map<SDL_JoystickID, SDL_Joystick*> g_open;

}  // namespace

SDL_JoystickID Attach(const Options& options, Rumble* rumble) {
    // No window has the focus in tests: take joystick motion anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) return 0;
    static SDL_VirtualJoystickSensorDesc gyro;
    gyro.type = SDL_SENSOR_GYRO;
    gyro.rate = options.gyro_rate;
    SDL_VirtualJoystickDesc desc;
    // Clears the whole struct and sets its version, so it has to come before the fields.
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.vendor_id = options.vendor;
    desc.product_id = options.product;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    // One bit for each button, all set; the axis mask is made the same way, so 6 axes give 0x3F.
    desc.button_mask = (1u << SDL_GAMEPAD_BUTTON_COUNT) - 1;
    desc.axis_mask = (1u << SDL_GAMEPAD_AXIS_COUNT) - 1;
    desc.name = options.name;
    desc.nsensors = options.gyro ? 1 : 0;
    desc.sensors = options.gyro ? &gyro : nullptr;
    // The callbacks write through this pointer, so the Rumble must outlive the pad.
    desc.userdata = rumble;
    desc.Rumble = OnRumble;
    desc.RumbleTriggers = options.trigger_rumble ? OnTriggers : nullptr;
    desc.SetSensorsEnabled = OnSensors;
    const SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    if (id == 0) return 0;
    // Held open so that state can be set on it.
    g_open[id] = SDL_OpenJoystick(id);
    // A virtual trigger's full range maps to 0..32767: start released.
    SDL_SetJoystickVirtualAxis(g_open[id], SDL_GAMEPAD_AXIS_LEFT_TRIGGER, SDL_JOYSTICK_AXIS_MIN);
    SDL_SetJoystickVirtualAxis(g_open[id], SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, SDL_JOYSTICK_AXIS_MIN);
    SDL_UpdateJoysticks();
    return id;
}

void Detach(SDL_JoystickID id) {
    // The handle is closed before the device goes. An id without a handle skips this step.
    auto it = g_open.find(id);
    if (it != g_open.end()) {
        SDL_CloseJoystick(it->second);
        g_open.erase(it);
    }
    SDL_DetachVirtualJoystick(id);
    SDL_UpdateJoysticks();
}

OpenPad::OpenPad(const char* name, Uint16 vendor, Uint16 product) {
    Options options;
    options.name = name;
    options.vendor = vendor;
    options.product = product;
    // On failure the id stays 0 and gamepad() returns null, which the destructor allows for.
    id_ = Attach(options, nullptr);
    if (id_ != 0) gamepad_ = SDL_OpenGamepad(id_);
}

OpenPad::~OpenPad() {
    // The gamepad is closed before the joystick beneath it is detached.
    if (gamepad_) SDL_CloseGamepad(gamepad_);
    if (id_ != 0) Detach(id_);
}

void Button(SDL_JoystickID id, SDL_GamepadButton button, bool down) {
    SDL_SetJoystickVirtualButton(g_open[id], button, down);
    SDL_UpdateJoysticks();
}

void Gyro(SDL_JoystickID id, Uint64 ns, float x, float y, float z) {
    const float data[3] = {x, y, z};
    SDL_SendJoystickVirtualSensorData(g_open[id], SDL_SENSOR_GYRO, ns, data, 3);
    SDL_UpdateJoysticks();
}

void Trigger(SDL_JoystickID id, SDL_GamepadAxis axis, int travel) {
    // Stretches 0..32767 over the signed axis range: 0 gives -32768, 16384 gives 0 and 32767 gives
    // 32766.
    Axis(id, axis, static_cast<Sint16>(travel * 2 - 32768));
}

void Axis(SDL_JoystickID id, SDL_GamepadAxis axis, Sint16 value) {
    SDL_SetJoystickVirtualAxis(g_open[id], axis, value);
    SDL_UpdateJoysticks();
}

}  // namespace TestPad
