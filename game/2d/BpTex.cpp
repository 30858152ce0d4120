/*
 * Keeps a texture table for each layout and makes its textures current for drawing. BpTexSetup
 * binds a caller's table to a handle, BpTexLoadFunc then fills entries from the package being set
 * up, and BpTexSetFunc uploads one by id and records its TEX0 for the host draw. Entries point
 * into the package buffer, so that buffer must outlive their use. A layout's textures share one
 * area of GS memory, which is why selecting a texture uploads it again.
 */
#include "game/2d/BpTex.h"

#include "game/2d/BpCtl.h"
#include "game/2d/tim2.h"
#include "game/file/phf.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_log.h"

#include <cstddef>
#include <cstring>
#include <string>

// Null means no table is bound. The tables belong to whoever passed them to BpTexSetup.
BP_TEX_WORK* bp_tex_work[B2D_LAYOUT_NUM];

namespace {

uint64_t bp_tex0_host;

constexpr int kPictureHeader = 32;

template <typename T>
T Read(const uint8_t* p) {
    // The copy allows reads at addresses that are not aligned for T.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Bits per texel of the GS pixel formats a picture may use; 0 for others.
int TexelBits(int psm) {
    switch (psm) {
        case 0x00: return 32;  // CT32
        case 0x01: return 24;  // CT24
        case 0x02: case 0x0A: return 16;  // CT16, CT16S
        case 0x13: return 8;   // T8
        case 0x14: return 4;   // T4
        default: return 0;
    }
}

// Whether a member of `size` bytes holds a TIM2 image whose first picture,
// pixels and colour table all lie inside it, so that uploading or reading it
// stays inside the member.
bool Tim2Fits(const uint8_t* p, int size) {
    if (!p || size < 16 || (p[5] != 0 && p[5] != 1)) return false;
    // Byte 5 gives the file's alignment: the first picture starts at byte 16 for 0 and at byte 128
    // for 1.
    const int64_t at = p[5] == 0 ? 16 : 128;
    if (at + kPictureHeader > size) return false;
    const uint8_t* pic = p + at;
    // The sizes are held in 64 bits so that their sum below cannot wrap and pass the check.
    const int64_t clut = Read<uint32_t>(pic + 4);
    const int64_t image = Read<uint32_t>(pic + 8);
    const int64_t header = Read<uint16_t>(pic + 12);
    const int64_t colours = Read<uint16_t>(pic + 14);
    if (header < kPictureHeader || at + header + image + clut > size) return false;
    const int64_t w = Read<uint16_t>(pic + 20);
    const int64_t h = Read<uint16_t>(pic + 22);
    const int bits = TexelBits(static_cast<int>((Read<uint64_t>(pic + 24) >> 20) & 0x3F));
    // Adding 7 rounds up to whole bytes: 3 by 3 texels at 4 bits are 36 bits and need 5 bytes.
    if (image != 0 && (bits == 0 || (w * h * bits + 7) / 8 > image)) return false;
    // A colour takes four bytes, so 16 colours need 64 bytes and 256 need 256 / 16 * 64 = 1024.
    if (clut != 0 && colours >= 16 && (colours == 16 ? 64 : colours / 16 * 64) > clut) return false;
    return true;
}

uint8_t* Picture(void* tim2) { return static_cast<uint8_t*>(Tim2GetFirstPicture(tim2)); }

// The picture's TEX0 moved to the shared area at `block`.
uint64_t LayoutTex0(const uint8_t* pic, int block) {
    sceGsTex0 t;
    std::memcpy(&t, pic + 24, 8);
    // The colour table goes at the start of the area and the pixels 0x82 blocks after it.
    t.TBP0 = static_cast<uint64_t>(block + 0x82);
    t.CBP = static_cast<uint64_t>(block);
    // The buffer width counts units of 64 texels: TW 8 means 256 texels, so 4.
    t.TBW = (1u << t.TW) / 64;
    t.TCC = 1;
    t.CLD = 1;
    uint64_t v;
    std::memcpy(&v, &t, 8);
    return v;
}

// The slot's table, or none with the error reported.
BP_TEX_WORK* Table(int handle) {
    if (handle < 0 || handle >= B2D_LAYOUT_NUM) {
        B2dErrPrint(handle, "BpTex", 57, 0);
        return nullptr;
    }
    if (!bp_tex_work[handle]) {
        B2dErrPrint(-2, "BpTex", 60, 0);
        return nullptr;
    }
    return bp_tex_work[handle];
}

// Entries fill from the front, so the first free one (id below 0) ends the search. Error -2
// reports that case, -1 a full table without the id; both return null.
BP_TEX_ENT* Find(int handle, int id) {
    BP_TEX_WORK* t = Table(handle);
    if (!t) return nullptr;
    for (int i = 0; i < t->count; ++i) {
        BP_TEX_ENT& e = t->entries[i];
        if (e.id == id) return &e;
        if (e.id < 0) {
            B2dErrPrint(-2, "BpTex", 101, 0);
            return nullptr;
        }
    }
    B2dErrPrint(-1, "BpTex", 104, 0);
    return nullptr;
}

// The texture cache is flushed before TEX0 is written, so that texels just uploaded to the same
// addresses are not read from stale cache.
void MakeCurrent(uint64_t tex0) {
    bp_tex0_host = tex0;
    const GS_REG_SET regs[2] = {{0, GS_REG_TEXFLUSH}, {tex0, GS_REG_TEX0_1}};
    SetGsRegsCached(regs, 2, 1);
}

}  // namespace

void BpTexInit() { std::memset(bp_tex_work, 0, sizeof bp_tex_work); }

// A table given to BpTexSetup must have at least this many bytes for the same count. Zero or less
// leaves just the part before the entries.
int BpTexGetWorkSize(int count) {
    return static_cast<int>(offsetof(BP_TEX_WORK, entries) + sizeof(BP_TEX_ENT) * (count > 0 ? count : 0));
}

int BpTexSetup(int handle, int base, void* table, int count) {
    if (handle < 0 || handle >= B2D_LAYOUT_NUM) {
        B2dErrPrint(-1, "BpTex", 299, 0);
        return -1;
    }
    auto* t = static_cast<BP_TEX_WORK*>(table);
    t->handle = handle;
    t->base = base;
    t->block = base;
    t->count = count > 0 ? count : 0;
    for (int i = 0; i < t->count; ++i) t->entries[i] = BP_TEX_ENT{-1, 0, 0, nullptr};
    bp_tex_work[handle] = t;
    return 0;
}

int BpTexRelease(int handle) {
    if (handle < 0 || handle >= B2D_LAYOUT_NUM) {
        B2dErrPrint(handle, "BpTex", 57, 0);
        return 0;
    }
    // This only unbinds the table; its memory is left to the caller.
    bp_tex_work[handle] = nullptr;
    return 0;
}

int BpTexLoadFunc(const B2D_HOOK_ARGS* args) {
    const int handle = static_cast<int>(args->slot[0]);
    const int id = static_cast<int>(args->slot[1]);
    const char* name = B2dArgPtr<const char>(args, 2);
    BP_TEX_WORK* t = Table(handle);
    if (!t) return -1;
    BP_TEX_ENT* entry = nullptr;
    for (int i = 0; i < t->count && !entry; ++i)
        if (t->entries[i].id < 0) entry = &t->entries[i];
    // The id is claimed before the image is looked up. A missing image thus leaves an entry with a
    // null tim2, which Find still returns and BpTexSetFunc skips without an upload.
    if (entry)
        entry->id = id;
    else
        B2dErrPrint(-1, "BpTex", 81, 0);

    std::string member_name = std::string(name ? name : "") + ".tm2";
    if (member_name.size() > PHF_NAME_MAX - 1) member_name.resize(PHF_NAME_MAX - 1);
    const char* member = member_name.c_str();
    void* pack = BpGetLoadPack();
    const uint32_t pack_size = BpGetLoadPackSize();
    auto* tim2 = static_cast<uint8_t*>(PhfFindFileData(pack, pack_size, member));
    // The image must pass Tim2Fits before its header is read and rewritten below.
    if (!tim2 || !Tim2Fits(tim2, PhfFindFileSize(pack, pack_size, member))) {
        Vantor_LogPrintf("BpTexLoadFunc: no entry or no %s\n", member);
        return 0;
    }
    if (!entry) return 0;
    uint8_t* pic = Picture(tim2);
    entry->tim2 = tim2;
    entry->block = t->block;
    entry->tex0 = LayoutTex0(pic, t->block);
    // The new TEX0 is also written into the picture header, changing the package buffer in place.
    // Loading the same member again for the same block gives the same value.
    std::memcpy(pic + 24, &entry->tex0, 8);
    return 0;
}

int BpTexSetFunc(const B2D_HOOK_ARGS* args) {
    const int handle = static_cast<int>(args->slot[0]);
    const int id = static_cast<int>(args->slot[1]);
    BP_TEX_ENT* e = Find(handle, id);
    if (!e || !e->tim2) return id;
    // The upload comes first, because MakeCurrent flushes the cache and its TEX0 write loads the
    // colour table from GS memory. The id is returned even when nothing was selected.
    MakeTim2SendPacket_3Dpkt(e->tim2, 0, -1, -1);
    MakeCurrent(e->tex0);
    return id;
}

// Returns 0 for an unknown id and for an entry whose image was not loaded.
uint64_t BpTexGetTex0(int handle, int id) {
    const BP_TEX_ENT* e = Find(handle, id);
    return e ? e->tex0 : 0;
}

void* BpTexGetTim2(int handle, int id) {
    const BP_TEX_ENT* e = Find(handle, id);
    return e ? e->tim2 : nullptr;
}

void* BpTexGetPicture(int handle, int id) {
    void* tim2 = BpTexGetTim2(handle, id);
    return tim2 ? Picture(tim2) : nullptr;
}

uint64_t BpTexGetHostTex0() { return bp_tex0_host; }

void BpTexSetClut(int handle, int id, void* clut_tim2) {
    BP_TEX_WORK* t = Table(handle);
    if (!t) return;
    BP_TEX_ENT* e = Find(handle, id);
    if (!e) return;
    // The new colours go to the table's base, where BpTexSetup also starts the block that CBP
    // points to. Writing TEX0 again then makes the GS reload them.
    MakeClutDirect(clut_tim2, 0, t->base);
    MakeCurrent(e->tex0);
}

int BpTexGetTexel(int handle, int id, int x, int y) {
    const uint8_t* pic = static_cast<const uint8_t*>(BpTexGetPicture(handle, id));
    if (!pic) return -1;
    const int w = Read<uint16_t>(pic + 20);
    const int h = Read<uint16_t>(pic + 22);
    if (y < 0 || x < 0 || x >= w || y >= h) return -1;
    const uint8_t* pixels = pic + Read<uint16_t>(pic + 12);
    const int64_t image = Read<uint32_t>(pic + 8);
    const bool nibbles = Read<uint16_t>(pic + 14) == 16;
    // With 16 colours a byte holds two texels: for width 64, (5, 2) is byte 2 * 32 + 2 = 66.
    // Otherwise a texel counts as one byte. The result is the stored value, not a colour.
    const int64_t at = nibbles ? int64_t{y} * (w / 2) + x / 2 : int64_t{y} * w + x;
    // Tim2Fits accepts a picture with an image size of 0, and this check turns each read of one
    // into -1.
    if (at >= image) return -1;
    if (nibbles) return x % 2 == 0 ? pixels[at] >> 4 : pixels[at] & 0xF;
    return pixels[at];
}
