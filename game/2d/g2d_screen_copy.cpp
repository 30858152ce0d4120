// Screen pages and screen copies. The console copied the frame buffer from
// block to block in GS memory and out to RAM; here the screen lives on the
// GPU, so each copy keeps its console transfer and adds the host side: a
// renderer capture under a key, or a read-back of the presented picture.
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libgraph.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

// Free slots hold -1 because 0 is a real block number, that of the screen.
G2D_SCREEN_PAGE g2d_screen_page[G2D_SCREEN_PAGE_MAX] = {
    {-1, 0, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0},
    {-1, 0, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0},
};
// Raised before use, so the first page gets 1 and a lower number means an older registration.
uint32_t g2d_screen_page_seq = 0;

namespace {

constexpr uint32_t kCopyBuffer0 = 0x10EF000;
constexpr uint32_t kCopyBuffer1 = 0x117B000;
constexpr uint32_t kCopyBuffer2 = 0x11C1000;
// Uploads go in slices of this many rows: 448 rows become four slices of 100 and one of 48.
constexpr int kChunkRows = 100;

struct CopyLayout {
    int w, h, bw;
};
constexpr CopyLayout kLayouts[4] = {{640, 448, 10}, {320, 224, 5}, {320, 448, 5}, {640, 224, 10}};
// Any other layout moves into GS memory as a 24-bit 640x448 picture.
constexpr CopyLayout kOtherLayout = {640, 448, 10};

// Buffer widths count 64-pixel units, so 320 pixels are 5. A 640x448 source needs a 1024x512
// texture, hence 10 and 9; a 320x224 one needs 512x256, hence 9 and 8.
struct CopyRow {
    int src_w, src_h, src_bw, tw, th;  // texture size as powers of two
    int dst_w, dst_h, dst_bw;
};
constexpr CopyRow kCopyRows[7] = {
    {640, 448, 10, 10, 9, 640, 448, 10}, {640, 448, 10, 10, 9, 320, 224, 5}, {320, 224, 5, 9, 8, 640, 448, 10},
    {640, 448, 10, 10, 9, 320, 448, 5},  {320, 448, 5, 9, 9, 640, 448, 10},  {640, 448, 10, 10, 9, 640, 224, 10},
    {320, 224, 5, 9, 8, 320, 224, 5},
};

bool IsScreen(int tbp) { return tbp == 0 || tbp == 4480; }
bool IsFixedBuffer(uint32_t address) {
    return address == kCopyBuffer0 || address == kCopyBuffer1 || address == kCopyBuffer2;
}
bool KnownLayout(int layout) { return layout >= 0 && layout < 4; }
uint32_t FixedBuffer(int which) { return which != 0 ? kCopyBuffer1 : kCopyBuffer0; }

// Searching for -1 finds the first free slot, which registration relies on.
G2D_SCREEN_PAGE* FindPage(int tbp) {
    for (G2D_SCREEN_PAGE& page : g2d_screen_page)
        if (page.tbp == tbp) return &page;
    return nullptr;
}

// The RAM of `bytes` bytes at a console address, or none when it does not
// lie wholly inside console memory.
uint8_t* ConsoleRange(uint32_t address, uint64_t bytes) {
    uint64_t host = 0;
    if (address == 0 || !Vantor_TryGetHostPointer(address, &host)) return nullptr;
    auto* p = reinterpret_cast<uint8_t*>(host);
    // The address alone being valid is not enough: the bytes from there to the end of console
    // memory must cover the whole picture.
    return Vantor_Ps2BytesFrom(p) >= bytes ? p : nullptr;
}

// Emulated store-image transfers of rows [first, first + rows) of a 32-bit
// picture at block `tbp` into RAM.
void StoreRows(uint8_t* ram, int tbp, const CopyLayout& l, int first, int rows) {
    sceGsStoreImage image;
    sceGsSetDefStoreImage(&image, static_cast<short>(tbp), static_cast<short>(l.bw), SCE_GS_PSMCT32, 0,
                          static_cast<short>(first), static_cast<short>(l.w), static_cast<short>(rows));
    // The RAM offset follows the first row, so strips join into one picture: row 64 of a 640-pixel
    // layout starts at byte 163840.
    sceGsExecStoreImage(&image, ram + static_cast<size_t>(first) * l.w * 4);
}

void LoadImageRecord(sceGsLoadImage* image, int tbp, int bw, int psm, int first, int w, int rows) {
    sceGsSetDefLoadImage(image, static_cast<short>(tbp), static_cast<short>(bw), static_cast<short>(psm), 0,
                         static_cast<short>(first), static_cast<short>(w), static_cast<short>(rows));
}

}  // namespace

void G2dRegisterScreenPage(int tbp, int x, int y, int w, int h, int page_w, int page_h) {
    if (w <= 0 || h <= 0 || page_w <= 0 || page_h <= 0) return;
    // Looking for the block first keeps one entry per block. Registering it again replaces the
    // rectangle and makes the page the newest.
    G2D_SCREEN_PAGE* slot = FindPage(tbp);
    if (!slot) slot = FindPage(-1);
    if (!slot) {
        // With the table full, the page with the lowest sequence number gives up its slot.
        slot = &g2d_screen_page[0];
        for (G2D_SCREEN_PAGE& page : g2d_screen_page)
            if (page.seq < slot->seq) slot = &page;
    }
    g2d_screen_page_seq += 1;
    *slot = {tbp, x, y, w, h, page_w, page_h, g2d_screen_page_seq};
}

void G2dForgetScreenPage(int tbp) {
    // The test for -1 keeps a free slot from being taken for a page.
    if (G2D_SCREEN_PAGE* page = tbp != -1 ? FindPage(tbp) : nullptr) *page = {-1, 0, 0, 0, 0, 0, 0, 0};
}

void G2dHostUpload(int tbp, int bw, int psm, int x, int y, int w, int h, const void* pixels) {
    if (w > 0 && h > 0 && pixels) {
        sceGsLoadImage image;
        sceGsSetDefLoadImage(&image, static_cast<short>(tbp), static_cast<short>(bw), static_cast<short>(psm),
                             static_cast<short>(x), static_cast<short>(y), static_cast<short>(w),
                             static_cast<short>(h));
        Vantor_GsUpload(&image, pixels);
    }
    // The page is forgotten even if nothing was uploaded. Otherwise a later read-back would fetch
    // the old screen rectangle for a block that has new contents.
    G2dForgetScreenPage(tbp);
}

int G2dHostPageReadback(int tbp, void* dst, int w, int h) {
    if (w <= 0 || h <= 0 || !dst) return 0;
    auto* out = static_cast<uint8_t*>(dst);
    if (IsScreen(tbp)) return Vantor_RendererReadbackScreen(out, w, 0, 0, 640, 448, w, h);
    const G2D_SCREEN_PAGE* page = FindPage(tbp);
    if (!page) return 0;
    // Reads no more than both the page and the request hold. A 320x224 page read into a 640x448
    // request fills the top left quarter, with rows still 640 pixels apart, after the whole
    // destination has been cleared.
    const int cw = page->page_w < w ? page->page_w : w;
    const int ch = page->page_h < h ? page->page_h : h;
    if (cw <= 0 || ch <= 0) return 0;
    if (page->page_w < w || page->page_h < h) std::memset(out, 0, static_cast<size_t>(w) * h * 4);
    return Vantor_RendererReadbackScreen(out, w, page->x, page->y, page->w, page->h, cw, ch);
}

int LocalCopyLtoBAdrs(int layout, uint32_t address, int tbp) {
    if (!KnownLayout(layout)) {
        sceGsSyncPath(0, 0);
        return 1;
    }
    const CopyLayout& l = kLayouts[layout];
    uint8_t* ram = ConsoleRange(address, static_cast<uint64_t>(l.w) * l.h * 4);
    if (ram) {
        if (layout == 0) {
            // Seven strips of 64 rows make up the 448 rows.
            for (int strip = 0; strip < 7; ++strip) StoreRows(ram, tbp, l, strip * 64, 64);
        } else if (layout == 2) {
            StoreRows(ram, tbp, l, 0, 400);
            StoreRows(ram, tbp, l, 400, 48);
        } else {
            StoreRows(ram, tbp, l, 0, l.h);
        }
    }
    // The host side depends on both ends. A page going to a fixed buffer becomes a capture under
    // the buffer's address; a copy to other RAM is read back, after the emulated transfer so that
    // its pixels replace those. The screen going to a fixed buffer gets no host copy here:
    // LocalCopyLtoB adds it.
    if (IsFixedBuffer(address) && !IsScreen(tbp)) {
        Vantor_RendererCaptureGsBlock(static_cast<int32_t>(address), tbp, l.w, l.h);
    } else if (ram) {
        if (!IsScreen(tbp)) G2dHostPageReadback(tbp, ram, l.w, l.h);
        else if (!IsFixedBuffer(address)) Vantor_RendererReadbackScreen(ram, l.w, 0, 0, 640, 448, l.w, l.h);
    }
    sceGsSyncPath(0, 0);
    return 1;
}

int LocalCopyLtoB(int layout, int which, int tbp) {
    const uint32_t address = FixedBuffer(which);
    LocalCopyLtoBAdrs(layout, address, tbp);
    if (IsScreen(tbp) && KnownLayout(layout)) {
        // Completes the case left open above. The source key -1 stands for the screen, as it does
        // in LocalCopyLtoL.
        Vantor_RendererCaptureGsBlock(static_cast<int32_t>(address), -1, kLayouts[layout].w, kLayouts[layout].h);
    }
    return 1;
}

int LocalCopyBtoLAdrs(int layout, uint32_t address, int tbp) {
    const bool known = KnownLayout(layout);
    // An unknown layout takes 3 bytes a pixel: 1920 bytes a row and 860160 for the picture, the
    // size checked against console memory below.
    const CopyLayout& l = known ? kLayouts[layout] : kOtherLayout;
    const int psm = known ? SCE_GS_PSMCT32 : SCE_GS_PSMCT24;
    const int pixel_bytes = known ? 4 : 3;
    const size_t row_bytes = static_cast<size_t>(l.w) * pixel_bytes;
    const bool fixed = IsFixedBuffer(address);
    const uint8_t* ram = ConsoleRange(address, row_bytes * l.h);
    for (int first = 0; first < l.h; first += kChunkRows) {
        const int rows = l.h - first < kChunkRows ? l.h - first : kChunkRows;
        sceGsLoadImage image;
        LoadImageRecord(&image, tbp, l.bw, psm, first, l.w, rows);
        if (ram) G2dLoadImagePacket(&image, ram + first * row_bytes);
        // The picture of a fixed buffer is held as a capture, so its RAM is not uploaded to the
        // host; the capture after the loop stands in for it.
        if (fixed) continue;
        if (ram) G2dHostUpload(tbp, l.bw, psm, 0, first, l.w, rows, ram + first * row_bytes);
    }
    if (fixed && !IsScreen(tbp) && known) {
        Vantor_RendererCaptureGsBlock(tbp, static_cast<int32_t>(address), l.w, l.h);
    }
    // The result is 1 even when the address was not usable and nothing was sent.
    return 1;
}

int LocalCopyBtoL(int layout, int which, int tbp) { return LocalCopyBtoLAdrs(layout, FixedBuffer(which), tbp); }

int LocalCopyLtoL(int row, int src, int dst) {
    if (row < 0 || row >= 7) return 0;
    const CopyRow& c = kCopyRows[row];
    // The capture holds the picture under the destination block, and the registration records
    // which part of the screen it shows and at what size, so that G2dHostPageReadback can find it
    // later. For row 1 that is the full 640x448 screen as a 320x224 page.
    if (IsScreen(src) && !IsScreen(dst)) {
        Vantor_RendererCaptureGsBlock(dst, -1, c.dst_w, c.dst_h);
        G2dRegisterScreenPage(dst, 0, 0, 640, 448, c.dst_w, c.dst_h);
    }
    const GS_REG_SET regs[5] = {
        {0x8000000011, GS_REG_ALPHA_1}, {0x100000161, GS_REG_TEX1_1}, {5, GS_REG_CLAMP_1},
        {0x30003, GS_REG_TEST_1},       {0x10A000118, GS_REG_ZBUF_1},
    };
    SetGsRegsCached(regs, 5, 1);

    // The console copy: the source as a texture, drawn as one sprite into a
    // frame at the destination.
    const uint64_t tex0 = static_cast<uint64_t>(src & 0x3FFF) | uint64_t(c.src_bw) << 14 |
                          uint64_t(c.tw) << 26 | uint64_t(c.th) << 30;
    // The frame address counts units of 32 blocks, so block 4480 becomes 140 and a destination
    // that is not a multiple of 32 is rounded down.
    const uint64_t frame = static_cast<uint64_t>((dst / 32) & 0x1FF) | uint64_t(c.dst_bw) << 16;
    // The sprite is given by two opposite corners, each with its texel coordinate written before
    // its position. The corner (1728, 1824) is (2048 - 320, 2048 - 224), the top left of the
    // screen in window space. Row 1 spreads 640x448 texels over 320x224 pixels, which does the
    // scaling.
    const GS_REG_SET writes[] = {
        {frame, GS_REG_FRAME_1},
        {tex0, GS_REG_TEX0_1},
        {0x156, 0x00},  // PRIM: sprite, textured, blended, texel coordinates
        {0, 0x03},      // UV
        {uint64_t(1728 * 16) | uint64_t(1824 * 16) << 16, 0x05},  // XYZ2
        {uint64_t(c.src_w * 16) | uint64_t(c.src_h * 16) << 16, 0x03},
        {uint64_t((1728 + c.dst_w) * 16) | uint64_t((1824 + c.dst_h) * 16) << 16, 0x05},
    };
    G2dAdPacket(writes, sizeof writes / sizeof writes[0]);
    return 1;
}
