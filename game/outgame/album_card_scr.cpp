/*
 * Keeps the save and the load card screen as two records of one type, worked by shared helpers
 * that read the step machines' control record and turn it into windows, a fading album list, a
 * cursor and a cover picture. In starts the label, windows, cursor and cover; Main then advances
 * them once a frame; Close, OutWait and Release take them down in that order. The list itself is
 * drawn from layout hooks, which reach the running screen through card_hook_scr. That pointer and
 * the list cursor are shared by both records, so one screen must be released before the other goes
 * in.
 */
#include "game/outgame/album_card_scr.h"

#include <algorithm>
#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/B2dGridSpr.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/message.h"
#include "game/outgame/album_card.h"
#include "game/outgame/album_view.h"
#include "game/outgame/save_info_disp.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

constexpr int kCardLayout = 4;
constexpr int kCardLayoutFile = 4638;  // plus the language
constexpr int kListItem = 1029;
constexpr int kRowStep = 40;
constexpr int kSlotWindowType = 7, kMsgWindowType = 11;
constexpr int kWindowOpen = 2, kWindowClosing = 3, kWindowClosed = 4;
// With a step of 32 a full fade takes four frames: 32, 64, 96, 128. The maximum must stay a
// multiple that the clamp reaches exactly, because the ListIsIn functions test for equality with
// it.
constexpr int kListAlphaMax = 128, kListAlphaStep = 32;
// Neither 0 (yes) nor 1 (no), so it is what the message window gets while no question is up.
constexpr int kNoChoice = 2;

// The hook items of the card layout: the album rows (one item, the five rows
// drawn 40 pixels apart from it), the card slot line and the cursor album's
// date and photo count as on the game's slot screens, and the three parts of
// the cover.
constexpr int kCardItemRows = 1030;
constexpr int kCardItemCover[3] = {1031, 1032, 1033};
constexpr int kCardItemSlot = 1035;
constexpr int kCardItemDate = 1037;
constexpr int kCardItemPhotoNum = 1041;
constexpr int kCardInfoPitch = 12;

// Row kinds beside the covers: an absent and a damaged album.
constexpr int kCardKindAbsent = 255, kCardKindDamaged = 254;
constexpr uint8_t kCardRowColour[3] = {212, 212, 202}, kCardRowGrey[3] = {90, 133, 137}, kCardRowCursor[3] = {249, 223, 145};

// The cover pictures, by the album's kind; the parts' texel origins.
constexpr int kCardCoverFile = 2093;
constexpr int kCardCoverUv[3][2] = {{1, 1}, {15, 178}, {1, 178}};

// What one screen owns between In and Release. The window members are layout animation slots, -1
// when there is none; question is recomputed in UpdateWindows.
struct ALBUM_CARD_SCR {
    bool save;
    ALBUM_CARD_CTRL* ctrl;
    int list_alpha;
    int msg_window;
    int slot_window;
    // 1 from the start of the slot window until its close has been asked for, so the request is
    // made once per window.
    int slot_keep;
    int question;
    MENU_PIC* cover;
    int cover_file;  // shown for the cursor album, -1 none
};

ALBUM_CARD_SCR save_scr{true, &album_save_ctrl, 0, -1, -1, 0, 0, nullptr, -1};
ALBUM_CARD_SCR load_scr{false, &album_load_ctrl, 0, -1, -1, 0, 0, nullptr, -1};

// The screen whose hooks are bound; one runs at a time.
ALBUM_CARD_SCR* card_hook_scr = nullptr;

// The list cursor on the album's card layout.
B2D_GRID_SPR* list_csr = nullptr;

// Looked up again at each use instead of being stored; the callers treat a negative handle as no
// layout and skip the layout work.
int CardHandle() { return AlbumViewLayoutHandle(kCardLayout); }

// The label played last has ended (parts that loop do not count).
bool LabelEnded() {
    const B2D_PART* part = B2dCtlGetLongestPart(CardHandle());
    return part == nullptr || !B2dPartIsPlaying(part);
}

// Puts the cursor back on the first row before it goes. Clearing the pointer lets Main skip the
// cursor and makes a second call harmless.
void CsrFree() {
    if (list_csr) list_csr->SetPos(0, 0);
    delete list_csr;
    list_csr = nullptr;
}

// Gives back the slot of a window that has finished closing. Setting the index to -1 is what
// allows UpdateWindows to start that window anew.
void ForgetClosed(int& window) {
    if (window >= 0 && LayoutAnimGetState(window) == kWindowClosed) {
        LayoutAnimReset(window);
        window = -1;
    }
}

// A window that does not exist counts as open, so a step that waits for it is not held up.
bool WindowOpen(int window) { return window < 0 || LayoutAnimGetState(window) == kWindowOpen; }

// The card step belongs to the work on the card, so it is not consulted while the slot is still
// being chosen in mode 0.
bool IsQuestion(const ALBUM_CARD_SCR& s) {
    if (s.ctrl->mode != 1) return false;
    return s.save ? AlbumSaveIsQuestionStep(s.ctrl->card_step) : AlbumLoadIsQuestionStep(s.ctrl->card_step);
}

// Closed windows are forgotten first, so that a return to slot choice can start a new slot window
// in the same call. The message window outlives the slot window: it is started beside it, but
// nothing here closes it when the slot window goes.
void UpdateWindows(ALBUM_CARD_SCR& s) {
    const ALBUM_CARD_CTRL& c = *s.ctrl;
    ForgetClosed(s.slot_window);
    ForgetClosed(s.msg_window);
    if (c.top_step == 2 && c.mode == 0 && s.slot_window < 0) {
        s.slot_window = LayoutAnimStart(kSlotWindowType, 0);
        s.slot_keep = 1;
    }
    // Steps 6 and 7 are also the ones in which UpdateListAlpha brings the list in, so the slot
    // window leaves as the list appears. In the earlier steps of mode 1 it stays up.
    if (s.slot_window >= 0 && s.slot_keep && c.mode == 1 && (c.card_step == 6 || c.card_step == 7)) {
        SlotSelReqClose(1);
        s.slot_keep = 0;
    }
    SlotSelSetSel(c.port);
    // Comes after the slot window's start, so both can begin in one frame; if no slot window could
    // be started, the message window waits as well.
    if (s.msg_window < 0 && s.slot_window >= 0) s.msg_window = LayoutAnimStart(kMsgWindowType, 0);
    YesNoSetMsg(ALBUM_CARD_MSG_GROUP, c.message);
    s.question = IsQuestion(s) ? 1 : 0;
    YesNoSetSel(s.question ? c.yes_no : kNoChoice);
}

// The order of the tests matters. A scan of 0 cuts the list off at once, leaving the card work
// fades it out, and steps 6 and 7 fade it in. In the other steps of mode 1 no branch applies and
// the alpha keeps its value.
void UpdateListAlpha(ALBUM_CARD_SCR& s) {
    const ALBUM_CARD_CTRL& c = *s.ctrl;
    if (c.scan == 0)
        s.list_alpha = 0;
    else if (c.mode == 0 || c.top_step >= 3)
        s.list_alpha = std::max(0, s.list_alpha - kListAlphaStep);
    else if (c.card_step == 6 || c.card_step == 7)
        s.list_alpha = std::min(kListAlphaMax, s.list_alpha + kListAlphaStep);
}

// The kind a row stands for: the slot entry's for a valid album.
int CardRowKind(const ALBUM_CARD_CTRL& c, int album) {
    // The two special states are tested first, so the slot entry's kind is not used for an absent
    // or damaged album.
    if (c.state[album] == ALBUM_CARD_NONE) return kCardKindAbsent;
    if (c.state[album] == ALBUM_CARD_DAMAGED) return kCardKindDamaged;
    return AlbumSlotInfoGetKind(album);
}

// The cover file of the cursor album's slot entry; a kind read from the card
// that names no cover shows none.
int CardCoverFile(const ALBUM_CARD_CTRL& c) {
    if (c.cursor < 0 || c.cursor >= ALBUM_CARD_NUM) return -1;
    const int kind = AlbumSlotInfoGetKind(c.cursor);
    // The kind is added to the base file number, so kind 1 asks for file 2094. The range test
    // keeps a bad kind from the card from selecting some unrelated file.
    return kind >= ALBUM_KIND_CAMERA && kind <= ALBUM_KIND_MAX ? kCardCoverFile + kind : -1;
}

// With no cover to show, the last request stays in the picture and it is still stepped;
// HookCardCover looks at cover_file and draws nothing. The file number is set before the null
// test, so the CoverFile functions report it even without a picture.
void CardCoverStep(ALBUM_CARD_SCR& s) {
    s.cover_file = CardCoverFile(*s.ctrl);
    if (!s.cover) return;
    if (s.cover_file >= 0) s.cover->request = s.cover_file;
    s.cover->Step();
}

// The alpha a hook draws with; 0 while the list is hidden.
int CardListAlpha(int item_alpha) {
    // Also covers a hook that is called while no screen is bound, so a result above 0 tells the
    // hooks that card_hook_scr may be followed.
    if (!card_hook_scr || card_hook_scr->ctrl->scan == 0) return 0;
    // Multiplied before the division to keep precision: a list at 64 with an item at 100 gives 64
    // * 100 / 128 = 50.
    return card_hook_scr->list_alpha * item_alpha / kListAlphaMax;
}

// The text position of a hook: its item's first corner.
bool CardCorner(const B2D_HOOK_ARGS* args, int* x, int* y) {
    // On false the outputs are left untouched, so callers must not use them.
    const auto q = HookArgQuad(args);
    if (!q) return false;
    *x = q[0][0], *y = q[0][1];
    return true;
}

// Draws the five rows from the one item's corner. The loop index is both the album number and the
// row, so it must follow the order of the state array.
int HookCardRows(const B2D_HOOK_ARGS* args) {
    const int alpha = CardListAlpha(HookArgAlpha(args));
    int x, y;
    if (alpha > 0 && CardCorner(args, &x, &y)) {
        const ALBUM_CARD_CTRL& c = *card_hook_scr->ctrl;
        for (int i = 0; i < ALBUM_CARD_NUM; ++i) {
            const int kind = CardRowKind(c, i);
            // Grey marks what cannot be loaded, so it applies to the load screen alone; on the
            // save screen an absent album is an ordinary row. The cursor colour is chosen before
            // grey, so a greyed row under the cursor is still highlighted.
            const bool grey = !card_hook_scr->save && (c.state[i] != ALBUM_CARD_VALID || kind >= kCardKindDamaged);
            const uint8_t* rgb = i == c.cursor ? kCardRowCursor : grey ? kCardRowGrey : kCardRowColour;
            SetCurColorRGB(rgb[0], rgb[1], rgb[2]);
            // The printer takes -2 for absent and -1 for damaged in place of a kind.
            const int label = kind == kCardKindAbsent ? -2 : kind == kCardKindDamaged ? -1 : kind;
            // Album 3, for example, is printed 3 * 40 = 120 pixels below the item's corner.
            AlbumInfoPrintAlbumNo(i, label, x, y + i * kRowStep, kCardInfoPitch, alpha, HookTextPriority());
        }
    }
    // Done even when nothing was printed, so the draw state after the hook does not depend on the
    // alpha.
    SetDefaultGsDrawState();
    return 1;
}

// The cursor album's slot entry for an info hook, with the hook's colour
// set; null when nothing is to be drawn.
const ALBUM_INFO* CardInfoBegin(const B2D_HOOK_ARGS* args, int* alpha, int* x, int* y) {
    *alpha = CardListAlpha(HookArgAlpha(args));
    // A positive alpha also proves that card_hook_scr is set, which the next statement relies on.
    if (*alpha <= 0 || !CardCorner(args, x, y)) return nullptr;
    const ALBUM_INFO* info = AlbumSlotInfoGet(card_hook_scr->ctrl->cursor);
    if (info) SetCurColorPacked(HookArgColour(args));
    return info;
}

int HookCardDate(const B2D_HOOK_ARGS* args) {
    int alpha, x, y;
    if (const ALBUM_INFO* info = CardInfoBegin(args, &alpha, &x, &y)) {
        const int32_t date[3] = {info->year, info->month, info->day};
        AlbumViewPhotoInfoDisp(date, x, y, kCardInfoPitch, alpha, HookTextPriority());
    }
    SetDefaultGsDrawState();
    return 1;
}

int HookCardPhotoNum(const B2D_HOOK_ARGS* args) {
    int alpha, x, y;
    if (const ALBUM_INFO* info = CardInfoBegin(args, &alpha, &x, &y)) {
        // A count larger than an album can hold is handed on as -1 instead of being printed as it
        // was read.
        const int count = info->num <= PFILE_PHOTO_NUM ? info->num : -1;
        AlbumInfoPrintPhotoNum(count, x, y, kCardInfoPitch, alpha, HookTextPriority());
    }
    SetDefaultGsDrawState();
    return 1;
}

int HookCardSlotLine(const B2D_HOOK_ARGS* args) {
    const int alpha = CardListAlpha(HookArgAlpha(args));
    const auto q = HookArgQuad(args);
    if (alpha > 0 && q) {
        SetCurColorPacked(HookArgColour(args));
        AlbumInfoPrintCardSlot(card_hook_scr->ctrl->port, LabelAlignGetX(2, q), q[0][1], alpha, HookTextPriority());
    }
    SetDefaultGsDrawState();
    return 1;
}

int HookCardCover(const B2D_HOOK_ARGS* args) {
    // Other item types are declined with 0; for a sprite the result is 1 on every path, including
    // those where no cover is drawn.
    if (!HookIsSprite()) return 0;
    const B2D_ITEM* item = B2dGetDrawItem();
    const int part = AlbumCardScrCoverPart(item ? item->name : nullptr);
    const int alpha = card_hook_scr ? CardListAlpha(int(args->slot[9])) : 0;
    MENU_PIC* pic = card_hook_scr ? card_hook_scr->cover : nullptr;
    if (part < 0 || alpha <= 0 || !pic || card_hook_scr->cover_file < 0) return 1;
    // The list's fade is passed as a fraction here: an alpha of 64 becomes 0.5.
    AlbumViewDrawCoverPart(pic, args, kCardCoverUv[part][0], kCardCoverUv[part][1],
                           float(alpha) / float(kListAlphaMax));
    return 1;
}

// Ended by the entry with a null function. The three cover items share one hook, which tells them
// apart by the last letter of the item's name.
const B2D_HOOK_REC kCardHooks[] = {
    {HookCardRows, 0, kCardItemRows, nullptr},         {HookCardSlotLine, 0, kCardItemSlot, nullptr},
    {HookCardDate, 0, kCardItemDate, nullptr},         {HookCardPhotoNum, 0, kCardItemPhotoNum, nullptr},
    {HookCardCover, 0, kCardItemCover[0], nullptr},    {HookCardCover, 0, kCardItemCover[1], nullptr},
    {HookCardCover, 0, kCardItemCover[2], nullptr},    {nullptr, 0, 0, nullptr},
};

// Forgets the window slots without resetting them and leaves the cover pointer alone, so it is for
// a screen that is new or has been released.
void Init(ALBUM_CARD_SCR& s) {
    s.list_alpha = 0;
    s.msg_window = s.slot_window = -1;
    s.slot_keep = 0;
    s.question = 0;
    s.cover_file = -1;
}

// Can follow an earlier In without a Release between them as far as cursor and cover go, since the
// old ones are deleted before new ones are made.
void In(ALBUM_CARD_SCR& s) {
    LayoutAnimMain();
    const int handle = CardHandle();
    if (handle >= 0) BpPlayLabel(handle, "in");
    CsrFree();
    // The cursor is built for the layout file of the current language; rows are 40 pixels apart
    // and there is no column step.
    if (handle >= 0) list_csr = new B2D_GRID_SPR(kCardLayoutFile + GetSysWrk()->GetLanguage(), kListItem, 0, kRowStep);
    UpdateWindows(s);
    // Set before the hook list is bound, so that the first hook call already finds its screen.
    card_hook_scr = &s;
    if (handle >= 0) B2dSetHookList(handle, kCardHooks);
    delete s.cover;
    s.cover = new MENU_PIC(0);
    s.cover->auto_run = 1;  // a new cover fades in
    s.cover_file = -1;
}

// The windows are stepped first, so UpdateWindows sees this frame's window states. The cursor and
// cover are then both taken from the same cursor value.
void Main(ALBUM_CARD_SCR& s) {
    LayoutAnimMain();
    UpdateListAlpha(s);
    if (list_csr) list_csr->SetPos(0, s.ctrl->cursor);
    UpdateWindows(s);
    CardCoverStep(s);
}

// Starts the leaving label and nothing else; the caller has to poll OutWait before it calls
// Release.
void Close(ALBUM_CARD_SCR&) {
    const int handle = CardHandle();
    if (handle >= 0) BpPlayLabel(handle, "out");
}

// Waits for the label and for a window that is already closing. A window that is still open does
// not hold this up; Release resets it.
int OutWait(const ALBUM_CARD_SCR& s) {
    const int handle = CardHandle();
    if (handle >= 0 && !LabelEnded()) return 0;
    for (int window : {s.msg_window, s.slot_window})
        if (window >= 0 && LayoutAnimGetState(window) == kWindowClosing) return 0;
    return 1;
}

void Release(ALBUM_CARD_SCR& s) {
    CsrFree();
    delete s.cover;
    s.cover = nullptr;
    s.cover_file = -1;
    // Cleared only if this screen is the bound one, so releasing one twin does not silence the
    // other. With it null the hooks draw nothing, although they are not unbound from the layout
    // here.
    if (card_hook_scr == &s) card_hook_scr = nullptr;
    for (int* window : {&s.msg_window, &s.slot_window}) {
        if (*window >= 0) LayoutAnimReset(*window);
        *window = -1;
    }
}

// Gives the box of the list cursor's item. On 0 the outputs are untouched.
int MouseBox(float* x, float* y, float* w, float* h) {
    const int handle = CardHandle();
    Vantor_MenuBox box{};
    if (handle < 0 || !Vantor_MenuMouseItemBox(handle, kListItem, &box)) return 0;
    *x = box.x, *y = box.y, *w = box.width, *h = box.height;
    return 1;
}

}  // namespace

int AlbumCardScrCoverPart(const char* name) {
    const size_t n = name ? std::strlen(name) : 0;
    if (n == 0) return -1;
    const char c = name[n - 1];
    // A name ending in "b" gives 1, which indexes kCardCoverUv; any other ending gives -1, which
    // HookCardCover must reject before indexing.
    return c >= 'a' && c <= 'c' ? c - 'a' : -1;
}

void AlbumSaveScrInit() { Init(save_scr); }
void AlbumSaveScrIn(int) { In(save_scr); }
// Looks at the shared card layout, not at a record, which is why the load twin simply calls it.
int AlbumSaveScrIsInEnd() { return LabelEnded() ? 1 : 0; }
void AlbumSaveScrMain() { Main(save_scr); }
void AlbumSaveScrClose() { Close(save_scr); }
int AlbumSaveScrOutWait() { return OutWait(save_scr); }
void AlbumSaveScrRelease() { Release(save_scr); }
int AlbumSaveScrListIsIn() { return save_scr.list_alpha == kListAlphaMax ? 1 : 0; }
int AlbumSaveScrSlotSelIsOpen() { return WindowOpen(save_scr.slot_window) ? 1 : 0; }
int AlbumSaveScrMsgIsOpen() { return WindowOpen(save_scr.msg_window) ? 1 : 0; }
int AlbumSaveScrMouseBox(float* x, float* y, float* w, float* h) { return MouseBox(x, y, w, h); }
float AlbumSaveScrMouseStep() { return static_cast<float>(kRowStep); }
int AlbumSaveScrCoverFile() { return save_scr.cover_file; }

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
int AlbumLoadScrCoverFile() { return load_scr.cover_file; }
