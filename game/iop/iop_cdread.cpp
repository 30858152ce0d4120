// Disc reads of the sound side: every reader (disc streams, PCM streams, the
// file services) reads sectors of the data image through iopReqRead, one at
// a time under the disc semaphore. A read that keeps failing is given up
// after a few tries and reported, so that a damaged or short image never
// holds a reader for ever.
#include "game/iop/iop.h"

#include "ps2/iop_host.h"
#include "ps2/libcdvd.h"
#include "vantor/vantor_log.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kWatchdogLists = 300;
constexpr int kReadTries = 4;
constexpr uint32_t kSectorBytes = 2048;

int s_sync_sema = -1;
int s_disc_sema = -1;
uint32_t s_read_mode;
sceCdlFILE s_image_file;
int s_reading;
int s_watchdog;
int s_timed_out;

void Drain(int sema) {
    while (sema >= 0 && Vantor_IopPollSema(sema) == sema) {
    }
}

// Waits for the end of one accepted read: the completion callback or the
// watchdog of the command service signals it. False when the watchdog did.
bool WaitReadEnd() {
    s_timed_out = 0;
    s_watchdog = kWatchdogLists;
    s_reading = 1;
    Vantor_IopWaitSema(s_sync_sema);
    s_reading = 0;
    return !s_timed_out;
}

}  // namespace

void IopCdInit(void) {
    if (s_sync_sema < 0) s_sync_sema = IopCreateSema(0, 0);
    if (s_disc_sema < 0) s_disc_sema = IopCreateSema(1, 1);
    s_reading = 0;
}

void IopCdSearch(const char* name16) {
    char name[17] = {};
    std::memcpy(name, name16, 16);
    char path[24];
    std::snprintf(path, sizeof path, "\\%s;1", name);
    Vantor_LogPrintf("file_name = %s\n", path);
    if (!sceCdSearchFile(&s_image_file, path)) {
        Vantor_LogPrintf("iop: %s not found; disc reads start at sector 0\n", path);
        std::memset(&s_image_file, 0, sizeof s_image_file);
    }
}

void IopCdSetMode(uint32_t mode) { s_read_mode = mode; }

void IopCdWatchdogTick(void) {
    if (!s_reading) return;
    if (s_watchdog <= 0) {
        s_timed_out = 1;
        Vantor_IopSignalSema(s_sync_sema);
        return;
    }
    --s_watchdog;
}

int IopCdFileEnd(void) {
    Vantor_IopWaitSema(s_disc_sema);
    const int end = Vantor_IopLseek(0, 0, 2);
    Vantor_IopSignalSema(s_disc_sema);
    return end;
}

int iopReqRead(uint32_t sector, uint32_t sectors, void* buffer) {
    Vantor_IopWaitSema(s_disc_sema);
    const int ok = MyCdRead(sector, sectors, buffer);
    Vantor_IopSignalSema(s_disc_sema);
    return ok;
}

int MyCdRead(uint32_t sector, uint32_t sectors, void* buffer) {
    sceCdRMode mode{};
    mode.spindlctrl = uint8_t(s_read_mode);
    const uint32_t lsn = sector + s_image_file.lsn;
    int error = 0;
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        Drain(s_sync_sema);
        sceCdCallback(cdvd_callback);
        if (!sceCdRead(lsn, sectors, buffer, &mode)) {
            error = sceCdGetError();
            mode.trycount = 20;
            continue;
        }
        if (!WaitReadEnd()) {
            Vantor_LogPrintf("\t\tREAD ERR!!  TIME OVER!! CD_BREAK!!\n");
            sceCdBreak();
            error = -1;
            continue;
        }
        error = sceCdGetError();
        if (error == 0) return 1;
        mode.trycount = 20;
    }
    Vantor_LogPrintf("CD READ ERR[%x] read fail count %d start_sect = %d size_sect = %d buf = %x\n", unsigned(error),
                     kReadTries, int(sector), int(sectors), unsigned(uintptr_t(buffer)));
    if (buffer) std::memset(buffer, 0, size_t(sectors) * kSectorBytes);
    return 0;
}

void cdvd_callback(int kind) {
    if (kind == 1) {
        Vantor_IopSignalSema(s_sync_sema);
        return;
    }
    if (kind >= 4 && kind <= 7) return;
    Vantor_LogPrintf("Other Ended \n");
}

int MyCdSeek(uint32_t sector) { return sceCdSeek(sector + s_image_file.lsn); }
int MyOpen(const char*, int) { return 0; }
int MyClose(int) { return 0; }
int MyPcRead(int, void*, int) { return 0; }
