// Saved records of the in-game menus and puzzles. Until those modules are in
// place their blocks are zero-filled records of the saved sizes.
#pragma once

#include "game/menu/doc_flag.h"  // DocFlagSaveGet, 164 bytes

int MemoWrkSaveGet(void** out);        // memos, 66 bytes
int MemoFlgSaveGet(void** out);        // memo flags, 8 bytes
int CassetteHeardSaveGet(void** out);  // cassettes heard, 28 bytes
