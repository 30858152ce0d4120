// The frame shared by the five story puzzles: the table that describes each
// type, the chosen type and instance, the opening and closing phase 49 with
// its fades over a frozen picture of the room, the no-item notice phase 71
// and the record of solved instances (a save block). Game thread only.
#pragma once

#include <cstdint>

// Puzzle types.
enum : int {
    PUZZLE_KAZA = 0,     // rings
    PUZZLE_KAMON = 1,    // crests
    PUZZLE_KUSI = 2,     // sliding pieces
    PUZZLE_SIZUME = 3,   // stones
    PUZZLE_ROUSOKU = 4,  // candles
    PUZZLE_NONE = 5,
};
constexpr int PUZZLE_TYPES = 5;
constexpr int PUZZLE_CLEAR_FLAGS = 11;

struct PUZZLE_DEF {
    int16_t phase;       // the puzzle's own phase, entered with the item
    int16_t instances;
    int16_t layout_file_item;
    int16_t layout_file_no_item;
    int16_t no_item_msg;  // message group; message 0 is the no-item notice
    int16_t se_bank;
    void (*open)();       // builds the board and binds the hooks
    void (*close)();      // may be absent
    int (*has_item)();    // may be absent
};

extern const PUZZLE_DEF puzzle_def[PUZZLE_TYPES];
// Solved flags, 0 or 1, by type's first flag plus instance.
extern int32_t puzzle_clear[PUZZLE_CLEAR_FLAGS];

// Selects a puzzle; a type outside 0-4 or an instance outside the type's
// count (negative ones too) is refused and changes nothing.
void PuzzleSet(int type, int idx);
int PuzzleGetType();
int PuzzleGetIdx();
int PuzzleHasItem();
// The layout package of the current puzzle, worked out afresh each call.
int PuzzleGetLayoutFile();
// Marks the current instance solved (nothing without one).
void PuzzleClear();
// The solved flag; 0 for a type or instance outside the table.
int GetPuzzleClearInfo(int type, int idx);
void PuzzleClearInfoReset();
int PuzzleGetSaveWrk(void** out);  // 44 bytes
int PuzzleGetRetPhase();
void PuzzleSetCapAlpha(short a);  // clamped to 0-128
short PuzzleGetCapAlpha();

// Phase 49 Story_Puzzle and phase 71 Story_PuzzleNoItem.
int init_Story_Puzzle();
void pre_Story_Puzzle();
int one_Story_Puzzle();
void after_Story_Puzzle();
int end_Story_Puzzle();
int init_Story_PuzzleNoItem();
int one_Story_PuzzleNoItem();
int end_Story_PuzzleNoItem();
