/*
 * Runs the page where the player buys level-ups for owned lenses, and holds the lens table shared
 * with menuCamStat.cpp. The constructor gathers the owned lenses into a list; Step then redraws
 * the scroll bar and runs a step sequence that picks a lens, asks for confirmation, plays the
 * level-up and returns to the list. The draw hooks are plain functions, so they reach the page
 * through the static menu_cam_st_lens and work out the visible rows from its cursor at each call.
 * Setup must run before the scroll bar can be drawn.
 */
#include "game/menu/menuCam.h"

#include "game/2d/B2dGridSpr.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/bp_obj.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_mouse.h"
#include "game/ingame/ingame_wrk.h"
#include "game/menu/menuCamLv.h"
#include "game/photo/photo_lens.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_menu_mouse.h"

#include <cstring>

// Each row holds the lens number for column 0, the lens number for column 1, and the layout item
// whose place shows that lens on the equipment page. A -1 means the column has no lens there:
// column 0 has lens 5 in row 6 and nothing in row 7.
const int32_t menu_cam_lens_row[MENU_CAM_LENS_ROWS][3] = {
    {0, 4, 1155}, {1, 1, 1156}, {2, 8, 1157}, {3, 2, 1158},
    {6, 3, 1159}, {7, 6, 1160}, {5, 7, 1161}, {-1, 5, 1162},
};

int MenuCamLensGetRowNum() { return MENU_CAM_LENS_ROWS; }

const int32_t* MenuCamLensGetRow(int row) {
    return row >= 0 && row < MENU_CAM_LENS_ROWS ? menu_cam_lens_row[row] : nullptr;
}

int MenuCamLensGetColumn() {
    switch (MenuCamChr()) {
        case 0: return 0;
        case 2: return 1;
        default: return -1;
    }
}

// The result is -1 for a character without a column, for a row outside the table, and where the
// table itself holds -1.
int MenuCamLensGetNo(int row) {
    const int column = MenuCamLensGetColumn();
    const int32_t* r = MenuCamLensGetRow(row);
    return column < 0 || r == nullptr ? -1 : r[column];
}

int MenuCamLensFindRow(int lens) {
    // A negative lens has to be refused before the search, or -1 would match the empty last row of
    // column 0 and be reported as row 7.
    if (lens < 0 || MenuCamLensGetColumn() < 0) return -1;
    for (int row = 0; row < MENU_CAM_LENS_ROWS; ++row)
        if (MenuCamLensGetNo(row) == lens) return row;
    return -1;
}

namespace cam_lens {
namespace {

CmenuCamStLens* menu_cam_st_lens = nullptr;
int lens_lvup_frame = 0;  // frames of the level-up flash so far

// kMsgLens is a base to which the lens number is added, so lens 0 shows message 13 and lens 8
// shows message 21.
enum { kMsgBuy = 10, kMsgPoints = 11, kMsgMax = 12, kMsgLens = 13 };

// Items of the page: the two cursor sprites, the scroll bar's frame and its
// knob (top, middle, bottom); per screen row the level-number, pip and name
// places and the buy place.
constexpr int kCsrItems[2] = {1078, 1080};
constexpr int kCsrRowStep = 31;
constexpr int kBarFrame = 1030;
constexpr int kBarKnob[3] = {1016, 1015, 1014};
// Level and name places go up by one per screen row, so row 2 uses 1144 and 1171.
constexpr int kLevelPlace = 1142;
constexpr int kPipPlace = 1149;
constexpr int kNamePlace = 1169;
const char* const kBuyPlaces[CmenuCamStLens::kRowsShown] = {"1buy_renz_R", "2buy_renz_R", "3buy_renz_R",
                                                            "4buy_renz_R", "5buy_renz_R", "6buy_renz_R"};
// Indexed by screen row. DrawCost finds its row by comparing names, so these must match the names
// in kLensHooks.
const char* const kCostItems[CmenuCamStLens::kRowsShown] = {"Num_1buy06_renz_R", "Num_2buy06_renz_R",
                                                            "Num_3buy06_renz_R", "Num_4buy06_renz_R",
                                                            "Num_5buy06_renz_R", "Num_6buy06_renz_R"};
// Indexed by lens number, not by table row or screen row.
const char* const kLensNames[LENS_NUM] = {"R renz_blast_s", "R renz_mura_s",  "R renz_crush_s",
                                          "R renz_serial_s", "R renz_see_s",  "R renz_stp_s",
                                          "R renz_slw_s",   "R renz_track_s", "R renz_stn_s"};

CmenuCamStLens* Page(STEP_SEQ* seq) { return static_cast<CmenuCamStLens*>(seq->owner); }

// The press test and its sound are one call, so other conditions must be tested first if the sound
// should not be heard without an effect.
bool Trg(uint32_t mask, int sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), sound, 0) != 0; }

void PlaySnd(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

// Pip places are three ids apart: row 0 uses 1149 and row 2 uses 1155.
int PipPlace(int view_row) { return kPipPlace + 3 * view_row; }

// Flips by the flip grid's x: left to the basic page, right to the
// equipment page. 1 when it flipped.
bool Flip(CmenuCamStLens* page) {
    const int x = page->flip.axis[0].pos;
    if (x == 0) return false;
    PlaySnd(SND_SE_PAGE);
    GetMenuCamMain()->SetPage(MenuCamFlipTarget(MENU_CAM_PAGE_LENS, x));
    // Back to rest, so that the same flip is not taken again on the next step. This touches the
    // page after SetPage, so the page must still exist then.
    page->flip.SetPos(0, 0);
    return true;
}

int StepTop(STEP_SEQ* seq);
int StepConfirm(STEP_SEQ* seq);
int StepNotice(STEP_SEQ* seq);
int StepLvUp(STEP_SEQ* seq);
int StepEmpty(STEP_SEQ* seq);

// Returns 0 to stay, 1 to go to another step and 2 on cancel. The cursor is updated first, so the
// message, the sprites and the purchase all use the new row.
int StepTop(STEP_SEQ* seq) {
    CmenuCamStLens* page = Page(seq);
    // Csr() gives null for an empty list, so this check has to come before the cursor is used.
    if (page->count <= 0) {
        seq->Jump(StepEmpty);
        return 1;
    }
    MENU_CSR_WRK* csr = page->Csr();
    if (page->csr_spr[0] != nullptr) MenuMouseCsrGrid(csr, page->csr_spr[0], page->handle);
    MenuCsrObjUpdate(csr, 0);
    const int moved = MenuCsrObjIsMovedSe(csr, int(SND_SE_CURSOR));
    const int lens = page->list[page->CurIndex()];
    MenuWdwSetMsg(MENU_CAM_MSG_GROUP, kMsgLens + lens);
    for (B2D_GRID_SPR* spr : page->csr_spr)
        if (spr != nullptr) spr->SetPos(0, page->ViewRow());
    page->flip.Move();
    // A frame in which the cursor moved ends here; a flip or a decide is read only in a frame
    // without a row change.
    if (moved) return 0;
    if (page->flip.axis[0].pos != 0) {
        Flip(page);
        return 0;
    }
    if (Trg(pad_key[0], int(SND_SE_DECIDE))) {
        const int level = MenuCamGetLensWrk()->GetLevel(lens, 255);
        // No Jump names StepConfirm. It is reached by returning 1 from here, as the entry that
        // follows StepTop in kSteps.
        if (MenuCamBuyAsk(level, UpCostGet(MenuCamChr(), lens, level), kMsgBuy, kMsgPoints, kMsgMax)) return 1;
        seq->Jump(StepNotice);
        return 1;
    }
    if (Trg(pad_key[1], int(SND_SE_CANCEL))) return 2;
    return 0;
}

int StepConfirm(STEP_SEQ* seq) {
    CmenuCamStLens* page = Page(seq);
    const int lens = page->list[page->CurIndex()];
    const int level = MenuCamGetLensWrk()->GetLevel(lens, 255);
    const int place = PipPlace(page->ViewRow());
    int xy[2] = {0, 0};
    const B2D_PLACE places(page->handle);
    places.GetXY(place, xy);
    // Aims at the pip about to be bought. Pips 0 to level - 1 are lit, so the next one lies level
    // widths from the first: with the place at x 200, a width of 20 and level 2, x is 200 + 40 -
    // 12 = 228.
    const int x = xy[0] + level * places.GetW(place) - 12;
    const int answer = MenuCamBuyAnswer(x, xy[1] - 11, UpCostGet(MenuCamChr(), lens, level), &lens_lvup_frame);
    // Zero means no answer yet, a positive answer goes on to the level-up, and a negative one
    // returns to the list.
    if (answer == 0) return 0;
    if (answer > 0) {
        // StepLvUp works from these two, so they must be set afresh for each purchase before the
        // jump.
        page->buy_lens = lens;
        page->raised = 0;
    }
    seq->Jump(answer > 0 ? StepLvUp : StepTop);
    return 1;
}

int StepNotice(STEP_SEQ* seq) {
    if (!MenuCamNoticeDone()) return 0;
    seq->Jump(StepTop);
    return 1;
}

void RaiseLens(int lens) { MenuCamGetLensWrk()->LevelUp(lens, 255); }

int StepLvUp(STEP_SEQ* seq) {
    CmenuCamStLens* page = Page(seq);
    if (!MenuCamLvUpStep(&lens_lvup_frame, &page->raised, RaiseLens, page->buy_lens)) return 0;
    seq->Jump(StepTop);
    return 1;
}

// Without lenses there is no cursor to move, so this step handles just the page flip and cancel.
int StepEmpty(STEP_SEQ* seq) {
    CmenuCamStLens* page = Page(seq);
    page->flip.Move();
    if (Flip(page)) return 0;
    if (Trg(pad_key[1], -1)) return 2;
    return 0;
}

// The order counts: StepConfirm must directly follow StepTop, and the constructor starts an empty
// page at index 4, StepEmpty.
const step_fn kSteps[] = {StepTop, StepConfirm, StepNotice, StepLvUp, StepEmpty, nullptr};

// ---- Hooks ------------------------------------------------------------------------

// The visible rows: r = 0-5 while top + r is in the list.
struct Rows {
    CmenuCamStLens* page;
    int top, count;
    // Ask this before Lens or Level, which index the list unchecked. With top 0 and count 4, rows
    // 0 to 3 are shown and rows 4 and 5 are not.
    bool Shown(int r) const { return page != nullptr && r >= 0 && r < CmenuCamStLens::kRowsShown && top + r < count; }
    int Lens(int r) const { return page->list[top + r]; }
    int Level(int r) const { return MenuCamGetLensWrk()->GetLevel(Lens(r), 255); }
};

Rows VisibleRows() {
    CmenuCamStLens* page = menu_cam_st_lens;
    // The null page makes Shown false for every row, so the hooks need no test of their own for a
    // closed or empty page.
    if (page == nullptr || page->count <= 0) return {nullptr, 0, 0};
    return {page, page->TopRow(), page->count};
}

template <bool kLit>
int DrawPips(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const Rows rows = VisibleRows();
    const int handle = BpGetDrawHandle();
    const B2D_PLACE place(handle);
    for (int r = 0; r < CmenuCamStLens::kRowsShown; ++r) {
        if (!rows.Shown(r)) continue;
        const int level = rows.Level(r);
        int xy[2] = {0, 0};
        place.GetXY(PipPlace(r), xy);
        const int w = place.GetW(PipPlace(r));
        // Lit and empty pips share one line. At level 1 the lit version fills step 0, while the
        // empty version starts at step 1 and draws CAM_LV_MAX - 1 pips.
        const int first = kLit ? 0 : level;
        const int count = kLit ? level : (level <= 2 ? CAM_LV_MAX - level : 0);
        for (int i = 0; i < count; ++i) MenuCamDrawAt(args, xy[0] + (first + i) * w, xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

int DrawCost(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const Rows rows = VisibleRows();
    const char* name = MenuCamDrawName();
    for (int r = 0; r < CmenuCamStLens::kRowsShown; ++r) {
        // One hook serves all six cost items; the name of the item being drawn tells which screen
        // row it belongs to.
        if (std::strcmp(name, kCostItems[r]) != 0) continue;
        if (!rows.Shown(r)) return 0;
        const int level = rows.Level(r);
        // UpCostGet is not asked at the top level, where the cost shows as 0. A negative cost is
        // shown as 0 too.
        const int cost = level >= CAM_LV_MAX ? 0 : UpCostGet(MenuCamChr(), rows.Lens(r), level);
        return MenuCamDrawNumber(args, cost < 0 ? 0 : cost,
                                 r == rows.page->ViewRow() ? "R_num_buy_r_0" : "R_num_select_r_0",
                                 MenuCamHookAlpha(args), 1);
    }
    return 0;
}

template <bool kCursor>
int DrawPts(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const Rows rows = VisibleRows();
    const B2D_PLACE place(BpGetDrawHandle());
    for (int r = 0; r < CmenuCamStLens::kRowsShown; ++r) {
        // The two versions split the rows between them: one takes the cursor's row, the other the
        // rest.
        if (!rows.Shown(r) || (r == rows.page->ViewRow()) != kCursor) continue;
        int xy[2] = {0, 0};
        place.GetXYByName(kBuyPlaces[r], xy);
        MenuCamDrawAt(args, xy[0], xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

int DrawLevelDigit(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    // The digit comes from the item name: R_lve_r_02 gives 2 and is drawn at each visible row
    // whose level is 2. A negative digit draws nothing.
    const int digit = MenuCamNameNumber(MenuCamDrawName(), "R_lve_r_", 0, 5);
    const Rows rows = VisibleRows();
    const B2D_PLACE place(BpGetDrawHandle());
    for (int r = 0; r < CmenuCamStLens::kRowsShown && digit >= 0; ++r) {
        if (!rows.Shown(r) || rows.Level(r) != digit) continue;
        int xy[2] = {0, 0};
        place.GetXY(kLevelPlace + r, xy);
        MenuCamDrawAt(args, xy[0], xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

int DrawPoints(const B2D_HOOK_ARGS* args) { return MenuCamDrawPoints(args, "R_num_point_r_0"); }

int DrawLensName(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const char* name = MenuCamDrawName();
    const Rows rows = VisibleRows();
    const B2D_PLACE place(BpGetDrawHandle());
    for (int r = 0; r < CmenuCamStLens::kRowsShown; ++r) {
        if (!rows.Shown(r)) continue;
        const int lens = rows.Lens(r);
        // The range check comes first because the lens number indexes kLensNames.
        if (lens < 0 || lens >= LENS_NUM || std::strcmp(name, kLensNames[lens]) != 0) continue;
        int xy[2] = {0, 0};
        place.GetXY(kNamePlace + r, xy);
        MenuCamDrawAt(args, xy[0], xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

const B2D_HOOK_REC kLensHooks[] = {
    {DrawPips<false>, 0, 0, "R_tama_r_kuro"},
    {DrawPips<true>, 0, 0, "R_tama_r_ao"},
    {DrawCost, 0, 0, "Num_1buy06_renz_R"},
    {DrawCost, 0, 0, "Num_2buy06_renz_R"},
    {DrawCost, 0, 0, "Num_3buy06_renz_R"},
    {DrawCost, 0, 0, "Num_4buy06_renz_R"},
    {DrawCost, 0, 0, "Num_5buy06_renz_R"},
    {DrawCost, 0, 0, "Num_6buy06_renz_R"},
    {DrawPts<true>, 0, 0, "R_pts_r_01"},
    {DrawPts<false>, 0, 0, "R_pts_r_03"},
    {DrawLevelDigit, 0, 0, "R_lve_r_00"},
    {DrawLevelDigit, 0, 0, "R_lve_r_01"},
    {DrawLevelDigit, 0, 0, "R_lve_r_02"},
    {DrawLevelDigit, 0, 0, "R_lve_r_03"},
    {DrawLevelDigit, 0, 0, "R_lve_r_04"},
    {DrawLevelDigit, 0, 0, "R_lve_r_05"},
    {DrawPoints, 0, 0, "num_point06_renz_R"},
    {DrawLensName, 0, 0, "R renz_blast_s"},
    {DrawLensName, 0, 0, "R renz_mura_s"},
    {DrawLensName, 0, 0, "R renz_crush_s"},
    {DrawLensName, 0, 0, "R renz_serial_s"},
    {DrawLensName, 0, 0, "R renz_see_s"},
    {DrawLensName, 0, 0, "R renz_stp_s"},
    {DrawLensName, 0, 0, "R renz_slw_s"},
    {DrawLensName, 0, 0, "R renz_track_s"},
    {DrawLensName, 0, 0, "R renz_stn_s"},
    {nullptr, 0, 0, nullptr},
};

}  // namespace
}  // namespace cam_lens

CmenuCamStLens* GetMenuCamStLens() { return cam_lens::menu_cam_st_lens; }

CmenuCamStLens::CmenuCamStLens() {
    using namespace cam_lens;
    // Character 1 has no column: its lenses are those of the other column,
    // which it never owns.
    const int column = MenuCamChr() == 0 ? 0 : 1;
    LENS_WRK* lens = MenuCamGetLensWrk();
    for (int row = 0; row < MENU_CAM_LENS_ROWS; ++row) {
        const int no = menu_cam_lens_row[row][column];
        // The list follows the table's order, not the lens numbers: owning lenses 5 and 6 in
        // column 0 gives the list 6, 5. The -1 stands in the last row, so stopping here skips no
        // lens.
        if (no < 0) break;
        if (lens->IsHave(no, 255)) list[count++] = no;
    }
    // Position 0 is rest; -1 and 1 are a flip to the left and to the right.
    flip.SetRange(0, -1, 1);
    flip.SetPos(0, 0);
    flip.options = 1;
    seq.owner = this;
    seq.Add(kSteps);
    if (count == 0) {
        // An index into kSteps. The cursor object is left uninitialised in this case, which is why
        // its users test count > 0.
        seq.index = 4;  // Empty
    } else {
        MenuCsrObjInit(&csr, 1, count, 0);
        // The window is never taller than the list: three lenses give 3 rows, and a longer list is
        // capped at kRowsShown.
        MenuCsrObjSetViewY(&csr, count < kRowsShown ? count : kRowsShown, 0);
    }
    menu_cam_st_lens = this;
}

CmenuCamStLens::~CmenuCamStLens() {
    using namespace cam_lens;
    for (B2D_GRID_SPR*& spr : csr_spr) {
        delete spr;
        spr = nullptr;
    }
    delete bar;
    // Mirrors the constructor, which sets up the cursor object only when there are lenses.
    if (count > 0) MenuCsrObjRelease(&csr);
    // If another page has registered itself meanwhile, its pointer is left alone.
    if (menu_cam_st_lens == this) menu_cam_st_lens = nullptr;
}

MENU_CSR_WRK* CmenuCamStLens::Csr() { return count > 0 ? &csr : nullptr; }

int CmenuCamStLens::TopRow() const {
    using namespace cam_lens;
    const int top = count > 0 ? MenuCsrObjGetTopY(&csr) : 0;
    return top < 0 ? 0 : top;
}

int CmenuCamStLens::ViewRow() const {
    using namespace cam_lens;
    const int row = count > 0 ? MenuCsrObjGetViewPosY(&csr) : 0;
    return row < 0 ? 0 : row;
}

int CmenuCamStLens::CurIndex() const {
    using namespace cam_lens;
    const int index = TopRow() + ViewRow();
    // Holds the index inside the list: top 2 and view row 3 give 5, but with five lenses the
    // result is 4. An empty list also gives 0, so callers must check count before indexing.
    return index < count ? index : (count > 0 ? count - 1 : 0);
}

void CmenuCamStLens::Load() { CB2dBase::Load(MenuCamFile(MENU_CAM_LENS_FILE)); }

void CmenuCamStLens::Setup() {
    using namespace cam_lens;
    const int file = MenuCamFile(MENU_CAM_LENS_FILE);
    for (int i = 0; i < 2; ++i) {
        // Deleting the old sprites first lets Setup run again without leaking them.
        delete csr_spr[i];
        csr_spr[i] = new B2D_GRID_SPR(file, kCsrItems[i], 0, kCsrRowStep);
    }
    delete bar;
    bar = new B2d_ScrollBar3(file, kBarFrame, kBarKnob[0], kBarKnob[1], kBarKnob[2]);
}

void CmenuCamStLens::SetHooks() {
    using namespace cam_lens;
    if (handle < 0) return;
    // With an empty list there is no row to mark, so both cursor items are hidden.
    if (count == 0)
        for (int id : kCsrItems) B2dSprSetDisp(B2dCtlFindItem(handle, id), 0);
    B2dSetHookList(handle, kLensHooks);
}

void CmenuCamStLens::Enter() {
    using namespace cam_lens;
    if (bar == nullptr) return;
    bar->SetRange(count, kRowsShown);
    bar->Draw(ViewRow(), TopRow());
}

int CmenuCamStLens::Step() {
    using namespace cam_lens;
    // Drawn before the sequence runs, so the bar shows the cursor as the previous step left it.
    if (count > 0 && bar != nullptr) bar->Draw(ViewRow(), TopRow());
    return seq.Run();
}
