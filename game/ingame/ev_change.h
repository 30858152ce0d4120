// Forced event state changes and event timers. A change is queued and
// applied at the start of the next event frame once its target is idle or
// ended without a script; locking runs down the sub-event tree. Timers fire
// changes after a number of frames of an event clock that stands still while
// the event wait flag is set. Both lists are saved. Game thread only.
#pragma once

#include <cstdint>

constexpr int EV_CHANGE_NUM = 30;
constexpr int EV_TIMER_NUM = 30;
constexpr uint32_t EV_TIMER_WRAP = 400000000;

struct EV_CHANGE_CTRL {
    int32_t owner;   // -1 free
    int32_t target;  // -1 free
    uint8_t state;
    uint8_t pad[3];
};
static_assert(sizeof(EV_CHANGE_CTRL) == 12);
extern EV_CHANGE_CTRL ev_change_ctrl[EV_CHANGE_NUM];

struct EV_TIMER {
    int32_t owner;  // -1 free
    uint32_t time;  // a clock value
    int32_t target;
    uint8_t state;
    uint8_t pad[3];
};
struct EV_TIMER_CTRL {
    uint32_t clock;
    EV_TIMER timer[EV_TIMER_NUM];
};
static_assert(sizeof(EV_TIMER_CTRL) == 484);
extern EV_TIMER_CTRL ev_timer_ctrl;

void Req_CompulsionSetEventState(int owner, int target, uint8_t state);
void Del_CompulsionSetEventState(int target);
void CompulsionSetEventStateMain();
void CompulsionSetEventState(int event, uint8_t state);
void CompulsionSet_ForcedEndState(int event);
void EvChangeCtrlInit();
int EvChangeCtrlSaveGet(void** out);  // 360 bytes
void EvDbg_CompulsionSetPrint();

void EvTimerRegist(int owner, uint32_t frames, int target, uint8_t state);
void EvTimerRelease(int owner);
void EvTimerCtrlInit();
void EvTimerMain();
int EvTimerCtrlSaveGet(void** out);  // 484 bytes
void EvDbg_EventStatePrint();
