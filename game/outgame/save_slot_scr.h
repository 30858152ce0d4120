// The one screen behind the load-game and the save-game screens: each owns
// one record and passes it in. Game thread only.
#pragma once

#include <cstdint>

#include "game/system/mc_game.h"

class BP_OBJ;

struct SAVE_SLOT_SCR {
    bool save;              // the save screen (else the load screen)
    MC_GAME_WRK* wrk;       // the card machine's work it mirrors
    BP_OBJ* obj;            // the layout
    int32_t window;         // message window's layout-animation slot, -1 none
    int32_t question;       // 1 while the window asks yes or no
    uint8_t alpha[MC_PLAY_SLOT_NUM];  // 0..128
    int32_t message_shown = -1;       // the card machine's message last logged
};

constexpr int SAVE_SLOT_SCR_FILE = 4607;  // plus the language
constexpr int SAVE_SLOT_SCR_PITCH = 110;
constexpr int SAVE_SLOT_SCR_MSG_GROUP = 131;

void SaveSlotScrCreate(SAVE_SLOT_SCR& s);
int SaveSlotScrIsLoaded(SAVE_SLOT_SCR& s);
void SaveSlotScrIn(SAVE_SLOT_SCR& s);
int SaveSlotScrIsInEnd(const SAVE_SLOT_SCR& s);
void SaveSlotScrMain(SAVE_SLOT_SCR& s);
int SaveSlotScrOutWait(SAVE_SLOT_SCR& s);
void SaveSlotScrRelease(SAVE_SLOT_SCR& s);
bool SaveSlotScrMsgIsOpen(const SAVE_SLOT_SCR& s);
int SaveSlotScrMouseBox(const SAVE_SLOT_SCR& s, float* x, float* y, float* w, float* h);

// Whether both of the slot's pictures are numbered and loaded; whether its
// details may be shown (a game in it, pictures loaded, slot usable).
bool SaveSlotScrPicturesLoaded(const MC_GAME_WRK& w, int slot);
bool SaveSlotScrHasDetails(const MC_GAME_WRK& w, int slot);
