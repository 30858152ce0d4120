/*
 * Keeps two separate stores: a snapshot of the play data inside the registered object, and a
 * static table of blocks copied through their save getters. The carry calls are static and need no
 * object. To keep a mission's changes, CarryStore must run before Load overwrites the play data
 * and CarryRestore after it.
 */
#include "game/outgame/mission_shelt.h"

#include <cstring>

#include "game/ingame/ingame_wrk.h"
#include "game/ingame/soul_list.h"
#include "game/outgame/mission.h"
#include "game/outgame/outgame_save.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_gauge.h"
#include "game/system/mc_save.h"

namespace {

constexpr int kSaveKind = 0;
constexpr int kPlayDataRow = 2;

CExtraMissionShelt* extra_mission_shelt = nullptr;

struct MISSION_CARRY {
    CmemShelt store;
    MC_SAVE_GET_FUNC get;
};

// The row with a null getter ends both walks, so new blocks go above it.
MISSION_CARRY mission_carry_tbl[] = {
    {{}, MissionSaveGet},
    {{}, OptionWrkSaveGet},
    {{}, SoulListSaveGet},
    {{}, PlyrEquipLvSaveGet},
    {{}, nullptr},
};

}  // namespace

CExtraMissionShelt* GetExtraMissionShelt() { return extra_mission_shelt; }

CExtraMissionShelt::CExtraMissionShelt() { extra_mission_shelt = this; }

CExtraMissionShelt::~CExtraMissionShelt() {
    store.Free();
    // If a newer store has registered itself since, its registration is left alone.
    if (extra_mission_shelt == this) extra_mission_shelt = nullptr;
}

void CExtraMissionShelt::Save() {
    // Set even if the allocation below fails, which is why Load also tests the buffer.
    stored = 1;
    const int size = GetMemoryCardDataSize(kSaveKind, kPlayDataRow);
    if (store.Alloc(size)) {
        SetMemoryCardSaveDataToBuff(store.buffer, kSaveKind, kPlayDataRow);
        store.SetUsed(size);
    }
    // The resets must follow the copy, or the snapshot would hold the reset values.
    PlyrGaugeInit(GetAlbumSaveDisp());
    GetLensWrk()->ClearCharge();
    PlayTimeReset();
}

void CExtraMissionShelt::Load() {
    if (stored && store.buffer) DevelopMemoryCardLoadData(store.buffer, kSaveKind, kPlayDataRow, store.used);
}

void CExtraMissionShelt::CarryStore() {
    for (MISSION_CARRY* row = mission_carry_tbl; row->get; ++row) {
        void* block = nullptr;
        const int size = row->get(&block);
        if (row->store.Alloc(size)) row->store.Store(block, size);
    }
    PlyrEquipBackup();
    GetLensWrk()->SaveBackup();
    IngameWrkPointBackup(1);
}

void CExtraMissionShelt::CarryRestore() {
    for (MISSION_CARRY* row = mission_carry_tbl; row->get; ++row) {
        void* block = nullptr;
        const int size = row->get(&block);
        // A block is put back only if its size still matches the kept copy. The copy is freed
        // either way, so a second call copies nothing.
        if (row->store.buffer && row->store.used == size) std::memcpy(block, row->store.buffer, size_t(size));
        row->store.Free();
    }
    PlyrEquipRestore();
    GetLensWrk()->RestoreBackup();
    IngameWrkPointBackup(0);
}
