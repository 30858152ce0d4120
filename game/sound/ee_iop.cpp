// The start-up of the file and sound system and the per-frame command list.
#include "game/sound/ee_iop.h"

#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/sound/snd_ctrl.h"
#include "ps2/eekernel.h"
#include "ps2/libcdvd.h"
#include "ps2/sifdev.h"
#include "ps2/sifrpc.h"
#include "vantor/vantor_log.h"

#include <algorithm>
#include <atomic>
#include <cstring>

IOP_RET iop_ret;

namespace {

// Offsets are multiples of 4, so the last entry starts its payload count at 504 at most. With its
// 4-byte id it ends by 508, and the end mark fills the list up to byte 512.
constexpr int kLastEntryEnd = 507;  // offset + payload may not pass it
// Both room limits are kLastEntryEnd less the payload: 507 - 4 = 503 and 507 - 16 = 491.
constexpr int kCdModeRoom = 503;
constexpr int kSearchRoom = 491;

alignas(16) uint8_t iop_com_buf[IOP_COMMAND_LIST_BYTES];
int iop_com_offset;
alignas(16) IOP_RET iop_ret_buf;  // filled by the call, copied at the next send
RpcClientRecord s_main_client;
std::atomic<int> s_main_busy{0};
void* (*s_malloc)(int);
void (*s_free)(void*);

void MainRpcEnd(void*) { s_main_busy.store(0); }

void SendList() {
    // A zero word after the last entry marks the end of the list. The offset does not count it, so
    // an empty list goes out as 4 bytes.
    std::memset(iop_com_buf + iop_com_offset, 0, 4);
    Vantor_FlushCache(0);
    // The flag goes up before the call because MainRpcEnd may run before sceSifCallRpc returns;
    // setting it afterwards could leave WaitMainRpc spinning for good.
    s_main_busy.store(1);
    const int bytes = (iop_com_offset + 4 + 3) & ~3;
    // Mode 1 makes the call return without waiting. If it fails to start, no end callback comes,
    // so the flag is cleared here.
    if (sceSifCallRpc(&s_main_client, 0, 1, iop_com_buf, bytes, &iop_ret_buf, sizeof iop_ret_buf, MainRpcEnd,
                      nullptr) < 0)
        s_main_busy.store(0);
}

// Reads the whole file table into work memory and installs it.
int LoadFileTable(const EEIOP_DEF* def) {
    const int fd = sceOpen(def->file_table_path, SCE_RDONLY);
    if (fd < 0) {
        Vantor_LogPrintf("***ERR!! file table %s cannot be opened\n", def->file_table_path);
        return 0;
    }
    const int size = sceLseek(fd, 0, SCE_SEEK_END);
    sceLseek(fd, 0, SCE_SEEK_SET);
    // An empty file or a failed seek leaves table null and takes the error path below.
    void* table = size > 0 ? ee_iopMalloc(size) : nullptr;
    if (!table || sceRead(fd, table, size) != size) {
        Vantor_LogPrintf("***ERR!! file table %s cannot be read\n", def->file_table_path);
        sceClose(fd);
        if (table) ee_iopFree(table);
        return 0;
    }
    sceClose(fd);
    // The table is not freed on success, since its address has been handed to cddatInit.
    cddatInit(def->root_path, table, size_t(size));
    return 1;
}

}  // namespace

namespace VantorEeIopTest {
const uint8_t* CommandList() { return iop_com_buf; }
int CommandOffset() { return iop_com_offset; }
}  // namespace VantorEeIopTest

// The two parts share one block: ee_iopInit gives it to FileLoadInit, which returns the rest for
// SndInit. The sum must cover what both take.
int ee_iopGetNeedSize(EEIOP_DEF* def) { return sndGetNeedSize(def) + FileLoadGetNeedSize(def); }

void* ee_iopMalloc(int size) { return s_malloc ? s_malloc(size) : nullptr; }

void ee_iopFree(void* address) {
    if (s_free && address) s_free(address);
}

int ee_iopInit(EEIOP_DEF* def) {
    s_malloc = def->malloc;
    s_free = def->free;
    if (def->reboot) {
        sceSifInitRpc(0);
        sceCdInit(0);
        // Both loops repeat without a time limit until the IOP has accepted the reboot and come up
        // again.
        while (!sceSifRebootIop(def->iop_image)) {
        }
        while (!sceSifSyncIop()) {
        }
    }
    // A reboot drops the earlier connections, so RPC and disc access are set up again here;
    // without a reboot this is their first set-up.
    sceSifInitRpc(0);
    sceSifLoadFileReset();
    sceFsReset();
    sceCdInit(0);
    sceCdMmode(int(def->media_mode));
    sceSifInitIopHeap();

    void* work = ee_iopMalloc(ee_iopGetNeedSize(def));
    if (!work) {
        Vantor_LogPrintf("***ERR!! no work memory for the sound system\n");
        return 0;
    }
    sceSifBindRpc(&s_main_client, IOP_RPC_COMMAND, 0);
    // A bind can succeed as a call and still find no service, so the server pointer is what is
    // tested.
    if (!s_main_client.server) {
        Vantor_LogPrintf("***ERR!! the sound side cannot be reached\n");
        return 0;
    }
    iopCommandFrameInit();
    // The start command travels alone and is waited for, because the query service bound below
    // registers itself while the sound side starts.
    iopCommandRegister(IC_START, nullptr, 0);
    SendList();
    WaitMainRpc();
    iopCommandFrameInit();

    if (!ee_iopQueryInit()) return 0;
    void* rest = FileLoadInit(def, work);
    FileStreamInit();
    // Commands registered from here on stay in the list until the first ee_iopMain sends them.
    iopCommandFrameInit();
    rest = SndInit(def, rest);

    if (def->image_name && def->image_name[0] && iop_com_offset <= kSearchRoom) {
        // The payload has a fixed 16 bytes: a 10-character name is followed by 6 zeros, and one of
        // 16 or more is cut to 16 with no terminator.
        char name[16] = {};
        std::memcpy(name, def->image_name, std::min(std::strlen(def->image_name), sizeof name));
        iopCommandRegister(IC_CD_SEARCH, name, sizeof name);
    }
    return LoadFileTable(def);
}

void ee_iopMain(void) {
    // The tick runs first so that the commands it registers go out in this frame's list.
    SndMain();
    // The previous call must have ended before its reply is copied and its client record is used
    // again.
    WaitMainRpc();
    std::memcpy(&iop_ret, &iop_ret_buf, sizeof iop_ret);
    SendList();
    iop_com_offset = 0;
}

int iopCommandRegister(uint32_t id, const void* payload, int length) {
    // Whole words keep the next id aligned. With length 0 the payload pointer is not read and may
    // be null.
    if (length < 0 || length > IOP_COMMAND_PAYLOAD_MAX || length % 4 != 0) return 0;
    if (iop_com_offset + length > kLastEntryEnd) return 0;
    std::memcpy(iop_com_buf + iop_com_offset, &id, 4);
    if (length > 0) std::memcpy(iop_com_buf + iop_com_offset + 4, payload, size_t(length));
    iop_com_offset += 4 + length;
    return 1;
}

void iopCommandFrameInit(void) { iop_com_offset = 0; }

void SetCDReadMode(int mode) {
    if (iop_com_offset <= kCdModeRoom) iopCommandRegister(IC_CD_MODE, &mode, 4);
}

void WaitMainRpc(void) {
    while (s_main_busy.load()) {
    }
}

int CheckEndPointThrough(int core, int voice) {
    if ((core != 0 && core != 1) || voice < 0 || voice >= IOP_CORE_VOICES) return 0;
    return int((iop_ret.end_point[core] >> voice) & 1u);
}

uint32_t* GetStreamWrkRet(int n) {
    static uint32_t none[2];
    // An index out of range yields a shared dummy pair instead of null. A valid one points into
    // iop_ret, whose contents change with the next ee_iopMain.
    return n >= 0 && n < IOP_STREAMS ? iop_ret.stream[n] : none;
}

uint32_t* GetPCMStreamWrkRet(int n) {
    static uint32_t none[2];
    return n >= 0 && n < IOP_PCM_STREAMS ? iop_ret.pcm[n] : none;
}
