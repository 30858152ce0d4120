/*
 * Turns the host input layer into the 32-byte pad block that the game reads from port 0. Each
 * successful read starts and updates the input layer, presets the block, then lets either the
 * scripted presses or the player's bindings fill in buttons, sticks and pressures. Both paths rely
 * on the same logical button numbers 0..15, which the name table, the pressure table and
 * ButtonWordBit must agree on. The remaining calls mostly give fixed answers that describe that
 * one controller.
 */
#include "ps2/libpad.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vantor/vantor_input.h"
#include "vantor/vantor_input_internal.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

// Logical buttons behind the pressure bytes 8..19.
constexpr int kPressureButtons[12] = {3, 2, 0, 1, 4, 7, 5, 6, 8, 10, 9, 11};
// Stick axis to its byte of the block.
constexpr int s_stick_rdata_byte[VANTOR_INPUT_STICK_AXES] = {6, 7, 4, 5};

// The position in this table is the logical button number, so the order must not change on its
// own.
const char* const s_autopad_names[VANTOR_INPUT_BUTTONS] = {
    "UP", "DOWN", "LEFT", "RIGHT", "TRIANGLE", "CROSS", "SQUARE", "CIRCLE",
    "L1", "L2",   "R1",   "R2",    "START",    "SELECT", "L3",   "R3",
};
const char* const s_autopad_stick_names[4] = {"LSUP", "LSDOWN", "LSLEFT", "LSRIGHT"};

// A press covers `count` reads starting at read `first`: 10:CROSS gives first 10, count 3, target
// 5 and is held on reads 10, 11 and 12.
struct AutoPadEntry {
    uint32_t first;
    int32_t count;
    int32_t target;  // 0..15 buttons, 16..19 left stick directions
};

AutoPadEntry s_autopad[64];
int s_autopad_count = 0;
// Raised before it is compared, so the first scripted read is number 1.
uint32_t s_autopad_reads = 0;
// -1 until the environment has been looked at, then 0 or 1 for the rest of the run.
int s_autopad_on = -1;

int AutoPadTarget(const char* name) {
    for (int i = 0; i < VANTOR_INPUT_BUTTONS; ++i) {
        if (std::strcmp(name, s_autopad_names[i]) == 0) return i;
    }
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(name, s_autopad_stick_names[i]) == 0) return VANTOR_INPUT_BUTTONS + i;
    }
    return -1;
}

// One token FIRST:NAME or FIRST:NAME*COUNT; false when it is not usable.
bool ParseAutoPadToken(char* token, AutoPadEntry* out) {
    // The token is cut in place at ':' and '*', so it must be writable.
    char* colon = std::strchr(token, ':');
    if (!colon) return false;
    *colon = '\0';
    char* end = nullptr;
    const unsigned long first = std::strtoul(token, &end, 10);
    if (end == token || *end != '\0') return false;
    char* name = colon + 1;
    int32_t count = 3;
    if (char* star = std::strchr(name, '*')) {
        *star = '\0';
        const long c = std::strtol(star + 1, &end, 10);
        if (end == star + 1 || *end != '\0') return false;
        // A negative COUNT becomes 0, which matches no read; a huge one is capped to fit the
        // field.
        count = c < 0 ? 0 : (c > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(c));
    }
    const int target = AutoPadTarget(name);
    if (target < 0) return false;
    *out = {static_cast<uint32_t>(first), count, target};
    return true;
}

bool AutoPadActive() {
    if (s_autopad_on >= 0) return s_autopad_on == 1;
    const char* value = std::getenv("VANTOR_AUTOPAD");
    if (!value) {
        s_autopad_on = 0;
        return false;
    }
    // Works on a copy because strtok_r and the token parser both write into the text; anything
    // past 1023 bytes is dropped.
    char text[1024];
    SDL_strlcpy(text, value, sizeof text);
    char* save = nullptr;
    for (char* token = strtok_r(text, ", ", &save); token; token = strtok_r(nullptr, ", ", &save)) {
        if (s_autopad_count >= 64) break;
        AutoPadEntry entry;
        if (ParseAutoPadToken(token, &entry)) s_autopad[s_autopad_count++] = entry;
    }
    std::fprintf(stderr, "[libpad] VANTOR_AUTOPAD: %d scripted presses\n", s_autopad_count);
    // Scripting is on once the variable exists, even if no token was usable.
    s_autopad_on = 1;
    return true;
}

bool AutoPadPressed(int target) {
    for (int i = 0; i < s_autopad_count; ++i) {
        const AutoPadEntry& e = s_autopad[i];
        // The end is summed in 64 bits so that a start near the 32-bit limit cannot wrap and lose
        // the press.
        if (e.target == target && s_autopad_reads >= e.first &&
            static_cast<uint64_t>(s_autopad_reads) < static_cast<uint64_t>(e.first) + static_cast<uint32_t>(e.count))
            return true;
    }
    return false;
}

void StoreButtons(PadData* pad, unsigned word) {
    pad->buttons[0] = static_cast<uint8_t>(word >> 8);
    pad->buttons[1] = static_cast<uint8_t>(word);
}

// Buttons held through the menu mouse are merged with the script. Pressures are all or nothing
// here.
void FillScripted(PadData* pad) {
    ++s_autopad_reads;
    unsigned word = 0xFFFF;
    bool pressed[VANTOR_INPUT_BUTTONS];
    for (int n = 0; n < VANTOR_INPUT_BUTTONS; ++n) {
        pressed[n] = AutoPadPressed(n) || Vantor_MenuMouseHeld(n);
        if (pressed[n]) word &= ~VantorInput::ButtonWordBit(n);
    }
    StoreButtons(pad, word);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pad);
    for (int i = 4; i < 8; ++i) bytes[i] = 127;
    // When opposite directions overlap the later line wins: down over up, right over left.
    if (AutoPadPressed(16)) bytes[7] = 0;
    if (AutoPadPressed(17)) bytes[7] = 255;
    if (AutoPadPressed(18)) bytes[6] = 0;
    if (AutoPadPressed(19)) bytes[6] = 255;
    for (int i = 0; i < 12; ++i) pad->pressure[i] = pressed[kPressureButtons[i]] ? 255 : 0;
}

void FillFromBindings(PadData* pad) {
    unsigned word = 0xFFFF;
    for (int n = 0; n < VANTOR_INPUT_BUTTONS; ++n) {
        if (Vantor_InputButtonHeld(n)) word &= ~VantorInput::ButtonWordBit(n);
    }
    StoreButtons(pad, word);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pad);
    for (int a = 0; a < VANTOR_INPUT_STICK_AXES; ++a)
        bytes[s_stick_rdata_byte[a]] = static_cast<uint8_t>(Vantor_InputStickValue(a));
    for (int i = 0; i < 12; ++i) {
        // Pressure follows the word just built: a button whose bit is still set is up and gets 0,
        // whatever the input layer would report.
        const int n = kPressureButtons[i];
        pad->pressure[i] = (word & VantorInput::ButtonWordBit(n)) ? 0 : static_cast<uint8_t>(Vantor_InputButtonPressure(n));
    }
}

int Port0(int port) { return port == 0 ? 1 : 0; }

}  // namespace

extern "C" {

int scePadInit(int) { return Vantor_InputInit(); }

int scePadEnd(void) {
    Vantor_InputShutdown();
    return 1;
}

int scePadPortOpen(int port, int, void*) {
    if (port != 0) return 0;
    Vantor_InputUpdate();
    return 1;
}

int scePadPortClose(int port, int) {
    if (port == 0) Vantor_InputShutdown();
    return 1;
}

int scePadGetState(int port, int) {
    if (port != 0) return scePadStateDiscon;
    // Called on demand because scePadEnd and closing port 0 shut the input layer down.
    Vantor_InputInit();
    return scePadStateStable;
}

int scePadRead(int port, int, unsigned char* data) {
    if (port != 0 || !data) return 0;
    if (!Vantor_InputInit()) return 0;
    Vantor_InputUpdate();
    PadData* pad = reinterpret_cast<PadData*>(data);
    // Leaves the reserved tail at 0xFF; the caller's buffer must hold all 32 bytes.
    std::memset(data, 0xFF, sizeof(PadData));
    pad->status = 0;
    pad->id = 0x79;
    if (AutoPadActive()) FillScripted(pad);
    else FillFromBindings(pad);
    return 1;
}

int scePadInfoMode(int port, int, int term, int) {
    // 7 is the upper half of the id byte 0x79 that scePadRead writes.
    return port == 0 && (term == InfoModeCurID || term == InfoModeCurExID) ? 7 : 0;
}

int scePadGetReqState(int, int) { return scePadReqStateComplete; }

int scePadInfoAct(int port, int, int actuator, int) {
    if (port != 0) return 0;
    // A negative actuator asks for the number of motors; otherwise the answer is whether that
    // motor, 0 or 1, exists.
    if (actuator < 0) return 2;
    return actuator <= 1 ? 1 : 0;
}

int scePadInfoComb(int, int, int, int) { return 0; }
int scePadSetMainMode(int port, int, int, int) { return Port0(port); }
int scePadSetActAlign(int port, int, const unsigned char*) { return Port0(port); }
int scePadInfoPressMode(int port, int) { return Port0(port); }
int scePadEnterPressMode(int port, int) { return Port0(port); }
int scePadExitPressMode(int port, int) { return Port0(port); }
int scePadGetSlotMax(int port) { return Port0(port); }

int scePadSetActDirect(int port, int, const unsigned char* data) {
    if (port != 0 || !data) return 0;
    return Vantor_InputRumble(data[0], data[1]);
}

int scePadSetWarningLevel(int) { return 1; }

}  // extern "C"
