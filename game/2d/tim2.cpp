/*
 * Reads TIM2 files and sends the first picture's pixels and colour table to GS memory. The public
 * calls work out how many bytes a file or pack entry may span, and ReadPicture checks the header
 * against that before SendPixels and SendClut choose a block and call Upload. Pack calls first
 * turn an index into an Entry and then take the same path. The TEX0 functions share the reader but
 * only compute a register value, so their base must match the one used for the upload. Nothing is
 * remembered between calls.
 */
#include "game/2d/tim2.h"

#include <algorithm>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/file/pack.h"
#include "ps2/libgraph.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_memory.h"

namespace {

// TEX0 is 8 bytes at offset 24, which makes 32 the least that must be readable before any field is
// used.
constexpr uint64_t kPictureHeaderBytes = 32;  // up to and including TEX0

// What the uploads use of a file's first picture, all of it inside the file.
struct Picture {
    // Points into the caller's file, as does `clut`; nothing is copied, so a Picture is valid only
    // while that memory is.
    const uint8_t* pixels;
    const uint8_t* clut;
    uint32_t clut_size;
    uint32_t image_size;
    uint32_t colours;
    uint32_t width, height;
    uint64_t tex0;
};

// Little-endian, one byte at a time, so `p` needs no alignment: bytes 34 12 (hex) give 0x1234.
uint64_t Read(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// TEX0 fields: TBP0 is bits 0-13, TBW 14-19, PSM 20-25 and CBP 37-50.
int Tbp0(uint64_t tex0) { return static_cast<int>(tex0 & 0x3FFF); }
int Tbw(uint64_t tex0) { return static_cast<int>((tex0 >> 14) & 0x3F); }
int Psm(uint64_t tex0) { return static_cast<int>((tex0 >> 20) & 0x3F); }
int Cbp(uint64_t tex0) { return static_cast<int>((tex0 >> 37) & 0x3FFF); }

uint64_t ConsoleBytesFrom(const void* p) { return Vantor_Ps2BytesFrom(p); }

// The colour table's upload rectangle (32-bit pixels); 0 x 0 below 16 colours.
void ClutShape(uint32_t colours, int* w, int* h) {
    *w = *h = 0;
    // 256 colours give 16 x 16. Above 16 only whole rows of 16 count, so 40 colours give 16 x 2.
    if (colours == 16) *w = 8, *h = 2;
    else if (colours > 16) *w = 16, *h = static_cast<int>(colours / 16);
}

// Bytes the GS upload of a w x h image reads: its transfer keeps 12 bits of
// each size.
int64_t UploadBytes(int psm, uint32_t w, uint32_t h) {
    // The mask turns a width of 4096 into 0, as the transfer itself would.
    return Vantor::GS::TextureByteSize(psm, w & 0xFFF, h & 0xFFF);
}

int64_t PictureOffset(const uint8_t* file, uint64_t size) {
    // The format id is byte 5, so at least 6 bytes must be there.
    if (!file || size < 6) return -1;
    switch (file[5]) {
    case 0: return 16;
    case 1: return 128;
    default: return -1;
    }
}

// Fills `out` only when every check has passed; on false it is left untouched and must not be
// read.
bool ReadPicture(const void* tim2, uint64_t size, Picture* out) {
    const auto* file = static_cast<const uint8_t*>(tim2);
    const int64_t at = PictureOffset(file, size);
    if (at < 0 || static_cast<uint64_t>(at) + kPictureHeaderBytes > size) return false;
    const uint8_t* pic = file + at;
    Picture p{};
    p.clut_size = static_cast<uint32_t>(Read(pic + 4, 4));
    p.image_size = static_cast<uint32_t>(Read(pic + 8, 4));
    const auto header_size = static_cast<uint32_t>(Read(pic + 12, 2));
    p.colours = static_cast<uint32_t>(Read(pic + 14, 2));
    p.width = static_cast<uint32_t>(Read(pic + 20, 2));
    p.height = static_cast<uint32_t>(Read(pic + 22, 2));
    p.tex0 = Read(pic + 24, 8);
    // Summed in 64 bits so that large sizes cannot wrap past the check. With format 0, a 48-byte
    // header, 16384 pixel bytes and a 1024-byte table, the end is 16 + 48 + 16384 + 1024 = 17472.
    const uint64_t end = static_cast<uint64_t>(at) + header_size + p.image_size + p.clut_size;
    if (end > size) return false;
    // A size of 0 is allowed because SendPixels then sends nothing; otherwise the stored bytes
    // must cover what the transfer reads.
    if (p.image_size != 0 && UploadBytes(Psm(p.tex0), p.width, p.height) > p.image_size) return false;
    int cw, ch;
    ClutShape(p.colours, &cw, &ch);
    if (p.clut_size != 0 && UploadBytes(SCE_GS_PSMCT32, cw, ch) > p.clut_size) return false;
    p.pixels = pic + header_size;
    // The colour table follows the pixels directly: in the example above they start at 64 and the
    // table at 16448.
    p.clut = p.pixels + p.image_size;
    *out = p;
    return true;
}

void Upload(int block, int bw, int psm, int w, int h, const void* src) {
    sceGsLoadImage image;
    sceGsSetDefLoadImage(&image, static_cast<short>(block), static_cast<short>(bw), static_cast<short>(psm), 0, 0,
                         static_cast<short>(w), static_cast<short>(h));
    // The same descriptor and source go to the direct upload and to the packet, so both name the
    // same rectangle.
    Vantor_GsUpload(&image, src);
    G2dLoadImagePacket(&image, src);
}

void SendPixels(const Picture& p, int base, int pixel_block) {
    if (p.image_size == 0 || p.width == 0 || p.height == 0) return;
    // An explicit block replaces base and TBP0 together. Otherwise they add up: base 0x1000 and
    // TBP0 0x200 give 0x1200.
    const int block = pixel_block >= 0 ? pixel_block : base + Tbp0(p.tex0);
    Upload(block, Tbw(p.tex0), Psm(p.tex0), static_cast<int>(p.width), static_cast<int>(p.height), p.pixels);
}

void SendClut(const Picture& p, int base, int clut_block) {
    int w, h;
    ClutShape(p.colours, &w, &h);
    if (p.clut_size == 0 || w == 0) return;
    const int block = clut_block >= 0 ? clut_block : base + Cbp(p.tex0);
    // The table goes up as 32-bit pixels whatever the picture's format; one 64-pixel unit of
    // buffer width holds its 16 columns.
    Upload(block, 1, SCE_GS_PSMCT32, w, h, p.clut);
}

void Send(const void* tim2, uint64_t size, int base, int pixel_block, int clut_block, bool pixels, bool clut) {
    Picture p;
    if (!ReadPicture(tim2, size, &p)) return;
    if (pixels) SendPixels(p, base, pixel_block);
    if (clut) SendClut(p, base, clut_block);
}

// A pack entry with the bytes it may span: its data size when the pack
// gives one, else up to the end of console memory.
struct Entry {
    const void* data;
    uint64_t size;
};

int32_t PackCount(const void* pack, int64_t count_at) {
    // The four count bytes must lie in console memory; otherwise the pack counts as empty.
    if (!pack || ConsoleBytesFrom(pack) < static_cast<uint64_t>(count_at) + 4) return 0;
    return static_cast<int32_t>(Read(static_cast<const uint8_t*>(pack) + count_at, 4));
}

// The entries whose offsets lie inside the pack, at most `count`.
int32_t TableEntries(const void* pack, int32_t count) {
    if (count <= 0) return 0;
    const uint64_t bytes = ConsoleBytesFrom(pack);
    // Offsets are 4 bytes each after a 16-byte header, so 1016 bytes leave room for 250.
    const uint64_t room = bytes > 16 ? (bytes - 16) / 4 : 0;
    return static_cast<uint64_t>(count) > room ? static_cast<int32_t>(room) : count;
}

uint32_t PackBound(const void* pack) {
    const uint64_t bytes = ConsoleBytesFrom(pack);
    // Capped because the pack functions take a 32-bit bound.
    return bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
}

// Entry `index` of a pack of `bound` bytes: an entry without a header spans
// up to the pack's end.
Entry Pk4Entry(const void* pack, int index, uint32_t bound) {
    const void* data = Pk4GetData(pack, index, bound);
    if (!data) return {nullptr, 0};
    // A positive word at byte 4 means that the pack gives its entries' sizes.
    if (static_cast<int32_t>(Read(static_cast<const uint8_t*>(pack) + 4, 4)) > 0)
        return {data, Pk4GetSize(pack, index, bound)};
    const uint64_t at = static_cast<uint64_t>(static_cast<const uint8_t*>(data) - static_cast<const uint8_t*>(pack));
    // Without a stored size the entry may reach the end of the pack: at offset 256 of 1024 bytes
    // it gets 768.
    return {data, bound - at};
}

Entry Pk4Entry(const void* pack, int index) { return Pk4Entry(pack, index, PackBound(pack)); }

Entry Pk2Entry(const void* pack, int index) {
    const void* data = Pk2GetData(pack, index, PackBound(pack));
    return {data, data ? ConsoleBytesFrom(data) : 0};
}

void SendEntry(const Entry& e, int base, int pixel_block, int clut_block) {
    // An entry that was not found is skipped, and the loops go on with the next one.
    if (e.data) Send(e.data, e.size, base, pixel_block, clut_block, true, true);
}

uint64_t Tex0WithBase(const void* tim2, uint64_t size, int base) {
    Picture p;
    if (!ReadPicture(tim2, size, &p)) return 0;
    // Kept to 14 bits so that a carry cannot spill into TBW: 0x3F00 + 0x200 becomes 0x100. CBP is
    // treated alike, and the other TEX0 bits stay as stored.
    const uint64_t tbp = static_cast<uint64_t>(Tbp0(p.tex0) + base) & 0x3FFF;
    const uint64_t cbp = static_cast<uint64_t>(Cbp(p.tex0) + base) & 0x3FFF;
    return (p.tex0 & ~(uint64_t{0x3FFF} | uint64_t{0x3FFF} << 37)) | tbp | cbp << 37;
}

}  // namespace

void* Tim2GetFirstPicture(const void* tim2) {
    const uint64_t size = ConsoleBytesFrom(tim2);
    const int64_t at = PictureOffset(static_cast<const uint8_t*>(tim2), size);
    if (at < 0 || static_cast<uint64_t>(at) + kPictureHeaderBytes > size) return nullptr;
    return const_cast<uint8_t*>(static_cast<const uint8_t*>(tim2) + at);
}

void MakeTim2Direct(const void* tim2, int base, int pixel_block) {
    Send(tim2, ConsoleBytesFrom(tim2), base, pixel_block, -1, true, false);
}

void MakeClutDirect(const void* tim2, int base, int clut_block) {
    Send(tim2, ConsoleBytesFrom(tim2), base, -1, clut_block, false, true);
}

void MakeTim2SendPacket_3Dpkt(const void* tim2, int base, int pixel_block, int clut_block) {
    Send(tim2, ConsoleBytesFrom(tim2), base, pixel_block, clut_block, true, true);
}

// The first picture supplies only the CBP, yet both files must pass ReadPicture or nothing is
// sent.
void MakeClutDirect_ChrMono(const void* tim2, const void* clut_tim2, int base, int clut_block) {
    Picture p, table;
    if (!ReadPicture(tim2, ConsoleBytesFrom(tim2), &p)) return;
    if (!ReadPicture(clut_tim2, ConsoleBytesFrom(clut_tim2), &table)) return;
    SendClut(table, base, clut_block >= 0 ? clut_block : base + Cbp(p.tex0));
}

void MakeTim2SendPacket_Mono(const void* tim2, const void* clut_tim2, int base, int pixel_block, int clut_block) {
    // The pixels are sent on their own, so they go up even if the colour-table file is refused.
    MakeTim2Direct(tim2, base, pixel_block);
    MakeClutDirect_ChrMono(tim2, clut_tim2, base, clut_block);
}

void PK4SendVram(const void* pack, int base, int pixel_block, int clut_block) {
    const int32_t count = TableEntries(pack, PackCount(pack, 8));
    // A block of 0 or above is passed to every entry alike, so all of them start there; negative
    // values let each picture use its own address plus base.
    for (int i = 0; i < count; ++i) SendEntry(Pk4Entry(pack, i), base, pixel_block, clut_block);
}

int PK4SendVramSized(const void* pack, uint32_t size, int base, int pixel_block, int clut_block) {
    // Neither the given size nor the end of console memory may be passed, so the smaller one
    // rules.
    const uint32_t bound = std::min(size, PackBound(pack));
    if (!pack || bound < 16) return 0;
    const int32_t count = PackCount(pack, 8);
    if (count <= 0) return 1;
    // The offset table must lie inside the pack: a damaged count would
    // otherwise have millions of entries looked at on every upload.
    if (static_cast<uint64_t>(count) > (bound - 16) / 4) return 0;
    for (int i = 0; i < count; ++i) SendEntry(Pk4Entry(pack, i, bound), base, pixel_block, clut_block);
    return 1;
}

int Tim2PackSend(const void* pack, int index, int base, int pixel_block, int clut_block) {
    const int32_t count = PackCount(pack, 8);
    // An index outside the count sends nothing but still returns the count, so -1 can be used to
    // ask for it.
    if (index >= 0 && index < count) SendEntry(Pk4Entry(pack, index), base, pixel_block, clut_block);
    return count;
}

void PK2SendVram(const void* pack, int base, int pixel_block, int clut_block) {
    const int32_t count = TableEntries(pack, PackCount(pack, 0));
    for (int i = 0; i < count; ++i) SendEntry(Pk2Entry(pack, i), base, pixel_block, clut_block);
}

void PK2SendVramOne(const void* pack, int index, int base, int pixel_block, int clut_block) {
    SendEntry(Pk2Entry(pack, index), base, pixel_block, clut_block);
}

int Tim2CalcBufWidth(int psm, int width) {
    // Rounds up: 130 pixels take 3 units, which the indexed formats raise to 4.
    const int units = (width + 63) / 64;
    switch (psm) {
    case SCE_GS_PSMT8:
    case SCE_GS_PSMT8H:
    case SCE_GS_PSMT4:
    case SCE_GS_PSMT4HL:
    case SCE_GS_PSMT4HH: return (units + 1) & ~1;
    case SCE_GS_PSMCT32:
    case SCE_GS_PSMCT24:
    case SCE_GS_PSMCT16:
    case SCE_GS_PSMCT16S:
    case SCE_GS_PSMZ32:
    case SCE_GS_PSMZ24:
    case SCE_GS_PSMZ16:
    case SCE_GS_PSMZ16S: return units;
    default: return 0;
    }
}

uint64_t GetTex0RegTM(const void* tim2, int base) { return Tex0WithBase(tim2, ConsoleBytesFrom(tim2), base); }

uint64_t GetTex0RegPK(const void* pack, int index, int base) {
    const Entry e = Pk4Entry(pack, index);
    // Zero stands for both a missing entry and a refused picture.
    return e.data ? Tex0WithBase(e.data, e.size, base) : 0;
}
