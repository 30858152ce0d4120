#include "game/ingame/ingame_save.h"

#include "game/system/save_block_standin.h"

#include <cstring>

SAVE_BLOCK_STANDIN(ItemSaveGet, 414)
SAVE_BLOCK_STANDIN(EvGhostTblSaveGet, 5040)
SAVE_BLOCK_STANDIN(ev_seSetSave, 2400)
SAVE_BLOCK_STANDIN(EvSaveStreamSaveGet, 96)
SAVE_BLOCK_STANDIN(EvSaveScreenEffectSaveGet, 8)
SAVE_BLOCK_STANDIN(EvSaveEffDitherSaveGet, 6)
SAVE_BLOCK_STANDIN(EvDreamPlayerSaveGet, 8)
SAVE_BLOCK_STANDIN(SoulListSaveGet, 434)
SAVE_BLOCK_STANDIN(SoulListBonusSaveGet, 16)
SAVE_BLOCK_STANDIN(FinderBankSaveGet, 16)
SAVE_BLOCK_STANDIN(MapAreaGetSaveData, 8)
SAVE_BLOCK_STANDIN(TelGetSaveData, 12)
SAVE_BLOCK_STANDIN(NightStartPosGetSaveData, 20)
SAVE_BLOCK_STANDIN(MapAreaDataGetSaveData, 2560)
SAVE_BLOCK_STANDIN(FurnSaveSaveGet, 12288)
SAVE_BLOCK_STANDIN(DoorStatSaveGet, 1028)
SAVE_BLOCK_STANDIN(EvQueueSaveGet, 200)

int MapAreaNoGet(void) {
    void* area;
    MapAreaGetSaveData(&area);
    int no;
    std::memcpy(&no, area, sizeof no);
    return no;
}
