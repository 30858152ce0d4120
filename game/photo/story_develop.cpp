// Special films, their development phase 38 and the developing picture of
// phase 65.
#include "game/photo/story_develop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_util.h"
#include "game/common/cap_ctl.h"
#include "game/effect/effect_scr.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/ingame/sleep_flg.h"
#include "game/ingame/soul_list.h"
#include "game/menu/doc_flag.h"
#include "game/menu/memo.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

// Indexed by film number, like the rows of develop_dat. A record goes from DEVELOP_NONE to SHOT or
// straight to READY, and from READY to DONE; DevelopFilmSaveGet hands the array out as it is, so
// its layout is also the save layout.
DEVELOP_FILM develop_film[DEVELOP_FILM_NUM];

// clang-format off
const DEVELOP_DAT develop_dat[DEVELOP_FILM_NUM] = {
    {0, 1822, 34, 0, -1, 109, 110, {{22, 1}, {-1, 255}, {-1, 255}}, 0, 1},
    {1, 1846, 44, 0, -1, 112, 113, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {2, 1754, 38, 0, -1, 114, 115, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {3, 1810, 28, 0, -1, 116, 117, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {4, 1786, 16, 0, -1, 118, 119, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {5, 1814, 30, 0, -1, 120, 121, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {6, 1806, 26, 0, -1, 122, 123, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {7, 1794, 20, 0, -1, 124, 125, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {8, 1802, 24, 0, -1, 126, 127, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {9, 1798, 22, 0, -1, 128, 129, {{28, 1}, {-1, 255}, {-1, 255}}, 0, 1},
    {10, 1782, 14, 0, -1, 131, 132, {{8, 0}, {-1, 255}, {-1, 255}}, 0, 1},
    {11, 1850, 40, 0, -1, 133, 134, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {12, 1790, 18, 0, -1, 137, 138, {{27, 2}, {-1, 255}, {-1, 255}}, 0, 1},
    {13, 1834, 46, 0, -1, 143, 144, {{23, 1}, {-1, 255}, {-1, 255}}, 0, 1},
    {14, 1770, 8, 0, -1, 145, 146, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {15, 1838, 42, 0, -1, 147, 148, {{25, 0}, {-1, 255}, {-1, 255}}, 0, 1},
    {16, 1778, 12, 0, -1, 150, 151, {{31, 0}, {-1, 255}, {-1, 255}}, 0, 1},
    {17, 1830, 48, 0, -1, 153, 154, {{-1, 255}, {-1, 255}, {-1, 255}}, 0, 1},
    {18, 1758, 6, 0, -1, 155, 156, {{7, 1}, {-1, 255}, {-1, 255}}, 0, 1},
    {19, 1746, 0, 0, -1, 161, 162, {{26, 0}, {-1, 255}, {-1, 255}}, 0, 1},
};
// clang-format on

namespace {

constexpr int kDevelopPhase = 38;
constexpr int kDevelopFilmPhase = 65;
constexpr int kDevCsr = 38;
constexpr int kDevLayout = 4589;
constexpr int kDevBank = 7033;
constexpr int kUndevelopedItem = 16;
// The test is strictly greater: a film shot in area 46 waits as SHOT, one shot in area 47 is READY
// at once.
constexpr int kAreaOver = 46;
constexpr uint32_t kSeBlocked = 0x1A9B0002;
constexpr uint32_t kSeDecide = 0x1A9B0003;
constexpr uint32_t kSeLeave = 0x1A9B0001;
constexpr uint32_t kSeMove = 0x1B790000;
constexpr uint32_t kSeDevelop = 0x1B790001;
constexpr int kMsgFilm = 2;
constexpr int kMsgDevelop = 92;
// Items of layout 4589.
constexpr int kItemPic = 1055, kItemFrame = 1011, kItemThumb = 1023, kItemThumbDone = 1026, kItemTitle = 1022;
constexpr int kItemFade = 1014, kItemWinAlpha = 1057;
constexpr int kNoPicture = -2;  // a display request that shows nothing
constexpr float kDevelopPi = 3.14159265f;

// Shared by phases 38 and 65. Phase 65 works on the list, cursor and pictures that phase 38 set
// up, so these must stay alive across the change between the two.
DEVELOP_PHASE dev{};
// One display per list entry, under the same index. The pointers are owned here and deleted by
// FreeDisplays.
std::vector<MENU_PIC*> dev_thumbs;

bool FilmOk(int f) { return f >= 0 && f < DEVELOP_FILM_NUM; }

bool FilmChecked(int f, const char* what) {
    if (FilmOk(f)) return true;
    Vantor_LogPrintf("<<<Warning special film %d ignored (%s)\n", f, what);
    return false;
}

// Both come to about a quarter of a second: 12 frames at 50 Hz, 15 at 60 Hz.
int Fades() { return GetPALMode() ? 12 : 15; }

// The entry under the cursor, -1 none.
int CsrEntry() {
    const int pos = MenuCsrGetPos(kDevCsr);
    // The check against the list's count matters even at position 0: the cursor is set up with at
    // least one place, so an empty list still has a position, which must give -1.
    return (pos & 0x8000) || pos < 0 || pos >= dev.list.count ? -1 : pos;
}

int EntryFilm(int entry) { return entry >= 0 && entry < dev.list.count ? dev.list.films[entry] : -1; }

// The entry must lie within the list, because EntryFilm answers -1 otherwise and that is used as
// an index here.
bool Developed(int entry) { return develop_film[EntryFilm(entry)].state == DEVELOP_DONE; }

bool ConfirmPressed() { return CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), -1, 0) != 0; }
bool CancelPressed() { return CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), -1, 0) != 0; }

void WdwSetMsg() {
    const int f = EntryFilm(CsrEntry());
    if (f < 0) {
        Anim2dMsgSet(-1, -1);
        return;
    }
    // A film's two messages are neighbours: msg before development and msg + 1 after, so msg 34
    // gives 34 or 35. Steps 6 and 7 count as after.
    const bool after = dev.develop_step == 6 || dev.develop_step == 7 || develop_film[f].state == DEVELOP_DONE;
    Anim2dMsgSet(kMsgFilm, develop_dat[f].msg + (after ? 1 : 0));
}

// Gives a film's memos once per development: step 5 clears rewarded, and the first call with a
// valid film sets it, so the timer and the closing of the message may both call this.
void GrantMemos(int f) {
    if (dev.rewarded || f < 0) return;
    dev.rewarded = 1;
    for (const DEVELOP_MEMO& m : develop_dat[f].memo) {
        // Unused places in the table hold memo -1 and page 255. A row with {22, 1} first and two
        // unused places grants just page 1 of memo 22.
        if (m.memo < 0 || m.memo > 32 || m.page == 255) continue;
        // The notice only gets a memo for which MemoSetPage answered nonzero.
        if (MemoSetPage(m.memo, m.page, 0) && dev.notice) dev.notice->Add(m.memo);
    }
}

// Lets go of the window and the layout and sets both ids to -1, so that a second call skips them.
void ReleaseWindow() {
    if (dev.window != -1) LayoutAnimCloseNow(dev.window);
    dev.window = -1;
    Anim2dMsgSet(-1, -1);
    // The fade layer was given an item of this layout in layout step 2, so it is detached before
    // the layout goes.
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    if (dev.layout >= 0) BpCtlRelease(dev.layout);
    dev.layout = -1;
}

// Leaves phase 38 for the memo menu if it can open. The step given is where DevelopStepMain
// resumes afterwards; layout step 7 makes one_Story_Develop return 1, and tree_reset makes its
// next run load the released layout and window again.
int MemoMenuOpen(int step) {
    if (memo_flg[0] == 0 || !MemoNoticeMenuOpen(dev.notice, 1, 4)) return 0;
    ReleaseWindow();
    dev.develop_step = step;
    dev.layout_step = 7;
    dev.tree_reset = 1;
    return 1;
}

void Leave() {
    SndSePlayStd(kSeLeave);
    GPhaseCtrlRequest(int16_t(dev.ret_phase), 0);
    // Layout step 5 plays the "out" label and step 6 waits for it before the phase ends, so the
    // requested phase is not entered from here directly.
    dev.layout_step = 5;
}

// Strip position x of entry i.
int StripX(int origin, int i) { return dev.step * i + origin - int(std::trunc(dev.offset + 0.5f)); }

int ItemX() { return B2dSprGetPartData(B2dGetDrawItem(), B2D_PART_X); }
int ItemY() { return B2dSprGetPartData(B2dGetDrawItem(), B2D_PART_Y); }
// An alpha of 128 is full strength and becomes 1.0; 64 becomes 0.5.
float ItemAlpha() { return float(B2dSprGetPartData(B2dGetDrawItem(), B2D_PART_ALPHA)) / 128.0f; }

int DevelopPicHook(const B2D_HOOK_ARGS*) {
    if (B2dGetDrawItem() == nullptr) return 0;
    DevelopPicDraw(ItemX(), ItemY(), B2dSprGetPartData(B2dGetDrawItem(), B2D_PART_ALPHA));
    return 0;
}

int DevelopFrameHook(const B2D_HOOK_ARGS* args) {
    if (B2dGetDrawItem() == nullptr) return 0;
    const int y = ItemY();
    // Frames run on for four places beyond both ends of the list, so the strip does not stop at
    // the first or last film.
    for (int i = -4; i < dev.list.count + 4; ++i) {
        const int x = StripX(dev.frame_x, i);
        // Skips frames outside the visible strip. With a step of 32, x from -31 to 383 is drawn.
        if (x >= -31 && x < 416 - dev.step) B2dDrawItemMovedTo(args, x, y);
    }
    return 0;
}

// Draws either the developed or the undeveloped thumbnails, as two layout items share the strip.
// Both passes take x from strip_x, but y and alpha from the item being drawn.
int ThumbDraw(bool done) {
    if (B2dGetDrawItem() == nullptr) return 0;
    for (int i = 0; i < dev.list.count && i < int(dev_thumbs.size()); ++i) {
        if (Developed(i) != done) continue;
        const int x = StripX(dev.strip_x, i);
        if (x >= -31 && x < 416 - dev.step) MenuPicDrawAt(dev_thumbs[size_t(i)], x, ItemY(), ItemAlpha());
    }
    SetDefaultGsDrawState();
    return 0;
}

int DevelopThumbHook(const B2D_HOOK_ARGS*) { return ThumbDraw(false); }
int DevelopThumbDoneHook(const B2D_HOOK_ARGS*) { return ThumbDraw(true); }

int DevelopTitleHook(const B2D_HOOK_ARGS* args) {
    const int f = EntryFilm(CsrEntry());
    if (f < 0) return 0;
    // Step 4 marks the film DONE before phase 65 starts, so the phase is checked too: the title
    // keeps its undeveloped text while the picture is still developing.
    const bool done = develop_film[f].state == DEVELOP_DONE &&
                      (GPhaseLeaf() == nullptr || GPhaseLeaf()->phase != kDevelopFilmPhase);
    const int doc = done ? develop_dat[f].doc_set : develop_dat[f].doc_clear;
    if (doc < 0 || doc > 163) return 0;
    HookPrintCentred(args, HOOK_TEXT_UNSELECTED, DocGetMsgType(doc, 0), msg_pic_key_dat[doc].msg);
    return 0;
}

// The list is handed over without a count, so the record with the null hook must stay last.
const B2D_HOOK_REC develop_hooks[] = {
    {DevelopPicHook, 0, kItemPic, nullptr},
    {DevelopFrameHook, 0, kItemFrame, nullptr},
    {DevelopThumbHook, 0, kItemThumb, nullptr},
    {DevelopThumbDoneHook, 0, kItemThumbDone, nullptr},
    {DevelopTitleHook, 0, kItemTitle, nullptr},
    {nullptr, 0, 0, nullptr},
};

// A frame of the screen before its layout is up: the play screen saved on
// entry, the fade and the layout player.
void SavedScreenFrame() {
    ScreenCaptureDisp(128, 128, 128, 128);
    FadeMain();
    BpCtlMain();
}

// A display's asked-for picture is taken and ready to come in (none: yes).
bool IncomingReady(MENU_PIC* p) { return p == nullptr || (p->request == -1 && p->IsNextReady()); }

// Pointers are nulled and the vector emptied, so another call finds nothing to delete; init calls
// this before it makes new displays.
void FreeDisplays() {
    delete dev.pic;
    delete dev.pic_done;
    dev.pic = dev.pic_done = nullptr;
    for (MENU_PIC* p : dev_thumbs) delete p;
    dev_thumbs.clear();
}

}  // namespace

// --- Film records ----------------------------------------------------------------

void DevelopFilmInit() { std::memset(develop_film, 0, sizeof develop_film); }

// Only films marked new_game 1 are cleared; the others would keep their record from one game to
// the next.
void DevelopFilmNewGame() {
    for (int f = 0; f < DEVELOP_FILM_NUM; ++f)
        if (develop_dat[f].new_game == 1) develop_film[f] = {};
}

void DevelopFilmEnd() {}

int DevelopFilmShoot(int film, int area, int value) {
    if (!FilmChecked(film, "shoot")) return 0;
    DEVELOP_FILM& d = develop_film[film];
    // Only the first shot counts: a film with a record already is left unchanged and the answer is
    // 0.
    if (d.state != DEVELOP_NONE) return 0;
    d.area = uint8_t(area);
    // Keeps the low byte as a signed number, so 255 is stored as -1 and 127 stays 127.
    d.value = int16_t(int8_t(value & 0xFF));
    d.state = area > kAreaOver ? DEVELOP_READY : DEVELOP_SHOT;
    return 1;
}

// Makes the films still waiting as SHOT ready to develop and returns how many changed; films
// already READY or DONE are not counted.
int DevelopFilmGetAll() {
    int n = 0;
    for (DEVELOP_FILM& d : develop_film) {
        if (d.state != DEVELOP_SHOT) continue;
        d.state = DEVELOP_READY;
        ++n;
    }
    return n;
}

// Only a READY film passes, so its soul and documents are handled once and a repeated call answers
// 0.
int DevelopFilmDevelop(int film) {
    if (!FilmChecked(film, "develop") || develop_film[film].state != DEVELOP_READY) return 0;
    const DEVELOP_DAT& d = develop_dat[film];
    develop_film[film].state = DEVELOP_DONE;
    SleepFlgClear(2, int16_t(film));
    // The range checks let a row hold a negative number for no soul or no document.
    if (d.soul >= 0 && d.soul < 217) SoulListSetHave(d.soul);
    // The undeveloped film's document is cleared and the developed one set, the same pair
    // DevelopTitleHook chooses its title from.
    if (d.doc_clear >= 0 && d.doc_clear < 164) DocFlagClear(d.doc_clear);
    if (d.doc_set >= 0 && d.doc_set < 164) DocFlagSet(d.doc_set);
    return 1;
}

int DevelopFilmIsRemain() {
    for (const DEVELOP_FILM& d : develop_film)
        if (d.state == DEVELOP_READY) return 1;
    return 0;
}

int DevelopFilmGetState(int film) { return FilmOk(film) ? develop_film[film].state : 0; }

// The item is a mere marker: its number is 1 while at least one film is READY, however many there
// are. It has to be refreshed after film states change, as the end of phase 38 does.
void DevelopFilmItemUpdate() { ItemSetNum(kUndevelopedItem, DevelopFilmIsRemain() ? 1 : 0, 0); }

int DevelopFilmIsAreaOver(int film) { return FilmOk(film) && develop_film[film].area > kAreaOver ? 1 : 0; }

void DevelopReq() { GPhaseCtrlRequest(kDevelopPhase, 0); }

// The pointer leads to the live records, so writing through it changes the films directly.
int DevelopFilmSaveGet(void** out) {
    *out = develop_film;
    return sizeof develop_film;
}

// --- The list --------------------------------------------------------------------

int DEVELOP_LIST::Fill(int flag) {
    // With flag 0 this only counts; with another value it also writes, and films must then have
    // room for the number counted before.
    int n = 0;
    for (int f = 0; f < DEVELOP_FILM_NUM; ++f) {
        if (develop_film[f].state != DEVELOP_READY) continue;
        if (flag) films[n] = int16_t(f);
        ++n;
    }
    return n;
}

// Counts first to size the buffer, then fills it, so film states must not change between the two
// passes. The list is a snapshot: a film developed later keeps its entry until the next Build.
int DEVELOP_LIST::Build() {
    Free();
    const int n = Fill(0);
    if (n > 0) {
        films = static_cast<int16_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), int(sizeof(int16_t)) * n));
        // If the memory cannot be had, the list is simply empty, and count agrees with the null
        // pointer.
        if (films == nullptr) return count = 0;
        Fill(1);
    }
    return count = int16_t(n);
}

void DEVELOP_LIST::Free() {
    if (films) heapCtrlFree(GetSystemHeapWrkP(), films);
    films = nullptr;
    count = 0;
}

// Looks at the films' present states, since entries developed after Build are still in the list.
int DEVELOP_LIST::HasRemain() const {
    for (int i = 0; i < count; ++i)
        if (develop_film[films[i]].state == DEVELOP_READY) return 1;
    return 0;
}

DEVELOP_PHASE* DevelopPhaseGet() { return &dev; }

// Searches from the given entry to the end, then backwards from the one before it. With five
// entries of which 2, 3 and 4 are developed, from 2 gives 1. The answer is -1 when none is left.
int DevelopFindNext(int from) {
    if (!dev.list.HasRemain()) return -1;
    for (int i = std::max(from, 0); i < dev.list.count; ++i)
        if (!Developed(i)) return i;
    for (int i = std::min(from, int(dev.list.count)) - 1; i >= 0; --i)
        if (!Developed(i)) return i;
    return -1;
}

// The mirror of DevelopFindNext: down to entry 0 first, then upwards. With 0 and 1 developed, from
// 1 gives 2.
int DevelopFindPrev(int from) {
    if (!dev.list.HasRemain()) return -1;
    for (int i = std::min(from, dev.list.count - 1); i >= 0; --i)
        if (!Developed(i)) return i;
    for (int i = from + 1; i < dev.list.count; ++i)
        if (!Developed(i)) return i;
    return -1;
}

// --- The develop steps -----------------------------------------------------------

void DevelopStepMain() {
    // Steps 0 and 1 browse, 2 and 3 ask, 4 develops and calls for phase 65, 5 to 7 show the result
    // and give memos, 8 and 9 close the screen. The entry is read before the cursor moves, so c is
    // the old place in step 1.
    const int c = CsrEntry();
    const int f = EntryFilm(c);
    switch (dev.develop_step) {
        case 0:
            Anim2dMsgSetType(2);
            LayoutMsgSetArg(2);
            dev.develop_step = 1;
            break;
        case 1: {
            WdwSetMsg();
            MenuCsrUpdate(kDevCsr, 0);
            if (MenuCsrIsMovedSe(kDevCsr, -1)) {
                const int now = CsrEntry();
                // The direction of the move picks the search, which skips developed films. With
                // entries 2 and 3 of four developed, moving on from 1 lands on 2; the search
                // passes 3, turns back and finds 1.
                const int found = now < c ? DevelopFindPrev(now) : DevelopFindNext(now);
                if (found != -1) MenuCsrSetPos(kDevCsr, found);
                // Finding the old entry again means there was nowhere to go, hence the blocked
                // sound; the cursor has already been put back.
                SndSePlayStd(found == c ? kSeBlocked : kSeMove);
            } else if (ConfirmPressed()) {
                if (f >= 0 && develop_film[f].state != DEVELOP_DONE) {
                    SndSePlayStd(kSeDecide);
                    dev.develop_step = 2;
                }
            } else if (CancelPressed()) {
                Leave();
            } else {
                // The memo menu is tried only in a frame without a move, confirm or cancel, and
                // returns to step 0.
                MemoMenuOpen(0);
            }
            break;
        }
        case 2:
            Anim2dMsgSet(kMsgDevelop, 0);
            LayoutMsgSetArg(0);
            Anim2dMsgSetMode(1, 0);
            dev.develop_step = 3;
            break;
        case 3:
            // A result of 0 means the window has no answer yet. Only result 2 with its cursor on 0
            // develops the film; other answers go back to browsing.
            if (LayoutMsgGetResult(dev.window) == 0) break;
            dev.develop_step = LayoutMsgGetResult(dev.window) == 2 && Anim2dMsgGetCsr(dev.window) == 0 ? 4 : 0;
            break;
        case 4:
            Anim2dMsgSet(-1, -1);
            // The film is recorded as DONE before its animation plays, so what phase 65 shows has
            // no part in the result.
            if (f >= 0 && develop_film[f].state == DEVELOP_READY) DevelopFilmDevelop(f);
            GPhaseCtrlRequest(kDevelopFilmPhase, 0);
            dev.develop_step = 5;
            break;
        // First step run after phase 65. The wait is half a second, 25 frames at 50 Hz or 30 at 60
        // Hz, and rewarded is cleared for this film's memos.
        case 5:
            dev.reward_wait = GetPALMode() ? 25 : 30;
            dev.rewarded = 0;
            dev.develop_step = 6;
            break;
        case 6:
            Anim2dMsgSet(kMsgFilm, f >= 0 ? develop_dat[f].msg + 1 : 0);
            Anim2dMsgSetType(2);
            LayoutMsgSetArg(1);
            dev.develop_step = 7;
            break;
        case 7:
            // The memos come when the wait runs out, or below if the message is closed sooner.
            if (dev.reward_wait > 0 && --dev.reward_wait == 0) GrantMemos(f);
            if (LayoutMsgGetResult(dev.window) == 0) {
                // Resuming at step 6 opens the message again. Step 5 is not repeated, so rewarded
                // stays set and the memos are not given twice.
                MemoMenuOpen(6);
                break;
            }
            GrantMemos(f);
            // The film at c is developed by now, so the search moves past it. If none is left, the
            // closing message follows instead of browsing.
            if (const int next = DevelopFindNext(c); next == -1) {
                dev.develop_step = 8;
            } else {
                MenuCsrSetPos(kDevCsr, next);
                SndSePlayStd(kSeMove);
                dev.develop_step = 0;
            }
            break;
        case 8:
            Anim2dMsgSet(kMsgDevelop, 1);
            Anim2dMsgSetType(2);
            LayoutMsgSetArg(1);
            dev.develop_step = 9;
            break;
        case 9:
            if (LayoutMsgGetResult(dev.window) == 0) {
                MemoMenuOpen(8);
                break;
            }
            Leave();
            break;
        default:
            break;
    }
}

void DevelopPicDraw(int x, int y, int alpha) {
    const float scale = float(alpha) / 128.0f;
    if (dev.pic) MenuPicDrawAt(dev.pic, x, y, scale);
    MENU_PIC* done = dev.pic_done;
    // Drawn over the undeveloped picture, so that it covers it as it fades in.
    if (done) MenuPicDrawAt(done, x, y, scale);
    SetDefaultGsDrawState();
    // Blurs only while a fade is running, and not in steps 0 and 1, where changing films also
    // fades pictures.
    if (done == nullptr || done->counter < 0 || dev.develop_step <= 1) return;
    // The picture comes into focus: the blur is strongest halfway through
    // the fade.
    const float phase = float(done->GetFade()) * float(alpha) / 128.0f * kDevelopPi / 128.0f;
    // At full alpha a fade of 0 to 128 spans half a sine wave: fade 32 gives 49, 64 gives the peak
    // of 70, and 128 is back at about 0.
    const int strength = int(70.0f * std::sin(phase));
    const float fx = float(x), fy = float(y), fw = float(done->w), fh = float(done->h);
    SubFocus(fx + 0.1f, fy + 0.1f, fx + fw - 0.1f, fy + fh - 0.1f, fw, fh, fx + 0.5f, fy + 0.5f, strength);
}

// The frame work common to both phases: picture requests, fades, strip scrolling, arrows, layouts
// and the memo notice. Input is left to the callers.
void DevelopMenuUpdate() {
    const int c = CsrEntry();
    const int f = EntryFilm(c);
    // Pictures follow the cursor only in steps 0 and 1. Phase 65 runs at step 5 and makes its own
    // requests, which would otherwise be overwritten here.
    const bool browsing = dev.develop_step == 0 || dev.develop_step == 1;
    if (f >= 0 && browsing && dev.pic && dev.pic_done) {
        // Asks only if the current slot holds another file, so a picture already shown is not
        // requested again every frame.
        if (!dev.pic->slot[dev.pic->cur]->IsFile(develop_dat[f].pic)) dev.pic->request = develop_dat[f].pic;
        // An undeveloped film shows no developed picture over its own.
        const int done = develop_film[f].state == DEVELOP_DONE ? develop_dat[f].pic + 1 : kNoPicture;
        if (!dev.pic_done->slot[dev.pic_done->cur]->IsFile(done)) dev.pic_done->request = done;
    }
    if (dev.pic) dev.pic->Step();
    if (dev.pic_done) dev.pic_done->Step();

    const float target = float(std::max(c, 0) * dev.step);
    const float d = (target - dev.offset) / 4.0f;
    // Covers a quarter of the remaining way per frame and snaps once less than 4 units are left.
    // From 0 to 32 it goes 8, 14, 18.5 and so on.
    dev.offset = std::fabs(d) < 1.0f ? target : dev.offset + d;
    for (int i = 0; i < dev.list.count && i < int(dev_thumbs.size()); ++i) {
        MENU_PIC* t = dev_thumbs[size_t(i)];
        if (browsing) {
            // A film's pictures are four in a row: with pic 1822, 1822 is the undeveloped picture,
            // 1823 the developed one, and 1824 and 1825 their thumbnails.
            const int pic = develop_dat[EntryFilm(i)].pic + (Developed(i) ? 3 : 2);
            if (!t->slot[t->cur]->IsFile(pic)) t->request = pic;
        }
        t->Step();
    }
    if (dev.layout >= 0 && dev.list.HasRemain()) {
        bool back = false, forward = false;
        for (int i = 0; i < dev.list.count; ++i) {
            // The cursor skips developed films, so an arrow shows only if an undeveloped one lies
            // on that side.
            if (Developed(i)) continue;
            if (i < c) back = true;
            if (i > c) forward = true;
        }
        MenuScrollArrowDisp(dev.layout, 1024, 1019, 1025, 1020, back, forward);
    }
    // The question and the messages are a layout window: it reads its
    // answer here, before the layouts draw.
    LayoutAnimMain();
    FadeMain();
    BpCtlMain();
    if (memo_flg[0] && dev.notice) {
        dev.notice->Step();
        dev.notice->DispHead(1);
    }
}

// --- Phase 38 --------------------------------------------------------------------

int init_Story_Develop() {
    // Step 0 starts the loads once; later calls draw the saved screen and return 0 until the
    // layout, window, sound bank and fade are done. Only then can layout items be looked up.
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        pad_wrk[0].stick_as_dpad = 1;
        dev.list.Build();
        if (dev.notice == nullptr) dev.notice = new MEMO_NOTICE;
        // With nothing to develop, the closing message comes at once.
        dev.develop_step = dev.list.HasRemain() ? 0 : 8;
        MenuCsrInit(kDevCsr, 1, std::max<int>(dev.list.count, 1), 1);
        // The layout and window are loaded by this set-up, so one_Story_Develop starts at step 2
        // and passes over its own loading steps.
        dev.layout_step = 2;
        dev.tree_reset = 0;
        // Leave requests this phase when the player goes out.
        dev.ret_phase = GetGPhaseCtrl()->current;
        dev.layout = BpCtlLoadReq(kDevLayout, nullptr);
        dev.window = LayoutAnimStart(9, 0);
        if (dev.window != -1) LayoutAnimSetFlag(dev.window, 6);
        LayoutMsgSetKeepOpen(1);
        Anim2dMsgSetType(2);
        SndSeBankLoad(kDevBank);
        ScreenCaptureSave(2, 1);
        FadeOutReq(0, 0, 0, uint32_t(Fades()));
        dev.developed = 0;
        dev.offset = 0.0f;
        dev.se_voice = -1;
        node->step = 1;
        return 0;
    }
    SavedScreenFrame();
    if (BpCtlIsLoading(dev.layout) || LayoutAnimIsLoading(dev.window) || !SndSeBankIsLoaded(kDevBank) ||
        !GetFadeState())
        return 0;
    BpPlayLabel(dev.layout, "in");
    FreeDisplays();
    B2D_ITEM* pic = B2dCtlFindItem(dev.layout, kItemPic);
    dev.pic = new MENU_PIC(0);
    dev.pic_done = new MENU_PIC(0);
    dev.pic->auto_run = dev.pic_done->auto_run = 1;
    if (pic) {
        dev.pic->x = dev.pic_done->x = B2dSprGetPartData(pic, B2D_PART_X);
        dev.pic->y = dev.pic_done->y = B2dSprGetPartData(pic, B2D_PART_Y);
    }
    if (dev.list.count > 0) {
        B2D_ITEM* thumb = B2dCtlFindItem(dev.layout, kItemThumb);
        B2D_ITEM* frame = B2dCtlFindItem(dev.layout, kItemFrame);
        dev.strip_x = thumb ? B2dSprGetPartData(thumb, B2D_PART_X) : 0;
        dev.frame_x = frame ? B2dSprGetPartData(frame, B2D_PART_X) : 0;
        // The frame's width is the distance between neighbouring entries; a missing item leaves 0.
        dev.step = frame ? B2dSprGetPartData(frame, B2D_PART_W) : 0;
        dev.offset = 0.0f;
        for (int i = 0; i < dev.list.count; ++i) {
            MENU_PIC* t = new MENU_PIC(0);
            t->auto_run = 1;
            // Pushed in list order, so a thumbnail's index is its entry.
            dev_thumbs.push_back(t);
        }
    }
    return 1;
}

void pre_Story_Develop() {}
void after_Story_Develop() {}

// Steps 0 and 1 reload the layout after the memo menu, 2 sets it up, 3 waits for the opening
// animation, 4 takes input, 5 and 6 play the closing one, and 7 ends the phase.
int one_Story_Develop() {
    // Set by MemoMenuOpen, which has released the layout and window; starting at step 0 loads them
    // anew while develop_step keeps the place to resume.
    if (dev.tree_reset) {
        GetGPhaseTree()->Reset();
        dev.tree_reset = 0;
        dev.layout_step = 0;
    }
    switch (dev.layout_step) {
        case 0:
            dev.layout = BpCtlLoadReq(kDevLayout, nullptr);
            dev.window = LayoutAnimStart(9, 0);
            if (dev.window != -1) LayoutAnimSetFlag(dev.window, 6);
            LayoutMsgSetKeepOpen(1);
            Anim2dMsgSetType(2);
            dev.layout_step = 1;
            SavedScreenFrame();
            break;
        case 1:
            // The layout player sets the layout and the window's layout up.
            SavedScreenFrame();
            if (!BpCtlIsLoading(dev.layout) && !LayoutAnimIsLoading(dev.window))
                dev.layout_step = 2;
            break;
        case 2:
            if (dev.window != -1) LayoutAnimClearFlag(dev.window, 2);
            BpPlayLabel(dev.layout, "in");
            GetCmnFadeLayer()->SetItem(dev.layout, kItemFade);
            GetCmnFadeLayer()->Show(MemoMenuIsEnable(0) ? 12 : 0);
            if (dev.window != -1) {
                LayoutAnimSetAlpha(dev.window, 128);
                LayoutAnimSetAlphaItemById(dev.window, dev.layout, kItemWinAlpha);
            }
            WdwSetMsg();
            // The hooks belong to the loaded layout, so they are set again after each reload.
            B2dSetHookList(dev.layout, develop_hooks);
            dev.layout_step = 3;
            SavedScreenFrame();
            break;
        case 3:
            ScreenCaptureDisp(128, 128, 128, 128);
            DevelopMenuUpdate();
            // DevelopStepMain is not run until the opening animation has ended, so no input is
            // taken before then.
            if (!MenuLayoutIsPlaying(kDevLayout)) dev.layout_step = 4;
            break;
        case 4:
            ScreenCaptureDisp(128, 128, 128, 128);
            DevelopMenuUpdate();
            DevelopStepMain();
            // Phase 65 or the memo menu asked for: the change is taken now.
            if (dev.develop_step == 5 || dev.layout_step == 7) return 1;
            break;
        case 5:
            BpPlayLabel(dev.layout, "out");
            dev.layout_step = 6;
            break;
        case 6:
            ScreenCaptureDisp(128, 128, 128, 128);
            DevelopMenuUpdate();
            if (!MenuLayoutIsPlaying(kDevLayout)) {
                // Released only after the closing animation, which needs the layout until its last
                // frame.
                ReleaseWindow();
                dev.layout_step = 7;
            }
            break;
        default:
            return 1;
    }
    return 0;
}

int end_Story_Develop() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The fade is requested once; the saved screen is drawn until it finishes, and only then are
    // the pictures, cursor, list and notice freed.
    if (node->step == 0) {
        FadeInReq(0, 0, 0, uint32_t(Fades()));
        node->step = 1;
    }
    ScreenCaptureDisp(128, 128, 128, 128);
    FadeMain();
    if (!GetFadeState()) return 0;
    FreeDisplays();
    MenuCsrRelease(kDevCsr);
    dev.list.Free();
    delete dev.notice;
    dev.notice = nullptr;
    // The film states are final for this visit, so the item is brought in line with them.
    DevelopFilmItemUpdate();
    SndSeBankRelease(kDevBank, 0);
    pad_wrk[0].stick_as_dpad = 0;
    // Counts the runs of phase 65, so a visit without a development leaves the camera alone.
    if (dev.developed > 0) {
        PlyrCameraSetEcSub(0);
        PlyrCameraSetEcSub(1);
    }
    return 1;
}

// --- Phase 65 --------------------------------------------------------------------

int init_Story_DevelopFilm() {
    GPHASE_NODE* node = GPhaseLeaf();
    const int c = CsrEntry();
    const int f = EntryFilm(c);
    // The thumbnail may be null, as when no entry is under the cursor, and later steps check for
    // that.
    MENU_PIC* thumb = c >= 0 && c < int(dev_thumbs.size()) ? dev_thumbs[size_t(c)] : nullptr;
    // Until the development starts, the screen's frame runs here: the
    // displays' fades end (the wait below is for them), the new pictures
    // load and the screen is drawn. In the frame the set-up ends, the
    // phase's frame handler runs it instead.
    switch (node->step) {
        case 0:
            DevelopMenuUpdate();
            if (dev.pic_done && dev.pic_done->counter >= 0) return 0;
            if (thumb && thumb->counter >= 0) return 0;
            node->step = 1;
            return 0;
        case 1:
            DevelopMenuUpdate();
            if (f >= 0 && dev.pic_done) {
                // Without auto_run the new picture waits once loaded, so the large picture and the
                // thumbnail can start their fades together.
                dev.pic_done->auto_run = 0;
                // A slow fade of 150 frames for the development; end_Story_DevelopFilm sets 8 for
                // browsing.
                dev.pic_done->frames = 150;
                dev.pic_done->request = develop_dat[f].pic + 1;
            }
            if (f >= 0 && thumb) {
                thumb->auto_run = 0;
                thumb->frames = 150;
                thumb->request = develop_dat[f].pic + 3;
            }
            dev.wait = 0;
            node->step = 2;
            return 0;
        default:
            // Both pictures must be in before either starts; a missing display counts as ready.
            if (!IncomingReady(dev.pic_done) || !IncomingReady(thumb)) {
                DevelopMenuUpdate();
                return 0;
            }
            if (dev.pic_done) dev.pic_done->auto_run = 1;
            if (thumb) thumb->auto_run = 1;
            dev.se_voice = SndSePlay(kSeDevelop, 100, 4096, 0, nullptr, 0);
            return 1;
    }
}

int one_Story_DevelopFilm() {
    DevelopMenuUpdate();
    // A negative counter means the fade is over, whether it ran out or was cut, and phase 38 goes
    // on at step 5.
    if (dev.pic_done == nullptr || dev.pic_done->counter < 0) {
        GPhaseCtrlRequest(kDevelopPhase, 0);
        return 1;
    }
    // Confirm and cancel are ignored for the first 30 frames, so the press that began the
    // development cannot skip it.
    if (dev.wait < 30) {
        ++dev.wait;
        return 0;
    }
    if (ConfirmPressed() || CancelPressed()) {
        const int c = CsrEntry();
        // Both fades are cut together, and the check at the top ends the phase in a later frame.
        dev.pic_done->CutFade();
        if (c >= 0 && c < int(dev_thumbs.size())) dev_thumbs[size_t(c)]->CutFade();
        // No voice is held as -1, so only a positive handle is stopped.
        if (dev.se_voice > 0) SndSeFadeStop(dev.se_voice, 10);
    }
    return 0;
}

int end_Story_DevelopFilm() {
    const int c = CsrEntry();
    if (dev.pic_done) dev.pic_done->frames = 8;
    if (c >= 0 && c < int(dev_thumbs.size())) dev_thumbs[size_t(c)]->frames = 8;
    ++dev.developed;
    return 1;
}
