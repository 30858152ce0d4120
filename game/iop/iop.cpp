// The sound side's entry and its command service: start() registers the
// per-frame command service; each received list is executed entry by entry
// and answered with the reply record. Also the query service and the two SPU
// transfer channels every transfer into sound memory goes through.
#include "game/iop/iop.h"

#include "ps2/iop_host.h"
#include "ps2/libcdvd.h"
#include "ps2/libsd.h"
#include "ps2/sifrpc.h"
#include "vantor/vantor_log.h"

#include <cstring>

namespace {

alignas(16) uint8_t iop_receive_buffer[IOP_COMMAND_LIST_BYTES];
alignas(16) uint8_t iop_query_buffer[IOP_COMMAND_LIST_BYTES];
// Static, because iopCommandQuery returns its address and the reply is sent after the handler has
// returned.
alignas(16) uint32_t iop_query_result[IOP_COMMAND_LIST_BYTES / 4];
alignas(16) IOP_RET iop_ret_buf;
IOP_RET* pIopRet16;

// The RPC library links these records into its own lists, so they must stay in place for as long
// as the services exist.
RpcQueueRecord s_queue_main;
RpcQueueRecord s_queue_query;
RpcServeRecord s_serve_main;
RpcServeRecord s_serve_query;

// Counts the free transfer channels, while s_trans_free tells which ones they are. A channel is
// marked free before the semaphore is signalled, so whoever gets past the wait finds one to take.
int s_trans_sema = -1;
// One per channel, signalled by the transfer interrupt and waited for in WaitSPUTransEnd.
int s_trans_end_sema[2] = {-1, -1};
int s_trans_free[2] = {1, 1};

const char* DiskTypeText(int type) {
    switch (type) {
    case 0: return "Disk Type= No Disc\n";
    case 1: return "Working\n";
    case 16: return "Disk Type= PlayStation CD\n";
    case 17: return "Disk Type= PlayStation CD with CDDA\n";
    case 18: return "Disk Type= PlayStation2 CD\n";
    case 19: return "Disk Type= PlayStation2 CD with CDDA\n";
    case 20: return "Disk Type= PlayStation2 DVD\n";
    case 253: return "Disk Type= CD-DA\n";
    case 254: return "Disk Type= DVD video\n";
    case 255: return "Disk Type= IllgalMedia\n";
    default: return "Disk Type= OTHER DISK\n";
    }
}

// Command 1: the services behind the command service.
void IopServiceStart() {
    IopCdSetMode(0);
    IopPrintFreeMemory("after rpc_query");
    // The queue is tied to the calling thread and set up before iopCommandQuery is registered on
    // it. Queries have their own queue and buffer, apart from the command lists.
    sceSifSetRpcQueue(&s_queue_query, Vantor_IopGetThreadId());
    sceSifRegisterRpc(&s_serve_query, IOP_RPC_QUERY, iopCommandQuery, iop_query_buffer, nullptr, nullptr,
                      &s_queue_query);
    Vantor_LogPrintf("SubRpc iop_receive_buffer = %x\n", unsigned(uintptr_t(iop_query_buffer)));
    sceSifRpcLoop(&s_queue_query);
    CreateRPCLoadThread();
    CreateRPCLoadStmThread();
    IopCdInit();
}

// Views the payload in place without a copy. The pointer is good only while the command executes,
// since the next list is received into the same buffer; a handler must copy what it wants to keep.
template <typename T>
const T* As(const uint8_t* payload) {
    return reinterpret_cast<const T*>(payload);
}

// Copies the bytes, so the payload needs no particular alignment.
int32_t I32(const uint8_t* payload) {
    int32_t v;
    std::memcpy(&v, payload, 4);
    return v;
}

// Relies on iopCommand having checked that the whole payload lies inside the list. A new command
// needs a case here and, if it carries data, its size in IopCommandPayloadSize.
void Execute(uint32_t id, const uint8_t* p) {
    switch (id) {
    case IC_START: IopServiceStart(); break;
    case IC_CD_SEARCH: IopCdSearch(reinterpret_cast<const char*>(p)); break;
    case IC_CD_MODE: IopCdSetMode(uint32_t(I32(p))); break;
    case IC_SND_INIT: iopSndInit(As<IOP_SND_INIT>(p)); break;
    case IC_SND_EFFECT: iopSndSetEffect(As<IOP_SND_EFFECT>(p)); break;
    case IC_VOICE_STOP: SndVoiceStop(As<IOP_VOICE_STOP>(p)); break;
    case IC_VOICE_LOOP: SndVoiceLoopSet(As<IOP_VOICE_LOOP>(p)); break;
    case IC_STREAM_CREATE: StreamCreate(); break;
    case IC_STREAM_RELEASE: StreamRelease(); break;
    case IC_STREAM_START: StreamStart(As<IOP_STREAM_START>(p)); break;
    case IC_STREAM_PLAY: StreamPlay(As<IOP_STREAM_PLAY>(p)); break;
    case IC_STREAM_STOP: StreamStop(I32(p)); break;
    case IC_STREAM_ABORT: StreamAbort(I32(p)); break;
    case IC_STREAM_PAUSE: StreamPause(I32(p)); break;
    case IC_STREAM_RESTART: StreamRestart(I32(p)); break;
    case IC_STREAM_VOL: StreamVolSet(As<IOP_STREAM_VOL>(p)); break;
    case IC_STREAM_PITCH: StreamPitchSet(As<IOP_STREAM_PITCH>(p)); break;
    case IC_BUF_PLAY: SoundBufferPlay(As<IOP_BUF_PLAY>(p)); break;
    case IC_BUF_STOP: SoundBufferStop(As<IOP_BUF_VOICE>(p)); break;
    case IC_BUF_PAUSE: SoundBufferPause(As<IOP_BUF_VOICE>(p)); break;
    case IC_BUF_RESTART: SoundBufferRestart(As<IOP_BUF_VOICE>(p)); break;
    case IC_BUF_VOL: SoundBufferSetVol(As<IOP_BUF_VOL>(p)); break;
    case IC_BUF_PITCH: SoundBufferSetPitch(As<IOP_BUF_PITCH>(p)); break;
    case IC_PCM_CREATE: PCMStreamCreate(); break;
    case IC_PCM_INIT: PCMStreamInit(I32(p)); break;
    case IC_PCM_START: PCMStreamStart(As<IOP_PCM_START>(p)); break;
    case IC_PCM_PLAY: PCMStreamPlay(As<IOP_PCM_VOL>(p)); break;
    case IC_PCM_STOP: PCMStreamStop(I32(p)); break;
    case IC_PCM_PAUSE: PCMStreamPause(I32(p)); break;
    case IC_PCM_RESTART: PCMStreamRestart(I32(p)); break;
    case IC_PCM_VOL: PCMStreamVolSet(As<IOP_PCM_VOL>(p)); break;
    default: break;
    }
}

}  // namespace

// Gives the bytes that follow an entry's id, which is how iopCommand finds the next entry: a
// stream stop takes 4 + 4 = 8 bytes. A wrong size makes it read payload as command ids. Commands
// without data and unknown ids give 0, so only their id is skipped.
int IopCommandPayloadSize(uint32_t id) {
    switch (id) {
    case IC_CD_SEARCH: return 16;
    case IC_CD_MODE: return 4;
    case IC_SND_INIT: return sizeof(IOP_SND_INIT);
    case IC_SND_EFFECT: return sizeof(IOP_SND_EFFECT);
    case IC_VOICE_STOP: return sizeof(IOP_VOICE_STOP);
    case IC_VOICE_LOOP: return sizeof(IOP_VOICE_LOOP);
    // StreamRelease takes no argument, but the entry still carries 4 bytes that have to be stepped
    // over.
    case IC_STREAM_RELEASE: return 4;
    case IC_STREAM_START: return sizeof(IOP_STREAM_START);
    case IC_STREAM_PLAY: return sizeof(IOP_STREAM_PLAY);
    case IC_STREAM_STOP:
    case IC_STREAM_ABORT:
    case IC_STREAM_PAUSE:
    case IC_STREAM_RESTART: return 4;
    case IC_STREAM_VOL: return sizeof(IOP_STREAM_VOL);
    case IC_STREAM_PITCH: return sizeof(IOP_STREAM_PITCH);
    case IC_BUF_PLAY: return sizeof(IOP_BUF_PLAY);
    case IC_BUF_STOP:
    case IC_BUF_PAUSE:
    case IC_BUF_RESTART: return sizeof(IOP_BUF_VOICE);
    case IC_BUF_VOL: return sizeof(IOP_BUF_VOL);
    case IC_BUF_PITCH: return sizeof(IOP_BUF_PITCH);
    case IC_PCM_INIT: return 4;
    case IC_PCM_START: return sizeof(IOP_PCM_START);
    case IC_PCM_PLAY: return sizeof(IOP_PCM_VOL);
    case IC_PCM_STOP:
    case IC_PCM_PAUSE:
    case IC_PCM_RESTART: return 4;
    case IC_PCM_VOL: return sizeof(IOP_PCM_VOL);
    default: return 0;
    }
}

// This is the record iopCommand answers with, so whatever is written here goes out with the next
// reply.
IOP_RET* IopRetBuffer(void) { return &iop_ret_buf; }

// The low word goes first: 0x0000000200000001 is stored as 1, then 2. A stream number out of range
// is ignored.
void SetStreamRet(int stream, uint64_t state_value) {
    if (stream < 0 || stream >= IOP_STREAMS) return;
    iop_ret_buf.stream[stream][0] = uint32_t(state_value);
    iop_ret_buf.stream[stream][1] = uint32_t(state_value >> 32);
}

void SetPCMStreamRet(int stream, uint32_t state) {
    if (stream < 0 || stream >= IOP_PCM_STREAMS) return;
    iop_ret_buf.pcm[stream][0] = state;
    iop_ret_buf.pcm[stream][1] = 0;
}

void SetEndVoices(int core, uint32_t mask) {
    if (core == 0 || core == 1) iop_ret_buf.end_point[core] = mask;
}

int IopCreateSema(int initial, int max_count) {
    IopSemaParam param{};
    param.initCount = initial;
    param.maxCount = max_count;
    return Vantor_IopCreateSema(&param);
}

// Thread 0 stands for the calling thread. Its option word is returned as a pointer, or null when
// the status cannot be read.
void* IopThreadOption(void) {
    IopThreadInfo info{};
    return Vantor_IopReferThreadStatus(0, &info) == 0 ? reinterpret_cast<void*>(info.option) : nullptr;
}

void IopPrintFreeMemory(const char* tag) {
    const int total = Vantor_IopQueryTotalFreeMemSize();
    Vantor_LogPrintf("IOP system memory  0x%x(%d) byte free, Max free block size 0x%x [%s]\n", unsigned(total), total,
                     unsigned(Vantor_IopQueryMaxFreeMemSize()), tag);
}

extern "C" int start(void) {
    sceSifInitRpc(0);
    // Two tokens for two channels, matching the two free flags set next. The semaphores must exist
    // before the command service is registered, since commands may need transfers.
    s_trans_sema = IopCreateSema(2, 2);
    s_trans_free[0] = s_trans_free[1] = 1;
    s_trans_end_sema[0] = IopCreateSema(0, 0);
    s_trans_end_sema[1] = IopCreateSema(0, 0);
    MyTransEEInit();
    IopPrintFreeMemory("after rpc_main");
    FrameInitVoices();
    Vantor_LogPrintf("%s", DiskTypeText(sceCdGetDiskType()));
    IopPrintFreeMemory("after start");
    Vantor_LogPrintf("iop_receive_buffer main = %x\n", unsigned(uintptr_t(iop_receive_buffer)));
    Vantor_IopEnableIntr(36);
    Vantor_IopEnableIntr(40);
    Vantor_IopEnableIntr(9);
    sceSifSetRpcQueue(&s_queue_main, Vantor_IopGetThreadId());
    sceSifRegisterRpc(&s_serve_main, IOP_RPC_COMMAND, iopCommand, iop_receive_buffer, nullptr, nullptr,
                      &s_queue_main);
    // Polls until the drive reports 2, pausing half a second between tries, as the delay is in
    // microseconds. If the delay fails, start returns without ever entering the command loop.
    while (sceCdDiskReady(1) != 2) {
        if (Vantor_IopDelayThread(500000) < 0) return 0;
        Vantor_LogPrintf("DiskReady DAME\n");
    }
    Vantor_LogPrintf("OK\n");
    pIopRet16 = &iop_ret_buf;
    Vantor_LogPrintf("(int)pIopRet16 = 0x%x\n", unsigned(uintptr_t(pIopRet16)));
    sceSifRpcLoop(&s_queue_main);
    return 0;
}

void* iopCommand(uint32_t, void* buffer, int size) {
    // Runs once per received list, before its commands, so an empty list counts too.
    IopCdWatchdogTick();
    const auto* list = static_cast<const uint8_t*>(buffer);
    int pos = 0;
    // Makes sure a whole id can be read. A null or empty list skips the loop but still gets the
    // voice update and a full reply.
    while (list && pos + 4 <= size) {
        uint32_t id;
        std::memcpy(&id, list + pos, 4);
        if (id == IC_END) break;
        const int payload = IopCommandPayloadSize(id);
        // An entry cut off by the end of the buffer is not executed and ends the list.
        if (pos + 4 + payload > size) break;
        Execute(id, list + pos + 4);
        pos += 4 + payload;
    }
    // Comes after the commands and before the addresses are read, so the reply reflects what this
    // list has changed.
    FrameWrkVoices();
    for (int core = 0; core < 2; ++core) {
        for (int v = 0; v < IOP_CORE_VOICES; ++v) {
            const uint16_t id = uint16_t(core | SD_VOICE(v));
            // Voices are stored core by core: core 1 begins at index IOP_CORE_VOICES.
            iop_ret_buf.nax[core * IOP_CORE_VOICES + v] = sceSdGetAddr(id | SD_VA_NAX);
            iop_ret_buf.lsax[core * IOP_CORE_VOICES + v] = sceSdGetAddr(id | SD_VA_LSAX);
        }
    }
    return &iop_ret_buf;
}

void* iopCommandQuery(uint32_t function, void* buffer, int size) {
    // Clears the previous answer, so functions that return nothing and unknown ones reply with
    // zeros.
    std::memset(iop_query_result, 0, sizeof iop_query_result);
    switch (function) {
    case IQ_FILE_SIZE: iop_query_result[0] = uint32_t(IopCdFileEnd()); break;
    case IQ_LOAD_CANCEL: ClearLoadReq(); break;
    case IQ_TRANS_CORE_GET: {
        const int channel = WaitSpuTransSema();
        // The requester now owns the channel until it sends the release query. Without removing
        // the handler, the end of its first transfer would give the channel back while it is still
        // in use.
        if (channel == 0 || channel == 1) sceSdSetTransIntrHandler(channel, nullptr, nullptr);
        iop_query_result[0] = uint32_t(channel);
        break;
    }
    case IQ_TRANS_CORE_RELEASE: {
        // Stays -1 when the request is too short to hold a channel number, and the test below then
        // rejects it.
        int32_t channel = -1;
        if (buffer && size >= 4) std::memcpy(&channel, buffer, 4);
        if (channel != 0 && channel != 1) break;
        // Waits for the running transfer to finish. The handler goes back before the channel is
        // freed, because the next taker may start a transfer at once.
        sceSdVoiceTransStatus(int16_t(channel), 1);
        sceSdSetTransIntrHandler(channel, _intr_SignalTransCore, nullptr);
        SignalSpuTransSema(channel);
        break;
    }
    default: break;
    }
    return iop_query_result;
}

// Takes a channel, blocking while both are in use: the first caller gets 0, the second 1, and a
// third waits for a release. A result of 2 means no channel was taken, and IopSpuTransOn ignores
// it.
int WaitSpuTransSema(void) {
    Vantor_IopWaitSema(s_trans_sema);
    int state;
    // The transfer interrupt also writes the free flags, so finding and claiming a channel must
    // not be interrupted.
    Vantor_IopCpuSuspendIntr(&state);
    int channel = 2;
    if (s_trans_free[0])
        channel = 0;
    else if (s_trans_free[1])
        channel = 1;
    if (channel < 2) s_trans_free[channel] = 0;
    Vantor_IopCpuResumeIntr(state);
    return channel;
}

void SignalSpuTransSema(int channel) {
    if (channel != 0 && channel != 1) return;
    // The flag must be set before the signal, or a woken waiter could find no free channel and
    // come back with 2.
    s_trans_free[channel] = 1;
    Vantor_IopSignalSema(s_trans_sema);
}

// Called at the end of a transfer: frees the channel, then wakes the thread waiting for the data.
// Code that uses IopSpuTransOn must therefore not call SignalSpuTransSema as well, or the channel
// would be counted free twice.
int _intr_SignalTransCore(int channel, void*) {
    if (channel != 0 && channel != 1) return 0;
    s_trans_free[channel] = 1;
    Vantor_IopSignalSema(s_trans_sema);
    Vantor_IopSignalSema(s_trans_end_sema[channel]);
    return 1;
}

// Uses up one end signal, so call it once per transfer started with _intr_SignalTransCore
// installed; without that handler nothing would wake it.
void WaitSPUTransEnd(int channel) {
    if (channel == 0 || channel == 1) Vantor_IopWaitSema(s_trans_end_sema[channel]);
}

// Expects a channel already taken with WaitSpuTransSema. After a transfer has started, it returns
// only when the data has arrived, so the source must stay unchanged until then.
void IopSpuTransOn(int channel, const void* source, uint32_t sound_address, uint32_t size) {
    if (channel != 0 && channel != 1) return;
    // Installed before the transfer starts, as a short one could otherwise end before the handler
    // is in place.
    sceSdSetTransIntrHandler(channel, _intr_SignalTransCore, nullptr);
    // A negative result means the transfer was not accepted; it is tried again after a short
    // delay.
    while (sceSdVoiceTrans(int16_t(channel), 0, static_cast<uint8_t*>(const_cast<void*>(source)), sound_address,
                           size) < 0) {
        Vantor_LogPrintf("cannot trans core[%d]\n", channel);
        if (Vantor_IopDelayThread(100) < 0) return;
    }
    WaitSPUTransEnd(channel);
}

// Has no release of its own, because the interrupt at the end of the transfer gives the channel
// back. Two threads can transfer at once and a third waits.
void IopSpuTrans(const void* source, uint32_t sound_address, uint32_t size) {
    IopSpuTransOn(WaitSpuTransSema(), source, sound_address, size);
}
