/*
 * Runs the page where the player buys levels for the basic camera stats. Step drives a short
 * sequence: StepTop reads the cursor and buttons, StepConfirm waits for an answer, StepLvUp plays
 * the flash and raises the stat, and StepNotice holds a refusal message. Drawing is separate:
 * SetHooks ties layout items to the Draw functions by name, and these read rows, levels and costs
 * afresh, so a raised level needs no refresh. The hooks learn the cursor row through the shared
 * page pointer.
 */
#include "game/menu/menuCam.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_mouse.h"
#include "game/ingame/ingame_wrk.h"
#include "game/menu/menuCamLv.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_menu_mouse.h"

#include <cstring>
#include <initializer_list>

namespace cam_basic {
namespace {

// Hooks get only draw arguments, so this pointer is their way to the page. It is null outside the
// page's life.
CmenuCamBasic* menu_cam_basic = nullptr;
// Frames of the level-up flash so far.
int basic_lvup_frame = 0;

constexpr int kRows = 5;
// Per row: the layout places (name, level number, pip frame, pip row, pts),
// the lit and plain names and the cost item.
struct BasicRow {
    int place[5];
    const char* lit;
    const char* name;
    const char* cost_item;
};
enum { kPlaceName, kPlaceLevel, kPlaceFrame, kPlacePips, kPlacePts };
// DrawRowName and DrawCost match these names by exact strcmp, so case and the trailing space in
// "R_sensitivity " count. The same spelling must stand in kBasicHooks.
const BasicRow kBasicRows[kRows] = {
    {{1386, 1380, 1361, 1362, 1354}, "R_maximum_l", "R_maximum", "Num_1buy06_R"},
    {{1388, 1381, 1365, 1366, 1355}, "R_circle_l", "R_circle", "Num_2buy06_R"},
    {{1385, 1382, 1368, 1369, 1356}, "R_sensitivity_l", "R_sensitivity ", "num_3buy06_R"},
    {{1391, 1383, 1371, 1372, 1357}, "R_special_l_00", "R_special_00", "num_4buy06_R"},
    {{1392, 1384, 1374, 1375, 1358}, "R_special_l_01", "R_special_01", "num_5buy06_R"},
};
// Y offset of the cursor bars from row 0. The step from row 2 to row 3 is 70 where the others are
// 30, so row x 30 would not do.
const int kBarOffset[kRows] = {0, 30, 60, 130, 160};
// Help messages of rows 0-2, and of the special kinds 0-3.
const int kRowHelp[3] = {3, 4, 5};
// Indexed by the picture kind of CamLvGetSpKind, not the stat kind of CamLvGetKind: character 1's
// second special is stat kind 4 but picture kind 3.
const int kSpecialHelp[4] = {7, 6, 8, 9};
// The pictures of the special kinds 0-3, lit and plain.
const char* const kSpecialLit[4] = {"R_special_l_03", "R_special_l_01", "R_special_l_02", "R_special_l_00"};
const char* const kSpecialName[4] = {"R_special_03", "R_special_01", "R_special_02", "R_special_00"};

enum { kMsgBuy = 0, kMsgPoints = 1, kMsgMax = 2 };

CmenuCamBasic* Page(STEP_SEQ* seq) { return static_cast<CmenuCamBasic*>(seq->owner); }

bool Trg(uint32_t mask, int sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), sound, 0) != 0; }

// The special kind shown on row 3 or 4: the owned specials fill row 3 first.
int RowSpKind(int row) {
    // Counts the owned specials met so far. If character 1 owns just the second, slot 3 gives -1
    // and is skipped, slot 4 gives 3 with n still 0, and so row 3 shows kind 3.
    int n = 0;
    for (int r : {3, 4}) {
        const int kind = CamLvGetSpKind(r);
        if (kind < 0) continue;
        if (n == row - 3) return kind;
        ++n;
    }
    return -1;
}

void PlaceXY(int handle, int id, int* xy) {
    xy[0] = xy[1] = 0;
    B2D_PLACE(handle).GetXY(id, xy);
}

int PlaceW(int handle, int id) { return B2D_PLACE(handle).GetW(id); }

void ShowHelp(int row) {
    if (row >= 0 && row < 3) {
        MenuWdwSetMsg(MENU_CAM_MSG_GROUP, kRowHelp[row]);
        return;
    }
    const int kind = RowSpKind(row);
    if (kind >= 0 && kind < 4) MenuWdwSetMsg(MENU_CAM_MSG_GROUP, kSpecialHelp[kind]);
}

void PlaceBars(CmenuCamBasic* page, int row) {
    B2D_PLACE place(page->handle);
    place.offset_y = kBarOffset[row];
    place.MoveItemByName(kBasicRows[0].place[kPlaceName], "bar_buy_00");
    place.MoveItemByName(kBasicRows[0].place[kPlaceName], "bar_buy_01");
}

int StepTop(STEP_SEQ* seq);
int StepConfirm(STEP_SEQ* seq);
int StepNotice(STEP_SEQ* seq);
int StepLvUp(STEP_SEQ* seq);

int StepTop(STEP_SEQ* seq) {
    CmenuCamBasic* page = Page(seq);
    CSR_GRID& csr = page->csr;
    const int before = page->Row();
    Vantor_MenuBox bar;
    if (page->handle >= 0 && Vantor_MenuMouseNameBox(page->handle, "bar_buy_00", &bar)) {
        for (int row = csr.axis[1].min; row <= csr.axis[1].max && row < kRows; ++row) {
            Vantor_MenuBox box = bar;
            // The measured bar lies at the old row, so each box is shifted by the difference of
            // offsets: from row 1 to row 3 that is 130 - 30 = 100.
            box.y += float(kBarOffset[row] - kBarOffset[before]);
            MenuMouseGrid(&csr, 1, row, &box);
        }
    }
    const int moved = csr.Move();
    const int row = page->Row();
    if (row != before) SndSePlay(SND_SE_CURSOR, 100, 4096, 0, nullptr, 0);
    ShowHelp(row);
    // Axis 0 is not a column: it runs from -1 to 1 and its sign is the flip direction. It goes
    // back to 0 at once, so that one press does not flip again on the next frame.
    if (csr.axis[0].pos != 0) {
        GetMenuCamMain()->SetPage(MenuCamFlipTarget(MENU_CAM_PAGE_BASIC, csr.axis[0].pos));
        SndSePlay(SND_SE_PAGE, 100, 4096, 0, nullptr, 0);
        csr.SetPos(0, 0);
        return 0;
    }
    // A frame that moved the cursor takes no button, so a decide pressed together with a move
    // cannot buy on the new row.
    if (moved) {
        if (row != before && page->handle >= 0) PlaceBars(page, row);
        return 0;
    }
    if (Trg(pad_key[0], int(SND_SE_DECIDE))) {
        const int level = CamLvGet(CamLvGetKind(row));
        // The price goes by row, as in DrawCost, so the amount asked is the amount drawn.
        // Returning 1 without a Jump leads on to StepConfirm, the next entry of kSteps.
        if (MenuCamBuyAsk(level, CamLvGetCost(MenuCamChr(), row, level), kMsgBuy, kMsgPoints, kMsgMax)) return 1;
        seq->Jump(StepNotice);
        return 1;
    }
    if (Trg(pad_key[1], int(SND_SE_CANCEL))) return 2;
    return 0;
}

int StepConfirm(STEP_SEQ* seq) {
    CmenuCamBasic* page = Page(seq);
    const int row = page->Row();
    const int kind = CamLvGetKind(row);
    const int level = CamLvGet(kind);
    // Pips count from 0, so base + level is the first unlit one. Character 0's kind 1 has base 2,
    // so at level 1 the flash goes three pip widths along the row, less 12.
    const int pips = kBasicRows[row].place[kPlacePips];
    int xy[2];
    PlaceXY(page->handle, pips, xy);
    // The flash lands on the pip about to light.
    const int x = xy[0] + (CamLvGetBase(kind) + level) * PlaceW(page->handle, pips) - 12;
    const int answer = MenuCamBuyAnswer(x, xy[1] - 11, CamLvGetCost(MenuCamChr(), row, level), &basic_lvup_frame);
    if (answer == 0) return 0;
    if (answer > 0) {
        // The points are already gone here, so the row is fixed and the flag cleared before
        // StepLvUp runs: the raise must happen once, for this row.
        page->buy_row = row;
        page->raised = 0;
    }
    seq->Jump(answer > 0 ? StepLvUp : StepTop);
    return 1;
}

// StepTop does not run meanwhile, so its ShowHelp cannot replace the refusal text before a button
// closes it.
int StepNotice(STEP_SEQ* seq) {
    if (!MenuCamNoticeDone()) return 0;
    seq->Jump(StepTop);
    return 1;
}

void RaiseRow(int row) { CamLvUp(CamLvGetKind(row)); }

int StepLvUp(STEP_SEQ* seq) {
    CmenuCamBasic* page = Page(seq);
    if (!MenuCamLvUpStep(&basic_lvup_frame, &page->raised, RaiseRow, page->buy_row)) return 0;
    seq->Jump(StepTop);
    return 1;
}

// StepConfirm must stay right after StepTop, which reaches it just by returning 1.
const step_fn kSteps[] = {StepTop, StepConfirm, StepNotice, StepLvUp, nullptr};

// ---- Hooks ------------------------------------------------------------------------

// The rows shown: those whose kind the character has.
bool Shown(int row) { return CamLvGetKind(row) >= 0; }

struct RowLevel {
    int base, level;
};
RowLevel LevelOf(int row) {
    const int kind = CamLvGetKind(row);
    return {CamLvGetBase(kind), CamLvGet(kind)};
}

int CursorRow() { return menu_cam_basic ? menu_cam_basic->Row() : -1; }

// Each digit is its own sprite, drawn on every shown row whose total equals it, so it may appear
// several times or not at all. Totals end at 5: a base of at most 2 plus level 3.
int DrawLevelDigit(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const int digit = MenuCamNameNumber(MenuCamDrawName(), "R_lve_", 0, 5);
    const int handle = BpGetDrawHandle();
    for (int row = 0; row < kRows && digit >= 0; ++row) {
        if (!Shown(row)) continue;
        const RowLevel l = LevelOf(row);
        if (l.base + l.level != digit) continue;
        int xy[2];
        PlaceXY(handle, kBasicRows[row].place[kPlaceLevel], xy);
        MenuCamDrawAt(args, xy[0], xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

// Pips of every shown row: `first` and `count` by the row's base and level.
template <typename Span>
int DrawPips(const B2D_HOOK_ARGS* args, Span span) {
    if (!HookIsSprite()) return 0;
    const int handle = BpGetDrawHandle();
    for (int row = 0; row < kRows; ++row) {
        if (!Shown(row)) continue;
        const RowLevel l = LevelOf(row);
        int first = 0, count = 0;
        // For base 1 and level 2, the holes fill 0-3, the cap sits at 4, pips 0-2 are lit and pip
        // 3 is dark.
        span(l, &first, &count);
        const int id = kBasicRows[row].place[kPlacePips];
        int xy[2];
        PlaceXY(handle, id, xy);
        const int w = PlaceW(handle, id);
        for (int i = 0; i < count; ++i) MenuCamDrawAt(args, xy[0] + (first + i) * w, xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

int DrawPipFrame(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const int handle = BpGetDrawHandle();
    for (int row = 0; row < kRows; ++row) {
        if (!Shown(row)) continue;
        int xy[2];
        PlaceXY(handle, kBasicRows[row].place[kPlaceFrame], xy);
        MenuCamDrawAt(args, xy[0], xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

int DrawPipHoles(const B2D_HOOK_ARGS* args) {
    return DrawPips(args, [](RowLevel l, int* first, int* count) {
        *first = 0;
        *count = l.base + CAM_LV_MAX;
    });
}
int DrawPipCap(const B2D_HOOK_ARGS* args) {
    return DrawPips(args, [](RowLevel l, int* first, int* count) {
        *first = l.base + CAM_LV_MAX;
        *count = 1;
    });
}
int DrawPipLit(const B2D_HOOK_ARGS* args) {
    return DrawPips(args, [](RowLevel l, int* first, int* count) {
        *first = 0;
        *count = l.base + l.level;
    });
}
int DrawPipDark(const B2D_HOOK_ARGS* args) {
    return DrawPips(args, [](RowLevel l, int* first, int* count) {
        *first = l.base + l.level;
        *count = l.level <= 2 ? CAM_LV_MAX - l.level : 0;
    });
}

// Row names: the lit one on the cursor row, the plain one on the others.
int DrawRowName(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const char* name = MenuCamDrawName();
    const int handle = BpGetDrawHandle();
    for (int row = 0; row < 3; ++row) {
        const bool lit = std::strcmp(name, kBasicRows[row].lit) == 0;
        if (!lit && std::strcmp(name, kBasicRows[row].name) != 0) continue;
        // The lit and the plain picture each go over all three rows; this test lets just one of
        // them draw on a given row.
        if (!Shown(row) || lit != (row == CursorRow())) continue;
        int xy[2];
        PlaceXY(handle, kBasicRows[row].place[kPlaceName], xy);
        MenuCamDrawAt(args, xy[0], xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

// Special pictures: the picture of the special on row 3, then row 4.
int DrawSpecial(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const char* name = MenuCamDrawName();
    const int handle = BpGetDrawHandle();
    for (int row = 3; row < kRows; ++row) {
        // The picture goes by kind but its place by row: if character 1 owns only the second
        // special, "R_special_00" is drawn at row 3's place.
        const int kind = RowSpKind(row);
        if (kind < 0 || kind > 3 || !Shown(row)) continue;
        const bool lit = std::strcmp(name, kSpecialLit[kind]) == 0;
        if (!lit && std::strcmp(name, kSpecialName[kind]) != 0) continue;
        if (lit != (row == CursorRow())) continue;
        int xy[2];
        PlaceXY(handle, kBasicRows[row].place[kPlaceName], xy);
        MenuCamDrawAt(args, xy[0], xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

// Used twice: the true form draws "R_pts_01" on the cursor row, the false form "R_pts_03" on the
// other shown rows.
template <bool kCursor>
int DrawPts(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const int handle = BpGetDrawHandle();
    for (int row = 0; row < kRows; ++row) {
        if (!Shown(row) || (row == CursorRow()) != kCursor) continue;
        int xy[2];
        PlaceXY(handle, kBasicRows[row].place[kPlacePts], xy);
        MenuCamDrawAt(args, xy[0], xy[1], MenuCamHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

int DrawPoints(const B2D_HOOK_ARGS* args) { return MenuCamDrawPoints(args, "R_num_point_0"); }

int DrawCost(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const char* name = MenuCamDrawName();
    for (int row = 0; row < kRows; ++row) {
        if (std::strcmp(name, kBasicRows[row].cost_item) != 0) continue;
        if (!Shown(row)) return 0;
        const int level = LevelOf(row).level;
        // A full stat shows 0, and so does the -1 that UpCostGet returns for an unknown id, so no
        // negative price is drawn.
        const int cost = level >= CAM_LV_MAX ? 0 : UpCostGet(MenuCamChr(), 2000 + row, level);
        return MenuCamDrawNumber(args, cost < 0 ? 0 : cost, row == CursorRow() ? "R_num_buy_0" : "R_num_select_0",
                                 MenuCamHookAlpha(args), 1);
    }
    return 0;
}

const B2D_HOOK_REC kBasicHooks[] = {
    {DrawLevelDigit, 0, 0, "R_lve_00"},
    {DrawLevelDigit, 0, 0, "R_lve_01"},
    {DrawLevelDigit, 0, 0, "R_lve_02"},
    {DrawLevelDigit, 0, 0, "R_lve_03"},
    {DrawLevelDigit, 0, 0, "R_lve_04"},
    {DrawLevelDigit, 0, 0, "R_lve_05"},
    {DrawPipFrame, 0, 0, "R_tamaana_00"},
    {DrawPipHoles, 0, 0, "R_tamaana_01"},
    {DrawPipCap, 0, 0, "R_tamaana_02"},
    {DrawPipLit, 0, 0, "R_tama_ao"},
    {DrawPipDark, 0, 0, "R_tama_kuro"},
    {DrawRowName, 0, 0, "R_maximum_l"},
    {DrawRowName, 0, 0, "R_circle_l"},
    {DrawRowName, 0, 0, "R_sensitivity_l"},
    {DrawRowName, 0, 0, "R_maximum"},
    {DrawRowName, 0, 0, "R_circle"},
    {DrawRowName, 0, 0, "R_sensitivity "},
    {DrawSpecial, 0, 0, "R_special_l_00"},
    {DrawSpecial, 0, 0, "R_special_l_01"},
    {DrawSpecial, 0, 0, "R_special_l_02"},
    {DrawSpecial, 0, 0, "R_special_l_03"},
    {DrawSpecial, 0, 0, "R_special_00"},
    {DrawSpecial, 0, 0, "R_special_01"},
    {DrawSpecial, 0, 0, "R_special_02"},
    {DrawSpecial, 0, 0, "R_special_03"},
    {DrawPts<true>, 0, 0, "R_pts_01"},
    {DrawPts<false>, 0, 0, "R_pts_03"},
    {DrawPoints, 0, 0, "Num_point06_R"},
    {DrawCost, 0, 0, "Num_1buy06_R"},
    {DrawCost, 0, 0, "Num_2buy06_R"},
    {DrawCost, 0, 0, "num_3buy06_R"},
    {DrawCost, 0, 0, "num_4buy06_R"},
    {DrawCost, 0, 0, "num_5buy06_R"},
    {nullptr, 0, 0, nullptr},
};

}  // namespace
}  // namespace cam_basic

CmenuCamBasic* GetMenuCamBasic() { return cam_basic::menu_cam_basic; }

CmenuCamBasic::CmenuCamBasic() {
    using namespace cam_basic;
    csr.SetRange(0, -1, 1);
    csr.SetPos(0, 0);
    // The last row is fixed at construction for the current character. Character 1 with one
    // special gets 2 + 1 = 3, so rows 0-3. For a character outside 0-2 both terms are -1 and only
    // row 0 is left.
    csr.SetRange(1, 0, 2 + CamLvSpGetEquip(3) + CamLvSpGetEquip(4));
    csr.wrap = 2;
    // L2 and R2 flip like left and right. The row move sound is played by
    // the page itself.
    csr.options = 1;
    seq.owner = this;
    seq.Add(kSteps);
    menu_cam_basic = this;
}

CmenuCamBasic::~CmenuCamBasic() {
    using namespace cam_basic;
    // Leaves the pointer alone if a newer page has already taken it over.
    if (menu_cam_basic == this) menu_cam_basic = nullptr;
}

void CmenuCamBasic::Load() { CB2dBase::Load(MenuCamFile(MENU_CAM_BASIC_FILE)); }

int CmenuCamBasic::Step() { return seq.Run(); }

void CmenuCamBasic::SetHooks() {
    using namespace cam_basic;
    if (handle < 0) return;
    B2dSetHookList(handle, kBasicHooks);
    B2D_PLACE place(handle);
    // The bars start on row 0; after this StepTop moves them, and only when the row changes.
    place.MoveItemByName(kBasicRows[0].place[kPlaceName], "bar_buy_00");
    place.MoveItemByName(kBasicRows[0].place[kPlaceName], "bar_buy_01");
}
