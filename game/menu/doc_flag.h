// The documents the heroine can find: the table of their texts and pictures
// and the record of which were obtained and read, a block of the game's save.
#pragma once

#include <cstdint>

constexpr int DOC_NUM = 164;

enum : int16_t {
    DOC_KIND_PAPER = 0,
    DOC_KIND_BOOK = 1,
    DOC_KIND_LETTER = 2,
    DOC_KIND_MAP = 3,
};

// One document: its number (equal to its row), its kind, the first of its
// attached picture files (0 none) and their count, its menu picture and its
// message (title; + 1 the help line, + 2 the body) in its kind's group.
struct MSG_PIC_KEY_DAT {
    int16_t doc;
    int16_t kind;
    int16_t file;
    int16_t file_num;
    int16_t menu_pic;
    int16_t msg;
};
extern const MSG_PIC_KEY_DAT msg_pic_key_dat[DOC_NUM];

// 0 not obtained, 1 obtained and not read, 2 read.
enum : uint8_t { DOC_NONE = 0, DOC_NEW = 1, DOC_READ = 2 };
extern uint8_t doc_flag[DOC_NUM];

void DocFlagInit();     // every flag 0
void DocFlagNewGame();  // the maps' flags 0, the others kept
void DocFlagEnd();

// Each refuses a row outside 0..163 with 0. Set: 1 and new when the document
// was not obtained. Clear: 1 and not obtained when it was. SetRead: 1 and
// read when it was obtained.
// The message number of a document row; -1 for a row outside the table.
int DocGetMsgNo(int row);
int DocFlagSet(int row);
int DocFlagClear(int row);
int DocFlagSetRead(int row);
int DocFlagGet(int row);  // the flag, 0 outside the table

// The message group of the row's kind: 29 papers, 30 books, 28 letters, 31
// maps; 0 for any other row. The second argument is not used.
int DocGetMsgType(int row, int flag);

int DocFlagSaveGet(void** out);  // 164 bytes
