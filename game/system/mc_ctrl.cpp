// Card access, the card in use, the last directory listing and free space.
#include "game/system/mc_ctrl.h"

#include "game/file/fileload.h"
#include "game/system/heap.h"
#include "game/system/mc_path.h"
#include "game/system/mc_save.h"
#include "game/system/sys_wrk.h"

#include <cstring>

MC_INFO mc_info;
MC_DIR_INFO mc_dir_info;
uint8_t vantor_card_in_use;
void* icon_data_addr;

namespace {

// Rounds up to whole 1024-byte clusters: 0 bytes give 0, 1 and 1024 give 1, 1025 give 2. The sum
// is made in 64 bits because adding 1023 to a size near the 32-bit limit would wrap to a tiny
// result.
int Clusters(uint32_t bytes) { return static_cast<int>((uint64_t{bytes} + 1023) / 1024); }

// The listed entries, bounded by the table.
int ListedCount() {
    const int count = mc_dir_info.count;
    return count < 0 ? 0 : (count > MC_DIR_ENTRY_MAX ? MC_DIR_ENTRY_MAX : count);
}

const McDirEntry* FindListed(const char* name) {
    if (!name) return nullptr;
    // Entries 0 and 1 are passed over, as they are in the size sum below and in the machine that
    // deletes a directory's files.
    for (int i = 2; i < ListedCount(); ++i)
        if (std::strncmp(mc_dir_info.entry[i].entryName, name, 31) == 0) return &mc_dir_info.entry[i];
    return nullptr;
}

}  // namespace

void MemoryCardInit(void) { sceMcInit(); }

void MemoryCardExeInit(void) {
    vantor_card_in_use = 1;
    MemoryCardSoftResetLock();
    MemoryCardInfoCtrlInit();
    MemoryCardPlayDataHeadInit();
}

void MemoryCardEnd(void) {
    LiberateMemoryCardIconDataMem();
    int result = 0;
    // Mode 0 waits for a pending call to finish, so soft reset stays locked until the card is
    // idle.
    sceMcSync(0, nullptr, &result);
    MemoryCardSoftResetUnlock();
    vantor_card_in_use = 0;
}

bool MemoryCardIsInUse(void) { return vantor_card_in_use != 0; }

void MemoryCardSoftResetLock(void) { GetSysWrk()->soft_reset_lock = 1; }

void MemoryCardSoftResetUnlock(void) { GetSysWrk()->soft_reset_lock = 0; }

// Port and slot of -1 make their getters answer -1, and 0 free clusters leave no room for a save
// until a card has been queried.
void MemoryCardInfoCtrlInit(void) { mc_info = MC_INFO{-1, -1, 0, 0, 0}; }

void MemoryCardSetAccessPort(int port) { mc_info.port = port; }

int GetAccessMemoryCardPort(void) { return mc_info.port == 0 || mc_info.port == 1 ? mc_info.port : -1; }

int GetAccessMemoryCardSlot(void) { return mc_info.slot == 0 || mc_info.slot == 1 ? mc_info.slot : -1; }

int GetAccessMemoryCardType(void) { return mc_info.type; }

int GetAccessMemoryCardFreeCluster(void) { return mc_info.free; }

int GetAccessMemoryCardFormat(void) { return mc_info.format; }

// Holds two clusters back: 10 free are shown as 8, and 2 or fewer as 0.
int GetMemoryCardFreeSizeForBrowser(void) { return mc_info.free > 2 ? mc_info.free - 2 : 0; }

// Mode 1 only polls, so a frame is never held up by the card.
int MemoryCardExeEndSync(int* result) { return sceMcSync(1, nullptr, result); }

void* GetDataMemoryArea(int size) {
    if (size <= 0) return nullptr;
    return heapCtrlMalloc(GetSystemHeapWrkP(), size);
}

void LiberateDataMemoryArea(void** pointer) {
    if (!pointer || !*pointer) return;
    heapCtrlFree(GetSystemHeapWrkP(), *pointer);
    *pointer = nullptr;
}

void LiberateMemoryCardIconDataMem(void) { LiberateDataMemoryArea(&icon_data_addr); }

int MemoryCardDataLoadReq(void* buffer, int file) { return LoadReq(file, buffer); }

bool MemoryCardDataLoadWait(void) { return IsLoadEndAll() != 0; }

void MemoryCardDirInfoCtrlInit(void) { std::memset(&mc_dir_info, 0, sizeof mc_dir_info); }

int GetMemoryCardCheckDirFileNum(void) { return mc_dir_info.count; }

void GetMemoryCardCheckDirEntryName(char* destination, int i) {
    // At most 31 bytes are copied into the 48 cleared ones, so the name always ends in a zero. An
    // index outside the listing leaves an empty string.
    std::memset(destination, 0, 48);
    if (i >= 0 && i < ListedCount()) std::memcpy(destination, mc_dir_info.entry[i].entryName, 31);
}

uint32_t GetMemoryCardCheckDirEntrySize(const char* name) {
    const McDirEntry* e = FindListed(name);
    return e ? e->fileSizeByte : 0;
}

int GetMemoryCardCheckDirEntryClosed(const char* name) {
    const McDirEntry* e = FindListed(name);
    return e ? e->attrFile & 0x80 : 0;
}

int GetMemoryCardCheckDirSize(void) {
    int clusters = 0;
    for (int i = 2; i < ListedCount(); ++i) clusters += Clusters(mc_dir_info.entry[i].fileSizeByte);
    // Adds one cluster for every two entries, and two more. Five entries with files of 1000, 1024
    // and 3000 bytes give 1 + 1 + 3, then 4 / 2 + 2, so 9. An empty listing gives 2.
    return clusters + (mc_dir_info.count - 1) / 2 + 2;
}

bool MemoryCardCheckEmpty(int kind) { return mc_info.free >= GetMemoryCardDirSizeCluster(kind); }

bool MemoryCardCheckEmptyBroken(int kind) {
    // The clusters of the listed directory count as free, as they come back when it is deleted, so
    // the listing must be that of the directory to be replaced.
    return GetMemoryCardCheckDirSize() + mc_info.free >= GetMemoryCardDirSizeCluster(kind);
}
