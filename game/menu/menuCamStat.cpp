/*
 * Lets the player choose the film, fit lenses into slots and switch camera functions, and draws
 * the result through layout hooks. The page is a state machine: csr holds a cursor grid for each
 * state, and Step passes mouse and pad input to the current state's grid before calling that
 * state's step function. The hooks reach the page through the static menu_cam_stat and read film,
 * lens and function data from their work areas, so a change made in a step needs no copying to be
 * drawn. Only StepTop can return 1, on cancel; the other steps lead back towards it.
 */
#include "game/menu/menuCam.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_mouse.h"
#include "game/menu/menuCamLv.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_lens.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_menu_mouse.h"

#include <cstring>
#include <initializer_list>

namespace cam_stat {
namespace {

// Set by the constructor and cleared by the destructor; hooks must allow for null.
CmenuCamStat* menu_cam_stat = nullptr;

// Factors for a cursor's alpha. At the low end an alpha of 128 becomes 40.
constexpr float kBlinkHigh = 1.0f;
constexpr float kBlinkLow = 0.3125f;
constexpr float kBlinkFrames = 40.0f;

// Top rows.
enum { kRowFilm = 1, kRowLens = 2, kRowFunc = 3 };

// The function cursor: cell -> camera function, and the cell's place.
constexpr int kFuncCells = 9;
// The order on screen is not the order of the numbers: cell 2 is function 0, and cells 3 and 4 are
// functions 4 and 3.
const int kCellFunc[kFuncCells] = {1, 2, 0, 4, 3, 5, 6, 7, 8};
const char* const kFuncPlaces[kFuncCells] = {"soubi_01", "soubi_02", "soubi_03", "soubi_04", "soubi_05",
                                             "soubi_06", "soubi_07", "soubi_08", "soubi_09"};
// The slot cursor's cells stand for the slots 0, 2, 1; the slots' places.
const int kCellSlot[3] = {0, 2, 1};
// Indexed by slot, not by cell. Cell 1 stands for slot 2, so its place is "ren_00".
const char* const kSlotPlaces[3] = {"ren_02", "ren_01", "ren_00"};
// Lens icons by lens, and the lens cursor's mouse items by cell.
const char* const kLensIcons[LENS_NUM] = {"R_renz_blast", "R_renz_mura", "R_renz_crush", "R_renz_serial", "R_renz_see",
                                          "R_renz_stp",   "R_renz_slw",  "R_renz_track", "R_renz_stn"};
constexpr int kLensCells = 8;
const char* const kLensCellItems[kLensCells] = {"R_renz_blast", "R_renz_see",    "R_renz_mura", "R_renz_stn",
                                                "R_renz_crush", "R_renz_serial", "R_renz_slw",  "R_renz_track"};
const int kLensCellX[kLensCells] = {52, 92, 132, 172, 212, 252, 292, 332};
constexpr int kLensCellY = 219;
// The number shown for each film type.
const int kFilmNumber[FILM_TYPE_NUM] = {7, 14, 61, 90, 0};
// The pip places of the basic-page rows.
const int kParaPlaces[5] = {1044, 1055, 1062, 1114, 1118};

// Help messages.
const MENU_WDW_MSG_PAIR kTopHelp[] = {{kRowFilm, 0}, {kRowLens, 1}, {kRowFunc, 2}, {-1, -1}};
// Film, lens and function numbers are added to their bases. Lenses 0 to 8 take messages 20 to 28,
// which leaves 29 for the equipped message and 30 upwards for the functions.
enum { kMsgSlot = 3, kMsgFilm = 10, kMsgLens = 20, kMsgLensEquipped = 29, kMsgFunc = 30 };

// Top-row mouse boxes: the item whose drawn y places the box, and its height.
const char* const kTopBoxItems[3] = {"R_film_01", "R_renz_01", "R_soubikinou01"};
// Read with row - 1, like kTopBoxItems, because the top rows start at 1.
const float kTopBoxHeight[3] = {52, 98, 68};

bool Trg(uint32_t mask, int sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), sound, 0) != 0; }
void PlaySnd(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }
LENS_WRK* Lens() { return MenuCamGetLensWrk(); }

void Help(int message) { MenuWdwSetMsg(MENU_CAM_STAT_MSG_GROUP, message); }

void FilmHelp() {
    const int type = FilmGetType(MenuCamGetFilmWrk());
    // A type outside the range leaves the current message standing.
    if (type >= 0 && type < FILM_TYPE_NUM) Help(kMsgFilm + type);
}

// ---- Mouse ------------------------------------------------------------------------

void MouseBoxes(CmenuCamStat* page) {
    const int handle = page->handle;
    if (handle < 0) return;
    Vantor_MenuBox box;
    // Boxes are offered for the current state alone, so the mouse works on the same grid that Step
    // moves afterwards.
    switch (page->state) {
        case CmenuCamStat::STATE_TOP:
            for (int row = kRowFilm; row <= kRowFunc; ++row) {
                CSR_GRID& csr = page->csr[CmenuCamStat::STATE_TOP];
                // A skipped row gets no box; otherwise the mouse could select a row that has
                // nothing to choose.
                if (csr.axis[1].skip & (1u << row)) continue;
                if (!Vantor_MenuMouseNameBox(handle, kTopBoxItems[row - 1], &box)) continue;
                // Only y comes from the item; x, width and height are fixed so that the box spans
                // the row. A lens item at y 200 gives a box that starts at 196 and is 98 high.
                const Vantor_MenuBox row_box = {45, box.y - 4, 360, kTopBoxHeight[row - 1]};
                MenuMouseGrid(&csr, 1, row, &row_box);
            }
            break;
        case CmenuCamStat::STATE_FILM: Vantor_MenuMouseConfirm(); break;
        case CmenuCamStat::STATE_SLOT: {
            // The slot places in cell order, that is kSlotPlaces[kCellSlot[cell]] written out. A
            // change to either of those tables must be made here too.
            static const char* const kCellItems[3] = {"ren_02", "ren_00", "ren_01"};
            for (int cell = 0; cell < 3; ++cell)
                if (Vantor_MenuMouseNameBox(handle, kCellItems[cell], &box))
                    MenuMouseGrid(&page->csr[CmenuCamStat::STATE_SLOT], 0, cell, &box);
            break;
        }
        case CmenuCamStat::STATE_FUNC: {
            CSR_GRID& csr = page->csr[CmenuCamStat::STATE_FUNC];
            for (int cell = 0; cell < kFuncCells; ++cell)
                if (!(csr.axis[0].skip & (1u << cell)) && Vantor_MenuMouseNameBox(handle, kFuncPlaces[cell], &box))
                    MenuMouseGrid(&csr, 0, cell, &box);
            break;
        }
        case CmenuCamStat::STATE_LENS: {
            CSR_GRID& csr = page->csr[CmenuCamStat::STATE_LENS];
            for (int cell = 0; cell < kLensCells; ++cell)
                if (!(csr.axis[0].skip & (1u << cell)) &&
                    Vantor_MenuMouseNameBox(handle, kLensCellItems[cell], &box))
                    MenuMouseGrid(&csr, 0, cell, &box);
            break;
        }
        default: break;
    }
}

// ---- States -----------------------------------------------------------------------

int StepTop(CmenuCamStat* page) {
    const int row = page->TopRow();
    // Rows count from 1 and the selection from 0, so the film row is entry 0.
    page->sel.Set(row - 1);
    MenuWdwSetMsgByTable(kTopHelp, MENU_CAM_STAT_MSG_GROUP, row);
    CSR_GRID& csr = page->csr[CmenuCamStat::STATE_TOP];
    // A flip is handled before the buttons and ends the frame, so decide and cancel are not read
    // along with it.
    if (csr.axis[0].pos != 0) {
        GetMenuCamMain()->SetPage(MenuCamFlipTarget(MENU_CAM_PAGE_STAT, csr.axis[0].pos));
        PlaySnd(SND_SE_PAGE);
        // Back to rest so that the flip is not repeated. The page is still in use here, after
        // SetPage, and must not have been destroyed by it.
        csr.SetPos(0, 0);
        return 0;
    }
    if (Trg(pad_key[0], int(SND_SE_DECIDE))) {
        // This works because each top row has the same number as the state it opens. Renumbering
        // the rows or the states alone would open the wrong one.
        page->state = row;
        page->BlinkRestart();
        return 0;
    }
    return Trg(pad_key[1], int(SND_SE_CANCEL)) ? 1 : 0;
}

// The grid's x serves as a direction, not a place: -1 or 1 changes the film by one and is then set
// back to 0 for the next press. The choice takes effect at once, so decide and cancel both simply
// return to the top rows.
int StepFilm(CmenuCamStat* page) {
    CSR_GRID& csr = page->csr[CmenuCamStat::STATE_FILM];
    if (csr.axis[0].pos != 0) {
        if (csr.axis[0].pos < 0) FilmSelectPrev(MenuCamGetFilmWrk());
        else FilmSelectNext(MenuCamGetFilmWrk());
        FilmHelp();
        csr.SetPos(0, 0);
        return 0;
    }
    // Repeated in each frame, since the message shown on entry is still that of the top row.
    FilmHelp();
    if (Trg(pad_key[1], int(SND_SE_CANCEL)) || Trg(pad_key[0], int(SND_SE_DECIDE)))
        page->state = CmenuCamStat::STATE_TOP;
    return 0;
}

int StepLens(CmenuCamStat* page);

int StepSlot(CmenuCamStat* page) {
    // With one slot the lens cursor takes over at once, on slot 0.
    if (!MenuCamIsLensMultiSlot()) {
        // StepLens asks Slot() which slot to fill, so the slot cursor has to be on cell 0 before
        // it runs.
        page->csr[CmenuCamStat::STATE_SLOT].SetPos(0, 0);
        page->state = CmenuCamStat::STATE_LENS;
        return StepLens(page);
    }
    Help(kMsgSlot);
    if (Trg(pad_key[0], int(SND_SE_DECIDE))) {
        page->BlinkRestart();
        page->state = CmenuCamStat::STATE_LENS;
    } else if (Trg(pad_key[1], int(SND_SE_CANCEL))) {
        page->state = CmenuCamStat::STATE_TOP;
    }
    return 0;
}

int StepLens(CmenuCamStat* page) {
    // A cell without a lens for this character gives -1, and then neither the help message nor
    // decide does anything.
    const int lens = CmenuCamStat::CellLens(page->csr[CmenuCamStat::STATE_LENS].axis[0].pos);
    const bool equipped = lens >= 0 && Lens()->IsEquip(lens, 255);
    // A fitted lens shows the common message 29; any other shows its own, for example 26 for lens
    // 6.
    if (lens >= 0) Help(equipped ? kMsgLensEquipped : kMsgLens + lens);
    bool leave = false;
    if (lens >= 0 && Trg(pad_key[0], int(SND_SE_DECIDE))) {
        const int slot = page->Slot();
        if (equipped) Lens()->Unequip(slot, 255);
        else Lens()->SetEquip(slot, lens, 255);
        leave = true;
    } else if (Trg(pad_key[1], int(SND_SE_CANCEL))) {
        leave = true;
    }
    if (leave) {
        page->BlinkRestart();
        // Either button goes back one level. With a single slot that must be the top rows, because
        // StepSlot would send the cursor straight back here.
        page->state = MenuCamIsLensMultiSlot() ? CmenuCamStat::STATE_SLOT : CmenuCamStat::STATE_TOP;
    }
    return 0;
}

int StepFunc(CmenuCamStat* page) {
    const int cell = page->csr[CmenuCamStat::STATE_FUNC].axis[0].pos;
    const int func = cell >= 0 && cell < kFuncCells ? kCellFunc[cell] : -1;
    if (func >= 0) Help(kMsgFunc + func);
    // Ownership is tested before Trg, so decide makes no sound on a function the player does not
    // have.
    if (func >= 0 && Lens()->HaveFunc(func) && Trg(pad_key[0], int(SND_SE_DECIDE))) {
        if (Lens()->GetFunc(func)) Lens()->ClearFunc(func);
        else Lens()->SetFunc(func);
        // Without three slots only slot 0 holds a lens.
        if (func == 0 && !MenuCamIsLensMultiSlot()) {
            Lens()->Unequip(1, 255);
            Lens()->Unequip(2, 255);
            page->csr[CmenuCamStat::STATE_SLOT].SetPos(0, 0);
        }
    } else if (Trg(pad_key[1], int(SND_SE_CANCEL))) {
        page->state = CmenuCamStat::STATE_TOP;
    }
    return 0;
}

// ---- Hooks ------------------------------------------------------------------------

// While a row's state runs, the items of the other top rows are dimmed.
int Dimmed(int alpha, int row) {
    const CmenuCamStat* page = menu_cam_stat;
    // Only the current state's grid moves, so in the other states TopRow still names the row that
    // was opened. That row keeps its alpha, while the others drop from 128 to 64, for example.
    if (page == nullptr || page->state == CmenuCamStat::STATE_TOP || page->TopRow() == row) return alpha;
    return alpha / 2;
}

int Alpha(const B2D_HOOK_ARGS* args) { return MenuCamHookAlpha(args); }
// The -1 matches no state, so a hook that has tested for a certain state may then use
// menu_cam_stat without a null check.
int State() { return menu_cam_stat ? menu_cam_stat->state : -1; }

// Callers pass an array they have not initialised, so it is zeroed here in case the lookup writes
// nothing. IdXY does the same.
void NameXY(int handle, const char* name, int* xy) {
    xy[0] = xy[1] = 0;
    B2D_PLACE(handle).GetXYByName(name, xy);
}

void IdXY(int handle, int id, int* xy) {
    xy[0] = xy[1] = 0;
    B2D_PLACE(handle).GetXY(id, xy);
}

// The slot (0-2) holding the lens among the slots in use, -1 none.
int SlotOf(int lens) {
    // Slots 1 and 2 count only in multi-slot mode; with a single slot, a lens still stored there
    // is treated as not fitted.
    const int slots = MenuCamIsLensMultiSlot() ? 3 : 1;
    for (int s = 0; s < slots; ++s)
        if (Lens()->GetEquip(s, 255) == lens) return s;
    return -1;
}

// A default-drawn item at a dimmed alpha.
template <int kRow>
int DrawDimmed(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    // Slots 5 and 6 of the arguments are passed on as x and y, so the item keeps its position and
    // just its alpha changes.
    MenuCamDrawAt(args, int(args->slot[5]), int(args->slot[6]), Dimmed(Alpha(args), kRow));
    SetDefaultGsDrawState();
    return 0;
}

int DrawFilmType(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const int type = FilmGetType(MenuCamGetFilmWrk());
    // A film type outside the table shows as 0.
    const int value = type >= 0 && type < FILM_TYPE_NUM ? kFilmNumber[type] : 0;
    return MenuCamDrawNumber(args, value, "R_num_film_00", Dimmed(Alpha(args), kRowFilm), 2);
}

int DrawFilmCount(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    return MenuCamDrawNumber(args, FilmGetNum(MenuCamGetFilmWrk()), "R_num_film_00", Dimmed(Alpha(args), kRowFilm), 2);
}

int DrawInFilmState(const B2D_HOOK_ARGS* args) {
    // In other states the hook returns without drawing, which keeps the item off the screen.
    if (State() != CmenuCamStat::STATE_FILM) return 0;
    return B2dDrawItemDefault(args);
}

int DrawSpecial(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    static const char* const kPictures[4] = {"R_koyuu_05", "R_koyuu_03", "R_koyuu_04", "R_koyuu_02"};
    static const char* const kPlaces[2] = {"koyuu01", "koyuu02"};
    const char* name = MenuCamDrawName();
    // Counts the kinds found so far, so the places fill from the first: if row 3 has none, the
    // picture for row 4 goes to koyuu01.
    int n = 0;
    for (int row : {3, 4}) {
        const int kind = CamLvGetSpKind(row);
        if (kind < 0 || kind > 3) continue;
        if (std::strcmp(name, kPictures[kind]) == 0) {
            int xy[2];
            NameXY(BpGetDrawHandle(), kPlaces[n], xy);
            MenuCamDrawAt(args, xy[0], xy[1], Alpha(args));
        }
        // Counted even when the kind belongs to another picture item, or the second picture would
        // land on the first one's place.
        ++n;
    }
    SetDefaultGsDrawState();
    return 0;
}

int DrawLensIcon(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const char* name = MenuCamDrawName();
    for (int lens = 0; lens < LENS_NUM; ++lens) {
        if (std::strcmp(name, kLensIcons[lens]) != 0) continue;
        if (!Lens()->IsHave(lens, 255)) break;
        const int handle = BpGetDrawHandle();
        int xy[2];
        // A fitted lens is drawn at its slot's place; one that is not fitted goes to its own place
        // from the third column of the lens table. A lens with neither is not drawn.
        const int slot = SlotOf(lens);
        const int row = MenuCamLensFindRow(lens);
        if (slot >= 0) NameXY(handle, kSlotPlaces[slot], xy);
        else if (row >= 0) IdXY(handle, menu_cam_lens_row[row][2], xy);
        else break;
        MenuCamDrawAt(args, xy[0], xy[1], Dimmed(Alpha(args), kRowLens));
        break;
    }
    SetDefaultGsDrawState();
    return 0;
}

int DrawLensBlank(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const int slots = MenuCamIsLensMultiSlot() ? 3 : 1;
    // The counterpart of DrawLensIcon, filling the place a fitted lens has left. For character 0
    // with lens 6 in slot 0, the icon goes to "ren_02" and the blank to item 1159.
    for (int s = 0; s < slots; ++s) {
        // A negative lens number finds no row, so no blank is drawn for it.
        const int row = MenuCamLensFindRow(Lens()->GetEquip(s, 255));
        if (row < 0) continue;
        int xy[2];
        IdXY(BpGetDrawHandle(), menu_cam_lens_row[row][2], xy);
        MenuCamDrawAt(args, xy[0], xy[1], Dimmed(Alpha(args), kRowLens));
    }
    SetDefaultGsDrawState();
    return 0;
}

// "R_soubi_NN" (off) and "R_soubi_L_NN" (on): function NN - 1 at its cell's
// place while owned.
template <bool kOn>
int DrawFuncIcon(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const int digit = MenuCamNameNumber(MenuCamDrawName(), kOn ? "R_soubi_L_" : "R_soubi_", 1, 9);
    if (digit < 0) return 0;
    // Item numbers start at 1. R_soubi_01 is function 0, which kCellFunc puts in cell 2, so it is
    // drawn at "soubi_03".
    const int func = digit - 1;
    // The on and off versions test for opposite states, so an owned function gets one of its two
    // icons and a missing one gets neither.
    if (!Lens()->HaveFunc(func) || (Lens()->GetFunc(func) != 0) != kOn) return 0;
    for (int cell = 0; cell < kFuncCells; ++cell) {
        if (kCellFunc[cell] != func) continue;
        int xy[2];
        NameXY(BpGetDrawHandle(), kFuncPlaces[cell], xy);
        MenuCamDrawAt(args, xy[0], xy[1], Dimmed(Alpha(args), kRowFunc));
    }
    SetDefaultGsDrawState();
    return 0;
}

template <bool kBlink>
int DrawFuncCursor(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite() || State() != CmenuCamStat::STATE_FUNC) return 0;
    const int cell = menu_cam_stat->csr[CmenuCamStat::STATE_FUNC].axis[0].pos;
    // The position indexes kFuncPlaces, so it is checked before use.
    if (cell < 0 || cell >= kFuncCells) return 0;
    int xy[2];
    NameXY(BpGetDrawHandle(), kFuncPlaces[cell], xy);
    const int alpha = kBlink ? int(float(Alpha(args)) * menu_cam_stat->Blink()) : Alpha(args);
    MenuCamDrawAt(args, xy[0] - 9, xy[1], alpha);
    SetDefaultGsDrawState();
    return 0;
}

// Pips of the basic-page stats: lit (base + level) or empty (3 - level).
template <bool kLit>
int DrawPara(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const B2D_PLACE place(BpGetDrawHandle());
    for (int row = 0; row < 5; ++row) {
        const int kind = CamLvGetKind(row);
        // A row without a stat kind has no pips; the rows after it keep their own places.
        if (kind < 0) continue;
        const int base = CamLvGetBase(kind), level = CamLvGet(kind);
        int xy[2] = {0, 0};
        place.GetXY(kParaPlaces[row], xy);
        const int w = place.GetW(kParaPlaces[row]);
        // With base 2 and level 1, the lit version fills steps 0 to 2, and the empty version
        // starts at step 3 with CAM_LV_MAX - 1 pips. The base lengthens the lit part without using
        // up levels.
        const int first = kLit ? 0 : base + level;
        const int count = kLit ? base + level : (level <= 2 ? CAM_LV_MAX - level : 0);
        for (int i = 0; i < count; ++i) MenuCamDrawAt(args, xy[0] + (first + i) * w, xy[1], Alpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

template <bool kMulti>
int DrawSlotFrame(const B2D_HOOK_ARGS* args) {
    // Both frames are hooked, and the test lets through the one that fits the current slot mode.
    if (!HookIsSprite() || (MenuCamIsLensMultiSlot() != 0) != kMulti) return 0;
    int xy[2];
    IdXY(BpGetDrawHandle(), kMulti ? 1167 : 1164, xy);
    MenuCamDrawAt(args, xy[0], xy[1], Dimmed(Alpha(args), kRowLens));
    SetDefaultGsDrawState();
    return 0;
}

// The slot cursor (states 2 and 4) and its blinking copy (state 2 with
// three slots).
template <bool kBlink>
int DrawSlotCursor(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite() || menu_cam_stat == nullptr) return 0;
    const int state = State();
    // While a lens is being chosen, the steady cursor stays to show which slot will be filled, and
    // the blinking one gives way to the lens cursor.
    if (kBlink ? (state != CmenuCamStat::STATE_SLOT || !MenuCamIsLensMultiSlot())
               : (state != CmenuCamStat::STATE_SLOT && state != CmenuCamStat::STATE_LENS))
        return 0;
    int xy[2];
    // Slot() has already turned the cell into a slot number, which is what kSlotPlaces expects.
    NameXY(BpGetDrawHandle(), kSlotPlaces[menu_cam_stat->Slot()], xy);
    const int alpha = kBlink ? int(float(Alpha(args)) * menu_cam_stat->Blink()) : Alpha(args);
    MenuCamDrawAt(args, xy[0] - 18, xy[1] - 5, alpha);
    SetDefaultGsDrawState();
    return 0;
}

template <bool kBlink>
int DrawLensCursor(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite() || State() != CmenuCamStat::STATE_LENS) return 0;
    const int cell = menu_cam_stat->csr[CmenuCamStat::STATE_LENS].axis[0].pos;
    if (cell < 0 || cell >= kLensCells) return 0;
    const int alpha = kBlink ? int(float(Alpha(args)) * menu_cam_stat->Blink()) : Alpha(args);
    // The coordinates are fixed by cell, so the cursor stays in the lens line even when the icon
    // itself is drawn at a slot.
    MenuCamDrawAt(args, kLensCellX[cell], kLensCellY, alpha);
    SetDefaultGsDrawState();
    return 0;
}

// Records name their item either by id, with a null name, or by name. Hooks that serve several
// items look the name up again in their own tables, so a new picture needs a record here and an
// entry there.
const B2D_HOOK_REC kStatHooks[] = {
    {DrawFilmType, 0, 1151, nullptr},
    {DrawFilmCount, 0, 1149, nullptr},
    {DrawInFilmState, 0, 1111, nullptr},
    {DrawInFilmState, 0, 1018, nullptr},
    {DrawSpecial, 0, 0, "R_koyuu_02"},
    {DrawSpecial, 0, 0, "R_koyuu_03"},
    {DrawSpecial, 0, 0, "R_koyuu_04"},
    {DrawSpecial, 0, 0, "R_koyuu_05"},
    {DrawLensIcon, 0, 0, "R_renz_blast"},
    {DrawLensIcon, 0, 0, "R_renz_mura"},
    {DrawLensIcon, 0, 0, "R_renz_crush"},
    {DrawLensIcon, 0, 0, "R_renz_serial"},
    {DrawLensIcon, 0, 0, "R_renz_see"},
    {DrawLensIcon, 0, 0, "R_renz_stp"},
    {DrawLensIcon, 0, 0, "R_renz_slw"},
    {DrawLensIcon, 0, 0, "R_renz_track"},
    {DrawLensIcon, 0, 0, "R_renz_stn"},
    {DrawLensBlank, 0, 0, "R_renz_blank"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_01"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_02"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_03"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_04"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_05"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_06"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_07"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_08"},
    {DrawFuncIcon<false>, 0, 0, "R_soubi_09"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_01"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_02"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_03"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_04"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_05"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_06"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_07"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_08"},
    {DrawFuncIcon<true>, 0, 0, "R_soubi_L_09"},
    {DrawFuncCursor<false>, 0, 0, "R_soubicasoru_01"},
    {DrawFuncCursor<true>, 0, 0, "R_soubicasoru_02"},
    {DrawPara<true>, 0, 0, "R_para_01"},
    {DrawPara<false>, 0, 0, "R_para_02"},
    {DrawSlotFrame<false>, 0, 0, "R_renzana_01"},
    {DrawSlotFrame<true>, 0, 0, "R_renzana_02"},
    {DrawSlotCursor<false>, 0, 0, "R_renzcasolu_01"},
    {DrawSlotCursor<true>, 0, 0, "R_renzcasolu_03"},
    {DrawLensCursor<false>, 0, 0, "R_renzcasolu_02"},
    {DrawLensCursor<true>, 0, 0, "R_renzcasolu_04"},
    {DrawDimmed<kRowLens>, 0, 0, "R_renz_01"},
    {DrawDimmed<kRowFunc>, 0, 0, "R_soubikinou01"},
    {DrawDimmed<kRowFilm>, 0, 0, "R_film_01"},
    {DrawDimmed<kRowFilm>, 0, 0, "R_film_04"},
    {DrawDimmed<kRowFilm>, 0, 0, "R_film_05"},
    {DrawDimmed<kRowFilm>, 0, 0, "R_film_06"},
    {nullptr, 0, 0, nullptr},
};

}  // namespace
}  // namespace cam_stat

CmenuCamStat* GetMenuCamStat() { return cam_stat::menu_cam_stat; }

// A cell is a row of the shared lens table, so the lenses stand in the same order as on the
// level-up page. The result is -1 for a bad cell or where this character has no lens.
int CmenuCamStat::CellLens(int cell) {
    using namespace cam_stat;
    if (cell < 0 || cell >= kLensCells) return -1;
    return MenuCamLensGetNo(cell);
}

int CmenuCamStat::Slot() const {
    using namespace cam_stat;
    const int cell = csr[STATE_SLOT].axis[0].pos;
    // Cells 0, 1 and 2 give slots 0, 2 and 1. A position out of range counts as cell 0, so the
    // result is always a valid index into kSlotPlaces.
    return kCellSlot[cell >= 0 && cell < 3 ? cell : 0];
}

CmenuCamStat::CmenuCamStat() {
    using namespace cam_stat;
    for (CSR_GRID& c : csr) c.options = 0;
    CSR_GRID& top = csr[STATE_TOP];
    // The top grid has two uses: its x is the page flip, resting at 0, and its y is the row from
    // film to functions.
    top.SetRange(0, -1, 1);
    top.SetPos(0, 0);
    top.SetRange(1, kRowFilm, kRowFunc);
    top.wrap = 2;
    top.options = 1;
    // Rows with nothing to choose are skipped. The film row never is, so the top cursor has
    // somewhere to stand.
    if (Lens()->GetHaveNum(255) == 0) top.SetSkip(1, kRowLens, 1);
    if (Lens()->GetHaveFuncNum() == 0) top.SetSkip(1, kRowFunc, 1);

    CSR_GRID& film = csr[STATE_FILM];
    film.SetRange(0, -1, 1);
    film.SetPos(0, 0);
    film.wrap = 1;

    // All three cells exist even when one slot is in use; StepSlot deals with that case itself.
    csr[STATE_SLOT].SetRange(0, 0, 2);
    csr[STATE_SLOT].wrap = 1;

    CSR_GRID& func = csr[STATE_FUNC];
    func.SetRange(0, 0, kFuncCells - 1);
    func.wrap = 1;
    // The cursor must start on an owned cell, because cell 0 may be skipped. Owning functions 3
    // and 5 opens cells 4 and 5, and the start is cell 4.
    int first = -1;
    for (int cell = 0; cell < kFuncCells; ++cell) {
        const bool owned = Lens()->HaveFunc(kCellFunc[cell]) != 0;
        func.SetSkip(0, cell, owned ? 0 : 1);
        if (owned && first < 0) first = cell;
    }
    func.SetPos(0, first < 0 ? 0 : first);

    CSR_GRID& lens = csr[STATE_LENS];
    lens.SetRange(0, 0, kLensCells - 1);
    lens.wrap = 1;
    // The search is started afresh, or the first function cell found above would be taken as the
    // first lens cell.
    first = -1;
    for (int cell = 0; cell < kLensCells; ++cell) {
        const int no = CellLens(cell);
        // Ownership is turned into skip marks here in the constructor, not looked up again while
        // the cursor moves.
        const bool owned = no >= 0 && Lens()->IsHave(no, 255);
        lens.SetSkip(0, cell, owned ? 0 : 1);
        if (owned && first < 0) first = cell;
    }
    lens.SetPos(0, first < 0 ? 0 : first);

    // The two ramps run in turn, down and then up, and together make one blink cycle.
    blink[0].Set(kBlinkHigh, kBlinkLow, kBlinkFrames);
    blink[1].Set(kBlinkLow, kBlinkHigh, kBlinkFrames);
    menu_cam_stat = this;
}

CmenuCamStat::~CmenuCamStat() {
    using namespace cam_stat;
    // Leaves the pointer alone if another page has registered itself since.
    if (menu_cam_stat == this) menu_cam_stat = nullptr;
}

void CmenuCamStat::BlinkRestart() {
    using namespace cam_stat;
    // Ramp 0 starts at the high value, so a newly active cursor begins fully visible. Ramp 1 needs
    // no reset, as Step sets it when its turn comes.
    blink_idx = 0;
    blink[0].Set(kBlinkHigh, kBlinkLow, kBlinkFrames);
}

void CmenuCamStat::Load() { CB2dBase::Load(MenuCamFile(MENU_CAM_STAT_FILE)); }

void CmenuCamStat::SetHooks() {
    using namespace cam_stat;
    if (handle < 0) return;
    // The ids must be added in the order film, lens, function, because StepTop selects with row -
    // 1.
    for (int id : {1216, 1217, 1218}) sel.Add(handle, id);
    sel.SetCsr(handle, 1219);
    sel.Set(0);
    B2dSetHookList(handle, kStatHooks);
}

int CmenuCamStat::Draw() {
    using namespace cam_stat;
    sel.Update();
    return 0;
}

int CmenuCamStat::Step() {
    using namespace cam_stat;
    // When one ramp ends, the other is set from its start and updated within the same frame, so
    // the blink does not lose a frame at the turn.
    if (blink[blink_idx].Update()) {
        blink_idx ^= 1;
        if (blink_idx == 0) blink[0].Set(kBlinkHigh, kBlinkLow, kBlinkFrames);
        else blink[1].Set(kBlinkLow, kBlinkHigh, kBlinkFrames);
        blink[blink_idx].Update();
    }
    // The order matters: mouse boxes first, then the grid's move, then the state's step, which
    // reads the position reached in this frame.
    MouseBoxes(this);
    // Taken before the step function runs, so the move and its sound belong to the old state even
    // if that step changes the state.
    CSR_GRID& cur = csr[state];
    const int before_x = cur.axis[0].pos, before_y = cur.axis[1].pos;
    cur.Move();
    // The row and cell moves sound; the film's flips play the film's own.
    const bool moved_y = cur.axis[1].pos != before_y;
    const bool moved_x = cur.axis[0].pos != before_x;
    // A sideways move on the top rows is left out, since it is a page flip and StepTop plays the
    // sound for that.
    if ((state == STATE_TOP && moved_y) ||
        ((state == STATE_SLOT || state == STATE_FUNC || state == STATE_LENS) && moved_x))
        PlaySnd(SND_SE_CURSOR);
    int result = 0;
    switch (state) {
        case STATE_TOP: result = StepTop(this); break;
        case STATE_FILM: result = StepFilm(this); break;
        case STATE_SLOT: result = StepSlot(this); break;
        case STATE_FUNC: result = StepFunc(this); break;
        case STATE_LENS: result = StepLens(this); break;
        // An unknown state falls back to the top rows and is handled there from the next frame on.
        default: state = STATE_TOP; break;
    }
    return result;
}
