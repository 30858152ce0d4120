// Saving the current album to, and loading one from, the five album
// directories of a memory card: the work of each, their per-frame step
// machines, and the album's save and load phases that run them under their
// screen. Game thread only.
#pragma once

#include <cstdint>

#include "game/outgame/album.h"

// One work record serves either side; the save side uses file_pass and
// format_wait, the load side loaded.
struct ALBUM_CARD_CTRL {
    uint8_t top_step;   // 0 take the buffer, 1 wait for it, 2 run, 3 give it back
    uint8_t card_step;
    uint8_t mode;       // 0 choosing the card slot, 1 working on the card
    int8_t port;        // card slot 0 or 1
    int8_t cursor;      // album 0..4
    int8_t yes_no;      // 0 yes, 1 no
    int8_t scan;        // next directory to scan; 0 also hides the list
    int8_t file_pass;   // 0 header, 1 data, 2 both written
    int8_t format_wait;
    int32_t message;    // of the card message group
    uint8_t state[ALBUM_CARD_NUM];  // 0 none, 1 valid, 255 damaged
    int32_t loaded;     // 1 after a successful load
    int32_t countdown;  // frames before a lost card is reported
};

enum : uint8_t { ALBUM_CARD_NONE = 0, ALBUM_CARD_VALID = 1, ALBUM_CARD_DAMAGED = 255 };
constexpr int ALBUM_CARD_MSG_GROUP = 131;

extern ALBUM_CARD_CTRL album_save_ctrl;
extern ALBUM_CARD_CTRL album_load_ctrl;

void AlbumSaveCtrlInit();
int AlbumSaveMain();  // 1 when finished
void AlbumSaveEnd();
void AlbumLoadCtrlInit();
int AlbumLoadMain();  // 1 when finished
void AlbumLoadEnd();
// What the album's open step sees: 1 after a load that succeeded.
void AlbumLoadResultSet(int result);
int AlbumLoadResultGet();

// Whether the save work's card step shows the yes/no choice.
bool AlbumSaveIsQuestionStep(int step);
bool AlbumLoadIsQuestionStep(int step);

int init_Album_Save();
int one_Album_Save();
int end_Album_Save();
int init_Album_Load();
int one_Album_Load();
int end_Album_Load();
