// Feeds arbitrary bytes to the TIM2 uploads as a file (and as a PK4 and a
// PK2 pack) lying at the very end of console memory, so that the file's
// size is exactly the input's: every header, size and offset in it must be
// checked against that size. Each GS upload reads exactly the bytes the
// emulated GS would read; any read outside the input is caught by the
// address sanitizer.
//
// The target compiles game/2d/tim2.cpp, game/file/pack.cpp and
// ps2/libgraph.cpp (include paths: the checkout); the GS upload is
// fuzz/gs_edges.cpp's, console memory and the console packet are replaced
// here. Seeds: fuzz/corpus/tim2_fuzz/. Run with -max_len=4096.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/2d/tim2.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_memory.h"

namespace {

const uint8_t* g_begin;
const uint8_t* g_end;

}  // namespace

extern "C" uint64_t Vantor_Ps2BytesFrom(const void* p) {
    const auto* b = static_cast<const uint8_t*>(p);
    return b >= g_begin && b < g_end ? static_cast<uint64_t>(g_end - b) : 0;
}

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
    // The same bytes taken as a loaded pack of half their length.
    PK4SendVramSized(p, static_cast<uint32_t>(size / 2), 0, -1, -1);
    Tim2PackSend(p, 1, 0, -1, -1);
    GetTex0RegPK(p, 0, 0);
    PK2SendVram(p, 0, -1, -1);
    PK2SendVramOne(p, 1, 0, -1, -1);
    return 0;
}
