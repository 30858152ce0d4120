// The emulated pad's input layer: the bindings of the 16 console buttons and
// the four stick axes to keyboard keys, gamepad buttons and gamepad axes, the
// choice of one SDL gamepad, key ramps for the sticks, and the rule that the
// pad reads neutral while a binding is being captured or a port menu is open.
// Everything runs on the game thread.
//
// Logical button order (every index below): 0 UP, 1 DOWN, 2 LEFT, 3 RIGHT,
// 4 TRIANGLE, 5 CROSS, 6 SQUARE, 7 CIRCLE, 8 L1, 9 L2, 10 R1, 11 R2, 12 START,
// 13 SELECT, 14 L3, 15 R3. Stick axes: 0 left X, 1 left Y, 2 right X,
// 3 right Y.
#pragma once

#include <cstddef>

extern "C" {

enum {
    VANTOR_INPUT_NONE = 0,
    VANTOR_INPUT_KEY = 1,     // code: SDL scancode
    VANTOR_INPUT_BUTTON = 2,  // code: SDL gamepad button
    VANTOR_INPUT_AXIS = 3,    // code: SDL gamepad axis
};

enum { VANTOR_INPUT_BUTTONS = 16, VANTOR_INPUT_STICK_AXES = 4, VANTOR_INPUT_SLOTS = 4 };

// One bound input. direction: for an axis the sign it must take (negative
// means -1, anything else +1). Active when its magnitude (0..32767) is
// strictly greater than threshold (keys and buttons 0, axes 8000 by default).
typedef struct Vantor_InputSource {
    int kind;
    int code;
    int direction;
    int threshold;
} Vantor_InputSource;

// Up to four sources tried in order; a slot of kind 0 is empty.
typedef struct Vantor_InputButtonBinding {
    Vantor_InputSource sources[VANTOR_INPUT_SLOTS];
} Vantor_InputButtonBinding;

// A stick axis: a gamepad axis plus two keys with a ramp (pad reads a held
// key takes to deflect the axis fully; below 2 means one read).
typedef struct Vantor_InputStickBinding {
    Vantor_InputSource analog;
    Vantor_InputSource key_low;   // pulls toward 0
    Vantor_InputSource key_high;  // pulls toward 255
    int ramp;
} Vantor_InputStickBinding;

// Starts the SDL gamepad and event subsystems on first use and loads the
// controller mappings; fills the default bindings. 0 only when SDL refuses.
int Vantor_InputInit(void);
// Closes the gamepad (detaching it from rumble and gyro first): its buttons
// read as let go when it is opened again. Presses not yet read are dropped.
void Vantor_InputShutdown(void);
// Once per pad read: pumps host events when single-threaded, begins the read
// (a key or button pressed since the last one shows as held for this one,
// though let go again: vantor_input_taps.h), keeps a gamepad, runs the
// menu-mouse, game-mouse and gyro polls and steps the key ramps.
void Vantor_InputUpdate(void);

// The per-read values; out-of-range indexes give 0, 0 and 127.
int Vantor_InputButtonHeld(int index);
int Vantor_InputButtonPressure(int index);  // 0..255
int Vantor_InputStickValue(int axis);       // 0..255, 127 centred

// The console's two motor bytes to the gamepad's rumble; 0 without a pad.
int Vantor_InputRumble(int small_motor, int large_motor);

// Binding tables. 0 for an index out of range or a null record. Setting a
// stick also resets that axis's key ramp.
int Vantor_InputGetButtonBinding(int index, Vantor_InputButtonBinding* out);
int Vantor_InputSetButtonBinding(int index, const Vantor_InputButtonBinding* in);
int Vantor_InputGetStickBinding(int axis, Vantor_InputStickBinding* out);
int Vantor_InputSetStickBinding(int axis, const Vantor_InputStickBinding* in);
void Vantor_InputResetBindings(void);
int Vantor_InputBindingsAreDefault(void);

// Suppression: the overlay sets the first while it waits for the input of a
// new binding, the port menus the second while one is open. When both clear,
// buttons still held, or pressed while either was set and not yet read,
// stay released until a read finds them let go.
void Vantor_InputSetSuppressed(int flag);
void Vantor_InputSetMenuSuppressed(int flag);
int Vantor_InputIsSuppressed(void);

// The overlay's per-frame report of what it wants.
void Vantor_InputSetUiCapture(int wants_mouse, int wants_keyboard);
// Not suppressed and the overlay does not want the mouse (the keyboard).
bool Vantor_InputMenuPointerFree(void);
bool Vantor_InputMenuKeysFree(void);

// Connected gamepads. The info calls empty both buffers first; null buffers
// and sizes below 1 are skipped. 1 when the index was valid (a pad is open).
int Vantor_InputGetGamepadCount(void);
int Vantor_InputGetGamepadInfo(int index, char* name, int name_size, char* guid, int guid_size);
int Vantor_InputGetActiveGamepad(char* name, int name_size, char* guid, int guid_size);
// The GUID text of the pad to prefer (at most 32 characters; null or empty:
// the first one listed). Marks the devices for a new choice.
void Vantor_InputSetPreferredGamepad(const char* guid);
const char* Vantor_InputGetPreferredGamepad(void);
// Called on every gamepad added or removed: the choice is made again.
void Vantor_InputRefreshDevices(void);
// Chooses or keeps the gamepad now; 1 when one is open.
int Vantor_InputOpenGamepad(void);

// Text form of a source: "none", "key:<scancode name>", "pad:<button name>",
// "axis+:<axis name>" or "axis-:<axis name>", optionally followed by
// "@<threshold>". Writing gives 0 and an empty text for an empty source or an
// unknown code, and 0 when the text does not fit; parsing gives 0 and leaves
// the record as it was for a text it does not accept.
int Vantor_InputSourceToString(const Vantor_InputSource* source, char* buffer, size_t size);
int Vantor_InputSourceFromString(const char* text, Vantor_InputSource* source);

}  // extern "C"
