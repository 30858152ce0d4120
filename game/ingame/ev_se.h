// The event sound-effect banks per room: events register the banks a room
// needs; entering a room loads them into one of two alternating sets while
// the set loaded for the room before stays resident. The registrations are
// saved whole. Room numbers outside 0..59 are refused (a log line): register,
// delete and room change do nothing for them. A room holds at most five
// banks; a sixth registration is refused with a log line. Game thread only.
#pragma once

#include <cstdint>

constexpr int EV_SE_ROOM_NUM = 60;
constexpr int EV_SE_FILE_NUM = 5;

struct EV_SE_FILE {
    int32_t bank;  // sound bank file number, -1 free
    int32_t wait;  // not 0: the room change waits for this bank
};
static_assert(sizeof(EV_SE_FILE) == 8);

extern EV_SE_FILE ev_se_reg_files[EV_SE_ROOM_NUM][EV_SE_FILE_NUM];
extern EV_SE_FILE ev_se_loaded[2][EV_SE_FILE_NUM];
extern int ev_se_toggle;

void ev_seInit();
// Releases both loaded sets and clears them; toggle 0.
void ev_seRelease();
void ev_seRegisterFile(int room, int bank, int flag);
// The first entry with that bank goes; the later ones move up.
void ev_seDeleteFile(int room, int bank);
// Releases the set the toggle selects, loads the room's banks into it and
// flips the toggle.
void ev_seChangeRoom(int room);
// 1 when every flagged bank of the set last filled is loaded.
int ev_seIsReady();
void ev_seFlipToggle();
int ev_seSetSave(void** out);  // 2400 bytes
