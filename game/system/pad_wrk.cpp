/*
 * Turns each frame's raw pad reports into the masks, counters and stick values that the query
 * functions hand out. PadOpenAll has to run first, since it clears the shared pad_wrk records and
 * opens the ports; after that PadReadAll runs ReadPort once per port and frame. ReadPort lets
 * SetupStep negotiate the pad's mode, then ReadBlock copies a report and DeriveMasks compares it
 * with the previous frame. MotorTimers comes last, so the motor bytes it prepares go out with the
 * next frame that reads. pad_lock gates queries only: a locked port is still read and its counters
 * keep running.
 */
#include "game/system/pad_wrk.h"

#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "game/2d/menu_mouse.h"
#include "game/system/mouse_action.h"
#include "ps2/libpad.h"

PAD_WRK pad_wrk[2];
int32_t pad_lock[2];
uint32_t pad_key[PAD_KEY_ACTIONS];

namespace {

// This order is also the index order of hold_frames, and its first twelve entries match the
// pressure bytes of the report, so ReadBlock can clear the button that belongs to pressure i.
// Reordering the table breaks both.
constexpr uint16_t sce_pad[16] = {
    PAD_RIGHT, PAD_LEFT, PAD_UP, PAD_DOWN, PAD_TRIANGLE, PAD_CIRCLE, PAD_CROSS, PAD_SQUARE,
    PAD_L1,    PAD_R1,   PAD_L2, PAD_R2,   PAD_L3,       PAD_R3,     PAD_START, PAD_SELECT,
};

// Byte 0 of act_direct drives actuator 0 (the small motor) and byte 1 actuator 1 (the large one);
// 0xFF leaves a byte unassigned.
constexpr uint8_t kActAlign[6] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
// Setup is over and reports are read. Phases 0 to 3 ask for the analog mode, 10 and 11 for the
// pressure mode.
constexpr uint8_t kPhaseRead = 99;
constexpr float kPi = 3.14159265358979f;

bool ValidPort(int port) { return port == 0 || port == 1; }

// Neutral values for a frame without a usable report. The held mask is dropped too, so a button
// kept down across a gap counts as newly pressed when reading resumes. Setup phase, pad id and
// motor timers are left alone.
void ClearFrame(PAD_WRK& w) {
    w.held = w.held_prev = w.pressed = w.repeat = w.repeat_timer = 0;
    std::memset(w.hold_frames, 0, sizeof w.hold_frames);
    std::memset(w.hold_frames_prev, 0, sizeof w.hold_frames_prev);
    w.act_direct[0] = w.act_direct[1] = 0;
    for (int s = 0; s < 2; ++s) {
        w.dir_frames[s] = w.dir_frames_prev[s] = 0;
        w.stick_angle[s] = w.stick_angle_prev[s] = 0.0f;
        w.stick_dir[s] = w.stick_dir_prev[s] = 255;
    }
    std::memset(w.analog, 127, sizeof w.analog);
}

// The extended id wins when there is one: id 4 with extended id 7 counts as 7. 0 means the pad has
// not reported its mode yet.
int ControllerMode(PAD_WRK& w) {
    const int id = scePadInfoMode(w.port, w.slot, InfoModeCurID, 0);
    if (id == 0) return 0;
    const int ext = scePadInfoMode(w.port, w.slot, InfoModeCurExID, 0);
    return ext > 0 ? ext : id;
}

// Runs one setup step; true when the frame goes on to the read.
bool SetupStep(PAD_WRK& w, bool ready) {
    // libpad requests finish some frames after they are made, so each call takes at most one
    // transition. A pressure pad goes 0, 1, 2, 3, 10, 11, 99; a refused or failed request falls
    // back to an earlier phase and is tried again.
    switch (w.setup_phase) {
        case 0: {
            if (!ready) return false;
            const int mode = ControllerMode(w);
            if (mode == 0) return false;
            w.pad_id = 0;
            // A pad of another mode or without actuators needs no setup and is read as it is from
            // the next frame on.
            if (!((mode == 4 || mode == 7) && scePadInfoAct(w.port, w.slot, -1, 0) != 0)) {
                w.setup_phase = kPhaseRead;
                return false;
            }
            std::memset(w.act_direct, 0, sizeof w.act_direct);
            std::memcpy(w.act_align, kActAlign, sizeof kActAlign);
            if (scePadSetActAlign(w.port, w.slot, w.act_align) == 1) w.setup_phase = 1;
            return false;
        }
        case 1:
            // The alignment request must be finished before the next one is made. Mode 1 is
            // analog, and lock 3 keeps the player from switching it off with the pad's button.
            if (scePadGetState(w.port, w.slot) != scePadStateExecCmd)
                w.setup_phase = scePadSetMainMode(w.port, w.slot, 1, 3) == 1 ? 2 : 0;
            return false;
        case 2: {
            const int r = scePadGetReqState(w.port, w.slot);
            if (r == scePadReqStateFaild) w.setup_phase = 0;
            else if (r == scePadReqStateComplete) w.setup_phase = 3;
            return false;
        }
        case 3: {
            // Mode 0 means the id is not known yet, so the phase stays at 3 and asks again next
            // frame.
            const int mode = ControllerMode(w);
            if (mode == 7) w.setup_phase = 10;
            else if (mode != 0) w.setup_phase = kPhaseRead;
            return false;
        }
        case 10:
            if (scePadInfoPressMode(w.port, w.slot) != 1) w.setup_phase = kPhaseRead;
            else if (scePadEnterPressMode(w.port, w.slot) == 1) w.setup_phase = 11;
            return false;
        // The only phase besides the last that lets the frame be read: buttons and sticks are
        // available while the pressure request is pending.
        case 11: {
            const int r = scePadGetReqState(w.port, w.slot);
            if (r == scePadReqStateComplete) w.setup_phase = kPhaseRead;
            else if (r == scePadReqStateFaild) w.setup_phase = 10;
            return true;
        }
        case kPhaseRead:
            return true;
        default:
            return false;
    }
}

void StickDirection(PAD_WRK& w, int stick, uint8_t x, uint8_t y) {
    w.stick_dir_prev[stick] = w.stick_dir[stick];
    w.dir_frames_prev[stick] = w.dir_frames[stick];
    w.stick_angle_prev[stick] = w.stick_angle[stick];
    // The dead zone is 128 plus or minus 59 and both axes must lie in it. The angle is not touched
    // here, so it keeps the last direction pushed.
    const bool centred = x >= 69 && x <= 187 && y >= 69 && y <= 187;
    if (centred) {
        w.stick_dir[stick] = 255;
        w.dir_frames[stick] = 0;
        return;
    }
    // Raw Y grows downward, hence the swapped subtraction; angle 0 is up.
    const float angle = g3dAtan2f(static_cast<float>(x) - 128.0f, 128.0f - static_cast<float>(y));
    w.stick_angle[stick] = angle;
    // Adding pi makes the angle positive and pi/8 centres each sector on its direction. Full right
    // gives pi/2, so 6.5 truncates to 6 and (6 + 4) % 8 is 2. At plus pi the quotient is 8.5; the
    // % 8 folds it onto the sector of minus pi, both down (4).
    const int sector = static_cast<int>(std::trunc((kPi + angle + kPi / 8.0f) / (kPi / 4.0f))) % 8;
    const uint8_t dir = static_cast<uint8_t>((sector + 4) % 8);
    w.stick_dir[stick] = dir;
    // Counts repeats, so the first frame in a direction gives 0 and the second 1.
    w.dir_frames[stick] = dir == w.stick_dir_prev[stick] ? static_cast<uint16_t>(w.dir_frames_prev[stick] + 1) : 0;
}

// Reads the block; false when the frame values were cleared instead.
bool ReadBlock(PAD_WRK& w) {
    // Last frame's mask still contains the stick and mouse bits that DeriveMasks merged in, so
    // those get press edges like real buttons.
    w.held_prev = w.held;
    PadData data;
    if (scePadRead(w.port, w.slot, reinterpret_cast<unsigned char*>(&data)) == 0 || data.status != 0) {
        ClearFrame(w);
        return false;
    }
    // Another id means another pad or another mode. Setup starts over, and its phase 0 zeroes
    // pad_id so that the new id is accepted.
    if (w.pad_id != 0 && w.pad_id != data.id) {
        w.setup_phase = 0;
        ClearFrame(w);
        return false;
    }
    w.pad_id = data.id;
    // The report is active-low with the high byte first: FF BF becomes 0xFFBF, inverted 0x0040,
    // which is PAD_CROSS.
    w.held = static_cast<uint16_t>(~((data.buttons[0] << 8) | data.buttons[1]));
    if ((data.id >> 4) == 7) std::memcpy(w.analog, data.analog, sizeof w.analog);
    if (data.id == 0x79) {
        for (int i = 0; i < 12; ++i) {
            // A light touch below 8 counts as released even if the digital bit says pressed.
            if (data.pressure[i] < 8) {
                w.held &= static_cast<uint16_t>(~sce_pad[i]);
                w.pressure[i] = 0;
            } else {
                w.pressure[i] = data.pressure[i];
            }
        }
        // Directions are derived for this id only; with any other they stay at the centred 255
        // that ClearFrame left.
        StickDirection(w, 0, w.analog[2], w.analog[3]);
        StickDirection(w, 1, w.analog[0], w.analog[1]);
    }
    return true;
}

void DeriveMasks(PAD_WRK& w, int port) {
    // These bits must be merged before the edges are taken below, or menus would see no press or
    // repeat from the stick. A diagonal sets two directions.
    if (w.stick_as_dpad) {
        if (w.analog[3] <= 58) w.held |= PAD_UP;
        if (w.analog[3] >= 188) w.held |= PAD_DOWN;
        if (w.analog[2] <= 58) w.held |= PAD_LEFT;
        if (w.analog[2] >= 188) w.held |= PAD_RIGHT;
    }
    if (port == 0) w.held |= static_cast<uint16_t>(Vantor_MouseActionPadBits());
    w.pressed = w.repeat = static_cast<uint16_t>(w.held & ~w.held_prev);
    // Any change of the mask restarts the timer. An unchanged mask repeats when the timer reaches
    // 10, which then drops to 5, so later repeats follow every 5 frames.
    if (w.held == w.held_prev) {
        ++w.repeat_timer;
        if (w.repeat_timer > 9) {
            w.repeat = w.held;
            w.repeat_timer = 5;
        }
    } else {
        w.repeat_timer = 0;
    }
    // On the frame of release the count is 0 while hold_frames_prev still tells how long the
    // button was down.
    for (int i = 0; i < 16; ++i) {
        w.hold_frames_prev[i] = w.hold_frames[i];
        w.hold_frames[i] = (w.held & sce_pad[i]) ? static_cast<uint16_t>(w.hold_frames[i] + 1) : 0;
    }
}

// A positive timer counts this frame, so a value of 1 drives the motor for one frame. Bit 7 is set
// every time, which makes the next reading frame send the bytes even to switch a motor off.
void MotorTimers(PAD_WRK& w) {
    bool small_on;
    if (w.small_motor_frames == -1) {
        small_on = true;
    } else if (w.small_motor_frames > 0) {
        --w.small_motor_frames;
        small_on = true;
    } else {
        w.small_motor_frames = 0;
        small_on = false;
    }
    w.act_direct[0] = small_on ? 0x81 : 0x80;
    if (w.large_motor_frames == -1) {
        w.act_direct[1] = static_cast<uint8_t>(w.large_motor_level);
    } else if (w.large_motor_frames > 0) {
        --w.large_motor_frames;
        w.act_direct[1] = static_cast<uint8_t>(w.large_motor_level);
    } else {
        w.large_motor_frames = 0;
        w.large_motor_level = 0;
        w.act_direct[1] = 0;
    }
}

void ReadPort(int port) {
    PAD_WRK& w = pad_wrk[port];
    const int state = scePadGetState(w.port, w.slot);
    if (state == scePadStateDiscon) {
        w.connected = 0;
        w.setup_phase = 0;
    } else {
        w.connected = 1;
        if (state == scePadStateFindPad) w.setup_phase = 0;
    }
    const bool ready = state == scePadStateFindCTP1 || state == scePadStateStable;
    bool read = true;
    if (w.setup_phase != kPhaseRead) {
        ClearFrame(w);
        read = SetupStep(w, ready);
    }
    // A finished setup is not enough: while the pad is busy or absent the frame stays neutral.
    if (read && !ready) {
        ClearFrame(w);
        read = false;
    } else if (read) {
        if (ReadBlock(w)) DeriveMasks(w, port);
        if (w.act_direct[0] & 0x80) {
            // Strips the pending mark, leaving the plain on/off bit for the small motor.
            w.act_direct[0] &= 1;
            scePadSetActDirect(w.port, w.slot, w.act_direct);
        }
    }
    // Runs without a report too, so timed rumble expires while the pad is unplugged.
    MotorTimers(w);
}

const PAD_WRK* Unlocked(int port) { return ValidPort(port) && !pad_lock[port] ? &pad_wrk[port] : nullptr; }

// `field` picks the mask to test. Any common bit is a hit, so a combined mask such as L2 with
// SQUARE matches either button.
int CheckPad(int mask, int sound, int port, uint16_t PAD_WRK::*field) {
    if (!ValidPort(port) || pad_lock[port] || !(mask & pad_wrk[port].*field)) return 0;
    if (sound != -1) SndSePlay(sound, 100, 4096, 0, nullptr, 0);
    return 1;
}

}  // namespace

#define A(x) PAD_##x
const uint32_t pad_key_cfg[PAD_KEY_TYPES][PAD_KEY_ACTIONS] = {
    {A(CROSS), A(TRIANGLE), A(SQUARE), A(TRIANGLE), A(TRIANGLE), A(L2) | A(SQUARE), A(CROSS), A(R1), A(CROSS),
     A(START), A(SQUARE), A(L2), A(L2), A(L1), A(L2), A(R2), A(L1), A(R1), A(CIRCLE), A(L1), A(L1), A(R2), A(R2),
     A(L3), A(R3), A(SELECT)},
    {A(CROSS), A(TRIANGLE), A(SQUARE), A(TRIANGLE), A(TRIANGLE), A(L2) | A(SQUARE), A(CROSS), A(R1), A(CROSS),
     A(START), A(SQUARE), A(L2), A(L2), A(CIRCLE), A(L2), A(R2), A(L1), A(R1), A(L1), A(CIRCLE), A(CIRCLE), A(R2),
     A(R2), A(L3), A(R3), A(SELECT)},
    {A(CROSS), A(TRIANGLE), A(SQUARE), A(R1), A(R1), A(L2) | A(SQUARE), A(CROSS), A(CROSS), A(CROSS), A(START),
     A(SQUARE), A(L2), A(TRIANGLE), A(L1), A(L2), A(R2), A(L1), A(R1), A(CIRCLE), A(TRIANGLE), A(L1), A(R2),
     A(R2), A(L3), A(R3), A(SELECT)},
};
#undef A

uint16_t PadGetSceButton(int index) { return index >= 0 && index < 16 ? sce_pad[index] : 0; }

void PadInitAll() {
    PadOpenAll();
    pad_lock[0] = pad_lock[1] = 0;
}

void PadOpenAll() {
    scePadInit(0);
    for (int port = 0; port < 2; ++port) {
        PAD_WRK& w = pad_wrk[port];
        std::memset(&w, 0, sizeof w);
        w.port = port;
        w.connected = 1;
        w.stick_dir[0] = w.stick_dir[1] = 255;
        w.stick_dir_prev[0] = w.stick_dir_prev[1] = 255;
        std::memset(w.analog, 128, sizeof w.analog);
    }
    // The ports open after the records are cleared, because dma_buf belongs to libpad from then
    // on.
    for (int port = 0; port < 2; ++port) scePadPortOpen(port, pad_wrk[port].slot, pad_wrk[port].dma_buf);
}

void PadKeyUpdate() {
    int type = GetOptionWrk()->button_type;
    if (type < 0 || type >= PAD_KEY_TYPES) type = 0;
    std::memcpy(pad_key, pad_key_cfg[type], sizeof pad_key);
}

void PadFrameUpdate() {
    PadKeyUpdate();
    PadReadAll();
}

void PadReadAll() {
    ReadPort(0);
    ReadPort(1);
}

uint32_t PadKeyGetConfig(int type, int action) {
    if (type < 0 || type >= PAD_KEY_TYPES || action < 0 || action >= PAD_KEY_ACTIONS) return 0;
    return pad_key_cfg[type][action];
}

int CheckPadTrgPlaySe(int mask, int sound, int port) {
    // Told before the lock test, so polling a locked port is reported as well.
    MenuMouseAskedPad(mask);
    return CheckPad(mask, sound, port, &PAD_WRK::pressed);
}

int CheckPadRptPlaySe(int mask, int sound, int port) {
    MenuMouseAskedPad(mask);
    return CheckPad(mask, sound, port, &PAD_WRK::repeat);
}

int CheckPadNowPlaySe(int mask, int sound, int port) { return CheckPad(mask, sound, port, &PAD_WRK::held); }

int PadGetCount(int button, int port) {
    const PAD_WRK* w = Unlocked(port);
    return w && button >= 0 && button < 16 ? w->hold_frames[button] : 0;
}

int PadGetPressure(int index, int port) {
    const PAD_WRK* w = Unlocked(port);
    return w && index >= 0 && index < 12 ? w->pressure[index] : 0;
}

int PadGetAnalogRaw(int index, int port) {
    const PAD_WRK* w = Unlocked(port);
    return w && index >= 0 && index < 4 ? w->analog[index] : 127;
}

int PadGetStickWord(int stick, int previous, int port) {
    const PAD_WRK* w = Unlocked(port);
    if (!w || stick < 0 || stick > 1) return 0;
    return previous ? w->dir_frames_prev[stick] : w->dir_frames[stick];
}

float PadGetStickFloat(int stick, int previous, int port) {
    const PAD_WRK* w = Unlocked(port);
    if (!w || stick < 0 || stick > 1) return 0.0f;
    return previous ? w->stick_angle_prev[stick] : w->stick_angle[stick];
}

int PadGetStickByte(int stick, int previous, int port) {
    const PAD_WRK* w = Unlocked(port);
    if (!w || stick < 0 || stick > 1) return 127;
    return previous ? w->stick_dir_prev[stick] : w->stick_dir[stick];
}

// Asks libpad directly and so ignores pad_lock, as does PadIsStable.
int PadIsPressMode(int port) { return scePadInfoPressMode(port, 0) == 1; }

int PadIsStable(int port) {
    const int state = scePadGetState(port, 0);
    return state == scePadStateStable || state == scePadStateFindCTP1;
}

// Locks are flags, not counts: one reset undoes any number of sets.
void PadLockSet(int port) {
    if (port < 0) pad_lock[0] = pad_lock[1] = 1;
    else if (ValidPort(port)) pad_lock[port] = 1;
}

void PadLockReset(int port) {
    if (port < 0) pad_lock[0] = pad_lock[1] = 0;
    else if (ValidPort(port)) pad_lock[port] = 0;
}

int IsPadLocked(int port) { return ValidPort(port) && pad_lock[port]; }
