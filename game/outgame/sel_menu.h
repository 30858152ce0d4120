// A vertical list menu over a row table with a help and yes/no window: the
// caller sets the rows, lets the player take one (back takes the last row),
// may ask for a confirmation and reads the taken row's result. The clear
// menu uses it. Game thread only.
#pragma once

#include <cstdint>

struct B2D_HOOK_ARGS;

struct SEL_MENU_ROW {
    int32_t item;    // layout item id; -1 ends the table
    int32_t group;   // message group of the text and the help
    int32_t text;    // row text message
    int32_t help;    // help message shown while the row is under the cursor
    int32_t result;  // handed back when the row is taken
};
static_assert(sizeof(SEL_MENU_ROW) == 20);

constexpr int SEL_MENU_CSR = 43;
constexpr int SEL_MENU_ROW_MAX = 8;

void SelMenuSetList(const SEL_MENU_ROW* rows);
void SelMenuInit();
bool SelMenuLoad();
bool SelMenuIsInEnd();
// One frame of choosing; 1 when a row was taken.
int SelMenuSelect();
// One frame of the question: 0 while asking, 1 yes, -1 no or back.
int SelMenuConfirm();
int SelMenuGetResult();
bool SelMenuIsOut();
void SelMenuRelease();
// The window's contents: the question (question != 0) or the row's help.
void SelMenuSetYesNo(int question);
int SelMenuDrawRow(const B2D_HOOK_ARGS* args);
// The cursor row and the row count.
int SelMenuGetRow();
int SelMenuGetRowNum();
