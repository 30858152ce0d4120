// Event scripts: the 150 saved script slots, the 235-row command table with
// its argument decoding, the interpreter with its one-level IF_ blocks, and
// the script-control commands (waits, work value, condition switches, state
// and timer requests, reboot). A script is command records ended by 0xff;
// every command that is done at once lets the next run in the same frame.
// Game thread only.
#pragma once

#include <cstdint>

constexpr int EV_EXE_CTRL_NUM = 150;
constexpr int EV_CMD_NUM = 235;

enum : uint8_t {
    EV_CMD_IF = 147,
    EV_CMD_ELSE = 148,
    EV_CMD_ELSEIF = 149,
    EV_CMD_ENDIF = 150,
};

struct EV_EXE_CTRL {
    int32_t event;  // -1 free
    int32_t wait;
    uint64_t pos;   // the current command; in the save block its offset in the script
    int32_t* args;  // the current command's decoded arguments
    int16_t work;
    uint8_t step;
    uint8_t if_state;  // 0 none, 1 taken branch, 2 skipping a false branch, 3 skipping after a taken one
    uint8_t ex_len;    // the inline condition after IF_ / ELSEIF_
    uint8_t pad[3];
};
static_assert(sizeof(EV_EXE_CTRL) == 32);
extern EV_EXE_CTRL ev_exe_ctrl[EV_EXE_CTRL_NUM];

struct EV_EXE_WRK {
    uint32_t code;
    uint8_t (*func)(EV_EXE_CTRL* ctrl);
    int32_t length;
    const char* format;
    char name[32];
};
extern EV_EXE_WRK ev_exe_wrk[EV_CMD_NUM];

// Decodes the arguments of a record by format: the first digit is the bytes
// before the first argument, each further digit 1, 2 or 4 the size of a
// signed little-endian argument; returns the digits after the first. No
// format: 0 and nothing written.
int EvGetCmdArgs(int32_t* out, const uint8_t* record, const char* format);
EV_EXE_WRK* EvMacroGetWrk(int opcode);

void EventExeInit();
void EventMacroInit();
void EventExe();
void EventExeFuncCall(EV_EXE_CTRL* ctrl);
void EvExeRelease(int event);
EV_EXE_CTRL* EvExeGetCtrl(int event);
int CheckEventExeEntry(int event);
// Gives the event a slot at the start of its script of that kind unless it
// has one; null when it has none afterwards.
EV_EXE_CTRL* SetEventExeCtrl(int event, uint8_t kind);
// Runs a script from its start on a slot outside the 150 (the init script).
void EvExeRunTemp(int event, const uint8_t* script);

void EvExeCtrlToSave();
void EvExeCtrlFromSave();
int EvExeCtrlSaveGet(void** out);  // 4800 bytes
