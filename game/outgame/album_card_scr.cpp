#include "game/outgame/album_card_scr.h"

#include <algorithm>

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/B2dGridSpr.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_wdw.h"
#include "game/outgame/album_card.h"
#include "game/outgame/album_view.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

constexpr int kCardLayout = 4;
constexpr int kCardLayoutFile = 4638;  // plus the language
constexpr int kListItem = 1029;
constexpr int kRowStep = 40;
constexpr int kSlotWindowType = 7, kMsgWindowType = 11;
constexpr int kWindowOpen = 2, kWindowClosing = 3, kWindowClosed = 4;
constexpr int kListAlphaMax = 128, kListAlphaStep = 32;
constexpr int kNoChoice = 2;

struct ALBUM_CARD_SCR {
    bool save;
    ALBUM_CARD_CTRL* ctrl;
    int list_alpha;
    int msg_window;
    int slot_window;
    int slot_keep;
    int question;
};

ALBUM_CARD_SCR save_scr{true, &album_save_ctrl, 0, -1, -1, 0, 0};
ALBUM_CARD_SCR load_scr{false, &album_load_ctrl, 0, -1, -1, 0, 0};

// The list cursor on the album's card layout.
B2D_GRID_SPR* list_csr = nullptr;

int Handle() { return AlbumViewLayoutHandle(kCardLayout); }

void CsrFree() {
    if (list_csr) list_csr->SetPos(0, 0);
    delete list_csr;
    list_csr = nullptr;
}

void ForgetClosed(int& window) {
    if (window >= 0 && LayoutAnimGetState(window) == kWindowClosed) {
        LayoutAnimReset(window);
        window = -1;
    }
}

bool WindowOpen(int window) { return window < 0 || LayoutAnimGetState(window) == kWindowOpen; }

bool IsQuestion(const ALBUM_CARD_SCR& s) {
    if (s.ctrl->mode != 1) return false;
    return s.save ? AlbumSaveIsQuestionStep(s.ctrl->card_step) : AlbumLoadIsQuestionStep(s.ctrl->card_step);
}

void UpdateWindows(ALBUM_CARD_SCR& s) {
    const ALBUM_CARD_CTRL& c = *s.ctrl;
    ForgetClosed(s.slot_window);
    ForgetClosed(s.msg_window);
    if (c.top_step == 2 && c.mode == 0 && s.slot_window < 0) {
        s.slot_window = LayoutAnimStart(kSlotWindowType, 0);
        s.slot_keep = 1;
    }
    if (s.slot_window >= 0 && s.slot_keep && c.mode == 1 && (c.card_step == 6 || c.card_step == 7)) {
        SlotSelReqClose(1);
        s.slot_keep = 0;
    }
    SlotSelSetSel(c.port);
    if (s.msg_window < 0 && s.slot_window >= 0) s.msg_window = LayoutAnimStart(kMsgWindowType, 0);
    YesNoSetMsg(ALBUM_CARD_MSG_GROUP, c.message);
    s.question = IsQuestion(s) ? 1 : 0;
    YesNoSetSel(s.question ? c.yes_no : kNoChoice);
}

void UpdateListAlpha(ALBUM_CARD_SCR& s) {
    const ALBUM_CARD_CTRL& c = *s.ctrl;
    if (c.scan == 0)
        s.list_alpha = 0;
    else if (c.mode == 0 || c.top_step >= 3)
        s.list_alpha = std::max(0, s.list_alpha - kListAlphaStep);
    else if (c.card_step == 6 || c.card_step == 7)
        s.list_alpha = std::min(kListAlphaMax, s.list_alpha + kListAlphaStep);
}

void Init(ALBUM_CARD_SCR& s) {
    s.list_alpha = 0;
    s.msg_window = s.slot_window = -1;
    s.slot_keep = 0;
    s.question = 0;
}

void In(ALBUM_CARD_SCR& s) {
    LayoutAnimMain();
    const int handle = Handle();
    if (handle >= 0) BpPlayLabel(handle, "in");
    CsrFree();
    if (handle >= 0) list_csr = new B2D_GRID_SPR(kCardLayoutFile + GetSysWrk()->GetLanguage(), kListItem, 0, kRowStep);
    UpdateWindows(s);
}

void Main(ALBUM_CARD_SCR& s) {
    LayoutAnimMain();
    UpdateListAlpha(s);
    if (list_csr) list_csr->SetPos(0, s.ctrl->cursor);
    UpdateWindows(s);
}

void Close(ALBUM_CARD_SCR&) {
    const int handle = Handle();
    if (handle >= 0) BpPlayLabel(handle, "out");
}

int OutWait(const ALBUM_CARD_SCR& s) {
    const int handle = Handle();
    if (handle >= 0 && B2dCtlIsPlaying(handle)) return 0;
    for (int window : {s.msg_window, s.slot_window})
        if (window >= 0 && LayoutAnimGetState(window) == kWindowClosing) return 0;
    return 1;
}

void Release(ALBUM_CARD_SCR& s) {
    CsrFree();
    for (int* window : {&s.msg_window, &s.slot_window}) {
        if (*window >= 0) LayoutAnimReset(*window);
        *window = -1;
    }
}

int MouseBox(float* x, float* y, float* w, float* h) {
    const int handle = Handle();
    Vantor_MenuBox box{};
    if (handle < 0 || !Vantor_MenuMouseItemBox(handle, kListItem, &box)) return 0;
    *x = box.x, *y = box.y, *w = box.width, *h = box.height;
    return 1;
}

}  // namespace

void AlbumSaveScrInit() { Init(save_scr); }
void AlbumSaveScrIn(int) { In(save_scr); }
int AlbumSaveScrIsInEnd() { return Handle() < 0 || !B2dCtlIsPlaying(Handle()) ? 1 : 0; }
void AlbumSaveScrMain() { Main(save_scr); }
void AlbumSaveScrClose() { Close(save_scr); }
int AlbumSaveScrOutWait() { return OutWait(save_scr); }
void AlbumSaveScrRelease() { Release(save_scr); }
int AlbumSaveScrListIsIn() { return save_scr.list_alpha == kListAlphaMax ? 1 : 0; }
int AlbumSaveScrSlotSelIsOpen() { return WindowOpen(save_scr.slot_window) ? 1 : 0; }
int AlbumSaveScrMsgIsOpen() { return WindowOpen(save_scr.msg_window) ? 1 : 0; }
int AlbumSaveScrMouseBox(float* x, float* y, float* w, float* h) { return MouseBox(x, y, w, h); }
float AlbumSaveScrMouseStep() { return static_cast<float>(kRowStep); }

void AlbumLoadScrInit() { Init(load_scr); }
void AlbumLoadScrIn(int) { In(load_scr); }
int AlbumLoadScrIsInEnd() { return AlbumSaveScrIsInEnd(); }
void AlbumLoadScrMain() { Main(load_scr); }
void AlbumLoadScrClose() { Close(load_scr); }
int AlbumLoadScrOutWait() { return OutWait(load_scr); }
void AlbumLoadScrRelease() { Release(load_scr); }
int AlbumLoadScrListIsIn() { return load_scr.list_alpha == kListAlphaMax ? 1 : 0; }
int AlbumLoadScrSlotSelIsOpen() { return WindowOpen(load_scr.slot_window) ? 1 : 0; }
int AlbumLoadScrMsgIsOpen() { return WindowOpen(load_scr.msg_window) ? 1 : 0; }
int AlbumLoadScrMouseBox(float* x, float* y, float* w, float* h) { return MouseBox(x, y, w, h); }
float AlbumLoadScrMouseStep() { return static_cast<float>(kRowStep); }
