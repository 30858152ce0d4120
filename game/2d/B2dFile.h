// Layout files (".b2d"): one animated 2D screen as a small program, a stream
// of commands grouped under named labels. Running a label creates the
// screen's items and gives their parts keyframes (B2dCtl.h); each layout
// number 0-44 has one file state that holds its file, its label table, the
// current item and the part flags that steer replacing and continue mode.
//
// File: 32-bit little-endian words; byte 4 the command stream's offset, 8 the
// string table's offset, 12 the number of commands (word 0 is not read).
// A command is {opcode u32, n i32, payload words}; the next begins
// 8 + 4 * max(n, 1) bytes after it. A payload word that names a string holds
// its offset in the string table. A run goes on past the command count until
// an End command or an opcode without a handler.
//
// Files come from game data: every operation that reads one is given or
// keeps its size, and nothing is read outside it. Set-up refuses a file
// whose header or counted commands do not lie inside; a run stops (as at an
// unknown opcode) at a command that does not fit, payload words included;
// a string that does not end inside the file reads as none. Items keep
// pointers into the string table: the file must stay in memory while the
// layout lives. Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

// A command inside a file; read it with the B2dCmd accessors (commands need
// not be aligned).
struct B2D_CMD;

enum {
    B2D_CMD_TEX_LOAD = 0,   // 0 texture name, 1 texture id
    B2D_CMD_LABEL = 1,      // 0 name, 1 replace flag, 2 input wait
    B2D_CMD_END = 2,
    B2D_CMD_DELETE = 3,     // the current id's item
    B2D_CMD_SPRITE = 4,     // 0 id, 1 texture id, 2 u, 3 v, 4 w, 5 h, 6 text, 7 name, 10 parent id
    B2D_CMD_RECT = 5,       // 0 id, 1 colour, 2 w, 3 h, 4 text, 7 parent id
    B2D_CMD_HOOK_ITEM = 6,  // 0 id, 1 w, 2 h, 3 text, 4 name, 7 parent id
    B2D_CMD_GROUP = 7,      // 0 id, 4 name, 7 parent id
    B2D_CMD_KEY_XFORM = 8,  // 0 x, 1 y, 2 scale x, 3 scale y, 4 alpha, 5 frames, 6 key flags
    B2D_CMD_KEY_POS = 9,    // 0 x, 1 y, 2 frames, 3 key flags
    B2D_CMD_KEY_SCALE = 10, // 0 scale x, 1 scale y, 2 frames, 3 key flags
    B2D_CMD_KEY_ALPHA = 11, // 0 alpha, 1 frames, 2 key flags
    B2D_CMD_KEY_ROT = 12,   // 0 degrees, 1 frames, 2 key flags
    B2D_CMD_KEY_RGB = 13,   // 0 colour, 1 frames, 2 key flags
    B2D_CMD_ANCHOR = 14,    // 0 anchor x, 1 anchor y
    B2D_CMD_NOP = 15,
    B2D_CMD_SELECT = 16,    // 0 id
    B2D_CMD_TEXT = 17,      // 0 text value
    B2D_CMD_REPEAT = 18,    // 0 repeat x, 1 repeat y, 2 key flags of the repeat-x key
    B2D_CMD_INPUT_FIRST = 19,  // 19-36: 0 label name, bound to input event op - 19
    B2D_CMD_INPUT_LAST = 36,
    B2D_CMD_TBL_SIZE = 38,
};

// Part flags of a file state, one byte per part number.
enum : uint8_t {
    B2D_PF_REPLACE = 0x01,   // the part's next key first clears its key list and keeps the value
    B2D_PF_REARM = 0x02,     // Select sets B2D_PF_REPLACE again
    B2D_PF_CONTINUE = 0x04,  // a key with B2D_KEY_CONTINUE_DROP is not added and sets B2D_PF_SKIP
    B2D_PF_SKIP = 0x08,      // with B2D_PF_CONTINUE: no further keys until Select
};

// Handlers return 0 to go on, 1 to end the run, a negative value on failure.
typedef int (*B2D_CMD_FUNC)(int layout, const B2D_CMD* cmd);

// A row of the command table: what the work-size scan counts per command and
// the payload words the handler reads.
struct B2D_CMD_DEF {
    int32_t opcode;  // -1 ends the table
    B2D_CMD_FUNC func;
    int16_t keys;
    int16_t items;
    int16_t words;
};
extern const B2D_CMD_DEF b2d_cmd_def[];

constexpr int B2D_LABEL_MAX = 128;

struct B2D_FILE {
    int32_t layout;  // -1 while not in use
    const uint8_t* file;
    uint32_t size;
    const B2D_CMD* labels[B2D_LABEL_MAX];  // Label commands in stream order; the first empty slot ends them
    int32_t cur_id;     // named by the last item-creating command or Select; -1 after End
    B2D_ITEM* cur_item; // chosen by the last Select: the target of keys, Text, Repeat and Anchor
    uint8_t part_flags[B2D_PART_NUM];
};

// All file states out of use; builds the opcode table.
int B2dFileInit();
// Binds a file of `size` bytes to the layout and builds its label table (the
// first 128 labels; more are reported). Runs nothing. 0; -1 for a layout
// outside 0-44; -2 for a file whose header or counted commands do not lie
// inside it (reported, and the state is left out of use).
int B2dFileSetup(int layout, const void* file, uint32_t size);
int B2dFileReset(int layout);
// The work-area size the layout needs for its items and keys (B2dCtlSetup),
// with the counts; -1 for a file with an opcode that has no handler among
// its counted commands, or one that does not lie inside its size. Out
// pointers may be null.
int B2dFileGetWorkSize(const void* file, uint32_t size, int* item_count, int* key_count, int* label_count);

const B2D_CMD* B2dFileFindLabel(int layout, const char* name);
// 0 when the label was found and run (whatever the run returned), -1 when
// there is no such label.
int B2dFilePlayLabel(int layout, const char* name);
// The same in continue mode: keys with B2D_KEY_CONTINUE_DROP stop a part's
// keys until the next Select, so parts still running carry on.
int B2dFilePlayLabelEx(int layout, const char* name);
// Runs from a command of the layout's file: 0 stopped at End, -1 at an opcode
// without a handler (or a command past the file's end), -2 a handler failed.
// Items and keys made before a failure stay.
int B2dFileRunCmds(int layout, const B2D_CMD* cmd);

// The hook of the TexLoad command: {layout, texture id, name}.
int B2dFileSetTexLoadFunc(B2D_HOOK_FUNC hook);
int B2dFileSetPartFlags(int layout, int bits);
int B2dFileClearPartFlags(int layout, int bits);

// One key on the current item's part under the part-flag rules: 0 (also when
// the rules drop it), -1 for a part above 17, -2 when adding failed.
int B2dFileAddKey(int layout, int part, uint32_t flags, int32_t target, int frames);
// The string at that offset of the string table, or none.
const char* B2dFileGetString(int layout, uint32_t offset);
const char* B2dFileGetLabelName(int layout, int label);
// The number of Label commands among the counted ones, stored into `out`
// when given; -1 when they are more than the capacity or the file does not
// lie inside its size.
int B2dFileListLabels(const void* file, uint32_t size, const B2D_CMD** out, int capacity);

// Command accessors. B2dCmdNext does not check the file's end.
uint32_t B2dCmdGetOp(const B2D_CMD* cmd);
int32_t B2dCmdGetN(const B2D_CMD* cmd);
int32_t B2dCmdGetWord(const B2D_CMD* cmd, int i);
const B2D_CMD* B2dCmdNext(const B2D_CMD* cmd);
