/*
 * Runs the album editor as a set of phases, each with an init that may take several frames, a
 * per-frame step and an end that undoes the init. The phases share album_edit_wrk for flags and
 * answers and album_sel for the cursors, and pass control with Next. A phase that needs an answer
 * sets its own state first, requests the confirm phase, and reads conf_answer when control comes
 * back to it. The main phase sets up the store, layout and edit cursor that the others rely on,
 * sends the player through the open phase first, and frees everything in its end.
 */
#include "game/outgame/album_edit.h"

#include <algorithm>

#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/msg_view.h"
#include "game/common/cap_ctl.h"
#include "game/map/MapLoad.h"
#include "game/outgame/album.h"
#include "game/outgame/album_card.h"
#include "game/outgame/album_disp.h"
#include "game/outgame/album_internal.h"
#include "game/outgame/album_view.h"
#include "game/outgame/outgame_bg.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"

ALBUM_EDIT_WRK album_edit_wrk;

// Guide messages of group 89 per situation (-1 an empty line).
const int8_t album_edit_guide[ALBUM_GUIDE_ROWS][3] = {
    {13, 11, 12}, {14, 11, 12}, {15, 11, 12}, {16, -1, -1}, {22, 20, 21}, {23, -1, -1},
    {24, 20, 21}, {25, -1, -1}, {26, 20, 21}, {27, -1, -1}, {28, -1, -1}, {29, -1, -1},
    {30, -1, -1}, {31, -1, -1}, {32, -1, -1}, {33, 20, 21}, {34, -1, -1},
};

namespace {

using namespace album;
constexpr int kRowNum = 5;
enum { kRowZoom, kRowSort, kRowSave, kRowLoad, kRowHelp };
// Indexed by menu row, so its order must match the enum above.
constexpr int kRowPhase[kRowNum] = {ALBUM_PH_ZOOM, ALBUM_PH_SORT, ALBUM_PH_SAVE, ALBUM_PH_LOAD, ALBUM_PH_HELP};
// The first set is for side 0, the second for side 1. The values are rows of album_edit_guide, not
// message numbers: saving on side 0 gives row 11, whose first line is message 29.
constexpr int8_t kMenuGuide[2][kRowNum] = {{9, 10, 11, 13, 16}, {9, 10, 12, 14, 16}};
constexpr int kTitleMenuPhase = 17;
constexpr int kMissionSavePhase = 115;

// The menu offers a subset of the five rows, so a cursor position is an index into rows and not a
// row number. The spare entry leaves room for a closing 255 even when all five are offered.
struct {
    uint8_t rows[kRowNum + 1];
    int count;
    int selected;  // index into rows
    int saved_row;
    int state;
    int mask;
} album_menu = {{255}, 0, 0, 255, 0, 0};

// The same scheme for the three sort keys: selected indexes keys, and the key itself is read from
// there.
struct {
    uint8_t keys[3];
    int count;
    int selected;
} album_keys = {{0}, 0, 0};

// The source is stored when the copy is begun, because the current side and photo are read again
// when pasting.
struct {
    int state;
    int8_t src_side, src_photo;
} album_copy;

int album_open_state = 0;
int album_help_slot = -1;
// The phase that asked for help, to which one_Album_Help returns.
int16_t album_help_ret = -1;

int16_t album_conf_ret = -1;
int album_end_step = 0;

GPHASE_NODE* Leaf() { return GPhaseLeaf(); }
int16_t Current() { return GetGPhaseCtrl()->current; }

int CurSide() { return AlbumDispGetCurAlbum(); }
int CurPhoto() { return AlbumDispGetCurPhoto(); }

void FreezeBoth(int f) {
    AlbumViewPageCsrFreeze(0, f);
    AlbumViewPageCsrFreeze(1, f);
}

void ShowRowGuide() {
    if (album_menu.selected < album_menu.count) AlbumEditGuideSetMenu();
}

// Packs the set bits of the mask in ascending order. A mask of 24, bits 3 and 4, gives rows 3 and
// 4, a count of 2 and 255 in the remaining entries.
void MenuRowsBuild() {
    album_menu.mask = AlbumMenuGetRowMask();
    album_menu.count = 0;
    for (int r = 0; r < kRowNum; ++r)
        if (album_menu.mask & (1 << r)) album_menu.rows[album_menu.count++] = uint8_t(r);
    for (int i = album_menu.count; i <= kRowNum; ++i) album_menu.rows[i] = 255;
}

// 255 stands for no row; callers must check for it before they index a table with the result.
int MenuRow() { return album_menu.selected < album_menu.count ? album_menu.rows[album_menu.selected] : 255; }

constexpr int kMouseConfirm = 5;

// Every cell of one page as a cell of a pooled cursor.
void MouseCells(int handle, int side) {
    // The cell number serves as the cursor position, so the numbering of cells must agree with
    // that of the photos.
    Vantor_MenuBox box;
    for (int n = 0; n < PFILE_PHOTO_NUM; ++n)
        if (AlbumViewMouseCell(side, n, &box)) MenuMouseCsr(handle, n, &box);
}

// A click on a cell of the other page takes the edit cursor there and
// presses decide; hovering over one takes it there alone.
int MouseOtherPage() {
    const int other = 1 - album_sel.edit_side;
    Vantor_MenuBox box;
    for (int n = 0; n < PFILE_PHOTO_NUM; ++n) {
        if (!AlbumViewMouseCell(other, n, &box)) continue;
        // The click is asked for first, since hovering alone must move the cursor without pressing
        // anything.
        const bool click = Vantor_MenuMouseClick(box.x, box.y, box.width, box.height) != 0;
        if (!click && !Vantor_MenuMouseHover(box.x, box.y, box.width, box.height)) continue;
        album_sel.edit_side = int8_t(other);
        album_sel.edit_photo = int8_t(n);
        // The pooled cursor has to be moved along with album_sel, or the next pad move would start
        // from the old cell.
        MenuCsrSetPos(ALBUM_CSR_EDIT, n);
        Se(0);
        // The result of 1 makes one_Album_Main take its moved branch, so the decide key is not
        // tested in the same pass and the new selection is shown first.
        if (click) Vantor_MenuMousePress(kMouseConfirm);
        return 1;
    }
    return 0;
}

// Rows of a one-column list whose entries stand `step` pixels apart by their
// row numbers: each entry's box is the cursor item's box moved by the
// difference to the selected entry's row.
void MouseRows(int handle, const Vantor_MenuBox& at, const uint8_t* rows, int count, int selected) {
    // Needed because rows[selected] is read below as the reference row.
    if (selected < 0 || selected >= count) return;
    for (int k = 0; k < count; ++k) {
        Vantor_MenuBox box = at;
        // Row numbers, not list positions, give the distance. With rows 0, 1 and 4 offered and row
        // 1 selected, the last box lies three row steps down, leaving the gap of the missing rows.
        box.y += float((int(rows[k]) - int(rows[selected])) * ALBUM_ROW_STEP);
        MenuMouseCsr(handle, k, &box);
    }
}

}  // namespace

// ---- Cursors -------------------------------------------------------------------

void AlbumEditCsrInit() {
    // Eight columns by two rows, the shape of one album page.
    MenuCsrInit(ALBUM_CSR_EDIT, 8, 2, 0);
    MenuCsrSetPos(ALBUM_CSR_EDIT, 0);
    // No destination is chosen yet; -1 in dst_photo makes AlbumDstCsrInit look for a free photo
    // the first time.
    album_sel = {0, 0, -1, {-1, -1}};
    // Taken back by the pop in AlbumEditCsrRelease, so the two calls must stay paired.
    PadStickDpadPush(1);
}

// The pad comes first and the mouse is looked at only when the pad did not move. The result is 1
// when the selection changed, and the caller then has to refresh the page display.
int AlbumEditCsrUpdate(int zoom) {
    MenuCsrUpdate(ALBUM_CSR_EDIT, 0);
    const int moved = MenuCsrIsMovedSe(ALBUM_CSR_EDIT, -1);
    if (!moved) {
        Vantor_MenuMouseBegin(0, nullptr);
        MouseCells(ALBUM_CSR_EDIT, album_sel.edit_side);
        // In the zoom view the mouse, like the pad, is kept to the current album.
        return !zoom && MouseOtherPage();
    }
    Se(0);
    // Off the top or bottom row the album cursor goes over to the other
    // page; in the zoom view it stays in its album.
    if (!zoom && MenuCsrIsWrapY(ALBUM_CSR_EDIT)) album_sel.edit_side = int8_t(1 - album_sel.edit_side);
    album_sel.edit_photo = int8_t(MenuCsrGetPos(ALBUM_CSR_EDIT));
    return 1;
}

void AlbumEditCsrRelease() {
    MenuCsrRelease(ALBUM_CSR_EDIT);
    PadStickDpadPop();
}

// The destination is the page opposite the edit cursor. Its last position is remembered per side
// for the next copy; the first time it is a free photo, or 0 when the search gives a negative
// result for a full album.
void AlbumDstCsrInit() {
    const int other = 1 - album_sel.edit_side;
    int at = album_sel.dst_photo[other];
    if (at < 0) at = std::max(0, AlbumSearchFreePhoto(other));
    album_sel.dst_side = int8_t(other);
    album_sel.dst_photo[other] = int8_t(at);
    MenuCsrInit(ALBUM_CSR_DST, 8, 2, 0);
    MenuCsrSetPos(ALBUM_CSR_DST, at);
}

int AlbumDstCsrUpdate() {
    MenuCsrUpdate(ALBUM_CSR_DST, 0);
    if (!MenuCsrIsMovedSe(ALBUM_CSR_DST, -1)) {
        Vantor_MenuMouseBegin(0, nullptr);
        MouseCells(ALBUM_CSR_DST, album_sel.dst_side);
        return 0;
    }
    Se(0);
    // Written under dst_side, so each page keeps a destination of its own.
    album_sel.dst_photo[album_sel.dst_side] = int8_t(MenuCsrGetPos(ALBUM_CSR_DST));
    return 1;
}

void AlbumDstCsrRelease() {
    MenuCsrRelease(ALBUM_CSR_DST);
    // Marks that no copy is going on. The remembered photos are kept, but whoever still needs the
    // side must read it before this call.
    album_sel.dst_side = -1;
}

void AlbumSortCsrInit(int mask, int wanted_row) {
    (void)mask;
    // Works out the row mask afresh, which is why the argument is not used.
    MenuRowsBuild();
    // The fallback when the wanted row is not offered. Passing 255 therefore simply selects the
    // first entry, since the search stops at count and does not reach the filler.
    album_menu.selected = 0;
    for (int i = 0; i < album_menu.count; ++i)
        if (album_menu.rows[i] == wanted_row) album_menu.selected = i;
    // No cursor is made for an empty menu. Update and release test the same count, so it must not
    // change between init and release.
    if (album_menu.count > 0) {
        MenuCsrInit(ALBUM_CSR_MENU, 1, album_menu.count, 0);
        MenuCsrSetPos(ALBUM_CSR_MENU, album_menu.selected);
    }
}

int AlbumSortCsrUpdate() {
    if (album_menu.count == 0) return 0;
    MenuCsrUpdate(ALBUM_CSR_MENU, 0);
    if (!MenuCsrIsMovedSe(ALBUM_CSR_MENU, -1)) {
        Vantor_MenuBox at;
        Vantor_MenuMouseBegin(0, nullptr);
        // Without a box for the selected row there is nothing to measure the other rows from, so
        // the mouse is ignored.
        if (AlbumViewMouseMenuBox(&at))
            MouseRows(ALBUM_CSR_MENU, at, album_menu.rows, album_menu.count, album_menu.selected);
        return 0;
    }
    Se(0);
    album_menu.selected = MenuCsrGetPos(ALBUM_CSR_MENU);
    return 1;
}

void AlbumSortCsrRelease() {
    // Uses the count from init, so release the cursor before the rows are built again.
    if (album_menu.count > 0) MenuCsrRelease(ALBUM_CSR_MENU);
}

int AlbumSortCsrGetRow() { return MenuRow(); }

// A mask of 7 offers keys 0, 1 and 2. A mask of 0 leaves the list empty and makes no cursor, and
// AlbumKeyCsrGetKey then returns 255.
void AlbumKeyCsrInit(int cursor, int mask) {
    album_keys.count = 0;
    for (int k = 0; k < 3; ++k)
        if (mask & (1 << k)) album_keys.keys[album_keys.count++] = uint8_t(k);
    album_keys.selected = 0;
    if (album_keys.count > 0) {
        MenuCsrInit(cursor, 1, album_keys.count, 0);
        MenuCsrSetPos(cursor, 0);
    }
}

// The same pattern as the menu cursor: pad first, then the boxes for the mouse, with 1 returned
// for a pooled cursor move.
int AlbumKeyCsrUpdate(int cursor) {
    if (album_keys.count == 0) return 0;
    MenuCsrUpdate(cursor, 0);
    if (!MenuCsrIsMovedSe(cursor, -1)) {
        Vantor_MenuBox at;
        Vantor_MenuMouseBegin(0, nullptr);
        if (AlbumViewMouseSortBox(&at)) MouseRows(cursor, at, album_keys.keys, album_keys.count, album_keys.selected);
        return 0;
    }
    Se(0);
    album_keys.selected = MenuCsrGetPos(cursor);
    return 1;
}

void AlbumKeyCsrRelease(int cursor) {
    if (album_keys.count > 0) MenuCsrRelease(cursor);
}

int AlbumKeyCsrGetKey() { return album_keys.selected < album_keys.count ? album_keys.keys[album_keys.selected] : 255; }

void AlbumConfCsrInit() {
    // Two choices side by side, starting on the default. Must not be used with a default of 255,
    // which is no valid position.
    MenuCsrInit(ALBUM_CSR_CONF, 2, 1, 0);
    MenuCsrSetPos(ALBUM_CSR_CONF, album_edit_wrk.conf_default);
}

int AlbumConfCsrUpdate() {
    MenuCsrUpdate(ALBUM_CSR_CONF, 0);
    if (!MenuCsrIsMovedSe(ALBUM_CSR_CONF, -1)) {
        Vantor_MenuBox box;
        Vantor_MenuMouseBegin(0, nullptr);
        for (int i = 0; i < 2; ++i)
            if (AlbumViewMouseConfBox(i, &box)) MenuMouseCsr(ALBUM_CSR_CONF, i, &box);
        return 0;
    }
    Se(0);
    // Stored at each move, so pressing decide only has to close the question; the answer is
    // already in place.
    album_edit_wrk.conf_answer = uint8_t(MenuCsrGetPos(ALBUM_CSR_CONF));
    AlbumViewSetMsgVariant(album_edit_wrk.conf_answer);
    return 1;
}

void AlbumConfCsrRelease() { MenuCsrRelease(ALBUM_CSR_CONF); }

// ---- Edit operations -------------------------------------------------------------

int AlbumEditCurIsUsed() { return AlbumPhotoIsUsed(CurSide(), CurPhoto()); }

// Remembers the source and plays the sound for success or refusal. On 0 the earlier source is kept
// and the caller must not start a copy.
int AlbumEditCopySrcSet() {
    if (!AlbumEditCurIsUsed()) {
        Se(2);
        return 0;
    }
    album_copy.src_side = int8_t(CurSide());
    album_copy.src_photo = int8_t(CurPhoto());
    Se(3);
    return 1;
}

// Returns 1 for a free target that can be pasted into at once, 0 for a used one that needs a
// question first, and -1 for a protected one. Protection is tested first so that it cannot be
// overridden by an answer.
int AlbumEditPasteCheck() {
    if (AlbumPhotoIsProtected(CurSide(), CurPhoto())) {
        Se(2);
        return -1;
    }
    Se(3);
    return AlbumEditCurIsUsed() ? 0 : 1;
}

// The source comes from the stored pair, the target from whatever is current at this moment.
void AlbumEditPasteExec() { AlbumPhotoCopy(album_copy.src_side, album_copy.src_photo, CurSide(), CurPhoto()); }

// 0 is an empty position, -1 a protected photo and 1 one that may be erased. Both refusals give
// the same sound in AlbumEditEraseReq, but only -1 leads to a notice.
int AlbumEditEraseCheck() {
    if (!AlbumEditCurIsUsed()) return 0;
    return AlbumPhotoIsProtected(CurSide(), CurPhoto()) ? -1 : 1;
}

int AlbumEditEraseReq() {
    const int r = AlbumEditEraseCheck();
    Se(r == 1 ? 3 : 2);
    return r;
}

void AlbumEditEraseExec() { AlbumPhotoErase(CurSide(), CurPhoto()); }

// Sorts the current album and returns 1 if that was done. An invalid key or a failed sort leaves
// the order flags alone.
int AlbumEditSort(int key) {
    if (key < 0 || key > 2) return 0;
    if (!AlbumSortPhoto(CurSide(), key, album_edit_wrk.sort_order[key])) return 0;
    // Flipped only after a successful sort, so choosing the same key again sorts the other way
    // round: order 0, then 1, then 0.
    album_edit_wrk.sort_order[key] ^= 1;
    // Another photo may now be at the cursor although side and number are the same, and the
    // display would not notice that by itself.
    AlbumDispSetPhoto(CurSide(), CurPhoto());
    return 1;
}

void AlbumEditSortOrderReset() { album_edit_wrk.sort_order[0] = album_edit_wrk.sort_order[1] = album_edit_wrk.sort_order[2] = 0; }

// One bit per menu row. A camera album with photos gives zoom, sort and help, 1 + 2 + 16 = 19; a
// card album without photos gives load and help, 8 + 16 = 24; an empty camera album gives 0.
int AlbumMenuGetRowMask() {
    const int side = CurSide();
    const bool has = AlbumGetPhotoNum(side) > 0;
    const bool card = !AlbumInfoIsCamera(side);
    const bool cond[kRowNum] = {has, has, card && has, card, has || card};
    int mask = 0;
    for (int r = 0; r < kRowNum; ++r)
        if (cond[r]) mask |= 1 << r;
    return mask;
}

// Steps the album's cover kind with L1 and R1, or with left and right when l1r1 is 0. The camera
// album has no cover to choose, so it is turned away. A result of 1 tells the caller that the
// input has been used.
int AlbumEditCoverPad(int l1r1) {
    const int side = CurSide();
    if (AlbumInfoIsCamera(side)) return 0;
    const int prev = l1r1 ? kPadL1 : kPadLeft;
    const int next = l1r1 ? kPadR1 : kPadRight;
    int kind = AlbumInfoGetKind(side);
    if (Trg(prev))
        kind = kind <= 1 ? ALBUM_KIND_MAX : kind - 1;
    else if (Trg(next))
        kind = kind >= ALBUM_KIND_MAX ? 1 : kind + 1;
    else
        return 0;
    Se(0);
    AlbumInfoSetKind(side, kind);
    return 1;
}

void AlbumEditGuideSet(int row) {
    // A row outside the table leaves the guide lines as they are.
    if (row < 0 || row >= ALBUM_GUIDE_ROWS) return;
    for (int l = 0; l < 3; ++l) {
        const int m = album_edit_guide[row][l];
        AlbumViewMsgSet(l, m < 0 ? -1 : kGuideGroup, m);
    }
}

void AlbumEditGuideSetMenu() {
    const int row = MenuRow();
    // The test rejects 255, the result for an empty menu, before it is used as an index.
    if (row < kRowNum) AlbumEditGuideSet(kMenuGuide[CurSide() == 1][row]);
}

void AlbumEditGuideClear() {
    for (int l = 0; l < 3; ++l) AlbumViewMsgSet(l, -1, -1);
}

// Asks a question, or shows a notice without choices when def is 255. The caller must have set its
// own state already, since the answer is read on its next pass.
void AlbumEditConfirmReq(int row, int def) {
    album_edit_wrk.conf_default = uint8_t(def);
    // Set in advance, so pressing decide without moving returns the default, and an old answer
    // cannot be taken for a new one.
    album_edit_wrk.conf_answer = uint8_t(def);
    AlbumEditGuideSet(row);
    Next(ALBUM_PH_CONFIRM, 1);
}

// Bit 1 is set for as long as the copy phase runs; bit 2 marks an erase question whose answer is
// still to come.
void AlbumEditConfFlagSet(int bit) { album_edit_wrk.conf_flags |= uint8_t(bit); }
void AlbumEditConfFlagClear(int bit) { album_edit_wrk.conf_flags &= uint8_t(~bit); }
int AlbumEditConfFlagIsSet(int bit) { return (album_edit_wrk.conf_flags & bit) ? 1 : 0; }
void AlbumEditConfFlagClearAll() { album_edit_wrk.conf_flags = 0; }

// ---- Album_Main ------------------------------------------------------------------

int init_Album_Main() {
    ALBUM_EDIT_WRK& w = album_edit_wrk;
    GPHASE_NODE* n = Leaf();
    // A timer of 0 marks the first call, where the setup that must happen once is done.
    if (n->timer == 0) {
        n->timer = 1;
        uint32_t arena = MapLoadGetFreeArea();
        // Takes the load address of the first map memory block when no free area is reported.
        if (arena == 0 && MapLoadGetFreeMemAddr(0) != nullptr) arena = MapLoadGetFreeMemAddr(0)->load_addr;
        BpArenaSet(arena, 0x345000);
        // Clears the flags of an earlier visit, so the values below have to be set after it.
        w = {};
        w.ret_phase = Current();
        w.help_msg = -1;
        w.from_title = Current() == kTitleMenuPhase;
        w.bg_obj = !w.from_title && OutgameBgObjIsUsed();
        if (!AlbumEditInit()) {
            // No room for the second album: leave at once.
            w.failed = 1;
            w.exit = 1;
            return 1;
        }
        n->step = w.bg_obj ? 0 : w.from_title ? 6 : 8;
    }
    switch (n->step) {
    case 0:
        FadeOutReq(0, 0, 0, 10);
        n->step = 1;
        return 0;
    case 1:
        // The background object is shown after the fade-out has ended, so the change is not seen.
        if (GetFadeState() != 1) return 0;
        OutgameBgObjShow();
        n->step = 2;
        return 0;
    case 2:
        if (OutgameBgObjIsShown()) n->step = 8;
        return 0;
    case 6:
        OutgameBgStart(0, 2634, 0);
        n->step = 7;
        return 0;
    case 7:
        if (OutgameBgIsLoaded()) n->step = 8;
        return 0;
    case 8:
        AlbumViewLayoutCreate();
        n->step = 9;
        return 0;
    case 9:
        // The music and the fade-in wait until the layout is loaded, so the picture does not come
        // up half finished.
        if (!AlbumViewLayoutLoad()) return 0;
        OutgameBgmPlay(4015);
        if (w.from_title) {
            n->step = 10;
            return 0;
        }
        if (w.bg_obj) FadeInReq(0, 0, 0, 10);
        n->step = 13;
        return 0;
    case 10:
        if (!OutgameBgIsReady()) return 0;
        // From here pre_Album_Main may draw the background; before it is ready there is nothing to
        // draw.
        w.bg_started = 1;
        n->step = 13;
        return 0;
    case 13:
        // Done before the layout comes in, because it also resets the selection that the pages
        // show.
        AlbumEditCsrInit();
        OutgameBgEnable();
        AlbumViewLayoutIn(AlbumGetOpenArg());
        n->step = 14;
        return 0;
    case 14:
        if (!AlbumViewLayoutIsInEnd()) return 0;
        if (w.from_title && !OutgameBgIsReady()) return 0;
        n->step = 15;
        [[fallthrough]];
    default:
        // With main_state 0 the first working pass leads to the open phase, and help message 45 is
        // shown before that.
        w.exit = 0;
        w.main_state = 0;
        w.help_msg = 45;
        w.help_open = 0;
        AlbumEditSortOrderReset();
        AlbumEditConfFlagClearAll();
        AlbumEditGuideClear();
        return 1;
    }
}

void pre_Album_Main() {
    if (album_edit_wrk.from_title && album_edit_wrk.bg_started) OutgameBgDraw();
    AlbumViewMsgStep();
}

// Leaving, pending help and the opening are dealt with first, in that order, each ending the pass
// when it hands over. Below them, main_state 1 takes input, 2 asks whether to leave and 3 handles
// an answer.
int one_Album_Main() {
    ALBUM_EDIT_WRK& w = album_edit_wrk;
    if (w.exit) {
        AlbumViewPageSetOn(0, 0);
        AlbumViewPageSetOn(1, 0);
        Next(w.ret_phase, 0);
        return 1;
    }
    // Help takes two passes: the first sets help_open and goes to the help phase, the second,
    // after the return, clears both and carries on. While the in-game flag is set the message is
    // dropped unseen.
    if (w.help_msg >= 0) {
        if (w.help_open) {
            w.help_open = 0;
            GetGPhaseTree()->Reset();
        } else if (AlbumIngameFlagGet() == 0) {
            w.help_open = 1;
            Next(ALBUM_PH_HELP, 1);
            return 1;
        }
        w.help_msg = -1;
    }
    if (w.main_state == 0) {
        // Advanced before the hand-over, so the return from the open phase lands in state 1.
        // Message 51 is then shown once before input is taken.
        w.main_state = 1;
        w.help_msg = 51;
        Next(ALBUM_PH_OPEN, 0);
        return 1;
    }
    AlbumViewUpdatePages(1, 1);
    switch (w.main_state) {
    case 1: {
        FreezeBoth(1);
        const uint16_t decide = uint16_t(pad_key[0]), cancel = uint16_t(pad_key[1]);
        // Cover keys come before the cursor, and one action is taken per pass, so no two of them
        // act on different selections.
        if (AlbumEditCoverPad(1)) break;
        if (AlbumEditCsrUpdate(0)) {
            AlbumViewSelectPage(album_sel.edit_side);
            AlbumViewSelectSlot(album_sel.edit_side, album_sel.edit_photo);
            AlbumViewPageCsrSetOn(album_sel.edit_side, 1);
            AlbumViewPageCsrSetOn(1 - album_sel.edit_side, 0);
        } else if (Trg(decide)) {
            if (AlbumEditCopySrcSet()) Next(ALBUM_PH_COPY, 0);
        } else if (Trg(kPadCircle)) {
            const int r = AlbumEditEraseReq();
            // For an empty position the result is 0 and nothing follows but the refusal sound.
            if (r == 1) {
                AlbumEditConfFlagSet(2);
                // Set for the notice about a protected photo as well; there neither branch of
                // state 3 applies and it falls back to state 1.
                w.main_state = 3;
                AlbumEditConfirmReq(6, 1);
            } else if (r < 0) {
                w.main_state = 3;
                AlbumEditConfirmReq(7, 255);
            }
        } else if (Trg(kPadSquare)) {
            Se(3);
            Next(ALBUM_PH_MENU, 0);
        } else if (Trg(cancel)) {
            Se(1);
            w.main_state = 2;
            // Shown on the next pass, ahead of state 2, so the help comes before the question
            // about leaving.
            w.help_msg = 48;
        }
        break;
    }
    case 2:
        w.main_state = 3;
        AlbumIngameFlagSet();
        AlbumEditConfirmReq(8, 1);
        break;
    case 3:
        // Must be tested first: both questions end here with 0 for yes, and without the flag a
        // confirmed erase would leave the album.
        if (AlbumEditConfFlagIsSet(2)) {
            if (w.conf_answer == 0) AlbumEditEraseExec();
            AlbumEditConfFlagClear(2);
        } else if (w.conf_default != 255 && w.conf_answer == 0) {
            w.exit = 1;
            break;
        }
        w.main_state = 1;
        AlbumEditGuideClear();
        break;
    default: break;
    }
    return 1;
}

void after_Album_Main() {
    // Coming from the title, the album itself updates the fade layer and steps the layout playback
    // here.
    if (!album_edit_wrk.from_title) return;
    GetCmnFadeLayer()->Update();
    BpCtlMain();
}

// Called until it returns 1. From the title it goes through steps 0 and 1, with a background
// object through 1, 6, 7 and 8, and otherwise through step 1 alone.
int end_Album_Main() {
    ALBUM_EDIT_WRK& w = album_edit_wrk;
    GPHASE_NODE* n = Leaf();
    // Init stopped before the layout, cursor and background were set up, so only the store is
    // ended.
    if (w.failed) {
        AlbumEditEnd();
        return 1;
    }
    if (n->timer == 0) {
        n->timer = 1;
        if (w.ret_phase != kMissionSavePhase) OutgameBgDisable();
        if (!w.from_title) OutgameBgmStop();
        album_end_step = w.from_title ? 0 : 1;
        if (w.bg_obj) FadeOutReq(0, 0, 0, 10);
    }
    switch (album_end_step) {
    case 0:
        OutgameBgmStop();
        OutgameBgStop();
        album_end_step = 1;
        return 0;
    case 1:
        AlbumViewUpdatePages(1, 1);
        // The pages are still updated while the layout plays out; nothing is released until it has
        // finished, since the update needs it.
        if (!AlbumViewLayoutOut()) return 0;
        if (w.from_title && !OutgameBgIsStopped()) return 0;
        AlbumViewLayoutRelease();
        AlbumEditCsrRelease();
        AlbumEditEnd();
        if (w.from_title) OutgameBgRelease();
        if (!w.bg_obj) return 1;
        album_end_step = 6;
        return 0;
    case 6:
        if (GetFadeState() != 1) return 0;
        // Hidden once the fade-out is done, the reverse of init; the fade-in waits until the
        // object reports ready.
        OutgameBgObjHide();
        album_end_step = 7;
        return 0;
    case 7:
        if (!OutgameBgObjIsReady()) return 0;
        FadeInReq(0, 0, 0, 10);
        album_end_step = 8;
        return 0;
    default:
        return GetFadeState() == 1 ? 1 : 0;
    }
}

// ---- Album_Open ------------------------------------------------------------------

int init_Album_Open() {
    album_open_state = 0;
    // In-game only side 1 has to be chosen; otherwise side 0 is asked for first and side 1 after
    // it.
    album_sel.edit_side = int8_t(AlbumIsIngame() ? 1 : 0);
    return 1;
}

// States: 0 asks for an album, 1 reads the answer, 2 chooses a cover for a new one, 3 and 4
// surround a load, and 5 moves on to the other side or to the main phase.
int one_Album_Open() {
    ALBUM_EDIT_WRK& w = album_edit_wrk;
    const int side = album_sel.edit_side;
    AlbumViewUpdatePages(0, 0);
    switch (album_open_state) {
    case 0:
        AlbumViewSelectPage(side);
        AlbumViewArrowSetDisp(side, 0);
        // Clears the kind each time the question is put, so a cover tried before a cancel does not
        // remain.
        AlbumInfoSetKind(side, ALBUM_KIND_RESET);
        album_open_state = 1;
        // Guide row 0 in-game, otherwise 1 for side 0 and 2 for side 1.
        AlbumEditConfirmReq(AlbumIsIngame() ? 0 : 1 + side, 0);
        break;
    case 1:
        // 0 starts a new album with cover 1, 1 loads one, and anything else is a cancel.
        if (w.conf_answer == 0) {
            AlbumViewArrowSetDisp(side, 1);
            AlbumInfoSetKind(side, 1);
            AlbumEditGuideSet(3);
            album_open_state = 2;
        } else if (w.conf_answer == 1) {
            album_open_state = 3;
        } else if (AlbumIsIngame() || side == 0) {
            AlbumViewArrowSetDisp(side, 0);
            // Cancelling the first question leaves the album: the main phase finds exit set and
            // returns to where it was called from.
            w.exit = 1;
            Next(ALBUM_PH_MAIN, 0);
        } else {
            // Cancelling the second question goes back to the first.
            album_sel.edit_side = 0;
            album_open_state = 0;
        }
        break;
    case 2:
        // Arrow keys are free for the cover here, as no page cursor is moving.
        if (AlbumEditCoverPad(0)) break;
        if (Decide()) {
            Se(3);
            album_open_state = 5;
        } else if (Cancel()) {
            Se(1);
            album_open_state = 0;
        }
        break;
    case 3:
        AlbumViewPageSetOn(0, 0);
        AlbumViewPageSetOn(1, 0);
        if (!AlbumViewPlayLoad(0)) break;
        // Cleared before the load phase runs, so an earlier success is not taken for this one.
        AlbumLoadResultSet(0);
        album_open_state = 4;
        AlbumViewSetMsgVariant(0);
        Next(ALBUM_PH_LOAD, 1);
        break;
    case 4:
        GetGPhaseTree()->Reset();
        AlbumViewPageSetOn(0, 1);
        AlbumViewPageSetOn(1, 1);
        if (!AlbumViewPlayLoad(1)) break;
        // Nothing loaded: ask again.
        album_open_state = AlbumLoadResultGet() ? 5 : 0;
        break;
    case 5:
        // Side 1 still has to be chosen. In-game the side starts at 1, so this is passed over.
        if (side == 0) {
            album_sel.edit_side = 1;
            album_open_state = 0;
            break;
        }
        {
            // Places the edit cursor on the first used photo found, looking in side 0 before side
            // 1. If both are empty the selection stays where it was.
            int s = 0, p = AlbumSearchUsedPhoto(0);
            if (p < 0) {
                p = AlbumSearchUsedPhoto(1);
                s = 1;
            }
            if (p >= 0) {
                album_sel.edit_side = int8_t(s);
                album_sel.edit_photo = int8_t(p);
                MenuCsrSetPos(ALBUM_CSR_EDIT, p);
            }
        }
        AlbumViewSelectPage(album_sel.edit_side);
        AlbumViewSelectSlot(album_sel.edit_side, album_sel.edit_photo);
        AlbumViewPageCsrSetOn(album_sel.edit_side, 1);
        Next(ALBUM_PH_MAIN, 0);
        AlbumEditGuideClear();
        break;
    default: break;
    }
    return 1;
}

int end_Album_Open() { return 1; }

// ---- Album_Copy ------------------------------------------------------------------

int init_Album_Copy() {
    AlbumEditConfFlagSet(1);
    AlbumViewPageCsrSetGray(album_sel.edit_side, 64);
    AlbumViewArrowSetDisp(album_sel.edit_side, 0);
    AlbumDstCsrInit();
    AlbumViewPageCsrSetPos(album_sel.dst_side, album_sel.dst_photo[album_sel.dst_side]);
    AlbumViewPageCsrSetOn(album_sel.dst_side, 1);
    album_copy.state = 0;
    return 1;
}

int one_Album_Copy() {
    AlbumViewUpdatePages(1, 1);
    // State 1 means the question about overwriting has been answered. Any answer but 0 goes back
    // to choosing a target, with the source still held.
    if (album_copy.state == 1) {
        if (album_edit_wrk.conf_answer == 0) {
            AlbumEditPasteExec();
            Next(ALBUM_PH_MAIN, 0);
        } else {
            album_copy.state = 0;
            AlbumEditGuideClear();
        }
        return 1;
    }
    if (AlbumDstCsrUpdate()) {
        AlbumViewPageCsrSetPos(album_sel.dst_side, album_sel.dst_photo[album_sel.dst_side]);
    } else if (Decide()) {
        const int r = AlbumEditPasteCheck();
        if (r == 1) {
            AlbumEditPasteExec();
            Next(ALBUM_PH_MAIN, 0);
        } else if (r == 0) {
            album_copy.state = 1;
            AlbumEditConfirmReq(4, 1);
        } else {
            // The state stays 0, so after the notice the player simply goes on choosing.
            AlbumEditConfirmReq(5, 255);
        }
    } else if (Cancel()) {
        Se(1);
        Next(ALBUM_PH_MAIN, 0);
    }
    return 1;
}

int end_Album_Copy() {
    // Read before the release, which sets it to -1. The rest puts the source cursor back to full
    // brightness and hands the display back to it.
    const int dst = album_sel.dst_side;
    AlbumDstCsrRelease();
    if (dst >= 0) AlbumViewPageCsrSetOn(dst, 0);
    AlbumViewPageCsrSetGray(album_sel.edit_side, 128);
    AlbumViewPageCsrSetOn(album_sel.edit_side, 1);
    AlbumViewArrowSetDisp(album_sel.edit_side, !AlbumInfoIsCamera(album_sel.edit_side));
    AlbumViewSelectSlot(album_sel.edit_side, album_sel.edit_photo);
    AlbumEditConfFlagClear(1);
    AlbumEditGuideClear();
    return 1;
}

// ---- Album_Menu ------------------------------------------------------------------

int init_Album_Menu() {
    GPHASE_NODE* n = Leaf();
    // Init is repeated until the menu has come in; building the rows and the cursor again in each
    // call would undo the release pairing.
    if (n->timer == 0) {
        n->timer = 1;
        album_menu.state = 0;
        FreezeBoth(0);
        AlbumViewArrowSetDisp(0, 0);
        AlbumViewArrowSetDisp(1, 0);
        AlbumSortCsrInit(AlbumMenuGetRowMask(), 255);
        AlbumViewMenuCsrSet(album_menu.count ? album_menu.selected : -1);
        AlbumViewMenuRowSetRgb(album_menu.mask);
    }
    ShowRowGuide();
    return AlbumViewPlayMenu(1);
}

void pre_Album_Menu() {}
void after_Album_Menu() {}

// State 0 chooses; 1 and 2 turn the page away for the zoom and back; 6 reads the answer to the
// load question; 3, 4 and 5 do the same turn around a save or load.
int one_Album_Menu() {
    const int side = CurSide();
    AlbumViewUpdatePages(1, 1);
    switch (album_menu.state) {
    case 0:
        if (AlbumSortCsrUpdate()) {
            AlbumViewMenuCsrSet(album_menu.selected);
            ShowRowGuide();
        } else if (Cancel()) {
            Se(1);
            Next(ALBUM_PH_MAIN, 0);
        } else if (Decide()) {
            // Checked before MenuRow is used below, as 255 would be outside kRowPhase.
            if (album_menu.count == 0) {
                Se(2);
                break;
            }
            Se(3);
            switch (MenuRow()) {
            case kRowZoom: album_menu.state = 1; break;
            case kRowSave: album_menu.state = 3; break;
            case kRowLoad:
                album_menu.state = 6;
                AlbumEditConfirmReq(15, 1);
                break;
            default: Next(kRowPhase[MenuRow()], 0); break;
            }
        }
        break;
    case 1:
        AlbumViewPageSetOn(1 - side, 0);
        if (!AlbumViewPlayPageTurn(0, side)) break;
        // Set before the hand-over, so that coming back from the zoom starts the return turn.
        album_menu.state = 2;
        Next(ALBUM_PH_ZOOM, 0);
        break;
    case 2:
        AlbumViewPageSetOn(1 - side, 1);
        if (!AlbumViewPlayPageTurn(1, side)) break;
        album_menu.state = 0;
        ShowRowGuide();
        break;
    case 6:
        if (album_edit_wrk.conf_answer == 0) {
            album_menu.state = 3;
        } else {
            album_menu.state = 0;
            ShowRowGuide();
        }
        break;
    case 3:
        AlbumViewPageSetOn(0, 0);
        AlbumViewPageSetOn(1, 0);
        if (!AlbumViewPlayPageTurn(0, side)) break;
        album_menu.state = 4;
        // The row number is kept, not the position, because a load can change which rows are
        // offered. On an empty card album load is at position 0; once there are photos all five
        // rows are offered and it is at position 3.
        album_menu.saved_row = MenuRow();
        Next(kRowPhase[album_menu.saved_row], 1);
        // Must come before the rows are rebuilt in state 4, since the release depends on the old
        // count.
        AlbumSortCsrRelease();
        break;
    case 4:
        // Builds the rows for the album as it is now and finds the saved row among them.
        AlbumSortCsrInit(AlbumMenuGetRowMask(), album_menu.saved_row);
        AlbumViewMenuCsrSet(album_menu.count ? album_menu.selected : -1);
        AlbumViewMenuRowSetRgb(album_menu.mask);
        AlbumViewPageSetOn(0, 1);
        AlbumViewPageSetOn(1, 1);
        GetGPhaseTree()->Reset();
        ShowRowGuide();
        album_menu.state = 5;
        break;
    case 5:
        if (AlbumViewPlayPageTurn(1, side)) album_menu.state = 0;
        break;
    default: break;
    }
    return 1;
}

int end_Album_Menu() {
    // Repeated until the menu has gone; the cursor is released after that, so it happens once.
    if (!AlbumViewPlayMenu(0)) return 0;
    AlbumSortCsrRelease();
    AlbumViewMenuCsrSet(-1);
    AlbumViewArrowSetDisp(album_sel.edit_side, !AlbumInfoIsCamera(album_sel.edit_side));
    AlbumEditGuideClear();
    return 1;
}

// ---- Album_Sort ------------------------------------------------------------------

int init_Album_Sort() {
    GPHASE_NODE* n = Leaf();
    if (n->timer == 0) {
        n->timer = 1;
        // All three keys or none: an empty album has nothing to sort.
        const int mask = AlbumGetPhotoNum(CurSide()) > 0 ? 7 : 0;
        AlbumKeyCsrInit(ALBUM_CSR_SORT, mask);
        const int key = AlbumKeyCsrGetKey();
        AlbumViewSortCsrSet(key == 255 ? -1 : key);
        AlbumViewSortRowSetRgb(mask);
    }
    return AlbumViewPlaySort(1);
}

void pre_Album_Sort() {}
void after_Album_Sort() {}

int one_Album_Sort() {
    AlbumViewUpdatePages(1, 1);
    if (AlbumKeyCsrUpdate(ALBUM_CSR_SORT)) {
        AlbumViewSortCsrSet(AlbumKeyCsrGetKey());
    } else if (Cancel()) {
        Se(1);
        Next(ALBUM_PH_MENU, 0);
    } else if (Decide()) {
        const int key = AlbumKeyCsrGetKey();
        if (key == 255) {
            Se(2);
        } else {
            Se(3);
            // Updates the pages a second time in this frame, so the new order shows without delay.
            if (AlbumEditSort(key)) AlbumViewUpdatePages(1, 1);
        }
    }
    return 1;
}

int end_Album_Sort() {
    ShowRowGuide();
    if (!AlbumViewPlaySort(0)) return 0;
    AlbumKeyCsrRelease(ALBUM_CSR_SORT);
    AlbumViewSortCsrSet(-1);
    return 1;
}

// ---- Album_Help ------------------------------------------------------------------

int init_Album_Help() {
    album_help_ret = Current();
    // Message 51 is the default when help was chosen from the menu and no message is pending.
    const int msg = album_edit_wrk.help_msg >= 0 ? album_edit_wrk.help_msg : 51;
    MsgViewSetMsg(kGuideGroup, msg);
    MsgViewSetMode(2);
    album_help_slot = LayoutAnimStart(1, 0);
    return 1;
}

int one_Album_Help() {
    // Its window is stepped by the frame that runs the windows, as the
    // zoom's question is.
    if (album_help_slot >= 0 && LayoutAnimGetState(album_help_slot) != 4) return 1;
    if (album_help_slot >= 0) LayoutAnimReset(album_help_slot);
    album_help_slot = -1;
    // The fade layer is ended and set up again for the phase being returned to.
    GetCmnFadeLayer()->Term();
    AlbumViewSetFadeLayer(album_help_ret);
    GetCmnFadeLayer()->SetItem(AlbumViewLayoutHandle(3), 1009);
    Next(album_help_ret, 0);
    return 1;
}

int end_Album_Help() { return 1; }

// ---- Album_Confirm ---------------------------------------------------------------

int init_Album_Confirm() {
    album_conf_ret = Current();
    FreezeBoth(0);
    if (album_edit_wrk.conf_default != 255) {
        AlbumConfCsrInit();
        AlbumViewSetMsgVariant(album_edit_wrk.conf_default);
    }
    return 1;
}

int one_Album_Confirm() {
    ALBUM_EDIT_WRK& w = album_edit_wrk;
    AlbumViewUpdatePages(1, 1);
    bool close = false;
    if (w.conf_default == 255) {
        if (Decide() || Cancel()) {
            close = true;
            AlbumEditGuideClear();
        }
    } else if (AlbumConfCsrUpdate()) {
    } else if (Cancel()) {
        Se(1);
        // Differs from both choices: callers that test for 0 take it as a no, while the open phase
        // takes it as going back.
        w.conf_answer = 255;
        close = true;
    } else if (Decide()) {
        Se(3);
        close = true;
    }
    if (close) {
        Next(album_conf_ret, 0);
        AlbumViewSetFadeLayer(album_conf_ret);
    }
    return 1;
}

int end_Album_Confirm() {
    if (album_edit_wrk.conf_default != 255) AlbumConfCsrRelease();
    AlbumViewShowCopyItem(1);
    return 1;
}
