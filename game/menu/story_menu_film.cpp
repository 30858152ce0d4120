/*
 * Shows the photo slots in a grid of eight columns and lets the player protect, delete and sort
 * them, while hooks draw the photo and record under the cursor. film_menu_step selects what
 * one_StoryMenu_Film does in a frame; Browse starts the sort list or the delete question, and both
 * lead back to it. Sorting and deleting change what a slot holds, so they set film_csr_saved[0] to
 * -1, which makes FilmPhotoHook unpack the large picture again. The sort row and direction outlive
 * the page until FilmMenuSortInit resets them.
 */
#include "game/menu/story_menu_film.h"

#include "game/2d/B2dGridSpr.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/common/cap_ctl.h"
#include "game/menu/ghost_list.h"
#include "game/menu/menu_page_util.h"
#include "game/photo/photo_file.h"
#include "game/photo/photo_make.h"
#include "game/photo/photo_mode.h"
#include "game/ingame/ingame.h"
#include "game/system/gphase.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

// Picks one of the two directions of each sort: 1 gives old time, small score or unprotected, 0
// the opposite. Choosing the same sort row again flips it.
int32_t film_sort_order = 1;
// First the slot whose large picture is unpacked in the work area, -1 when it has to be unpacked
// again; second the sort row last chosen.
int16_t film_csr_saved[2] = {-1, 0};

namespace film_menu {
namespace {

// Set once the page has asked for another phase this frame: its main step
// is then done.
bool page_left = false;

void Leave(int phase) {
    GPhaseCtrlRequest(int16_t(phase), 0);
    page_left = true;
}

constexpr int kLayout = 4590;      // + the language index
constexpr int kSortLayout = 4595;  // + the language index
constexpr int kMsgGroup = 103;
constexpr int kRoomGroup = 122;
constexpr int kDateGroup = 130;
constexpr int kColumns = 8;
constexpr int kSortRows = 3;
constexpr int kSortStep = 37;
constexpr int kThumbStepX = 76;
constexpr int kThumbStepY = 48;
constexpr int kStepNone = 4;
// The layout item of each slot. The ids do not simply count up with the slot, so they are looked
// up in these tables.
const int16_t kUsedItem[PFILE_PHOTO_NUM] = {1031, 1105, 1106, 1107, 1108, 1109, 1110, 1111,
                                            1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119};
const int16_t kProtectItem[PFILE_PHOTO_NUM] = {1203, 1205, 1207, 1209, 1210, 1211, 1212, 1213,
                                               1204, 1206, 1208, 1214, 1215, 1216, 1217, 1218};

MENU_CSR_WRK film_csr[2];  // the photo grid, the sort list
// 0 browses, 1 is the sort list, 2 opens the delete question or its refusal, 3 waits for the
// answer, 4 (kStepNone) reports that there are no photos, 5 waits for that message to close.
int film_menu_step = 0;
MENU_PAGE_MSG film_msg_anim;
int film_mode_flag = 0;
int film_layout = -1;
int film_sort_layout = -1;
B2D_GRID_SPR* film_grid = nullptr;

int Lang() { return GetSysWrk()->GetLanguage(); }
int Slot() { return MenuCsrObjGetPos(&film_csr[0]); }
bool Used(int slot) { return (GetFilePhotoState(slot) & PFILE_USED) != 0; }
// A protect bit counts only on a used slot.
bool Protected(int slot) { return Used(slot) && (GetFilePhotoState(slot) & PFILE_PROTECT) != 0; }
void SetDisp(int id, bool on) { B2dSprSetDisp(B2dCtlFindItem(film_layout, id), on ? 1 : 0); }

// A used slot shows the mode stored with its photo, a free one the current photo mode. The value
// is reduced to 0 or 1, which DisplayUpdate uses to show one of two items.
void UpdateMode() {
    const int slot = Slot();
    film_mode_flag = Used(slot) ? GetFilePhotoMode(slot) : GetPhotoModeWrk()->GetMode();
    film_mode_flag = film_mode_flag != 0 ? 1 : 0;
}

void DisplayUpdate() {
    if (BpCtlIsDataReady(film_layout) == 1) {
        const int slot = Slot();
        // Slots run row by row: slot 11 is column 3 of row 1.
        if (film_grid != nullptr) film_grid->SetPos(slot % kColumns, slot / kColumns);
        SetDisp(1091, film_mode_flag != 0);
        SetDisp(1101, film_mode_flag == 0);
        SetDisp(1085, Protected(slot));
        for (int i = 0; i < PFILE_PHOTO_NUM; ++i) {
            SetDisp(kUsedItem[i], Used(i));
            SetDisp(kProtectItem[i], Protected(i));
        }
    }
    GetCmnFadeLayer()->Update();
    BpCtlMain();
}

void Sort(int row) {
    PFILE_WRK* file = GetCamPhotoFile();
    switch (row) {
        case 0:
            film_sort_order ? SortPhotoData_OldTime(file) : SortPhotoData_NewTime(file);
            break;
        case 1:
            film_sort_order ? SortPhotoData_SmallScore(file) : SortPhotoData_BigScore(file);
            break;
        default:
            film_sort_order ? SortPhotoData_NonProtect(file) : SortPhotoData_Protect(file);
            break;
    }
}

// Handles at most one action a frame; a frame that moved the cursor reads no other button.
void Browse() {
    const int layout = film_layout;
    if (film_grid != nullptr) MenuMouseCsrGrid(&film_csr[0], film_grid, layout);
    MenuCsrObjUpdate(&film_csr[0], 0);
    if (MenuCsrObjIsMovedSe(&film_csr[0], int(SND_SE_CURSOR))) {
        // The mode belongs to the slot, so it is read again for the new one.
        UpdateMode();
        return;
    }
    const int slot = Slot();
    if (MenuTrg(pad_key[0], -1)) {
        // A free slot ignores the button without a sound. On a used one it toggles the protection,
        // and setting it can fail, which gives the refusal sound.
        if (!Used(slot)) return;
        if (Protected(slot)) {
            DelFilePhotoProtect(slot);
            MenuSe(SND_SE_CANCEL);
        } else {
            MenuSe(SetFilePhotoProtect(slot) ? SND_SE_DECIDE : SND_SE_REFUSE);
        }
        return;
    }
    if (MenuTrg(PAD_CIRCLE, -1)) {
        // The cursor is not updated again until Browse runs, so the slot asked about in step 2 is
        // the one deleted in step 3.
        if (Used(slot)) film_menu_step = 2;
        return;
    }
    if (MenuTrg(PAD_SQUARE, -1)) {
        BpPlayLabel(film_sort_layout, "menu_in");
        MenuSe(SND_SE_DECIDE);
        // The list opens on the row last chosen, dropping any move from an earlier opening that
        // was cancelled.
        MenuCsrObjSetPos(&film_csr[1], film_csr_saved[1], -1, -1, -1, -1);
        film_menu_step = 1;
        return;
    }
    if (MenuTrg(pad_key[1], int(SND_SE_CANCEL))) Leave(MenuGetTopPhase());
}

void SortMenu() {
    Vantor_MenuBox box;
    // The rows are measured from the cursor item at steps of 37, the same spacing FilmSortCsrHook
    // draws with.
    if (Vantor_MenuMouseItemBox(film_sort_layout, 1034, &box))
        MenuMouseCsrOrigin(&film_csr[1], &box, 0.0f, float(kSortStep));
    MenuCsrObjUpdate(&film_csr[1], 0);
    if (MenuCsrObjIsMovedSe(&film_csr[1], int(SND_SE_CURSOR))) return;
    if (MenuTrg(pad_key[0], -1)) {
        const int row = MenuCsrObjGetPos(&film_csr[1]);
        // A new row keeps the direction, the same row flips it. After FilmMenuSortInit (row 0,
        // order 1), choosing row 0 gives order 0 and sorts by new time; row 1 then keeps 0 and
        // puts big scores first; row 1 again flips to small scores.
        if (row == film_csr_saved[1])
            film_sort_order ^= 1;
        else
            film_csr_saved[1] = int16_t(row);
        Sort(row);
        // The cursor keeps its slot but another photo may lie there now, so the picture and the
        // mode are refreshed. The sort list stays open until it is cancelled.
        film_csr_saved[0] = -1;
        UpdateMode();
        MenuSe(SND_SE_DECIDE);
        return;
    }
    if (MenuTrg(pad_key[1] | PAD_SQUARE, -1)) {
        BpPlayLabel(film_sort_layout, "menu_out");
        MenuSe(SND_SE_CANCEL);
        film_menu_step = 0;
    }
}

}  // namespace
}  // namespace film_menu

void FilmMenuSortInit() {
    film_sort_order = 1;
    film_csr_saved[1] = 0;
}

int FilmMenuGetStep() { return film_menu::film_menu_step; }
int FilmMenuGetSlot() { return film_menu::Slot(); }

// ---- Phase 60 -----------------------------------------------------------------------

int init_StoryMenu_Film() {
    using namespace film_menu;
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            film_menu_step = 0;
            MenuCsrObjInit(&film_csr[0], kColumns, PFILE_PHOTO_NUM / kColumns, 0);
            MenuCsrObjInit(&film_csr[1], 1, kSortRows, 0);
            // Forces the first draw to unpack the picture under the cursor.
            film_csr_saved[0] = -1;
            MenuCsrObjSetPos(&film_csr[1], film_csr_saved[1], -1, -1, -1, -1);
            // Skips browsing: the first main step then reports that there are no photos.
            if (GetFilePhotoNum() == 0) film_menu_step = kStepNone;
            film_layout = BpCtlLoadReq(kLayout + Lang(), nullptr);
            film_sort_layout = BpCtlLoadReq(kSortLayout + Lang(), nullptr);
            film_msg_anim = MENU_PAGE_MSG();
            node->step = 1;
            return 0;
        case 1: {
            BpCtlMain();
            // Both layouts are needed below: each gets its own hook list.
            if (BpCtlIsLoading(film_layout) || BpCtlIsLoading(film_sort_layout)) return 0;
            GetCmnFadeLayer()->SetItem(film_layout, 1083);
            GetCmnFadeLayer()->Show(GetFilePhotoNum() == 0 ? 2 : 4);
            BpPlayLabel(film_layout, "in");
            delete film_grid;
            film_grid = new B2D_GRID_SPR(kLayout + Lang(), 1084, kThumbStepX, kThumbStepY);
            UpdateMode();
            static const B2D_HOOK_REC kHooks[] = {
                {FilmRoomHook, 0, 1137, nullptr},         {FilmDateHook, 0, 1082, nullptr},
                {FilmScoreHook, 0, 1138, nullptr},        {FilmSubjectTitleHook, 0, 1139, nullptr},
                {FilmSubjectHook, 0, 1141, nullptr},      {FilmPhotoHook, 0, 1103, nullptr},
                {FilmThumbHook, 0, 1120, nullptr},        {nullptr, 0, -1, nullptr}};
            static const B2D_HOOK_REC kSortHooks[] = {{FilmSortCsrHook, 0, 1034, nullptr},
                                                       {nullptr, 0, -1, nullptr}};
            B2dSetHookList(film_layout, kHooks);
            B2dSetHookList(film_sort_layout, kSortHooks);
            node->step = 2;
            return 0;
        }
        // The page is already updated while the "in" animation plays; the main step starts when it
        // has stopped.
        default:
            DisplayUpdate();
            return MenuLayoutStopped(film_layout) ? 1 : 0;
    }
}

int one_StoryMenu_Film() {
    using namespace film_menu;
    page_left = false;
    switch (film_menu_step) {
        case 1:
            SortMenu();
            break;
        case 2:
            // A protected photo gets a refusal message, any other a question whose answer step 3
            // reads.
            if (Protected(Slot())) {
                MenuSe(SND_SE_REFUSE);
                film_msg_anim.Open(3, kMsgGroup, 2, 2);
            } else {
                MenuSe(SND_SE_DECIDE);
                film_msg_anim.Open(5, kMsgGroup, 1, 1);
            }
            film_menu_step = 3;
            break;
        case 3:
            // DisplayUpdate does not advance the layout animations, so the steps that wait for a
            // message do it themselves; without this the message would not close.
            LayoutAnimMain();
            if (!film_msg_anim.Closed()) break;
            if (film_msg_anim.Yes()) {
                DeletePhotoData(Slot());
                // The slot's content has changed, so the picture must not be taken from the work
                // area as it stands.
                film_csr_saved[0] = -1;
                UpdateMode();
            }
            // Deleting the last photo goes on to the message about an empty film and from there to
            // the top page.
            film_menu_step = GetFilePhotoNum() == 0 ? kStepNone : 0;
            break;
        case kStepNone:
            GetCmnFadeLayer()->Switch(2, 30);
            MenuSe(SND_SE_REFUSE);
            film_msg_anim.Open(3, kMsgGroup, 0, 2);
            film_menu_step = 5;
            break;
        case 5:
            LayoutAnimMain();
            if (!film_msg_anim.Closed()) break;
            MenuSe(SND_SE_CANCEL);
            Leave(MenuGetTopPhase());
            break;
        default:
            Browse();
            break;
    }
    DisplayUpdate();
    return page_left ? 1 : 0;
}

int end_StoryMenu_Film() {
    using namespace film_menu;
    GPHASE_NODE* node = GPhaseLeaf();
    // The first call starts the "out" animation; the release waits in later calls until it has
    // stopped.
    if (node->step == 0) {
        BpPlayLabel(film_layout, "out");
        node->step = 1;
        return 0;
    }
    BpCtlMain();
    if (!MenuLayoutStopped(film_layout)) return 0;
    delete film_grid;
    film_grid = nullptr;
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    if (film_layout >= 0) BpCtlRelease(film_layout);
    if (film_sort_layout >= 0) BpCtlRelease(film_sort_layout);
    film_layout = film_sort_layout = -1;
    if (GetFilePhotoNum() > 0) SortPhotoData_Before(GetCamPhotoFile());
    // Released after both layouts, because the hooks read the slot and the sort row from these
    // cursors while the layouts are drawn.
    MenuCsrObjRelease(&film_csr[0]);
    MenuCsrObjRelease(&film_csr[1]);
    return 1;
}

// ---- Hooks --------------------------------------------------------------------------

namespace film_menu {
namespace {

// The record under the cursor, none for a free slot.
const PHOTO_REC* CurRec() { return Used(Slot()) ? GetPhotoData(Slot()) : nullptr; }
// One decimal digit in each half of the byte: 0x59 gives 5 * 10 + 9 = 59.
int Bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

}  // namespace
}  // namespace film_menu

int FilmPhotoHook(const B2D_HOOK_ARGS* args) {
    using namespace film_menu;
    int x, y;
    const int slot = Slot();
    if (!Used(slot) || !MenuHookXY(args, &x, &y)) return 0;
    // Unpacks only when the slot differs from the one in the work area; the other frames draw what
    // is already there.
    if (slot != film_csr_saved[0]) {
        film_csr_saved[0] = int16_t(slot);
        UpdateMode();
        UncompressPhoto(GetFilePhotoAdrNo(slot));
    }
    DrawPhotoFromWorkArea(0, 0, x, y, 346, 230, MenuHookAlpha(args));
    SetDefaultGsDrawState();
    return 0;
}

int FilmThumbHook(const B2D_HOOK_ARGS* args) {
    using namespace film_menu;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    for (int i = 0; i < PFILE_PHOTO_NUM; ++i) {
        if (!Used(i)) continue;
        // Slot 11 is drawn at x + 76 * 3 = x + 228 and y + 48 * 1. Free slots leave a gap in the
        // grid.
        DrawSPhotoFromSmallPhotoArea2(GetFilePhotoAdrNo(i), 0, 0, x + kThumbStepX * (i % kColumns),
                                      y + kThumbStepY * (i / kColumns), 59, 37, MenuHookAlpha(args));
    }
    SetDefaultGsDrawState();
    return 0;
}

int FilmSortCsrHook(const B2D_HOOK_ARGS* args) {
    using namespace film_menu;
    if (!HookIsSprite()) return 0;
    B2D_HOOK_ARGS a = *args;
    // A copy is shifted because the arguments are const: sort row 2 moves the cursor by 74.
    a.slot[6] += kSortStep * MenuCsrObjGetPos(&film_csr[1]);
    B2dDrawSpriteDirect(&a);
    SetDefaultGsDrawState();
    return 0;
}

int FilmScoreHook(const B2D_HOOK_ARGS* args) {
    using namespace film_menu;
    const PHOTO_REC* rec = CurRec();
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (rec == nullptr || quad == nullptr) return 0;
    B2dHookPrintNumber(int(rec->score), 6, 1, quad[3][0] - 84, quad[0][1], HookArgColour(args),
                       MenuHookAlpha(args), MenuHookFlags(args));
    SetDefaultGsDrawState();
    return 0;
}

int FilmDateHook(const B2D_HOOK_ARGS* args) {
    using namespace film_menu;
    const PHOTO_REC* rec = CurRec();
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (rec == nullptr || quad == nullptr) return 0;
    // Seventeen character cells across the item (its top edge runs from the
    // first corner to the fourth): dd/mm/yy  hh:mm:ss.
    const int step = (quad[3][0] - quad[0][0]) / 17;
    const int x = quad[0][0], y = quad[0][1];
    const uint32_t colour = HookArgColour(args);
    const int alpha = MenuHookAlpha(args);
    const uint32_t flags = MenuHookFlags(args);
    // The console clock: second, minute, hour at 1..3, day, month, year at 5..7.
    const int values[6] = {Bcd(rec->clock[5]), Bcd(rec->clock[6]), Bcd(rec->clock[7]),
                           Bcd(rec->clock[3]), Bcd(rec->clock[2]), Bcd(rec->clock[1])};
    for (int i = 0; i < 6; ++i) {
        B2dHookPrintNumber(values[i], 2, 1, x + step * 3 * i, y, colour, alpha, flags);
        // No separator after the year, where the gap to the time is, nor after the seconds.
        if (i == 2 || i == 5) continue;
        const int group = i < 2 ? kDateGroup : kMsgGroup;
        const int number = i < 2 ? 6 : 3;
        B2dHookPrintMsgLine(group, number, 0, x + step * (3 * i + 2), y, colour, alpha, flags);
    }
    SetDefaultGsDrawState();
    return 0;
}

int FilmRoomHook(const B2D_HOOK_ARGS* args) {
    using namespace film_menu;
    int x, y;
    const PHOTO_REC* rec = CurRec();
    if (rec == nullptr || !MenuHookXY(args, &x, &y)) return 0;
    B2dHookPrintMsgLine(kRoomGroup, rec->place, 0, x, y, HookArgColour(args), MenuHookAlpha(args),
                        MenuHookFlags(args));
    SetDefaultGsDrawState();
    return 0;
}

int FilmSubjectTitleHook(const B2D_HOOK_ARGS* args) {
    using namespace film_menu;
    int x, y;
    if (CurRec() == nullptr || !MenuHookXY(args, &x, &y)) return 0;
    B2dHookPrintMsgLine(kMsgGroup, 4, 0, x, y, HookArgColour(args), MenuHookAlpha(args), MenuHookFlags(args));
    SetDefaultGsDrawState();
    return 0;
}

int FilmSubjectHook(const B2D_HOOK_ARGS* args) {
    using namespace film_menu;
    int x, y;
    const PHOTO_REC* rec = CurRec();
    if (rec == nullptr || !MenuHookXY(args, &x, &y)) return 0;
    for (int i = 0; i < 3; ++i) {
        const int group = rec->subject[i][0], subject = rec->subject[i][1];
        // An unused entry is skipped but keeps its line, since y depends on i: the third subject
        // is at y + 54 even if the second is missing.
        if (group < 0 || subject < 0) continue;
        B2dHookPrintMsgLine(group, SoulListMsgNo(0, subject), 0, x, y + 27 * i, HookArgColour(args),
                            MenuHookAlpha(args), MenuHookFlags(args));
    }
    SetDefaultGsDrawState();
    return 0;
}
