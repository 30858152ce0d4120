// Memory-card operations as per-frame step machines. An Init records the
// arguments and resets its machine; the matching Main is called once a frame
// and returns 0 while running, 1 when done, or a negative code:
//   -1 the card was changed   -2 not formatted   -3 no space, or a short read
//   -4 no such file or directory   -5 access denied or card failure
//   -6 directory not empty   -7 too many open files   -8 write failure
//   -10 the call could not be registered after all retries   -20 anything else
// Each machine runs one instance at a time. Game thread only.
#pragma once

#include <cstdint>

#include "ps2/libmc.h"

struct MC_INFO {
    int32_t port;  // -1 until chosen
    int32_t slot;
    int32_t type;
    int32_t free;  // free clusters
    int32_t format;
};

enum { MC_DIR_ENTRY_MAX = 18 };

struct MC_DIR_INFO {
    McDirEntry entry[MC_DIR_ENTRY_MAX];
    int16_t count;
};

extern MC_INFO mc_info;
extern MC_DIR_INFO mc_dir_info;
extern uint8_t vantor_card_in_use;
// The heap buffer that holds an icon file while it is written.
extern void* icon_data_addr;

// Card access.
void MemoryCardInit(void);
// Begins card access: in use, soft reset locked, no card chosen, play-data
// heads cleared.
void MemoryCardExeInit(void);
// Ends card access: icon buffer freed, any pending card result collected,
// soft reset unlocked, no longer in use.
void MemoryCardEnd(void);
bool MemoryCardIsInUse(void);
void MemoryCardSoftResetLock(void);
void MemoryCardSoftResetUnlock(void);
void MemoryCardInfoCtrlInit(void);
void MemoryCardSetAccessPort(int port);
int GetAccessMemoryCardPort(void);  // -1 unless 0 or 1
int GetAccessMemoryCardSlot(void);
int GetAccessMemoryCardType(void);
int GetAccessMemoryCardFreeCluster(void);
int GetAccessMemoryCardFormat(void);
int GetMemoryCardFreeSizeForBrowser(void);
int MemoryCardExeEndSync(int* result);
// System-heap buffers; Liberate frees and nulls the pointer.
void* GetDataMemoryArea(int size);
void LiberateDataMemoryArea(void** pointer);
void LiberateMemoryCardIconDataMem(void);
// A whole game file through the load queue; Wait is true once every queued
// load has finished.
int MemoryCardDataLoadReq(void* buffer, int file);
bool MemoryCardDataLoadWait(void);

// The last directory listing.
void MemoryCardDirInfoCtrlInit(void);
int GetMemoryCardCheckDirFileNum(void);
// Clears 48 bytes of destination, then copies entry i's name when listed.
void GetMemoryCardCheckDirEntryName(char* destination, int i);
// Of the first entry from index 2 whose name matches in its first 31
// characters: its size, or its completion bit 0x80; 0 when none matches.
uint32_t GetMemoryCardCheckDirEntrySize(const char* name);
int GetMemoryCardCheckDirEntryClosed(const char* name);
// The listed directory's size in clusters.
int GetMemoryCardCheckDirSize(void);

// Room for a directory of the kind, and room once the listed one is replaced.
bool MemoryCardCheckEmpty(int kind);
bool MemoryCardCheckEmptyBroken(int kind);

// The simple machines: one library call each.
void MemoryCardGetCardInfoInit(int port, int slot);
int MemoryCardGetCardInfoMain(void);
// Queries the card every frame: returns 1 (formatted) and restarts itself.
void MemoryCardCheckEveryFrameInit(int port, int slot);
int MemoryCardCheckEveryFrameMain(void);
void MemoryCardGetDirInfoInit(int port, int slot, const char* name);
int MemoryCardGetDirInfoMain(void);
void MemoryCardFileOpenInit(int port, int slot, const char* name, int mode);
int MemoryCardFileOpenMain(int* descriptor);
void MemoryCardFileReadInit(int descriptor, void* buffer, int size);
int MemoryCardFileReadMain(void);
void MemoryCardFileWriteInit(int descriptor, const void* data, int size);
int MemoryCardFileWriteMain(void);
void MemoryCardFileCloseInit(int descriptor);
int MemoryCardFileCloseMain(void);
void MemoryCardFileDelInit(int port, int slot, const char* name);
int MemoryCardFileDelMain(void);
void MemoryCardFormatInit(int port, int slot);
int MemoryCardFormatMain(void);
void MemoryCardMakeNewDirInit(int port, int slot, const char* name);
int MemoryCardMakeNewDirMain(void);

// The bare library calls of the simple machines.
int MemoryCardGetCardInfoReq(int port, int slot);
int MemoryCardGetDirInfoReq(int port, int slot, const char* name);
int MemoryCardFileOpenReq(int port, int slot, const char* name, int mode);
int MemoryCardFileReadReq(int descriptor, void* buffer, int size);
int MemoryCardFileWriteReq(int descriptor, const void* data, int size);
int MemoryCardFileCloseReq(int descriptor);
int MemoryCardFileDelReq(int port, int slot, const char* name);
int MemoryCardFormatReq(int port, int slot);
int MemoryCardMakeNewDirReq(int port, int slot, const char* name);

// The compound machines.
// Card information, then the listing of name (-4 when it does not exist).
void MemoryCardCheckInit(int port, int slot, const char* name);
int MemoryCardCheckMain(void);
// Open, read or write, close. A file that fails to read or write is still
// closed before the failure is reported. A save goes to a new file that
// replaces the old one only once it is written whole.
void MemoryCardFileLoadInit(int port, int slot, const char* name, void* buffer, int size);
int MemoryCardFileLoadMain(void);
void MemoryCardFileSaveInit(int port, int slot, const char* name, const void* data, int size);
int MemoryCardFileSaveMain(void);
void MemoryCardMakeNewFileInit(int port, int slot, const char* name, const void* data, int size);
int MemoryCardMakeNewFileMain(void);
// The kind's directory with never-written data files, its icon and icon.sys;
// buffer holds at least the largest data file.
void MemoryCardNewMakeInit(int port, int slot, int kind, void* buffer, int buffer_size);
int MemoryCardNewMakeMain(void);
void MemoryCardAllFileMakeInit(int port, int slot, int kind, void* buffer, int buffer_size);
int MemoryCardAllFileMakeMain(void);
void MemoryCardIconInit(int port, int slot, int kind, int index);
int MemoryCardIconMain(void);
void MemoryCardIconSysInit(int port, int slot, int kind);
int MemoryCardIconSysMain(void);
// Every listed file of the kind's directory, then the directory itself.
void MemoryCardAllFileDelInit(int port, int slot, int kind);
int MemoryCardAllFileDelMain(void);
void MemoryCardDirDelInit(int port, int slot, int kind);
int MemoryCardDirDelMain(void);
