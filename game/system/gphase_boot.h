// The root phase, which brackets every game frame, and the boot chain that
// runs after every game-system start: controller check (1), language choice
// (2), boot (3) with the shared-data load (13) and the automatic load of the
// system data from memory card 1 (14), then the company logos (4) and the
// title (15). Game thread only.
#pragma once

#include <cstdint>

int init_super();
void pre_super();
int one_super();
void after_super();
int end_super();

int init_Boot_PadCheck();
int one_Boot_PadCheck();
int end_Boot_PadCheck();

int init_Boot_Main();
void pre_Boot_Main();
int one_Boot_Main();
void after_Boot_Main();
int end_Boot_Main();

int init_Boot_Load();
int one_Boot_Load();
int end_Boot_Load();

int init_AutoLoad_Main();
int one_AutoLoad_Main();
int end_AutoLoad_Main();

int init_Logo_Main();
int one_Logo_Main();
int end_Logo_Main();

// The controller message (layout-animation type 12, message 132/4); also
// used by the pause-menu window. The slot, or -1 when none is free.
int PadErrMsgOpen();
// True for a slot below 0; otherwise shows fade-layer label 10 and is true
// when the slot's state has just changed to closed.
bool PadErrMsgIsClosed(int slot);
void PadErrMsgRelease(int slot);

extern int32_t pad_check_msg;

// Automatic load of the system data (auto_load).
struct AUTO_LOAD_CTRL {
    uint8_t state;   // 0 new, 1 starting, 2 working, 3 finished
    uint8_t step;    // 0..10
    uint8_t choice;  // highlighted answer of the question (1 at start)
    int32_t msg;     // message number of group 131
    int32_t countdown;
};
extern AUTO_LOAD_CTRL auto_load_ctrl;
extern uint8_t auto_load_step;
extern int32_t auto_load_scr_anim;
extern uint8_t auto_load_scr_alpha;

void AutoLoadInit();
// 1 once finished (loaded, or the player chose to go on without).
int AutoLoadMain();
void AutoLoadMcDefStartConf();
void AutoLoadMcEnd();
void AutoLoadScrInit();
void AutoLoadScrMsgUpdate();
bool AutoLoadScrMsgIsOpen();
bool AutoLoadScrIsReady();
bool AutoLoadScrIsOpen();
void AutoLoadScrMain();
void AutoLoadScrClose();
bool AutoLoadScrIsClosed();
void AutoLoadScrEnd();
