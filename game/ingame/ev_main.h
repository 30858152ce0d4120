// The event system: 1781 numbered story events, each with up to five byte
// streams in the event script file (open conditions, init script, execute
// script, close conditions, end script) and a parent and a sub-event list;
// the saved state table, the moves of an event from idle to ended, and the
// frame entry that applies forced changes, counts the timers, evaluates the
// registered conditions and runs the script slots. Game thread only.
//
// The file is checked once it has loaded: it must fit below the event camera
// paths, its tables and every stream and list must lie inside it, each
// stream must end with 0xff on a whole record of a known code, and each list
// must end within 50 numbers of events. A file that fails is refused with a
// log line and the events stay still.
#pragma once

#include <cstdint>

constexpr int EV_NUM = 1781;
constexpr int EV_SUB_MAX = 50;
constexpr uint32_t EV_DATA_ADDRESS = 0xF82000;
constexpr uint32_t EV_DATA_MAX = 0xFCC000 - EV_DATA_ADDRESS;  // the event camera paths follow

// Stream and list kinds of the file.
enum : int {
    EV_KIND_OPEN = 0,
    EV_KIND_INIT = 1,
    EV_KIND_EXEC = 2,
    EV_KIND_CLOSE = 3,
    EV_KIND_END = 4,
    EV_KIND_PARENT = 5,
    EV_KIND_SUB = 6,
};

// Event states.
enum : uint8_t {
    EV_STATE_IDLE = 0,
    EV_STATE_OPEN = 1,
    EV_STATE_RUN = 2,
    EV_STATE_CLOSE = 3,
    EV_STATE_DORMANT = 4,
    EV_STATE_END = 5,
    EV_STATE_LOCK = 6,
};

struct EV_STATE_REC {
    uint8_t state;
    uint8_t count;  // executions, 0..100
    uint8_t pad[2];
};

// The state table, saved byte for byte.
struct EV_WRK {
    uint8_t reserved[4];
    EV_STATE_REC none;  // the record of event -1
    EV_STATE_REC ev[EV_NUM];
    uint8_t wait_flg;  // a window the player must close is up
    uint8_t pad[3];
};
static_assert(sizeof(EV_WRK) == 7136);

extern EV_WRK ev_wrk;

// Whole system.
void EventInit();
void EventRelease();
// Requests the script file (1: the mission file), the ladder list and the
// event camera paths.
void EventDataLoad(int mission);
int EventDataIsLoadEnd();
void EventSetMode(int mode);
int EventGetMode(void);
void EventSetStop(int stop);
void EventOpenConditionClear();
void EventMain();
// Stream positions to offsets before the save blocks are copied, and back
// after they were written or read; loaded positions that do not fall on a
// record of their stream free their entry or slot.
void EventEnd(void);
void EventAfterSave(void);
void EventAfterLoad(void);

// The state table. Event numbers outside -1..1780 are ignored with a log
// line (read as state 0).
void SetEventState(int e, uint8_t s);
uint8_t GetEvState(int e);
uint8_t GetEvExeCount(int e);
void SetEventWaitFlg(uint8_t flag);
uint8_t GetEvWrkWaitFlg();
void EvWrkInit();
int EvWrkSaveGet(void** out);  // 7136 bytes
// 1 for 0..1780; otherwise logs who asked and returns 0.
int EvNumCheck(int e, const char* who);

// The five moves of an event.
void EventSetOpenCondition(int e);
void SetEventInitStatus(int e);
void SetEventExeStatus(int e);
void EventSetCloseCondition(int e);
void SetEventEndExeStatus(int e);
void EventEnd_SubStateChange(int e);

// The loaded file. Without a checked file a stream reads as empty (0xff)
// and a list as empty.
const uint8_t* EvGetTblAddr(int kind);
const uint8_t* EvGetExeAddr(int kind, int e);
int EvGetParentID(int e);
void EvGetSubId(int e, int out[EV_SUB_MAX]);
void EvSetSubId(const uint8_t* list, int out[EV_SUB_MAX]);
const uint8_t* EvBinChangeAddr4(const uint8_t* base, const uint8_t* field);
// 1 when a checked file is in place.
int EvDataIsValid();
// Checks a whole file of `size` bytes; 0 with a log line naming the fault.
int EvDataCheck(const uint8_t* data, uint32_t size);
// Whether `at` is the start of a record (or the end byte) of event e's
// stream of that kind.
int EvStreamHasPos(int kind, int e, const uint8_t* at);

// The arc test of facings and its degree conversion.
int EvRotInRange(uint16_t centre, uint16_t half_width, int16_t angle);
float EvGetRot360(int16_t degrees);
