// The load-game and save-game machines behind the game's load and save
// screens. Each is started with its Init, called once a frame through its
// Main until that returns 1, and ended with its End. They use memory card 0
// (port 0, slot 0) and its game directory: file 0 the system data, file 1 the
// play-data head, files 2..6 the five play slots.
//
// The screens draw what the work records say: `message` is the number of the
// screen text to show (0 none), `selected` the slot (load) or row (save) under
// the cursor, `choice` the yes/no answer (0 yes, 1 no), `slot_flag` which
// slots hold a game. A play file in the console's layout is converted before
// it is loaded; a play file that is damaged or of another size is refused
// with message 52 and nothing of it reaches the game.
#pragma once

#include <cstdint>

#include "game/system/mc_save.h"

struct MC_GAME_WRK {
    uint32_t message;
    int32_t counter;   // frames counted in waiting steps
    uint8_t state;     // 0 starting, 1 second frame, 2 running, 3 finished
    uint8_t step;
    uint8_t selected;  // slot (load) or row (save)
    uint8_t choice;    // 0 yes, 1 no
    uint8_t rows;      // save: selectable rows
    uint8_t writes;    // save: files written so far
    int32_t timer;     // frames before the watcher's -20 replaces the message
    uint8_t slot_flag[MC_PLAY_SLOT_NUM];  // 0 empty, 1 holds a game, 255 a write to it failed
    void* picture[2][MC_PLAY_SLOT_NUM];
    int32_t picture_file[2][MC_PLAY_SLOT_NUM];  // -1 none
    void* buffer;      // the file being read or written
    int32_t read_size; // load: bytes of the play file on the card
};

enum : uint8_t { MC_SLOT_EMPTY = 0, MC_SLOT_USED = 1, MC_SLOT_WRITE_FAILED = 255 };

extern MC_GAME_WRK mc_load_wrk;
extern MC_GAME_WRK mc_save_wrk;

void McLoadGameInit(void);
// 1 once finished; on success title_start_flg.restore is 1.
int McLoadGameMain(void);
void McLoadGameEnd(void);
// 1 when the slot holds a game.
int McLoadGameMouseCan(int slot);

void McSaveGameInit(void);
// 1 once finished; on success title_start_flg.start_menu is 1.
int McSaveGameMain(void);
void GameDataSaveEnd(void);
// Frees the slot's two pictures and starts loading them anew.
void GameDataSaveMcSnapLoadSlot(int slot);
