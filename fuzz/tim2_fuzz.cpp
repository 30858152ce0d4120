// Feeds arbitrary bytes to the TIM2 uploads as a file (and as a PK4 and a
// PK2 pack) lying at the very end of console memory, so that the file's
// size is exactly the input's: every header, size and offset in it must be
// checked against that size. Each GS upload reads exactly the bytes the
// emulated GS would read; any read outside the input is caught by the
// address sanitizer.
//
// The target compiles game/2d/tim2.cpp, game/file/pack.cpp and
// ps2/libgraph.cpp (include paths: the checkout); console memory, the GS
// upload and the console packet are replaced here. Seeds:
// fuzz/corpus/tim2_fuzz/. Run with -max_len=4096.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/2d/tim2.h"
#include "ps2/gs_memory.h"
#include "ps2/gs_upload.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_memory.h"

namespace {

const uint8_t* g_begin;
const uint8_t* g_end;
volatile uint8_t g_sink;

}  // namespace

extern "C" uint64_t Vantor_Ps2BytesFrom(const void* p) {
    const auto* b = static_cast<const uint8_t*>(p);
    return b >= g_begin && b < g_end ? static_cast<uint64_t>(g_end - b) : 0;
}

namespace Vantor::GS {
int64_t TextureByteSize(int psm, int64_t w, int64_t h) {
    switch (psm) {
    case 0: case 48: return 4 * w * h;
    case 1: case 49: return 3 * w * h;
    case 2: case 10: case 50: case 58: return 2 * w * h;
    case 19: case 27: return w * h;
    case 20: case 36: case 44: return (w * h + 1) / 2;
    default: return 0;
    }
}
}  // namespace Vantor::GS

extern "C" void Vantor_GsUpload(const sceGsLoadImage* image, const void* pixels) {
    const auto psm = static_cast<int>(image->bitbltbuf.DPSM);
    const int64_t bytes = Vantor::GS::TextureByteSize(psm, image->trxreg.RRW, image->trxreg.RRH);
    const auto* p = static_cast<const uint8_t*>(pixels);
    uint8_t sum = 0;
    for (int64_t i = 0; i < bytes; ++i) sum = static_cast<uint8_t>(sum + p[i]);
    g_sink = sum;
}

extern "C" void Vantor_GsStore(const sceGsStoreImage*, void*) {}

void G2dLoadImagePacket(const sceGsLoadImage*, const void*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A private copy, so that the end of the input is the end of a heap block.
    std::vector<uint8_t> file(data, data + size);
    g_begin = file.data();
    g_end = file.data() + file.size();
    const void* p = file.empty() ? nullptr : file.data();
    if (!p) return 0;
    Tim2GetFirstPicture(p);
    MakeTim2SendPacket_3Dpkt(p, 0, -1, -1);
    MakeTim2Direct(p, 0x100, 0x200);
    MakeClutDirect(p, 0x100, -1);
    GetTex0RegTM(p, 0x40);
    MakeTim2SendPacket_Mono(p, p, 0, -1, -1);
    PK4SendVram(p, 0, -1, -1);
    Tim2PackSend(p, 1, 0, -1, -1);
    GetTex0RegPK(p, 0, 0);
    PK2SendVram(p, 0, -1, -1);
    PK2SendVramOne(p, 1, 0, -1, -1);
    return 0;
}
