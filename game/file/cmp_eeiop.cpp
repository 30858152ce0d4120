// The decode thread of compressed loads. The file-load service hands over
// compressed files already decoded, so the thread record exists but never
// runs: a job is only recorded, waiting returns at once and a cancel
// terminates the idle record.
#include "game/file/cmp.h"

#include <cstdint>

#include "ps2/eekernel.h"

namespace {

constexpr int kWorkSize = 96256;
constexpr int kStackOffset = 90112;
constexpr int kStackSize = kWorkSize - kStackOffset;

struct DecodeThread {
    uint8_t* area = nullptr;
    int data_sema = -1;
    int end_sema = -1;
    int thread = -1;
    int priority = 0;
    CMP_EEIOP_JOB job{};
};

DecodeThread g_decode;

void DecodeThreadEntry(void*) {}

void DrainSema(int id) {
    if (id < 0) return;
    while (Vantor_PollSema(id) == 0) {
    }
}

}  // namespace

int cmp_eeiopGetWrkSize(void) { return kWorkSize; }

void* cmp_eeiopInit(void* area) {
    g_decode.area = static_cast<uint8_t*>(area);

    EeSemaParam sema{};
    sema.maxCount = 255;
    sema.initCount = 0;
    g_decode.data_sema = Vantor_CreateSema(&sema);
    sema.maxCount = 1;
    g_decode.end_sema = Vantor_CreateSema(&sema);

    EeThreadParam param{};
    param.func = DecodeThreadEntry;
    param.stack = g_decode.area + kStackOffset;
    param.stackSize = kStackSize;
    param.initPriority = 1;
    g_decode.thread = Vantor_CreateThread(&param);
    g_decode.priority = param.initPriority;
    return g_decode.area + kWorkSize;
}

CMP_EEIOP_JOB cmp_eeiopCreateDecodeThread(int stored_size, void* destination, int sector, int priority) {
    g_decode.job.type = 2;
    g_decode.job.work = g_decode.area;
    g_decode.job.destination = destination;
    g_decode.job.sector = sector;
    g_decode.job.size = stored_size;
    DrainSema(g_decode.data_sema);
    DrainSema(g_decode.end_sema);
    cmp_eeiopChangePriority(priority);
    return g_decode.job;
}

void cmp_eeiopWaitSema(void) {}

void cmp_eeiopCancel(void) {
    if (g_decode.thread >= 0) Vantor_TerminateThread(g_decode.thread);
    if (g_decode.end_sema >= 0) Vantor_SignalSema(g_decode.end_sema);
}

void cmp_eeiopChangePriority(int priority) {
    g_decode.priority = priority;
    if (g_decode.thread >= 0) Vantor_ChangeThreadPriority(g_decode.thread, priority);
}
