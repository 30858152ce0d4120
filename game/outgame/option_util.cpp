/*
 * Places and prints message text at layout items, steps values from the pad and ties the common
 * fade layer to a layout item. LayoutItemAddPos works out a position and an alignment, which
 * PrintMsgPos can then take as they are. The helpers keep no state of their own; the fade layer is
 * the shared object.
 */
#include "game/outgame/option_util.h"

#include <cstdlib>
#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/font.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"

namespace {

// A null name or one shorter than the suffix counts as left; the length test also keeps the
// pointer from starting before the string.
int Alignment(const char* name) {
    const size_t length = name ? std::strlen(name) : 0;
    if (length < 2) return 0;
    if (std::strcmp(name + length - 2, "_R") == 0) return 1;
    if (std::strcmp(name + length - 2, "_M") == 0) return 2;
    return 0;
}

}  // namespace

int LayoutItemAddPos(int32_t pos[2], const char* name, int file, const int32_t (*corners)[2]) {
    const int align = Alignment(name);
    if (corners) {
        pos[0] = align == 2 ? (corners[0][0] + corners[3][0]) / 2 : corners[0][0];
        pos[1] = corners[0][1];
    }
    // Without corners, pos must already hold a base position, since the width is added to it.
    if (align == 1) {
        const B2D_ITEM* item = B2dCtlFindItemByName(BpCtlGetHandleByFileNo(file), name);
        if (item) {
            const int64_t width = B2dSprGetPartData(item, B2D_PART_W);
            const int64_t repeat = std::llabs(B2dSprGetPartData(item, B2D_PART_REPEAT_X));
            const int64_t scale = B2dSprGetPartData(item, B2D_PART_SCALE_X);
            // The scale is in 1/1024 units: width 200, repeat 1 and scale 512 add 100. The 64-bit
            // product avoids overflow before the division.
            pos[0] += static_cast<int32_t>(width * repeat * scale / 1024);
        }
    }
    return align;
}

int PrintMsgPos(int group, int number, const int32_t pos[2], int colour, int alpha, int pri, int align) {
    if (MsgGetPageBreakNum(group, number) > 0)
        return MsgPrintPage(group, number, pos[0], pos[1], colour, alpha, pri, 0, 0, align);
    const uint8_t* text = GetMsgDataAddr(group, number);
    if (!text) return 1;
    DISP_STR str;
    MsgDispStrInit(&str, text, pos[0], pos[1], colour, alpha, pri, 0, 0);
    MsgSetArrange(&str, align);
    FontTexSendVram();
    PrintMsgZ(&str, 0);
    return 1;
}

int CsrMoveUpDownSe(int value, int low, int count, int up, int down, int wrap, int sound) {
    const int high = low + count - 1;
    int next = value;
    // Up wins if both are pressed. The pad checks get -1 as their sound, so a press at a limit
    // stays silent.
    if (CheckPadRptPlaySe(up, -1, 0)) {
        next = value + 1;
    } else if (CheckPadRptPlaySe(down, -1, 0)) {
        next = value - 1;
    }
    if (next > high) next = wrap ? low : high;
    if (next < low) next = wrap ? high : low;
    if (next != value && sound >= 0) SndSePlay(sound, 100, 4096, 0, nullptr, 0);
    return next;
}

void CmnFadeLayerShowItem(int n, int layout, int id) {
    capCtl* layer = GetCmnFadeLayer();
    layer->SetItem(layout, id);
    layer->Show(n);
}

void CmnFadeLayerSwitchItem(int n) { GetCmnFadeLayer()->Switch(n, 30); }

void CmnFadeLayerTermItem() { GetCmnFadeLayer()->Term(); }
