// The game side of the channel to the sound side: the start-up of the file
// and sound system, the per-frame command list sent to the sound side in one
// remote call, the reply record it answers with (seen one frame late), and
// the few queries that cannot wait a frame.
//
// Commands are appended by the game thread only; queries may also come from
// the load queue's thread.
#pragma once

#include <cstdint>

#include "game/iop/iop_com.h"

// The start-up record, filled by the game's system start.
struct EEIOP_DEF {
    void* (*malloc)(int size);  // work memory of the file and sound system
    void (*free)(void* address);
    uint32_t reserved;
    const char* iop_image;    // "cdrom0:\IOPRP300.IMG;1"
    const char* module_list;  // "cdrom0:\MURAIRX.HIL;1"
    const char* module_data;  // "cdrom0:\MURAIRX.DIL;1"
    uint32_t media_mode;      // 2: DVD
    int32_t load_queue_size;  // 50
    int32_t bank_slots;       // 40
    int32_t auto_stream_slots;  // 10
    int32_t auto_bd_slots;      // 5
    uint32_t stream_priority;   // 1
    uint32_t bank_priority;     // 5
    uint32_t decode_while_loading;  // 1
    uint32_t reboot;                // 1
    uint32_t spu_heap_start;  // 0x5010
    uint32_t spu_heap_size;   // 0x1FAFF0
    const char* root_path;        // "host0:"
    const char* file_table_path;  // "cdrom0:\MURA3.FHD;1"
    const char* image_name;       // "IMG_BD.BIN"; null or empty: none
};

// The game's copy of the sound side's reply, taken at the start of each send.
extern IOP_RET iop_ret;

// 1 on success, 0 when the sound side cannot be reached or the file table
// cannot be opened or read.
int ee_iopInit(EEIOP_DEF* def);
int ee_iopGetNeedSize(EEIOP_DEF* def);
void* ee_iopMalloc(int size);
void ee_iopFree(void* address);
// Once per frame: the sound front end's tick, then the frame's list goes out.
void ee_iopMain(void);

// Appends a command with 0 to 60 payload bytes (a multiple of 4); 1 when
// appended, 0 when the list has no room (the command is lost).
int iopCommandRegister(uint32_t id, const void* payload, int length);
void iopCommandFrameInit(void);
void SetCDReadMode(int mode);
void WaitMainRpc(void);
// Not 0 when the sound side reported the voice in the stop block.
int CheckEndPointThrough(int core, int voice);
// The reply words of disc stream n (state, value) and PCM stream n (state, 0).
uint32_t* GetStreamWrkRet(int n);
uint32_t* GetPCMStreamWrkRet(int n);

// Queries (ee_iop_q).
int ee_iopQueryInit(void);
void ReqQueryLoadCancel(void);
void ReqQuerySPUTransCoreGet(int* out);
void ReqQuerySPUTransCoreRelease(int channel);
void QueryFileSize(int file, int* out);

namespace VantorEeIopTest {
// The list being collected and its write offset.
const uint8_t* CommandList();
int CommandOffset();
}  // namespace VantorEeIopTest
