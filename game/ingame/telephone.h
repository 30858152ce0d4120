// The telephone: ringing in phases of a given length separated by pauses,
// until stopped, at a loudness set by the class of the player's room and
// changed smoothly through doors; and the scripted telephone talks, a voice
// stream with window messages, subtitles and waits while the area music is
// faded out. The ringing state is saved. Talk rows outside 0..1 are
// ignored. Game thread only.
#pragma once

#include <cstdint>

struct TEL_SAVE {
    int32_t ring_sec;
    int32_t pause_sec;
    uint8_t ringing;
    uint8_t reserved[3];
};
static_assert(sizeof(TEL_SAVE) == 12);
extern TEL_SAVE tel_save;

// Status, tested as a mask.
constexpr uint8_t TEL_IDLE = 1;
constexpr uint8_t TEL_PAUSE = 2;
constexpr uint8_t TEL_RINGING = 4;
extern uint8_t tel_status;

struct TEL_RING {
    int32_t frames;
    int32_t count;
    uint8_t forever;
    int32_t pause_sec;
    int32_t pause_count;
};
extern TEL_RING tel_ring;

struct TEL_SE {
    const float* source;
    float pos[4];
    int32_t bank_state;  // 0 not asked, 1 waiting for the banks, 2 ready
    int32_t voice[2];    // near, distant
    int32_t vol_class;   // -1 while no ringing was started
    int32_t applied_class;
};
extern TEL_SE tel_se;

// The volume class of a room: 0 silent .. 3 loudest.
int TelRoomClass(int room);

void TelInit();
void TelStart(int ring_sec, int pause_sec);
void TelLoadRestore();
void TelStop();
// 1 on the frame the ringing returns to idle by itself.
int TelMain();
int TelStatusCheck(uint8_t mask);
int TelGetSaveData(void** out);  // 12 bytes
void TelRingSetArea(int room);
void TelRingRaiseArea(int room);
void TelRingLowerArea(int room);

struct TEL_TALK_CMD {
    int32_t type;  // 0 window, 1 subtitle, 2 wait, 3 end
    int32_t arg;
};

class TelTalkScript {
public:
    void Init();
    void Start(const TEL_TALK_CMD* script, int stream, int volume, int fade, const float* position);
    void Stop();
    int Work(int subtitle_category, int message_group);
    int CmdStart(int type, int argument, int message_group, int subtitle_category);
    int CmdIsEnd(int type);
    int WinStart(int argument, int message_group);
    int WinIsEnd();
    int WinClose();
    int SubTitleStart(int argument, int subtitle_category);
    int SubTitleIsEnd();
    int WaitStart(int argument);
    int WaitIsEnd();
    int EndStart();
    int EndIsEnd();

    const TEL_TALK_CMD* cmd;
    int32_t fade;
    int32_t window;
    int32_t stream;
    const float* source;
    float pos[4];
    int32_t wait;
    int32_t state;  // 0 not started, 1 started, 2 finished
};

// Starts talk row 0 or 1; a running talk is stopped instead.
void TelTalkStart(int row);
// 1 when no talk remains.
int TelTalkMain();
int TelTalkIsEnd();
// Whether a talk runs.
int TelTalkIsExec();
// Drops the talk without stopping its voice or bringing the music back.
void TelTalkClear();
void TelTalkEndSePlay();
