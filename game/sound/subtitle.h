// Subtitles: spoken lines played as voice streams with timed caption lines.
// One subtitled voice plays at a time: a request names a category and an
// index in the subtitle file (file 3857, loaded whole when play starts),
// preloads the entry's voice stream (optionally placed in 3D or following an
// object), starts it once preloaded, and shows the entry's lines one after
// the other for their durations while the stream plays. Game thread only.
//
// The subtitle file, little-endian, offsets from its start: five u32
// offsets of the index tables of categories 0..4 (45, 40, 12, 7 and 108
// entries); each index table one u32 entry offset per entry; an entry is an
// i16 voice stream file (-1 none; its header is the next file), an i16 not
// read, then lines of {i16 message, i16 frames at 30 a second}. Message -1
// is a line without text that never advances, -3 the end, -4 a hold. Every
// offset is checked against the file's size; a line outside it ends the
// subtitle.
#pragma once

#include <cstdint>

enum : int {
    SUBTITLE_FILE = 3857,
    SUBTITLE_CATEGORIES = 5,
    SUBTITLE_GHOST_CATEGORY = 4,
};

struct SubTitleCtrl {
    int32_t entry;  // offset of the entry in the file, -1 none
    int32_t handle;  // automatic-stream request, -1 none
    int32_t state;   // 0 idle, 1 preloading, 2 playing
    int32_t counter;  // frames on the current line
    int32_t line;
    int32_t object_kind;  // -1 none
    int32_t object_id;
    int32_t category;  // -1 none
};

// Allocates the file's size on the system heap and queues its load;
// nothing when the allocation fails.
void SubTitleDataLoadReq(void);
void SubTitleDataFree(void);
void SubTitleCtrlStructInit(void);

// Start a subtitled voice; nothing for a category above 4, an index out of
// the category's range, or before the file has arrived. A request while
// another plays fades that one out first.
void SubTitleReq(int category, int index);
void SubTitleReq3D(int category, int index, float* position);
// Follows the object; nothing when it cannot be found.
void SubTitleReq3DObj(int category, int index, int object_kind, int object_id);
// A ghost voice (category 4, index 0..107); stream < 0 preloads the entry's
// voice, otherwise that already started request is taken over.
void SubTitleReqEne(int index, int stream);
// One frame: starts the preloaded voice, follows its object, draws and times
// the current line (guarded: not while the text printer waits at a page,
// captions are off for the character, a chapter title or a window shows).
void SubTitleMain(int draw_argument, int guarded);
void SubTitleStop(void);
int SubTitleIsEnd(void);
int SubTitleIsExec(void);
int SubTitleGetCounter(void);
// The current line's message while playing, else -2.
int SubTitleGetMsgId(void);
// The entry's voice stream file; -1 out of range.
int SubTitleGetStreamFile(int category, int index);

extern SubTitleCtrl subtitle_ctrl;
