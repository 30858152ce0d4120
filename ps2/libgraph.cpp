/*
 * Image transfers take two calls: a SetDef call packs the transfer's place, format and size into a
 * record of register values with their register numbers, and the matching Exec call hands that
 * record to the uploader or the store routine. The record must therefore be filled before it is
 * executed. The double-buffer and path calls do no more than zero their record or report success,
 * and sceGsSetHalfOffset fills in a single register pair.
 */
#include "ps2/libgraph.h"

#include <cstring>

#include "vantor/renderer/gs_upload.h"

namespace {

int BitsPerPixel(int psm) {
    switch (psm) {
    case SCE_GS_PSMCT24:
    case SCE_GS_PSMZ24: return 24;
    case SCE_GS_PSMCT16:
    case SCE_GS_PSMCT16S:
    case SCE_GS_PSMZ16:
    case SCE_GS_PSMZ16S: return 16;
    case SCE_GS_PSMT8:
    case SCE_GS_PSMT8H: return 8;
    case SCE_GS_PSMT4:
    case SCE_GS_PSMT4HL:
    case SCE_GS_PSMT4HH: return 4;
    // Covers the 32-bit formats and any number not listed.
    default: return 32;
    }
}

// A negative short sign-extends to 64 bits, so it is masked before the shift; -1 with mask 0x3FFF
// gives 0x3FFF and leaves the neighbouring fields alone.
uint64_t Field(int value, uint64_t mask, int shift) { return (static_cast<uint64_t>(value) & mask) << shift; }

}  // namespace

extern "C" {

void sceGsResetPath(void) {}

int sceGsSyncPath(int, unsigned short) { return 0; }

void sceGsSetDefDBuff(sceGsDBuff* db, short, short, short, short, short, short) {
    if (db) std::memset(db, 0, sizeof(*db));
}

int sceGsSetDefDBuffDc(sceGsDBuffDc* db, short, short, short, short, short, short) {
    if (db) std::memset(db, 0, sizeof(*db));
    return 0;
}

int sceGsSwapDBuff(sceGsDBuff*, int) { return 0; }
int sceGsSwapDBuffDc(sceGsDBuffDc*, int) { return 0; }
int sceGsPutDrawEnv(sceGifTag*) { return 0; }

int sceGsSetDefLoadImage(sceGsLoadImage* lp, short dbp, short dbw, short dpsm, short x, short y, short w, short h) {
    if (!lp) return 0;
    uint64_t words[12] = {};
    words[0] = 1 | (uint64_t{4} << 60);  // NLOOP 1, packed, four registers
    words[1] = 0xEEEE;                     // A+D x4
    words[2] = Field(dbp, 0x3FFF, 32) | Field(dbw, 0x3F, 48) | Field(dpsm, 0x3F, 56);
    // The destination takes the upper half of the register; the store record below puts its source
    // in the lower half.
    words[3] = 0x50;
    words[4] = Field(x, 0x7FF, 32) | Field(y, 0x7FF, 48);
    words[5] = 0x51;
    words[6] = Field(w, 0xFFF, 0) | Field(h, 0xFFF, 32);
    words[7] = 0x52;
    words[8] = 0;  // host to local memory
    words[9] = 0x53;
    uint64_t qwords = 0;
    if (w > 0 && h > 0) {
        const uint64_t bits = (static_cast<uint64_t>(w) & 0xFFF) * (static_cast<uint64_t>(h) & 0xFFF) *
                              static_cast<uint64_t>(BitsPerPixel(dpsm & 0x3F));
        // Rounded up to whole 128-bit quadwords: 10 by 10 pixels at 4 bits are 400 bits, so (400 +
        // 127) / 128 = 4. The mask keeps the count below the EOP bit.
        qwords = ((bits + 127) / 128) & 0x7FFF;
    }
    words[10] = qwords | (uint64_t{1} << 15) | (uint64_t{2} << 58);  // EOP, image mode
    words[11] = 0;
    std::memcpy(lp, words, sizeof(words));
    return 0;
}

int sceGsExecLoadImage(sceGsLoadImage* lp, const void* srcaddr) {
    Vantor_GsUpload(lp, srcaddr);
    return 0;
}

int sceGsSetDefStoreImage(sceGsStoreImage* sp, short sbp, short sbw, short spsm, short x, short y, short w,
                          short h) {
    if (!sp) return 0;
    uint64_t words[14] = {};
    words[4] = Field(sbp, 0x3FFF, 0) | Field(sbw, 0x3F, 16) | Field(spsm, 0x3F, 24);
    words[5] = 0x50;
    words[6] = Field(x, 0x7FF, 0) | Field(y, 0x7FF, 16);
    words[7] = 0x51;
    words[8] = Field(w, 0xFFF, 0) | Field(h, 0xFFF, 32);
    words[9] = 0x52;
    words[12] = 1;  // local memory to host
    words[13] = 0x53;
    std::memcpy(sp, words, sizeof(words));
    return 0;
}

int sceGsExecStoreImage(sceGsStoreImage* sp, void* dstaddr) {
    Vantor_GsStore(sp, dstaddr);
    return 0;
}

int sceGsSetDefAlphaEnv(sceGsAlphaEnv* ap, short) {
    if (ap) std::memset(ap, 0, sizeof(*ap));
    return 0;
}

void sceGsSetHalfOffset(sceGsDrawEnv1* draw, short centerx, short centery, short) {
    if (!draw) return;
    // The offset is in sixteenths of a pixel: a centre of 2048 becomes 32768, or 0x8000.
    draw->xyoffset1 = Field(16 * centerx, 0xFFFF, 0) | Field(16 * centery, 0xFFFF, 32);
    draw->xyoffset1addr = 0x18;
}

}  // extern "C"
