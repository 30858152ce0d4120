/*
 * Builds save-file images from live game records and copies them back. A kind and row pick a
 * null-ended list of getters, and the addresses and sizes they return drive sizing, packing and
 * unpacking alike, so a file can be read back only while the getters give the same sizes in the
 * same order. The checksum functions work on the finished image and know nothing of the lists. The
 * play-data head table is itself one of the blocks, so filling a slot changes only memory until
 * row 1 of kind 0 is packed.
 */
#include "game/system/mc_save.h"

#include "game/effect/effect.h"
#include "game/effect/effect_preset.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/random_ghost.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/sleep_flg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/map_save.h"
#include "game/menu/menu_save.h"
#include "game/menu/puzzle.h"
#include "game/outgame/finder.h"
#include "game/outgame/outgame_save.h"
#include "game/photo/photo_save.h"
#include "game/player/player.h"
#include "game/player/plyr_save.h"
#include "game/sound/radio.h"

#include <cstring>

// At 36 bytes a slot the table is a block of 180 bytes, which makes its file 184 bytes with the
// checksum.
MC_PLAY_DATA_HEAD mc_play_data_head[MC_PLAY_SLOT_NUM];

namespace {

// The blocks of a play file, in file order.
const MC_SAVE_GET_FUNC save_game_data[] = {
    ItemSaveGet, MemoWrkSaveGet, MemoFlgSaveGet, DocFlagSaveGet, DevelopFilmSaveGet,
    EvChangeCtrlSaveGet, EvGhostTblSaveGet, EvExeCtrlSaveGet, EvCtrlCenterSaveGet, ev_seSetSave,
    EvTimerCtrlSaveGet, EvWrkSaveGet, EvSaveStreamSaveGet, map_bgmSetSave, EvSaveScreenEffectSaveGet,
    EvSaveEffDitherSaveGet, EvDreamPlayerSaveGet, OptionWrkSaveGet, CandleControlSaveGet, FinderStateSaveGet,
    FinderSlotSaveGet, SoulListSaveGet, SoulListBonusSaveGet, FinderBankSaveGet, PuzzleGetSaveWrk,
    MissionSaveGet, SleepFlgSaveGet, IngameWrkSaveGet, PlyrWrkSaveGet, PhotoObjFlgSaveGet,
    PhotoObjSlotSaveGet, EneIdFlgSaveGet0, EneIdFlgSaveGet1, EneIdFlgSaveGet2, MapAreaGetSaveData,
    PhotoModeSaveGetLens, PhotoModeSaveGetMode, PhotoModeSaveGetFilm, PhotoModeSaveGetAlbumSaveDisp,
    CineSaveGetProjector, CineSaveGetFlag, CassetteHeardSaveGet, TelGetSaveData, RandGhostSaveGet,
    NightStartPosGetSaveData, AlbumIngameSaveGet, ScreenEffectParamSaveGet, MapAreaDataGetSaveData,
    FurnSaveSaveGet, DoorStatSaveGet, EvPriCtrlSaveGet, MapLBuffSaveGet, MapLightRegSaveGet, MapSnapSaveGet,
    PlyrCameraSaveGet, CatGetSaveData, PlyrEquipLvSaveGet, EvQueueSaveGet, MarkEventFlagSaveGet, RadioSaveGet,
    nullptr,
};
// 60 getters and the closing null. The check notices an added or dropped block but not two swapped
// ones, and a swap moves the offsets of the blocks in existing files too.
static_assert(sizeof save_game_data / sizeof save_game_data[0] == 61);

const MC_SAVE_GET_FUNC save_system_data[] = {TitleMenuItemOpenSaveGet, nullptr};
const MC_SAVE_GET_FUNC save_play_data_head[] = {SetSave_PlayDataHead, nullptr};
const MC_SAVE_GET_FUNC save_album_info[] = {AlbumSaveGetInfo, nullptr};
const MC_SAVE_GET_FUNC save_album_data[] = {AlbumSaveGetData, AlbumSaveGetPhoto, nullptr};

// Indexed by row. The five play files share one list, so loading any of them overwrites the same
// live records.
const MC_SAVE_GET_FUNC* const game_save_data[] = {
    save_system_data, save_play_data_head, save_game_data, save_game_data,
    save_game_data,   save_game_data,      save_game_data,
};
const MC_SAVE_GET_FUNC* const album_save_data[] = {save_album_info, save_album_data};

// The row limits repeat the lengths of the two tables above and must change with them. Null makes
// the caller's list empty.
const MC_SAVE_GET_FUNC* Registry(int kind, int row) {
    if (kind == 0 && row >= 0 && row < 7) return game_save_data[row];
    if (kind >= 1 && kind < MC_SAVE_KIND_NUM && row >= 0 && row < 2) return album_save_data[row];
    return nullptr;
}

// Sum of the block sizes of a filled list.
int BlockBytes(const MC_SAVE_DATA* list) {
    int total = 0;
    // Only -1 ends the sum; a block of size 0 adds nothing and the walk goes on, as it does in the
    // copy loops.
    for (int i = 0; i < MC_SAVE_DATA_MAX && list[i].size != -1; ++i)
        if (list[i].size > 0) total += list[i].size;
    return total;
}

// Put together byte by byte, so neither the alignment of the place nor the host's byte order
// matters: 01 02 00 00 reads as 513.
uint32_t ReadU32(const void* place) {
    const auto* p = static_cast<const uint8_t*>(place);
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

MC_PLAY_DATA_HEAD* Head(int slot) {
    return slot >= 0 && slot < MC_PLAY_SLOT_NUM ? &mc_play_data_head[slot] : nullptr;
}

}  // namespace

void SetMemoryCardSaveDataInfo(MC_SAVE_DATA* list, int kind, int row) {
    // Every entry starts as an end mark, so the list is closed wherever the getters stop.
    for (int i = 0; i < MC_SAVE_DATA_MAX; ++i) list[i] = {nullptr, -1};
    const MC_SAVE_GET_FUNC* getters = Registry(kind, row);
    if (!getters) return;
    // Stops one short of the array so that the last entry stays an end mark.
    for (int i = 0; getters[i] && i < MC_SAVE_DATA_MAX - 1; ++i) {
        // Cleared for each getter, so one that stores nothing can't inherit the address of the
        // block before it.
        void* address = nullptr;
        const int size = getters[i](&address);
        list[i] = {address, size};
    }
}

int GetMemoryCardDataSize(int kind, int row) {
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(list, kind, row);
    // An unknown kind or row has no blocks and gives 4, the checksum alone.
    return BlockBytes(list) + 4;
}

void SetMemoryCardSaveDataToBuff(void* buffer, int kind, int row) {
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(list, kind, row);
    // The same sum that sized the buffer now places the checksum, directly behind the last block.
    const int length = BlockBytes(list);
    auto* out = static_cast<uint8_t*>(buffer);
    int at = 0;
    for (int i = 0; i < MC_SAVE_DATA_MAX && list[i].address; ++i) {
        if (list[i].size <= 0) continue;
        std::memcpy(out + at, list[i].address, static_cast<size_t>(list[i].size));
        at += list[i].size;
    }
    SetMemoryCardDataCheckSum(out + length, CalcMemoryCardDataCheckSum(out, length));
}

int DevelopMemoryCardLoadData(const void* buffer, int kind, int row, int size) {
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(list, kind, row);
    // Checked before the first copy, so a short file can't leave the records half loaded. The head
    // row needs a size of at least 184. The checksum isn't compared here;
    // MemoryCardCheckFileBroken does that on the same image.
    if (!buffer || size < 4 || BlockBytes(list) > size - 4) return 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    int at = 0;
    for (int i = 0; i < MC_SAVE_DATA_MAX && list[i].address; ++i) {
        if (list[i].size <= 0) continue;
        std::memcpy(list[i].address, in + at, static_cast<size_t>(list[i].size));
        at += list[i].size;
    }
    return 1;
}

int CalcMemoryCardDataCheckSum(const void* data, int length) {
    const auto* p = static_cast<const int8_t*>(data);
    uint32_t sum = 0;
    // Each byte is sign-extended first, so FF 02 sums to 1 and not 257. Adding as unsigned keeps
    // the wrap at 32 bits well defined.
    for (int i = 0; i < length; ++i) sum += static_cast<uint32_t>(static_cast<int32_t>(p[i]));
    return static_cast<int>(sum);
}

void SetMemoryCardDataCheckSum(void* place, int value) {
    const auto v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::memcpy(place, bytes, 4);
}

int GetMemoryCardDataCheckSum(const void* place) { return static_cast<int>(ReadU32(place)); }

bool MemoryCardCheckFileBroken(const void* file, int size) {
    if (!file || size < 4) return false;
    const auto* p = static_cast<const uint8_t*>(file);
    const int sum = CalcMemoryCardDataCheckSum(p, size - 4);
    const int stored = GetMemoryCardDataCheckSum(p + size - 4);
    // The second case lets a file through that was made but never written, whose zero bytes sum to
    // 0 against a stored -1.
    return stored == sum || (stored == -1 && sum == 0);
}

bool MemoryCardCheckNewFileLoad(const void* file, int size) {
    if (!file || size < 4) return false;
    const auto* p = static_cast<const uint8_t*>(file);
    if (GetMemoryCardDataCheckSum(p + size - 4) != -1) return false;
    // Looks at each byte because a zero sum proves nothing: 01 FF also sums to 0.
    for (int i = 0; i < size - 4; ++i)
        if (p[i] != 0) return false;
    return true;
}

void MemoryCardPlayDataHeadInit(void) { std::memset(mc_play_data_head, 0, sizeof mc_play_data_head); }

void MemoryCardPlayDataHeadClear(int slot) {
    if (MC_PLAY_DATA_HEAD* h = Head(slot)) *h = MC_PLAY_DATA_HEAD{};
}

// Takes the values from the running game at the moment of the call, so it has to come before the
// head row is packed.
void SetMemoryCardPlayDataHead(int slot) {
    MC_PLAY_DATA_HEAD* h = Head(slot);
    if (!h) return;
    const FINDER_STATE_WRK* finder = GetFinderStateWrk();
    h->play_time = ingame_wrk.play_time;
    h->clear_num = finder->GetClearTotal();
    h->chapter = ingame_wrk.chapter;
    h->area = MapAreaNoGet();
    h->b04 = ingame_wrk.night_count;
    h->b02 = ingame_wrk.shown_chapter;
    h->player = ingame_wrk.current_char;
    h->difficulty = static_cast<uint8_t>(IngameWrkGetDifficulty(1));
    h->finder_flg = static_cast<uint8_t>(finder->clear_save);
    h->flg = 1;
    // The struct is saved byte for byte, so the padding is given a fixed value too.
    h->pad[0] = h->pad[1] = 0;
}

// Hands out the live table, so unpacking the head row replaces all five slots at once.
int SetSave_PlayDataHead(void** out) {
    *out = mc_play_data_head;
    return sizeof mc_play_data_head;
}

// The pointer leads into the table, so what it shows changes when the slot is filled, cleared or
// loaded.
const PLAY_TIME* GetMemoryCardPlayDataPlayTime(int slot) {
    const MC_PLAY_DATA_HEAD* h = Head(slot);
    return h ? &h->play_time : nullptr;
}

// Each getter gives 0 for a slot out of range, the same value a cleared slot holds, so callers
// can't tell the two apart.
#define MC_HEAD_FIELD_GETTER(name, field) \
    int name(int slot) {                  \
        const MC_PLAY_DATA_HEAD* h = Head(slot); \
        return h ? h->field : 0;          \
    }

MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataClearNum, clear_num)
MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataChapter, chapter)
MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataArea, area)
MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataB04, b04)
MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataB02, b02)
MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataPlayer, player)
MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataDifficulty, difficulty)
MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataFinderFlg, finder_flg)
MC_HEAD_FIELD_GETTER(GetMemoryCardPlayDataFlg, flg)

#undef MC_HEAD_FIELD_GETTER
