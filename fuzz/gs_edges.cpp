// The GS image transfer as fuzz targets see it: an upload reads exactly the
// bytes the emulated GS would read for the image's format and rectangle (so
// a read past the input is caught by the address sanitizer) and writes
// nothing; a store writes nothing.
#include <cstdint>

#include "ps2/libgraph.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/gs_upload.h"

namespace {

volatile uint8_t g_sink;

}  // namespace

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
