// Queries to the sound side that cannot wait a frame: cancel the current
// load, and take or give back an SPU transfer channel. One query at a time,
// from any EE thread.
#include "game/sound/ee_iop.h"

#include "ps2/eekernel.h"
#include "ps2/sifrpc.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_prim.h"

#include <cstring>

namespace {

constexpr int kBindTries = 100;

alignas(16) uint32_t s_query_arg[IOP_COMMAND_LIST_BYTES / 4];
alignas(16) uint32_t s_query_result[IOP_COMMAND_LIST_BYTES / 4];
RpcClientRecord s_query_client;
int s_query_sema = -1;

uint32_t Query(uint32_t function, int32_t argument) {
    if (s_query_sema < 0) return 0;
    Vantor_WaitSema(s_query_sema);
    s_query_arg[0] = uint32_t(argument);
    s_query_result[0] = 0;
    Vantor_FlushCache(0);
    sceSifCallRpc(&s_query_client, function, 0, s_query_arg, 4, s_query_result, 16, nullptr, nullptr);
    const uint32_t answer = s_query_result[0];
    Vantor_SignalSema(s_query_sema);
    return answer;
}

}  // namespace

int ee_iopQueryInit(void) {
    if (s_query_sema < 0) {
        EeSemaParam param{};
        param.initCount = 1;
        param.maxCount = 1;
        s_query_sema = Vantor_CreateSema(&param);
    }
    // The query service registers itself while the sound side starts; it is
    // there at once unless the sound side is switched off.
    for (int i = 0; i < kBindTries; ++i) {
        sceSifBindRpc(&s_query_client, IOP_RPC_QUERY, 0);
        if (s_query_client.server) return 1;
        Vantor_Sleep(1);
    }
    Vantor_LogPrintf("***ERR!! the sound side's query service cannot be bound\n");
    return 0;
}

void ReqQueryLoadCancel(void) { Query(IQ_LOAD_CANCEL, 0); }

void ReqQuerySPUTransCoreGet(int* out) {
    const uint32_t channel = Query(IQ_TRANS_CORE_GET, 0);
    if (out) *out = int(channel);
}

void ReqQuerySPUTransCoreRelease(int channel) { Query(IQ_TRANS_CORE_RELEASE, channel); }

void QueryFileSize(int, int*) {}
