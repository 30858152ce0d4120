// The new-memo notices: a queue of notices, each shown at the top right for
// a little over two seconds with a sound and the memo's title.
#include <cmath>

#include "game/2d/g2d_draw.h"
#include "game/2d/layout_anim.h"
#include "game/2d/message.h"
#include "game/menu/memo.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

namespace {

constexpr int kFramesNtsc = 70, kFramesPal = 65;
constexpr int kFadeOut = 30, kFadeIn = 10;
constexpr uint32_t kNoticeSound = 0x1A9B000C;
constexpr int kPausePhase = 44;
constexpr int kMemoKey = 13;
constexpr int kLangTexPicture = 10;
constexpr uint8_t kTitleColour[3] = {26, 9, 3};
constexpr int kTitleX = 369, kTitleY = 25;

MEMO_NOTICE* memo_notice = nullptr;
int16_t memo_notice_last = -1;

int NoticeFrames() { return GetPALMode() ? kFramesPal : kFramesNtsc; }

MEMO_NOTICE_CELL* Body(SLL_CELL* cell) { return static_cast<MEMO_NOTICE_CELL*>(SingleLinkListCellBodyPtr(cell)); }

void DrawSprite(uint64_t tex0, int u, int v, int w, int h, int x, int y, int alpha) {
    SPRT_DAT data{};
    data.tex0 = tex0;
    data.u = uint16_t(u);
    data.v = uint16_t(v);
    data.w = uint16_t(w);
    data.h = uint16_t(h);
    data.x = x;
    data.y = y;
    data.alpha = uint8_t(alpha);
    DISP_SPRT sprite;
    CopySprDToSpr(&sprite, &data);
    DispSprD(&sprite);
}

}  // namespace

int MemoNoticeAlpha(int frames) {
    const float quarter = float(M_PI) / 2.0f;
    const int fade_in_from = NoticeFrames() - kFadeIn + 1;
    if (frames < kFadeOut) return int(std::sin(float(frames) * quarter / kFadeOut) * 128.0f);
    if (frames >= fade_in_from) return int(std::sin(float(NoticeFrames() - frames) * quarter / kFadeIn) * 128.0f);
    return 128;
}

MEMO_NOTICE::MEMO_NOTICE() : list(SingleLinkListAlloc(sizeof(MEMO_NOTICE_CELL))) {}

MEMO_NOTICE::~MEMO_NOTICE() {
    if (list) SingleLinkListFree(list);
}

MEMO_NOTICE_CELL* MEMO_NOTICE::GetHead() { return list && list->head ? Body(list->head) : nullptr; }

void MEMO_NOTICE::AllFree() {
    if (list) SingleLinkListAllCellFree(list);
}

int MEMO_NOTICE::Add(int memo) {
    if (!list || !MemoIsValid(memo)) return 0;
    const MEMO_NOTICE_CELL cell{int16_t(memo), int16_t(NoticeFrames()), 1};
    return SingleLinkListAddEnd(list, &cell) != nullptr ? 1 : 0;
}

int MEMO_NOTICE::Remove(int memo) {
    if (!list) return 0;
    for (SLL_CELL* c = list->head; c; c = c->next)
        if (Body(c)->memo == memo) {
            SingleLinkListRemove(list, c);
            return 1;
        }
    return 0;
}

void MEMO_NOTICE::RemoveHead() {
    if (list && list->head) SingleLinkListRemoveBegin(list);
}

void MEMO_NOTICE::Step() {
    MEMO_NOTICE_CELL* cell = GetHead();
    if (cell == nullptr) return;
    if (MemoGetStatus(cell->memo) == 0) {
        cell->frames = 0;
        RemoveHead();
        return;
    }
    if (cell->sound) {
        SndSePlay(kNoticeSound, 100, 4096, 0, nullptr, 0);
        cell->sound = 0;
    }
    MemoNoticeSetLast(cell->memo);
    const int frames = cell->frames;
    cell->frames = int16_t(frames - 1);
    if (frames < 2) RemoveHead();
}

void MEMO_NOTICE::DispHead(int with_title) { DispCell(GetHead(), with_title); }

void MEMO_NOTICE::DispCell(const MEMO_NOTICE_CELL* cell, int with_title) {
    if (cell == nullptr || cell->frames <= 0 || MemoGetStatus(cell->memo) == 0) return;
    const int alpha = MemoNoticeAlpha(cell->frames);
    LangTexSend(kLangTexPicture);
    const uint64_t tex0 = LangTexGetTex0(kLangTexPicture);
    DrawSprite(tex0, 1, 1, 218, 69, 415, 11, alpha);  // the plate
    DrawSprite(tex0, 1, 72, 64, 54, 351, 11, alpha);  // the icon
    if (!with_title) return;
    const uint8_t* title = GetMsgDataAddr(MEMO_TITLE_GROUP, MemoGetTitleMsg(cell->memo));
    if (title == nullptr) return;
    SetCurColorRGB(kTitleColour[0], kTitleColour[1], kTitleColour[2]);
    PrintMsg_ArrangeOneLine(title, kTitleX, kTitleY, MSG_COLOUR_CURRENT, alpha, 0, 0, 0, 0);
}

int MEMO_NOTICE::GetHeadMemo() {
    const MEMO_NOTICE_CELL* cell = GetHead();
    return cell && cell->frames > 0 ? cell->memo : -1;
}

void MemoNoticeCreate() {
    delete memo_notice;
    memo_notice = new MEMO_NOTICE;
    memo_notice_last = -1;
}

void MemoNoticeDelete() {
    delete memo_notice;
    memo_notice = nullptr;
    memo_notice_last = -1;
}

MEMO_NOTICE* MemoNoticeGet() { return memo_notice; }

int MemoNoticeReq(int memo) {
    if (memo_notice == nullptr || memo_flg[0] == 0) return 0;
    return memo_notice->Add(memo);
}

void MemoNoticeClear() {
    if (memo_notice) memo_notice->AllFree();
}

void MemoNoticeMain() {
    if (memo_notice) memo_notice->Step();
}

void MemoNoticeDraw() {
    if (memo_notice) memo_notice->DispHead(GetGPhaseCtrl()->request != kPausePhase);
}

int MemoNoticeGetMemo() { return memo_notice ? memo_notice->GetHeadMemo() : -1; }

int MemoNoticeGetLast() { return memo_notice_last; }

void MemoNoticeSetLast(int memo) { memo_notice_last = int16_t(MemoIsValid(memo) ? memo : -1); }

int MemoNoticeMenuCheck() {
    if (memo_notice == nullptr) return 0;
    return MemoNoticeMenuOpen(memo_notice, 0, int(pad_key[kMemoKey]));
}

int MemoNoticeMenuOpen(MEMO_NOTICE* queue, int link, int button) {
    if (queue == nullptr || !CheckPadTrgPlaySe(button & 0xFFFF, -1, 0)) return 0;
    const int memo = MemoNoticeGetLast();
    return MemoMenuReq(memo, memo != -1, link, 0);
}
