// PCM streams: raw 16-bit data streamed from the data image into a sound
// core's block-transfer input. A read thread fills a 128 KiB ring of 1 KiB
// slots that the block transfer plays in a loop, refilling each half once the
// position being heard has moved on to the other half.
#include "game/iop/iop.h"

#include "ps2/iop_host.h"
#include "ps2/libsd.h"
#include "vantor/vantor_log.h"

#include <cstring>

namespace {

constexpr int kSlotBytes = 1024;
constexpr int kSlots = 128;
constexpr int kHalfSlots = kSlots / 2;
constexpr int kRingBytes = kSlotBytes * kSlots;
constexpr int kSectorBytes = 2048;
constexpr int kZeroBytes = 4096;
constexpr uint32_t kInputArea = 0x4000;
constexpr uint16_t kBlockLoopMode = 16;
constexpr int kPollUs = 1000;

constexpr uint32_t kPlay = 1 << 0;
constexpr uint32_t kStopReq = 1 << 1;
constexpr uint32_t kInUse = 1 << 2;

struct PCM_STREAM_WRK {
    uint32_t status;
    char name[16];
    int channel = -1;
    int thread = -1;
    uint32_t sector;
    uint32_t size;
    int slot_size;
    uint8_t* ring;
    int slot_count;
    int write_index;
    int16_t reserved;
    uint16_t vol_l, vol_r;
    int id;
    int sema = -1;
    uint32_t stop_pos;
    uint8_t phase;
    int transferring;
    int half_waits;
};

PCM_STREAM_WRK s_pcm[IOP_PCM_STREAMS];
bool s_created;

PCM_STREAM_WRK* Wrk(int stream) { return stream >= 0 && stream < IOP_PCM_STREAMS ? &s_pcm[stream] : nullptr; }

int SignalHalf(int, void* argument) {
    Vantor_IopSignalSema(static_cast<PCM_STREAM_WRK*>(argument)->sema);
    return 1;
}

bool Stopped(const PCM_STREAM_WRK* w) { return (w->status & kStopReq) || Vantor_IopHostShouldShutdown(); }

void ApplyVolume(const PCM_STREAM_WRK* w) {
    sceSdSetParam(uint16_t(w->channel | SD_P_BVOLL), w->vol_l);
    sceSdSetParam(uint16_t(w->channel | SD_P_BVOLR), w->vol_r);
}

// Reads up to 64 slots at the write index (fewer at the file or ring end);
// the bytes past the file's end are silence. Returns the sectors read.
uint32_t ReadHalf(PCM_STREAM_WRK* w, uint32_t& position) {
    const uint32_t total = (w->size + kSectorBytes - 1) / kSectorBytes;
    const int room = kSlots - w->write_index < kHalfSlots ? kSlots - w->write_index : kHalfSlots;
    uint32_t sectors = uint32_t(room) * kSlotBytes / kSectorBytes;
    if (position >= total) return 0;
    if (sectors > total - position) sectors = total - position;
    uint8_t* into = w->ring + w->write_index * kSlotBytes;
    iopReqRead(w->sector + position, sectors, into);
    const uint64_t end = uint64_t(position + sectors) * kSectorBytes;
    if (end > w->size) {
        const uint32_t extra = uint32_t(end - w->size);
        std::memset(into + sectors * kSectorBytes - extra, 0, extra);
    }
    w->write_index = (w->write_index + int(sectors) * kSectorBytes / kSlotBytes) % kSlots;
    position += sectors;
    return sectors;
}

int PlayingHalf(const PCM_STREAM_WRK* w) {
    const uint32_t at = sceSdBlockTransStatus(int16_t(w->channel), 0) - uint32_t(uintptr_t(w->ring));
    return at < uint32_t(kRingBytes) ? int(at / (kRingBytes / 2)) : 0;
}

// Waits until the half being heard has been played out; false on a stop.
// The block transfer signals only its start, so the position being heard is
// watched instead.
bool WaitHalf(PCM_STREAM_WRK* w) {
    ++w->half_waits;
    const int half = PlayingHalf(w);
    while (PlayingHalf(w) == half)
        if (Stopped(w) || Vantor_IopDelayThread(kPollUs) < 0) return false;
    return true;
}

void PCMStreamReadThread() {
    auto* w = static_cast<PCM_STREAM_WRK*>(IopThreadOption());
    if (!w) return;
    auto* zero = static_cast<uint8_t*>(Vantor_IopAllocSysMemory(1, kZeroBytes, nullptr));
    while (Vantor_IopPollSema(w->sema) == w->sema) {
    }
    const uint32_t total = (w->size + kSectorBytes - 1) / kSectorBytes;
    uint32_t position = 0;
    ReadHalf(w, position);
    for (bool first = true; !Stopped(w); first = false) {
        ReadHalf(w, position);
        if (first) {
            w->channel = WaitSpuTransSema();
            SetPCMStreamRet(w->id, 3);
            while (!(w->status & kPlay) && !Stopped(w))
                if (Vantor_IopSleepThread() < 0) break;
            if (Stopped(w)) break;
            sceSdSetTransIntrHandler(w->channel, SignalHalf, w);
            sceSdBlockTrans(int16_t(w->channel), kBlockLoopMode, w->ring, kRingBytes);
            ApplyVolume(w);
            w->transferring = 1;
            Vantor_IopPollSema(w->sema);
        }
        if (position >= total) {
            // Silence after the last data, up to the end of the half it
            // lies in; the other half is still being heard.
            while (w->write_index % kHalfSlots != 0) {
                std::memset(w->ring + w->write_index * kSlotBytes, 0, kSlotBytes);
                w->write_index = (w->write_index + 1) % kSlots;
            }
            if (WaitHalf(w)) WaitHalf(w);
            break;
        }
        if (!WaitHalf(w)) break;
    }
    if (w->transferring) {
        const uint32_t at = uint32_t(sceSdBlockTrans(int16_t(w->channel), SD_TRANS_MODE_STOP, nullptr, 0));
        w->stop_pos = at - uint32_t(uintptr_t(w->ring));
        w->transferring = 0;
    }
    if (w->channel == 0 || w->channel == 1) {
        // The zero write gives the channel back through its transfer-end handler.
        if (zero)
            IopSpuTransOn(w->channel, zero, kInputArea, kZeroBytes);
        else
            SignalSpuTransSema(w->channel);
        sceSdSetTransIntrHandler(w->channel, _intr_SignalTransCore, nullptr);
    }
    w->channel = -1;
    Vantor_IopFreeSysMemory(zero);
    Vantor_IopFreeSysMemory(w->ring);
    w->ring = nullptr;
    SetPCMStreamRet(w->id, 5);
}

// Pause and stop record their request; the reader acts on a stop only.
void SetPausePhase(PCM_STREAM_WRK* w) { w->phase = (w->phase == 2 || w->phase == 3) ? 2 : 1; }

}  // namespace

namespace VantorIopPcmTest {
// Read under the run lock, which the reader thread holds while it counts.
int HalfWaits(int stream) {
    Vantor_IopBklEnter();
    const int waits = Wrk(stream) ? Wrk(stream)->half_waits : 0;
    Vantor_IopBklLeave();
    return waits;
}
}  // namespace VantorIopPcmTest

void PCMStreamCreate(void) {
    for (int i = 0; i < IOP_PCM_STREAMS; ++i) {
        PCM_STREAM_WRK* w = &s_pcm[i];
        Vantor_LogPrintf("pcm_stream create\n");
        if (!s_created) {
            IopThreadParam param{};
            param.option = w;
            param.thread = PCMStreamReadThread;
            param.stackSize = 2048;
            param.priority = 14;
            w->thread = Vantor_IopCreateThread(&param);
            w->sema = IopCreateSema(0, 0);
        }
        w->id = i;
        w->ring = nullptr;
        w->channel = -1;
        SetPCMStreamRet(i, 0);
    }
    s_created = true;
}

void PCMStreamInit(int stream) {
    PCM_STREAM_WRK* w = Wrk(stream);
    if (!w) return;
    Vantor_LogPrintf("wrk->id = %d is Initialized\n", w->id);
    w->status &= ~kInUse;
    w->phase = 0;
    SetPCMStreamRet(w->id, 0);
}

void PCMStreamStart(const IOP_PCM_START* p) {
    PCM_STREAM_WRK* w = Wrk(p->stream);
    if (!w || !s_created) return;
    Vantor_LogPrintf("wrk->id = %d is Started\n", w->id);
    if (w->status & kInUse) {
        Vantor_LogPrintf("Illegal!! PCMStreamWrk Is Used\n");
        return;
    }
    w->channel = -1;
    w->status = kInUse;
    SetPCMStreamRet(w->id, 2);
    w->sector = p->sector;
    w->size = p->size;
    w->reserved = p->reserved;
    w->slot_size = kSlotBytes;
    w->slot_count = kSlots;
    w->write_index = 0;
    for (;;) {
        w->ring = static_cast<uint8_t*>(Vantor_IopAllocSysMemory(1, kRingBytes, nullptr));
        if (w->ring) break;
        Vantor_LogPrintf("PCMPCMStreamStart() cannot get memory\n");
        if (Vantor_IopDelayThread(500000) < 0) return;
    }
    Vantor_LogPrintf("Start pcm_stream_read Thread!   alloc mem[%x]\n", unsigned(uintptr_t(w->ring)));
    if (Vantor_IopStartThread(w->thread, nullptr) < 0) {
        Vantor_LogPrintf("iop: pcm stream %d reader still busy\n", w->id);
        Vantor_IopFreeSysMemory(w->ring);
        w->ring = nullptr;
        SetPCMStreamRet(w->id, 5);
    }
}

void PCMStreamPlay(const IOP_PCM_VOL* p) {
    PCM_STREAM_WRK* w = Wrk(p->stream);
    if (!w) return;
    if (w->size % kSlotBytes != 0) Vantor_LogPrintf("File[%s] Size Is Illegal\n", w->name);
    w->vol_l = w->vol_r = p->vol;
    w->status |= kPlay;
    Vantor_LogPrintf("play_ok\n");
    Vantor_IopWakeupThread(w->thread);
}

void PCMStreamStop(int stream) {
    PCM_STREAM_WRK* w = Wrk(stream);
    if (!w) return;
    w->status |= kStopReq;
    SetPausePhase(w);
    Vantor_IopWakeupThread(w->thread);
}

void PCMStreamPause(int stream) {
    if (PCM_STREAM_WRK* w = Wrk(stream)) SetPausePhase(w);
}

void PCMStreamRestart(int stream) {
    PCM_STREAM_WRK* w = Wrk(stream);
    if (w) w->phase = (w->phase == 2 || w->phase == 3) ? 3 : 0;
}

void PCMStreamVolSet(const IOP_PCM_VOL* p) {
    PCM_STREAM_WRK* w = Wrk(p->stream);
    if (!w) return;
    w->vol_l = w->vol_r = p->vol;
    // A running transfer takes the new volume at once, so that fades are heard.
    if (w->transferring) ApplyVolume(w);
}
