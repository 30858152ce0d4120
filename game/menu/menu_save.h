// Saved records of the in-game menus and puzzles.
#pragma once

#include "game/menu/doc_flag.h"       // DocFlagSaveGet, 164 bytes
#include "game/menu/memo.h"           // MemoWrkSaveGet 66 and MemoFlgSaveGet 8 bytes
#include "game/menu/menu_cassette.h"  // CassetteHeardSaveGet, 28 bytes
