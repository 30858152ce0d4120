// Stand-ins for what the windows read of the story menus' document table,
// which is not built yet: its rows with a message number and a picture key,
// and the message group of a row. Each keeps the name and signature of the
// real one; the unit that owns them replaces this file.
#pragma once

#include <cstdint>

constexpr int MSG_PIC_KEY_ROWS = 164;

struct MSG_PIC_KEY_DAT {
    int32_t key;      // compared with a message number
    int32_t pic_key;  // tutorial picture set, -1 none
};
extern MSG_PIC_KEY_DAT msg_pic_key_dat[MSG_PIC_KEY_ROWS];

// The message group of a document row. Stand-in: -1, no row matches.
int DocGetMsgType(int row, int arg);
// The message number of a document row (the 16-bit value at byte 10 of the
// real row); -1 for a row outside the table. Stand-in: the row's key.
int DocGetMsgNo(int row);
