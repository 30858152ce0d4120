// The console's disc library on the host. Disc reads come from the data image
// "IMG_BD.BIN" (sector n at byte n x 2048) or from loose files of the data
// folder found by sceCdSearchFile, which get pseudo sector numbers from
// 0x71000000 up. Every call has finished when it returns.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef struct sceCdlFILE {
    uint32_t lsn;
    uint32_t size;
    char name[1024];  // the searched name as given
    uint8_t date[12];  // always 0
} sceCdlFILE;

typedef struct sceCdRMode {
    uint8_t trycount;
    uint8_t spindlctrl;
    uint8_t datapattern;
    uint8_t pad;
} sceCdRMode;

// The console clock: every value in binary-coded decimal.
typedef struct sceCdCLOCK {
    uint8_t stat;
    uint8_t second;
    uint8_t minute;
    uint8_t hour;
    uint8_t pad;
    uint8_t day;
    uint8_t month;
    uint8_t year;  // two digits
} sceCdCLOCK;

typedef void (*sceCdCBFunc)(int reason);

constexpr uint32_t kSceCdSectorSize = 2048;
constexpr uint32_t kSceCdLooseFileFirstLsn = 0x71000000;

int sceCdInit(int mode);
int sceCdMmode(int media);
int sceCdSeek(uint32_t lsn);
int sceCdStInit(uint32_t buffer_max, uint32_t bank_max, void* iop_buffer);
int sceCdSync(int mode);
int sceCdBreak(void);
int sceCdDiskReady(int mode);  // 2: ready
int sceCdGetDiskType(void);    // 20: a DVD game disc
int sceCdGetError(void);       // 0 none, 1 failed
sceCdCBFunc sceCdCallback(sceCdCBFunc function);  // returns the previous one

// Reads sectors x 2048 bytes; 1 on success, 0 on failure. Releases the IOP
// run lock for the duration of the host read.
int sceCdRead(uint32_t lsn, uint32_t sectors, void* buffer, sceCdRMode* mode);
// Reads size bytes at a byte offset of a file of the data folder; 1 only when
// every byte was read.
int sceCdReadFile(const char* path, uint64_t offset, void* buffer, size_t size);
int sceCdSearchFile(sceCdlFILE* record, const char* name);

int sceCdStStart(uint32_t lsn, sceCdRMode* mode);
int sceCdStRead(uint32_t sectors, void* buffer, uint32_t mode, uint32_t* error);
int sceCdStStop(void);

// The host's local time; 0 (status 0x80) when it is not available.
int sceCdReadClock(sceCdCLOCK* clock);

}  // extern "C"
