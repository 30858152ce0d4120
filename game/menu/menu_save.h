// Saved records of the in-game menus and puzzles. Until the cassettes are in
// place their block is a zero-filled record of the saved size.
#pragma once

#include "game/menu/doc_flag.h"  // DocFlagSaveGet, 164 bytes
#include "game/menu/memo.h"      // MemoWrkSaveGet 66 and MemoFlgSaveGet 8 bytes

int CassetteHeardSaveGet(void** out);  // cassettes heard, 28 bytes
