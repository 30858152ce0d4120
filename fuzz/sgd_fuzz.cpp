// Feeds arbitrary bytes to SGD relocation as one model file of exactly that
// size, placed in console memory with the bytes around it poisoned: the
// check must refuse every file whose readers would leave it. A file that is
// relocated is then walked the way the readers walk it (chunk chains, the
// whole-file box, coordinates, the inverse relocation).
//
// The target compiles the SGD data and drawing-state sources, the TRI2
// reader, the vector math and console memory (include paths: the checkout);
// fuzz/graph3d_edges.cpp and fuzz/gs_edges.cpp supply what they call beyond
// that. Seeds: fuzz/corpus/sgd_fuzz/. Run with -max_len=65536.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr uint32_t kFileAt = 0x1000000;
constexpr uint32_t kGlobalAt = 0x2000000;
constexpr size_t kWindow = 0x20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x10000) return 0;
    static bool ready = false;
    if (!ready) {
        GRA3DSGDCREATIONDATA global = {Vantor_GetHostPointer(kGlobalAt), 64};
        gra3dsgdInit(&global);
        ready = true;
    }
    char* at = Vantor_GetHostPointer(kFileAt);
    std::memset(at, 0, kWindow);
    std::memcpy(at, data, size);
    // Everything behind the file is out of bounds for its readers, unless
    // the file names a table by console address (0x30000000 up): that may
    // lie anywhere in console memory, behind the file too.
    uint32_t tables[2] = {0, 0};
    if (size >= 16) std::memcpy(tables, data + 8, sizeof tables);
    const size_t guard = tables[0] >= 0x30000000 || tables[1] >= 0x30000000 ? 0 : kWindow - size;
    ASAN_POISON_MEMORY_REGION(at + size, guard);
    auto* h = reinterpret_cast<SGDFILEHEADER*>(at);
    if (sgdRemap(h, static_cast<uint32_t>(size))) {
        float box[8][4];
        sgdGetBoundingBox(h, box);
        for (uint32_t u = 0; u < h->unitCount; ++u) {
            for (SGDPROCUNITHEADER* c = sgdGetUnit(h, static_cast<int>(u)); c; c = sgdNextChunk(c)) {
                volatile uint32_t type = c->type;
                (void)type;
            }
        }
        const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        if (h->coordinates != 0 && h->coordinates - kFileAt < size) sgdCalcCoordinate(h, identity);
        sgdResetMaterialCache(h);
        sgdRemapInverse(h);
    }
    ASAN_UNPOISON_MEMORY_REGION(at + size, guard);
    return 0;
}
