// Feeds arbitrary bytes to the "phf" reader as one package of exactly that
// size and sets up a layout texture table over it: every entry is read by
// index and by name, every member named "<name>.tm2" is taken by the
// texture-load hook, selected (which uploads it) and read texel by texel.
// Nothing may be read outside the package; an upload must find its pixels
// and colour table inside it.
//
// The target compiles game/file/phf.cpp and game/2d/BpTex.cpp (include paths:
// the checkout and SDL3's headers); the layout error report, the game log,
// the package being set up, the TIM2 uploads and the GS register cache are
// replaced here by checks. Seeds: fuzz/corpus/phf_fuzz/, written by
// fuzz/corpus/make_phf_seeds.py. Run with -max_len=4096.
#include "game/2d/BpCtl.h"
#include "game/2d/BpTex.h"
#include "game/2d/tim2.h"
#include "game/file/phf.h"
#include "game/graph3d/gs_reg.h"
#include "vantor/vantor_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const uint8_t* g_begin;
const uint8_t* g_end;

void Inside(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    if (b < g_begin || b > g_end || n > static_cast<size_t>(g_end - b)) std::abort();
}

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint16_t U16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

}  // namespace

void B2dErrPrint(int, const char* source, int, int) {
    if (!source) std::abort();
}
extern "C" int Vantor_LogPrintf(const char* fmt, ...) { return fmt ? 0 : -1; }
void* BpGetLoadPack() { return const_cast<uint8_t*>(g_begin); }
uint32_t BpGetLoadPackSize() { return static_cast<uint32_t>(g_end - g_begin); }
int SetGsRegsCached(const GS_REG_SET* regs, int count, int) { return regs && count > 0; }

void* Tim2GetFirstPicture(const void* tim2) {
    auto* p = static_cast<uint8_t*>(const_cast<void*>(tim2));
    Inside(p, 16);
    return p[5] == 0 ? p + 16 : p[5] == 1 ? p + 128 : nullptr;
}

// The uploads read what the real ones read: the pixels by the picture's
// size and format, the colour table by its colour count.
void MakeClutDirect(const void* tim2, int, int) {
    auto* pic = static_cast<const uint8_t*>(Tim2GetFirstPicture(tim2));
    if (!pic) return;
    Inside(pic, 32);
    const uint16_t colours = U16(pic + 14);
    if (U32(pic + 4) == 0 || colours < 16) return;
    Inside(pic + U16(pic + 12) + U32(pic + 8), colours == 16 ? 64 : size_t(colours / 16) * 64);
}

void MakeTim2SendPacket_3Dpkt(const void* tim2, int base, int, int clut) {
    auto* pic = static_cast<const uint8_t*>(Tim2GetFirstPicture(tim2));
    if (!pic) return;
    Inside(pic, 32);
    const uint64_t psm = (U32(pic + 24) >> 20) & 0x3F;
    const size_t bits = psm == 0 ? 32 : psm == 1 ? 24 : (psm == 2 || psm == 0xA) ? 16 : psm == 0x13 ? 8 : 4;
    if (U32(pic + 8) != 0) Inside(pic + U16(pic + 12), (size_t(U16(pic + 20)) * U16(pic + 22) * bits + 7) / 8);
    MakeClutDirect(tim2, base, clut);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that any read past it is caught.
    std::vector<uint8_t> copy(data, data + size);
    uint8_t* pack = copy.data();
    g_begin = pack;
    g_end = pack + size;
    const uint32_t n = static_cast<uint32_t>(size);

    const int count = PhfGetFileNum(pack, n);
    if (PhfCheck(pack, n) == 0 && count != 0) std::abort();
    for (int i = -1; i <= count; ++i) {
        const char* head = PhfGetFileHead(pack, n, i);
        void* file = PhfGetFileData(pack, n, i);
        const int file_size = PhfGetFileSize(pack, n, i);
        if (file) Inside(file, static_cast<size_t>(file_size));
        if (!head) continue;
        Inside(head, std::strlen(head) + 1);
        if (PhfFindFileIndex(pack, n, head) > i) std::abort();
        void* found = PhfFindFileData(pack, n, head);
        if (found) Inside(found, static_cast<size_t>(PhfFindFileSize(pack, n, head)));
    }

    static std::vector<uint8_t> table;
    table.assign(static_cast<size_t>(BpTexGetWorkSize(count)), 0);
    BpTexInit();
    BpTexSetup(0, 0x2bc0, table.data(), count);
    for (int i = 0; i < count && i < 64; ++i) {
        const char* head = PhfGetFileHead(pack, n, i);
        if (!head) continue;
        std::string name = head;
        const size_t dot = name.rfind(".tm2");
        if (dot != std::string::npos) name.resize(dot);
        B2D_HOOK_ARGS a{};
        a.slot[0] = 0;
        a.slot[1] = i;
        a.slot[2] = reinterpret_cast<intptr_t>(name.c_str());
        BpTexLoadFunc(&a);
        BpTexSetFunc(&a);
        for (int y = -1; y < 4; ++y)
            for (int x = -1; x < 40; ++x) BpTexGetTexel(0, i, x, y);
    }
    BpTexRelease(0);
    return 0;
}
