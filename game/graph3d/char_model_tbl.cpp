// The character data tables: joint rows by kind, bounding boxes, and the
// animation script tables.
#include "game/graph3d/char_model.h"

#include <array>

// Holds the constant data that character code looks up by number. A character kind picks a row of
// joints and a bounding box; a script table number and an anime number pick an animation script.
// In a joint row the column is the slot and the value the joint number, -1 for none: slot 27 gives
// 25 for kind 0 and -1 for kind 15. Numbers may skip (kind 30 has 3, 6, 9), so they cannot be
// found by counting slots. Scripts are reached from char_scr_tbl through an array of pointers,
// null where an anime has none, to 16-bit words closed by 0.
const int16_t char_joint_tbl[CHAR_KIND_NUM][CHAR_JOINT_NUM] = {
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 0
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 1
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 2
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 3
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 4
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 5
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 6
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 7
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 8
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 9
    {0, 1, 2, 3, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1},  // 10
    {0, 1, 2, 3, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1},  // 11
    {0, 1, 2, 3, 4, 6, 11, 7, 8, 9, 10, -1, 12, 13, -1, 14, 15, 17, 22, 18, 19, 20, 21, -1, 23, 24, -1, 26, 25},  // 12
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 13
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 14
    {0, -1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 15
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 16
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 17
    {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, 6, 7, 8, 9, -1, 10, -1, -1, -1, -1, 11, 12, 13, 14, 15, 16, -1, 17, -1},  // 18
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 19
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 20
    {0, 1, 2, 3, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1},  // 21
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 22
    {0, 1, 2, 3, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1},  // 23
    {0, 1, 2, 3, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1},  // 24
    {0, 1, 2, 3, 4, -1, -1, 5, -1, -1, 8, 9, -1, -1, 12, 13, 14, -1, -1, 15, -1, -1, 18, 19, -1, -1, 22, 24, -1},  // 25
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 26
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 27
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 28
    {0, 1, 2, 3, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1},  // 29
    {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, -1},  // 30
    {0, 1, 2, 3, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1},  // 31
    {0, 1, 2, 3, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1},  // 32
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 33
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 34
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 35
    {0, -1, 1, -1, -1, -1, -1, 2, 6, -1, -1, -1, 10, -1, 14, -1, -1, -1, -1, 18, 22, -1, -1, -1, 26, -1, 30, -1, -1},  // 36
    {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 2, -1, -1, -1, 3, -1, 4, -1, -1},  // 37
    {0, -1, -1, -1, -1, -1, -1, 1, 2, -1, -1, -1, 3, -1, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 38
    {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 2, -1, -1, -1, 3, -1, 4, -1, -1},  // 39
    {0, -1, -1, -1, -1, -1, -1, 1, 2, -1, -1, -1, 3, -1, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 40
    {0, 2, 4, 5, 6, -1, -1, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, -1, 17, 18, 19, 20, 21, 22, 23, 24, 26, -1},  // 41
    {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 42
    {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1},  // 43
    {0, -1, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 44
    {0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, -1},  // 45
    {0, -1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 46
};

namespace {

// The last field is the row to use instead, and -1 marks a row with a box of its own. Row 0 is
// itself a valid target, so the test has to be against -1, not against zero. The zero corners here
// are filler and not an empty box. As row 0 carries -1, one step along the link reaches a real
// box; a change to row 0 changes the 44 rows that link to it.
constexpr CHAR_BOUNDS kLinkToRow0 = {{0, 0, 0, 0}, {0, 0, 0, 0}, 0};

}  // namespace

// Rows 0, 2 and 23 are boxes of their own; every other row stands for row 0.
const CHAR_BOUNDS char_bounds_tbl[CHAR_KIND_NUM] = {
    {{-20.0f, -5.0f, -5.0f, 0.0f}, {14.0f, 5.0f, 5.0f, 0.0f}, -1},
    kLinkToRow0,
    {{-20.0f, -10.0f, -10.0f, 0.0f}, {14.0f, 10.0f, 10.0f, 0.0f}, -1},
    kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0,  // 3-9
    kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0,  // 10-16
    kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0,               // 17-22
    {{-20.0f, -5.0f, -10.0f, 0.0f}, {14.0f, 15.0f, 5.0f, 0.0f}, -1},
    kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0,  // 24-30
    kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0,  // 31-37
    kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0, kLinkToRow0,  // 38-44
    kLinkToRow0, kLinkToRow0,                                                                     // 45-46
};

// In the space of the model's root coordinate.
const CHAR_BOUNDS char_bounds_default = {
    {-5.211047f, -0.822797f, -4.662516f, 0.0f}, {5.211047f, 33.460411f, 4.113985f, 0.0f}, -1};

namespace {

// Standing: one motion, held.
const uint16_t kScr0Anime0[] = {0x0220, 0x0800, 0x0001, 0x0000};
// Walking: two motions, a flag and the left footstep, two motions, a flag
// and the right footstep.
const uint16_t kScr0Anime6[] = {0x0220, 0x0807, 0x0808, 0x2800, 0x1800, 0x0809,
                                0x080A, 0x2800, 0x1801, 0x0001, 0x0000};
// Moves whose end the player's control waits for (the turns on the spot and
// out of a walk or a run, the camera raised to the eye and lowered again):
// the standing motion played once, so that each one ends.
const uint16_t kScr0Once[] = {0x0800, 0x0000};
// The first steps out of standing: the walk's first two motions, once.
const uint16_t kScr0WalkStart[] = {0x0807, 0x0808, 0x0000};
// Three shapes with two motions.
const uint16_t kScr8Anime5[] = {0x1260, 0x1220, 0x1210, 0x0804, 0x0805, 0x0000};

// Filled by index because only 13 of the 178 animes have a script here. Being constexpr, the array
// is complete before any code runs, so the address taken in char_scr_tbl is usable even from the
// constructors of other static objects.
constexpr std::array<const uint16_t*, 178> scr_tbl_0 = [] {
    // The braces set every pointer to null, which is how an anime without a script is marked.
    // CharScrMotionNum tests for null before it reads a word.
    std::array<const uint16_t*, 178> t{};
    // 0x0220 and 0x0001 enclose motion 0, so the pose loops for ever. The closing 0 is still
    // needed: CharScrMotionNum ignores loops and reads words until it meets 0.
    t[0] = kScr0Anime0;
    // With no loop words this script runs out after motions 7 and 8. The looping walk in entry 6
    // is a separate script that begins at motion 7 again, not at 9.
    t[5] = kScr0WalkStart;
    // This script holds the highest motion number of the table: 0x080A & 0x1FF is 10, so
    // CharScrMotionNum counts 11 motions for these rows.
    t[6] = kScr0Anime6;
    // Both ends are included, so this covers eight animes, 29 to 36. They share one pointer, so
    // the anime number, not the script's address, tells one turn from another.
    for (int turn = 29; turn <= 36; ++turn) t[size_t(turn)] = kScr0Once;
    // The camera raised (105) and lowered (106). Entry 0 would show the same motion but loops for
    // ever, so a wait for the end of either move would not finish with it.
    t[105] = t[106] = kScr0Once;
    // Returning a copy is fine because the pointers lead to the kScr arrays, which live as long as
    // the program. A script array local to this lambda could not be used here.
    return t;
}();
// A table of nulls keeps its full length, so an anime number valid in table 0 can be looked up
// here too and finds no script. CharScrMotionNum counts 0 motions for such a table.
const uint16_t* const scr_tbl_1[178] = {};
const uint16_t* const scr_tbl_2[178] = {};
// Tables 3 to 7 belong to companion 0, companion 1, the cat's body, companion 0 holding the cat
// and the cat's tail. Each has its own length, so an anime number valid in one may be out of range
// in the next.
const uint16_t* const scr_tbl_3[44] = {};
const uint16_t* const scr_tbl_4[18] = {};
const uint16_t* const scr_tbl_5[30] = {};
const uint16_t* const scr_tbl_6[2] = {};
const uint16_t* const scr_tbl_7[34] = {};
// The first of the ghost tables, 8 to 32. The initialiser goes by position: five nulls put the
// script at anime 5, and the 26 entries after it are null as well. In that script 0x1260 is 0x1200
// | 6 << 4 | 0, shape 6 played as type 0; shapes 2 and 1 follow before motions 4 and 5, so
// CharScrMotionNum counts 6 motions.
const uint16_t* const scr_tbl_8[32] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, kScr8Anime5,
};
// Each ghost table has an array of its own, so the script in table 8 is not seen through tables 9
// to 32. A script meant for several motion sets has to be entered in each.
const uint16_t* const scr_tbl_9[32] = {};
const uint16_t* const scr_tbl_10[32] = {};
const uint16_t* const scr_tbl_11[32] = {};
const uint16_t* const scr_tbl_12[32] = {};
const uint16_t* const scr_tbl_13[32] = {};
const uint16_t* const scr_tbl_14[32] = {};
const uint16_t* const scr_tbl_15[32] = {};
const uint16_t* const scr_tbl_16[32] = {};
const uint16_t* const scr_tbl_17[32] = {};
const uint16_t* const scr_tbl_18[32] = {};
const uint16_t* const scr_tbl_19[32] = {};
const uint16_t* const scr_tbl_20[32] = {};
const uint16_t* const scr_tbl_21[32] = {};
const uint16_t* const scr_tbl_22[32] = {};
const uint16_t* const scr_tbl_23[32] = {};
const uint16_t* const scr_tbl_24[32] = {};
const uint16_t* const scr_tbl_25[32] = {};
const uint16_t* const scr_tbl_26[32] = {};
const uint16_t* const scr_tbl_27[32] = {};
const uint16_t* const scr_tbl_28[32] = {};
const uint16_t* const scr_tbl_29[32] = {};
const uint16_t* const scr_tbl_30[32] = {};
const uint16_t* const scr_tbl_31[32] = {};
// Shorter than the other ghost tables: animes 26 to 31 are out of range here. CharScrMotionNum
// also falls back on this last table for table numbers above 32, so a loop over the animes must
// use the count stored with the table and not a fixed 32.
const uint16_t* const scr_tbl_32[26] = {};

}  // namespace

// The position in this list is the table number, so the order must stay as it is. Each count is
// written by hand and has to equal the length of its array: a larger one would let a loop such as
// CharScrMotionNum's read past the end, and a smaller one would hide the last animes.
const CHAR_SCR_TBL char_scr_tbl[CHAR_SCR_TBL_NUM] = {
    {scr_tbl_0.data(), 178},
    {scr_tbl_1, 178},
    {scr_tbl_2, 178},
    {scr_tbl_3, 44},
    {scr_tbl_4, 18},
    {scr_tbl_5, 30},
    {scr_tbl_6, 2},
    {scr_tbl_7, 34},
    {scr_tbl_8, 32},
    {scr_tbl_9, 32},
    {scr_tbl_10, 32},
    {scr_tbl_11, 32},
    {scr_tbl_12, 32},
    {scr_tbl_13, 32},
    {scr_tbl_14, 32},
    {scr_tbl_15, 32},
    {scr_tbl_16, 32},
    {scr_tbl_17, 32},
    {scr_tbl_18, 32},
    {scr_tbl_19, 32},
    {scr_tbl_20, 32},
    {scr_tbl_21, 32},
    {scr_tbl_22, 32},
    {scr_tbl_23, 32},
    {scr_tbl_24, 32},
    {scr_tbl_25, 32},
    {scr_tbl_26, 32},
    {scr_tbl_27, 32},
    {scr_tbl_28, 32},
    {scr_tbl_29, 32},
    {scr_tbl_30, 32},
    {scr_tbl_31, 32},
    {scr_tbl_32, 26},
};
