// The console pad library on the host. Port 0 has a pressure-sensitive analog
// controller (id 0x79) built from the input layer's bindings; port 1 never has
// a pad; the slot argument is not looked at. VANTOR_AUTOPAD replaces the
// player with scripted presses for unattended runs: a list of FIRST:NAME or
// FIRST:NAME*COUNT tokens (pad read numbers, COUNT 3 by default) separated by
// commas or spaces, with the button names UP .. R3 and LSUP, LSDOWN, LSLEFT,
// LSRIGHT for the left stick. Game thread only.
#pragma once

#include <cstdint>

// The 32-byte block scePadRead writes.
struct PadData {
    uint8_t status;        // 0
    uint8_t id;            // 0x79
    uint8_t buttons[2];    // big-endian button word, active low
    uint8_t analog[4];     // right X, right Y, left X, left Y; 127 centred
    uint8_t pressure[12];  // RIGHT LEFT UP DOWN TRIANGLE CIRCLE CROSS SQUARE L1 R1 L2 R2
    uint8_t reserved[12];  // 0xFF
};
static_assert(sizeof(PadData) == 32);

extern "C" {

int scePadInit(int mode);
int scePadEnd(void);
int scePadPortOpen(int port, int slot, void* buffer);
int scePadPortClose(int port, int slot);
int scePadGetState(int port, int slot);
int scePadRead(int port, int slot, unsigned char* data);
int scePadInfoMode(int port, int slot, int term, int offset);
int scePadGetReqState(int port, int slot);
int scePadInfoAct(int port, int slot, int actuator, int term);
int scePadInfoComb(int port, int slot, int list, int offset);
int scePadSetMainMode(int port, int slot, int offset, int lock);
int scePadSetActAlign(int port, int slot, const unsigned char* data);
int scePadInfoPressMode(int port, int slot);
int scePadEnterPressMode(int port, int slot);
int scePadExitPressMode(int port, int slot);
int scePadGetSlotMax(int port);
// Byte 0: small motor on/off, byte 1: large motor level.
int scePadSetActDirect(int port, int slot, const unsigned char* data);
int scePadSetWarningLevel(int level);

}  // extern "C"

enum {
    scePadStateDiscon = 0,
    scePadStateFindPad = 1,
    scePadStateFindCTP1 = 2,
    scePadStateExecCmd = 5,
    scePadStateStable = 6,
};
enum { scePadReqStateComplete = 0, scePadReqStateFaild = 1, scePadReqStateBusy = 2 };
enum { InfoModeCurID = 1, InfoModeCurExID = 2 };
