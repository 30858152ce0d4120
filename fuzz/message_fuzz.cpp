// Feeds arbitrary bytes to the game-text printers as the language text file,
// lying at the very end of its own allocation so that any read past the
// file is caught by the address sanitizer. Every message the first groups
// name is measured, counted, printed whole, line by line and page by page
// (all pages, with each alignment); every glyph that reaches the renderer
// must name a bank 0..9 and lie inside its 512x256 page.
//
// The target compiles game/2d/message.cpp and game/2d/font.cpp (include
// paths: the checkout); console memory, the file loader, the GS register
// cache, the console packet and the renderer are replaced here. Seeds:
// fuzz/corpus/message_fuzz/. Run with -max_len=4096.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/2d/font.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/message.h"
#include "game/2d/tim2.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/mc_ctrl.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace {

std::vector<uint8_t>* g_text;
uint64_t g_register = 0;
uint8_t g_elsewhere[64];

}  // namespace

extern "C" char* Vantor_GetHostPointer(uint64_t a) {
    if (a == MSG_TEXT_ADDR && g_text) return reinterpret_cast<char*>(g_text->data());
    return reinterpret_cast<char*>(g_elsewhere);
}

int GetFileSize(int) { return -1; }
int LoadReq(int, void*) { return -1; }
SYS_WRK* GetSysWrk() {
    static SYS_WRK sys{};
    return &sys;
}
int SYS_WRK::GetLanguage() const { return 0; }
int GetAccessMemoryCardPort(void) { return 1; }
int SetGsRegsCached(const GS_REG_SET*, int, int) { return 1; }
uint64_t* GetGsRegCached(int) { return &g_register; }
void G2dAdPacket(const GS_REG_SET*, int) {}
int PK4SendVramSized(const void*, uint32_t, int, int, int) { return 1; }

extern "C" {
void Vantor_RendererSetFontTexture(int32_t, const sceGsTex0*) {}
void Vantor_RendererSetGs2dDepth(int32_t) {}
void Vantor_RendererDrawFontQuadTex0(int32_t bank, const sceGsTex0*, const uint64_t*, const float[8],
                                     const float texels[8], uint8_t, uint8_t, uint8_t, uint8_t) {
    if (bank < 0 || bank > 9) std::abort();
    for (int i = 0; i < 4; ++i) {
        if (texels[2 * i] < 0 || texels[2 * i] > 512 || texels[2 * i + 1] < 0 || texels[2 * i + 1] > 256) std::abort();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> text(data, data + size);
    g_text = &text;
    MsgInit();
    MsgSetTextSize(static_cast<uint32_t>(size));
    for (int group = 0; group < 4; ++group) {
        for (int number = 0; number < 8; ++number) {
            const uint8_t* message = GetMsgDataAddr(group, number);
            if (!message) continue;
            const uint8_t* next = message;
            for (int line = 0; line < 64 && next; ++line) MsgGetLineWidth(next, &next);
            const int pages = MsgGetPageBreakNum(group, number);
            DISP_STR str;
            MsgDispStrInit(&str, message, 10, 10, 45, 128, 1, 1, 1);
            PrintMsgZ(&str, 0);
            MsgDispStrInit(&str, message, 10, 10, 3, 128, 1, 1, 1);
            for (int line = 0; line < 64; ++line) PrintMsg(&str, 1);
            PrintMsg_ArrangeOneLine(message, 320, 10, 45, 128, 1, 0, 0, number % 3);
            MsgPageReset();
            for (int page = 0; page <= pages + 1 && page < 64; ++page) {
                MsgPrintPage(group, number, 320, 100, 45, 128, 0, 0, 0, page % 3);
                MsgPageNext();
            }
        }
    }
    MsgSetTextSize(0);
    g_text = nullptr;
    return 0;
}
