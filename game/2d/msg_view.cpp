/*
 * Runs a window that shows a message's body page by page and can switch to a list of pictures. The
 * message goes into msg_view before the pictures, since the fade label chosen with them depends on
 * it, and the mode before opening. Opening binds the draw hooks and creates the two picture
 * objects; the update then returns 1 once it has started a closing label. Drawing and input are
 * coupled: MsgViewDrawText prints through the shared page state, which UpdateText reads to decide
 * whether buttons count.
 */
#include "game/2d/msg_view.h"

#include "game/2d/BpCtl.h"
#include "game/2d/font.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/message.h"
#include "game/2d/tutorial.h"
#include "game/common/cap_ctl.h"
#include "game/common/num_print.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

#include <algorithm>
#include <cstdint>

MSG_VIEW msg_view = {-1, -1, 0, 0, {}, 0, 0};
// Both objects exist only between MsgViewOpen and MsgViewOnClose and are owned here; code that can
// run outside that span tests for null.
MENU_PIC* msg_view_map = nullptr;
CTutorial* msg_view_pic = nullptr;

namespace {

constexpr int kLabelPlain = 5, kLabelPictures = 7, kLabelSecond = 10;
constexpr int kFadeFrames = 30;
constexpr int kNoPicture = -2;

void Se(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

// With sound at -1 the caller plays its own, as UpdateText does where the sound depends on page
// and mode.
bool Pressed(uint32_t mask, int sound = -1) { return CheckPadTrgPlaySe(static_cast<int>(mask), sound, 0) != 0; }

int PicKey() { return MsgGetPicKey(msg_view.group, msg_view.number); }

// Gives the pictures label under the same condition that lets the circle button open the picture
// view in UpdateText: a non-empty list and no tutorial key for the message.
int FadeLabel() {
    return MsgPicHasKey(PicKey()) || msg_view.pic_count == 0 ? kLabelPlain : kLabelPictures;
}

void HidePicture() {
    if (msg_view_map) msg_view_map->request = kNoPicture;
}

// An index equal to the cursor is dropped, so flipping through a list of one picture requests
// nothing new.
void ShowPicture(int index) {
    if (!msg_view_map || msg_view.pic_count <= 0 || index == msg_view.pic_csr) return;
    msg_view.pic_csr = index;
    msg_view_map->request = msg_view.pics[index];
}

int Page() { return MsgGetPage(); }
int Pages() { return MsgGetPageBreakNum(msg_view.group, msg_view.number + 2); }
// Pages count from 0 and Pages() counts page ends: with 3 of them, page 2 is the last. With none,
// the limit is -1 and page 0 already counts as last.
bool LastPage() { return Page() >= Pages() - 1; }

void TurnPage(bool next) {
    Se(SND_SE_PAGE);
    if (next) MsgPageNext();
    else MsgPagePrev();
    // Read after the turn, so the tutorial picture gets the new page number.
    if (msg_view_pic) msg_view_pic->SetPage(Page());
}

int CloseText(int handle) {
    BpPlayLabel(handle, "txt_out");
    HidePicture();
    return 1;
}

int UpdatePictures(int handle) {
    Vantor_MenuMouseBegin(2, nullptr);
    Vantor_MenuMouseConfirm();
    const int count = msg_view.pic_count;
    if (Pressed(pad_key[0]) || Pressed(PAD_RIGHT)) {
        // The count test also keeps the modulo from dividing by zero.
        if (count > 0) ShowPicture((msg_view.pic_csr + 1) % count);
    } else if (Pressed(PAD_LEFT)) {
        // Adding count before the modulo keeps the index from going negative: from 0 in a list of
        // 3, (0 + 3 - 1) % 3 gives 2.
        if (count > 0) ShowPicture((msg_view.pic_csr + count - 1) % count);
    } else if (Pressed(PAD_R1 | PAD_L1)) {
        MsgViewPicFirst();
    } else if (Pressed(PAD_CIRCLE)) {
        MsgViewBackToText(handle);
    } else if (Pressed(pad_key[1], static_cast<int>(SND_SE_CANCEL))) {
        BpPlayLabel(handle, "gazou_out");
        HidePicture();
        return 1;
    }
    return 0;
}

int UpdateText(int handle) {
    const int mode = msg_view.mode;
    // State 0 means no page is waiting: timed reading closes here without a button, while the
    // other modes stay open. State 2, still printing, ignores input below.
    if (MsgIsPageWait() == 0) return mode == 1 ? CloseText(handle) : 0;
    if (MsgIsPageWait() != 1) return 0;
    Vantor_MenuMouseBegin(2, nullptr);
    Vantor_MenuMouseConfirm();
    if (Pressed(pad_key[0])) {
        if (!LastPage()) {
            // The branches form one chain, so a single action is taken per frame. On the last page
            // this button closes modes 1 and 2 but is refused in mode 0, which closes through
            // pad_key[1] instead.
            TurnPage(true);
        } else if (mode == 1 || mode == 2) {
            Se(SND_SE_PAGE);
            return CloseText(handle);
        } else {
            Se(SND_SE_REFUSE);
        }
    } else if (Pressed(PAD_RIGHT)) {
        if (mode != 1 && !LastPage()) TurnPage(true);
        else Se(SND_SE_REFUSE);
    } else if (Pressed(PAD_LEFT)) {
        if (mode != 1 && Page() > 0) TurnPage(false);
        else Se(SND_SE_REFUSE);
    } else if (mode != 2 && Pressed(PAD_R1 | PAD_L1)) {
        if (mode == 0) MsgViewPicFirst();
    } else if (Pressed(PAD_CIRCLE)) {
        if (!MsgPicHasKey(PicKey()) && msg_view.pic_count > 0) {
            BpPlayLabel(handle, "gazou");
            msg_view.view = 1;
        }
    } else if (Pressed(pad_key[1])) {
        if (mode == 1) {
            Se(SND_SE_REFUSE);
        } else {
            Se(SND_SE_CANCEL);
            return CloseText(handle);
        }
    }
    return 0;
}

// A hook bound as an item's own sprite hook gets the item's sprite record,
// one bound as its quad hook the quad record: each is passed on to the
// installed hook of its own form (hook items draw nothing).
int DrawAsBound(const B2D_HOOK_ARGS* args, B2D_HOOK_FUNC self) {
    const B2D_ITEM* item = B2dGetDrawItem();
    // MsgViewDrawPicSelQuad is bound in slot 0 by the first hook list and in slot 1 by the second,
    // so the item's own sprite hook has to be compared to learn which record args holds.
    if (item && item->sprite_hook == self) {
        return HookIsSprite() ? B2dDrawItemDefault(args) : 0;
    }
    return B2dDrawQuadDefault(args);
}

// The row with a null function ends the list and must stay last, because B2dSetHookList has no
// count. Arrow items appear twice, once per slot, so that both of their drawing forms are
// filtered.
const B2D_HOOK_REC msg_view_hooks_0[] = {
    {MsgViewDrawText, 0, 1023, nullptr},          {MsgViewDrawTitle, 0, 1026, nullptr},
    {MsgViewDrawPageNum, 0, 1027, nullptr},       {MsgViewDrawPic, 0, 1024, nullptr},
    {MsgViewDrawPrevArrow, 0, 1019, nullptr},     {MsgViewDrawPrevArrow, 0, 1020, nullptr},
    {MsgViewDrawNextArrow, 0, 1018, nullptr},     {MsgViewDrawNextArrow, 0, 1014, nullptr},
    {MsgViewDrawPrevArrowQuad, 1, 1019, nullptr}, {MsgViewDrawPrevArrowQuad, 1, 1020, nullptr},
    {MsgViewDrawNextArrowQuad, 1, 1018, nullptr}, {MsgViewDrawNextArrowQuad, 1, 1014, nullptr},
    {MsgViewDrawQuadReset, 1, 1012, nullptr},     {MsgViewDrawPicSelQuad, 0, 1006, nullptr},
    {MsgViewDrawPicSelQuad, 0, 1013, nullptr},    {MsgViewDrawPicSelQuad, 0, 1032, nullptr},
    {MsgViewDrawPicSelQuad, 0, 1005, nullptr},    {nullptr, 0, 0, nullptr},
};

const B2D_HOOK_REC msg_view_hooks_1[] = {
    {MsgViewDrawText, 0, 1006, nullptr},          {MsgViewDrawTitle, 0, 1002, nullptr},
    {MsgViewDrawPageNum, 0, 1003, nullptr},       {MsgViewDrawPic, 0, 1036, nullptr},
    {MsgViewDrawPrevArrow, 0, 1035, nullptr},     {MsgViewDrawPrevArrow, 0, 1034, nullptr},
    {MsgViewDrawNextArrow, 0, 1008, nullptr},     {MsgViewDrawNextArrow, 0, 1009, nullptr},
    {MsgViewDrawPrevArrowQuad, 1, 1035, nullptr}, {MsgViewDrawPrevArrowQuad, 1, 1034, nullptr},
    {MsgViewDrawNextArrowQuad, 1, 1008, nullptr}, {MsgViewDrawNextArrowQuad, 1, 1009, nullptr},
    {MsgViewDrawPicSelQuad, 1, 1040, nullptr},    {MsgViewDrawPicSelQuad, 1, 1039, nullptr},
    {MsgViewDrawPicSelQuad, 1, 1038, nullptr},    {MsgViewDrawPicSelQuad, 1, 1037, nullptr},
    {MsgViewDrawNone, 0, 1010, nullptr},          {nullptr, 0, 0, nullptr},
};

}  // namespace

void MsgViewSetMode(int mode) { msg_view.mode = mode; }

void MsgViewSetMsg(int group, int number) {
    msg_view.group = group;
    msg_view.number = number;
    msg_view.pic_csr = 0;
    MsgPageReset();
}

// A null list or negative count becomes an empty list. The old picture is hidden first, since an
// empty list requests no new one.
void MsgViewSetPics(const int32_t* list, int count) {
    HidePicture();
    if (!list || count < 0) count = 0;
    if (count > MSG_VIEW_PICS) {
        Vantor_LogPrintf("MsgViewSetPics: %d pictures, only the first %d are shown\n", count, MSG_VIEW_PICS);
        count = MSG_VIEW_PICS;
    }
    std::copy(list, list + count, msg_view.pics);
    msg_view.pic_count = count;
    MsgViewPicFirst();
}

void MsgViewBackToText(int handle) {
    if (msg_view.view != 1) return;
    BpPlayLabel(handle, "txt");
    msg_view.view = 0;
}

void MsgViewPicFirst() {
    if (msg_view_map && msg_view.pic_count > 0) {
        msg_view.pic_csr = 0;
        // Written directly because ShowPicture would skip it when the cursor is already 0, even
        // after HidePicture had cleared the request.
        msg_view_map->request = msg_view.pics[0];
    }
    capCtl* layer = GetCmnFadeLayer();
    const int label = FadeLabel();
    // An unchanged label leaves the layer alone, so repeated calls do not ask for another 30-frame
    // switch.
    if (layer->label != label) layer->Switch(label, kFadeFrames);
}

int MsgViewOnOpen(int handle) {
    B2dSetHookList(handle, msg_view_hooks_0);
    capCtl* layer = GetCmnFadeLayer();
    if (msg_view.mode == 2) layer->Show(FadeLabel());
    else layer->Switch(FadeLabel(), kFadeFrames);
    layer->SetItem(handle, 1029);
    MsgViewOpen();
    return 0;
}

int MsgViewOnOpenB(int handle) {
    B2dSetHookList(handle, msg_view_hooks_1);
    if (msg_view.mode != 2) {
        capCtl* layer = GetCmnFadeLayer();
        layer->Show(kLabelSecond);
        layer->SetItem(handle, 1011);
        layer->base_alpha = 0;
    }
    MsgViewOpen();
    return 0;
}

// Deleting first lets the view be opened again without a close between; on null it does nothing.
// Message, mode and picture list are kept, as they were set beforehand.
void MsgViewOpen() {
    delete msg_view_pic;
    delete msg_view_map;
    msg_view_pic = new CTutorial();
    msg_view_map = new MENU_PIC(0);
    msg_view_map->w = 380;
    msg_view_map->h = 254;
    msg_view_map->auto_run = 1;
    msg_view.view = 0;
    msg_view.pic_csr = 0;
    if (msg_view.pic_count > 0) msg_view_map->request = msg_view.pics[0];
}

int MsgViewOnUpdate(int handle) {
    if (msg_view_pic) msg_view_pic->Update(PicKey());
    if (msg_view.mode == 1) GetCmnFadeLayer()->Update();
    return msg_view.view == 1 ? UpdatePictures(handle) : UpdateText(handle);
}

int MsgViewOnClose(int) {
    if (msg_view.mode != 2) GetCmnFadeLayer()->SetItemHandle(nullptr);
    // Runs after the item handle is cleared, so in timed mode the layer gets one more update
    // without the item.
    if (msg_view.mode == 1) GetCmnFadeLayer()->Update();
    delete msg_view_map;
    msg_view_map = nullptr;
    delete msg_view_pic;
    msg_view_pic = nullptr;
    MsgReset();
    return 1;
}

int MsgViewDrawText(const B2D_HOOK_ARGS* args) {
    const auto q = HookArgQuad(args);
    if (!q) return 0;
    // Must precede printing, because the text is drawn with MSG_COLOUR_CURRENT. The same holds for
    // the title and the page counter.
    SetCurColorPacked(HookArgColour(args));
    FontExTexSendVram();
    MsgPrintPage(msg_view.group, msg_view.number + 2, q[0][0], q[0][1], MSG_COLOUR_CURRENT, HookArgAlpha(args),
                 HookTextPriority(), 0, 3, 0);
    if (msg_view_pic && msg_view_pic->IsActive())
        msg_view_pic->Draw(64, 104, static_cast<float>(HookArgAlpha(args)) / 128.0f);
    SetDefaultGsDrawState();
    return 0;
}

int MsgViewDrawTitle(const B2D_HOOK_ARGS* args) {
    const auto q = HookArgQuad(args);
    if (!q) return 0;
    SetCurColorPacked(HookArgColour(args));
    FontExTexSendVram();
    MsgPrintAt(msg_view.group, msg_view.number, q[0][0], q[0][1], HookArgAlpha(args), 0, 0, 0, 0);
    SetDefaultGsDrawState();
    return 0;
}

int MsgViewDrawPageNum(const B2D_HOOK_ARGS* args) {
    const auto q = HookArgQuad(args);
    if (!q) return 0;
    const int x = q[0][0], y = q[0][1], alpha = HookArgAlpha(args);
    const int page = Page() + 1;
    SetCurColorPacked(HookArgColour(args));
    // Right-aligns the page number to end at x + 24, with digits 12 apart: one digit starts at x +
    // 12, two digits at x. The separator and the total then follow to the right.
    PrintNumber(page, x - NumGetDigits(page, 1) * 12 + 24, y, MSG_COLOUR_CURRENT, alpha, 0, 1);
    MsgPrintAt(130, 6, x + 27, y, alpha, 0, 0, 0, 0);
    const uint8_t* separator = GetMsgDataAddr(130, 6);
    // Without the separator message the width is 0, and the total starts at x + 24.
    const int width = separator ? MsgGetLineWidth(separator, nullptr) : 0;
    PrintNumber(Pages(), x + 24 + width, y, MSG_COLOUR_CURRENT, alpha, 0, 1);
    SetDefaultGsDrawState();
    return 0;
}

int MsgViewDrawPic(const B2D_HOOK_ARGS* args) {
    const auto q = HookArgQuad(args);
    if (!msg_view_map || !q) return 0;
    // The picture object advances here, so it moves on only when this hook is drawn.
    msg_view_map->Step();
    // Alpha has a floor of 32, so the picture is drawn at no less than 32 / 128 = 0.25 even when
    // the item is fainter.
    MenuPicDrawAt(msg_view_map, static_cast<int16_t>(q[0][0]), static_cast<int16_t>(q[0][1]),
                  static_cast<float>(std::max(HookArgAlpha(args), 32)) / 128.0f);
    SetDefaultGsDrawState();
    return 0;
}

int MsgViewDrawPrevArrow(const B2D_HOOK_ARGS* args) {
    return HookIsSprite() && Page() > 0 ? B2dDrawItemDefault(args) : 0;
}

// Hidden on the last page and in mode 1, the cases in which UpdateText refuses the right button.
int MsgViewDrawNextArrow(const B2D_HOOK_ARGS* args) {
    return HookIsSprite() && !LastPage() && msg_view.mode != 1 ? B2dDrawItemDefault(args) : 0;
}

int MsgViewDrawPrevArrowQuad(const B2D_HOOK_ARGS* args) {
    return Page() > 0 && msg_view.mode != 1 ? B2dDrawQuadDefault(args) : 0;
}

int MsgViewDrawNextArrowQuad(const B2D_HOOK_ARGS* args) {
    return !LastPage() && msg_view.mode != 1 ? B2dDrawQuadDefault(args) : 0;
}

int MsgViewDrawQuadReset(const B2D_HOOK_ARGS* args) {
    // The reset comes before the quad, so it is drawn under the default state whatever was set
    // earlier.
    SetDefaultGsDrawState();
    return B2dDrawQuadDefault(args);
}

int MsgViewDrawPicSelQuad(const B2D_HOOK_ARGS* args) {
    // With fewer than two pictures there is nothing to flip to, so these items stay undrawn.
    return msg_view.pic_count >= 2 ? DrawAsBound(args, MsgViewDrawPicSelQuad) : 0;
}

int MsgViewDrawNone(const B2D_HOOK_ARGS*) { return 0; }
