/*
 * Runs the start menu's gallery as a set of phases: a list of six entries that leads to picture
 * sets, ending movies and information pages. Phase 82 passes straight on to the list in phase 111,
 * which stores the chosen entry in start_menu_gallery_csr and then goes to phase 112, 56 or 113.
 * Those phases read that entry to pick their pictures, movie or page, so it must be set before
 * they start. Drawing is done by hooks bound to layout items, which read the cursor, the page and
 * the picture object while the layouts play. The list's layout belongs to the start menu, while
 * the picture view and the information pages load and release their own.
 */
#include "game/outgame/start_menu_gallery.h"

#include <iterator>

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/common/window_msg.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/story_movie.h"
#include "game/outgame/start_menu.h"
#include "game/outgame/finder.h"
#include "game/outgame/option_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

// The entry last decided on, not the live cursor. It changes only when an open entry is taken, so
// the later phases can rely on it.
int32_t start_menu_gallery_csr = 0;
// Counts from 0; PageHook adds 1 for the display.
int32_t start_menu_gallery_page = 0;
int32_t start_menu_gallery_pages = 0;
MENU_PIC* start_menu_gallery_pic = nullptr;
// Holds title_start_flg.start_mode while phase 56 runs with it set to 0.
int32_t story_opening_mode = 0;

namespace start_menu_gallery {

constexpr int kMenuFile = 4760;  // each + the language index
constexpr int kViewFile = 4765;
constexpr int kInfoFile[2] = {4770, 4775};
constexpr int kGalleryCsr = 111;
constexpr int kTopCsr = 80;
constexpr int kEntries = 6;
constexpr int kDescGroup = 95;
constexpr int kWindowItem = 1025;
constexpr int kPhaseTop = 80;
constexpr int kPhaseGallery = 82;
constexpr int kPhaseMain = 111;
constexpr int kPhaseView = 112;
constexpr int kPhaseInfo = 113;
constexpr int kPhaseReplay = 56;
constexpr int kPhaseMovie = 67;
constexpr int kMusic = 4029;
constexpr int kSetSlot[2] = {24, 25};
// The first set's 21 files run from 2130 to 2150, so the second starts right behind it at 2151.
// The page counts below must match the files.
constexpr int kSetFirstFile[2] = {2130, 2151};
constexpr int kSetPages[2] = {21, 7};
constexpr int kEndingMovie[2] = {21, 22};  // entries 2 and 3
constexpr uint64_t kTex1Bilinear = 0x100000161;
constexpr int kRegTex1 = 0x14;

// Per entry: the item drawn unselected, selected, and its cursor mark; the
// lock items of entries 0 to 3, unselected and selected.
constexpr int kEntryItem[kEntries] = {1009, 1011, 1021, 1076, 1015, 1017};
constexpr int kEntryOnItem[kEntries] = {1010, 1012, 1022, 1026, 1016, 1018};
constexpr int kMarkItem[kEntries] = {1051, 1053, 1049, 1042, 1057, 1059};
constexpr int kLockItem[4] = {1064, 1065, 1070, 1072};
constexpr int kLockOnItem[4] = {1048, 1050, 1060, 1074};

int gallery_view = -1;     // the picture view's layout
int gallery_info[2] = {-1, -1};
// The file last requested for the picture; -1 means none yet, so the next draw makes a request.
int gallery_pic_asked = -1;

int Lang() { return GetSysWrk()->GetLanguage(); }
// Looked up by file number on each call, since this layout is loaded and released by the start
// menu.
int MenuHandle() { return BpCtlGetHandleByFileNo(kMenuFile + Lang()); }

// One second in frames: 25 in PAL mode, otherwise 30.
int OneSecond() { return GetPALMode() ? 25 : 30; }

// Returns 1 so that a phase's main function can request the next phase and end itself in one
// statement.
int Next(int phase) {
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}

void Se(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

// A negative handle counts as ended, so an end function does not wait forever for a layout that
// failed to load.
bool LabelEnded(int handle) { return handle < 0 || BpCtlIsLoadEnd(bp_ctl[handle].file_no); }

int Entry() { return MenuCsrGetPos(kGalleryCsr); }

void ShowDescription(int entry) {
    // Message 2 of the group is skipped: entries 0 and 1 show messages 0 and 1, entries 2 to 5
    // show messages 3 to 6.
    if (start_menu_sel_win) start_menu_sel_win->StartMsg(kDescGroup, entry + (entry > 1 ? 1 : 0), 0);
}

int IndexOf(const int* items, int count, int id) {
    for (int i = 0; i < count; ++i)
        if (items[i] == id) return i;
    return -1;
}

// The drawn item's position and alpha (0-128), from a hook item's quad or a
// sprite's record.
bool ItemAt(const B2D_HOOK_ARGS* args, int* x, int* y, int* alpha) {
    // The quad is tried first and the sprite's record second. When neither is there the outputs
    // are left unset, so callers must check the result before using them.
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (quad) {
        *x = quad[0][0];
        *y = quad[0][1];
        *alpha = HookArgAlpha(args);
        return true;
    }
    if (!HookIsSprite()) return false;
    *x = int(args->slot[5]);
    *y = int(args->slot[6]);
    *alpha = int(args->slot[9]);
    return true;
}

void DrawNamed(const B2D_HOOK_ARGS* args, const char* sprite) {
    int x, y, alpha;
    if (!ItemAt(args, &x, &y, &alpha)) return;
    // An alpha of 128 becomes 1.0 and 64 becomes 0.5, so the sprite fades together with the item
    // it replaces.
    B2dDrawSpriteByName(BpGetDrawHandle(), sprite, x, y, 128, 128, 128, float(alpha) / 128.0f, 0.0f, 1.0f, 1.0f,
                        0.0f, 0.0f);
    // Puts the default draw state back, so the items drawn after this one do not inherit the
    // sprite's settings.
    SetDefaultGsDrawState();
}

// ---- Gallery menu hooks -----------------------------------------------------------

int EntryHook(const B2D_HOOK_ARGS* args) {
    const B2D_ITEM* item = B2dGetDrawItem();
    if (!item) return 0;
    const int cur = Entry();
    // Every entry has two items, and only one of them is drawn: the unselected one while the
    // cursor is elsewhere, the selected one while it is on the entry. The table index is the entry
    // number, so both tables must keep the cursor's order.
    int entry = IndexOf(kEntryItem, kEntries, item->id);
    if (entry >= 0) return entry == cur ? 0 : B2dDrawItemDefault(args);
    entry = IndexOf(kEntryOnItem, kEntries, item->id);
    if (entry >= 0 && entry == cur) return B2dDrawItemDefault(args);
    return 0;
}

int MarkHook(const B2D_HOOK_ARGS* args) {
    const B2D_ITEM* item = B2dGetDrawItem();
    // The item only supplies a place and an alpha; the mark itself is a sprite drawn there for the
    // entry under the cursor.
    if (item && IndexOf(kMarkItem, kEntries, item->id) == Entry()) DrawNamed(args, "R_casoru00");
    return 0;
}

int LockHook(const B2D_HOOK_ARGS* args) {
    const B2D_ITEM* item = B2dGetDrawItem();
    if (!item) return 0;
    const int cur = Entry();
    // Only entries 0 to 3 have lock items. The lock follows the same split as the entries, with
    // one sprite for the unselected place and one for the selected place, and neither is drawn
    // once the entry is open.
    int entry = IndexOf(kLockItem, 4, item->id);
    if (entry >= 0) {
        if (entry != cur && !StartMenuGalleryIsOpen(entry)) DrawNamed(args, "R_lockoff");
        return 0;
    }
    entry = IndexOf(kLockOnItem, 4, item->id);
    if (entry >= 0 && entry == cur && !StartMenuGalleryIsOpen(entry)) DrawNamed(args, "R_lockon");
    return 0;
}

int LinearHook(const B2D_HOOK_ARGS* args) {
    // The filter setting has to be in place before the item is drawn, and the default state is put
    // back afterwards so that it applies to this item alone.
    SetGsRegCached(kTex1Bilinear, kRegTex1, 1);
    const int r = B2dDrawItemDefault(args);
    SetDefaultGsDrawState();
    return r;
}

// The ids repeat those of the item tables above. A changed id must be changed in both places, or
// the hook is called for an item it cannot find in its table. The entry with the null function
// ends the list.
const B2D_HOOK_REC gallery_hooks[] = {
    {EntryHook, 0, 1009, nullptr},  {EntryHook, 0, 1011, nullptr},  {EntryHook, 0, 1021, nullptr},
    {EntryHook, 0, 1076, nullptr},  {EntryHook, 0, 1015, nullptr},  {EntryHook, 0, 1017, nullptr},
    {EntryHook, 0, 1010, nullptr},  {EntryHook, 0, 1012, nullptr},  {EntryHook, 0, 1022, nullptr},
    {EntryHook, 0, 1026, nullptr},  {EntryHook, 0, 1016, nullptr},  {EntryHook, 0, 1018, nullptr},
    {MarkHook, 0, 1051, nullptr},   {MarkHook, 0, 1053, nullptr},   {MarkHook, 0, 1049, nullptr},
    {MarkHook, 0, 1042, nullptr},   {MarkHook, 0, 1057, nullptr},   {MarkHook, 0, 1059, nullptr},
    {LockHook, 0, 1064, nullptr},   {LockHook, 0, 1065, nullptr},   {LockHook, 0, 1070, nullptr},
    {LockHook, 0, 1072, nullptr},   {LockHook, 0, 1048, nullptr},   {LockHook, 0, 1050, nullptr},
    {LockHook, 0, 1060, nullptr},   {LockHook, 0, 1074, nullptr},   {LinearHook, 0, 1040, nullptr},
    {LinearHook, 0, 1061, nullptr}, {nullptr, 0, -1, nullptr},
};

// ---- Picture view hooks -------------------------------------------------------------

int PageHook(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    const uint32_t colour = HookArgColour(args);
    const int page = start_menu_gallery_page + 1, count = start_menu_gallery_pages;
    B2dHookPrintNumber(page, page >= 10 ? 2 : 1, 1, quad[0][0], quad[0][1], colour, HookArgAlpha(args), 0);
    // The total is printed to the right of the page number, further along when it has two digits:
    // 42 for 21 pages, 28 for 7.
    B2dHookPrintNumber(count, count >= 10 ? 2 : 1, 1, quad[0][0] + (count >= 10 ? 42 : 28), quad[0][1], colour,
                       HookArgAlpha(args), 0);
    SetDefaultGsDrawState();
    return 0;
}

int PictureHook(const B2D_HOOK_ARGS* args) {
    MENU_PIC* pic = start_menu_gallery_pic;
    if (!pic) return 0;
    const int file = StartMenuGalleryPicFile(start_menu_gallery_csr, start_menu_gallery_page);
    // A request is made only when the file differs from the last one, so turning a page is enough
    // to change the picture and drawing the same page again does not restart its load.
    if (file != gallery_pic_asked) {
        pic->request = file;
        gallery_pic_asked = file;
    }
    // Advances the picture's loading, so it moves on only while this item is being drawn.
    pic->Step();
    int x, y, alpha;
    // Without a position the picture is drawn opaque. The item's x and y are not used, since the
    // picture has a fixed place.
    if (!ItemAt(args, &x, &y, &alpha)) alpha = 128;
    MenuPicDrawAt(pic, 64, 10, float(alpha) / 128.0f);
    SetDefaultGsDrawState();
    return 0;
}

const B2D_HOOK_REC view_hooks[] = {
    {PageHook, 0, 1025, nullptr},   {PictureHook, 0, 1026, nullptr}, {LinearHook, 0, 1029, nullptr},
    {LinearHook, 0, 1030, nullptr}, {nullptr, 0, -1, nullptr},
};

// ---- Information page hook ------------------------------------------------------------

int BlackHook(const B2D_HOOK_ARGS*) {
    const int alpha = int(B2dSprGetPartData(B2dGetDrawItem(), B2D_PART_ALPHA));
    // Covers the 640 by 448 screen in black with the item's own alpha, held to 128: a value of 200
    // is drawn as 128, and 0 or less draws nothing.
    if (alpha > 0) DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 0, 0, 0, 0, uint8_t(alpha > 128 ? 128 : alpha));
    SetDefaultGsDrawState();
    return 0;
}

const B2D_HOOK_REC info_hooks[] = {
    {BlackHook, 0, 1010, nullptr},
    {nullptr, 0, -1, nullptr},
};

// Sets the handle to -1, so releasing twice is harmless and LabelEnded treats the layout as gone.
void Release(int& handle) {
    if (handle >= 0) BpCtlRelease(handle);
    handle = -1;
}

}  // namespace start_menu_gallery

int StartMenuGalleryPicFile(int entry, int page) {
    using namespace start_menu_gallery;
    // Entry 1 has the second set; any other value uses the first.
    const int set = entry == 1 ? 1 : 0;
    // While the set is not bought, each page gives the very first file, 2130, whichever set was
    // asked for.
    if (GetFinderSlotWrk()->Get(kSetSlot[set]) != FINDER_SLOT_BOUGHT) return kSetFirstFile[0];
    // A page outside the set falls back to its first picture: for entry 1, page 6 gives 2157, but
    // page 7 gives 2151.
    if (page < 0 || page >= kSetPages[set]) page = 0;
    return kSetFirstFile[set] + page;
}

void StartMenuGallerySetHooks() {
    using namespace start_menu_gallery;
    const int handle = MenuHandle();
    if (handle >= 0) B2dSetHookList(handle, gallery_hooks);
}

void StartMenuGalleryFadeSetHooks() {
    using namespace start_menu_gallery;
    // Only the first information layout has the black fill hook. Its handle is looked up by file
    // number, so it must be loaded before this call.
    const int handle = BpCtlGetHandleByFileNo(kInfoFile[0] + Lang());
    if (handle >= 0) B2dSetHookList(handle, info_hooks);
}

// ---------------------------------------------------------------------------
// Phase 82: the gallery

int init_StartMenu_Gallery() {
    using namespace start_menu_gallery;
    // After a movie the cursor goes back to the entry that started it, 2 or 3.
    if (GetGPhaseCtrl()->current == kPhaseReplay) MenuCsrSetPos(kGalleryCsr, start_menu_gallery_csr);
    return 1;
}

int one_StartMenu_Gallery() {
    using namespace start_menu_gallery;
    return Next(kPhaseMain);
}

int end_StartMenu_Gallery() { return 1; }

// ---------------------------------------------------------------------------
// Phase 111: the entries

int init_StartMenu_GalleryMain() {
    using namespace start_menu_gallery;
    const int handle = MenuHandle();
    const int from = GetGPhaseCtrl()->current;
    // The fade layer and the description window are both placed on the same item of the list's
    // layout.
    CmnFadeLayerShowItem(0, handle, kWindowItem);
    if (start_menu_sel_win) start_menu_sel_win->SetItem(handle, kWindowItem);
    ShowDescription(Entry());
    // The list has its own pair of labels for the way to and from the picture view; the other
    // phases share "in" and "out".
    if (handle >= 0) BpPlayLabel(handle, from == kPhaseView ? "ingallary" : "in");
    // Phase 82 lies on the way in from the top page and on the way back from a movie, the two
    // cases where the music is not running. Coming back from pictures or information leaves it
    // playing. The stop in end_StartMenu_GalleryMain must match this.
    if (from == kPhaseGallery) SndBgmPlay(kMusic, 100, 4096, OneSecond(), nullptr, 1, 0);
    return 1;
}

int one_StartMenu_GalleryMain() {
    using namespace start_menu_gallery;
    const int handle = MenuHandle();
    if (handle >= 0)
        for (int i = 0; i < kEntries; ++i) MenuMouseCsrId(kGalleryCsr, i, handle, kEntryItem[i]);
    MenuCsrUpdate(kGalleryCsr, 0);
    if (MenuCsrIsMovedSe(kGalleryCsr, int(SND_SE_CURSOR))) ShowDescription(Entry());
    // The button check is given -1 in place of a sound, because the right sound depends on whether
    // the entry is open.
    if (CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), -1, 0)) {
        const int entry = Entry();
        if (!StartMenuGalleryIsOpen(entry)) {
            Se(SND_SE_REFUSE);
            return 0;
        }
        start_menu_gallery_csr = entry;
        Se(SND_SE_DECIDE);
        // Entries 0 and 1 open the pictures, 2 and 3 a movie, 4 and 5 an information page.
        return Next(entry < 2 ? kPhaseView : entry < 4 ? kPhaseReplay : kPhaseInfo);
    }
    if (CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), int(SND_SE_CANCEL), 0)) {
        // Leaves the top page's cursor on row 5 for when that page opens again.
        MenuCsrSetPos(kTopCsr, 5);
        return Next(kPhaseTop);
    }
    return 0;
}

int end_StartMenu_GalleryMain() {
    using namespace start_menu_gallery;
    GPHASE_NODE* node = GPhaseLeaf();
    const int handle = MenuHandle();
    if (node->step == 0) {
        // The target phase is already known here and decides both the label and whether the music
        // stops.
        const int to = GetGPhaseCtrl()->target;
        if (handle >= 0) BpPlayLabel(handle, to == kPhaseView ? "outgallary" : "out");
        if (to == kPhaseReplay || to == kPhaseTop) SndBgmStop(OneSecond(), 0);
        node->step = 1;
        return 0;
    }
    // The fade layer keeps its item until the label has ended, so it lasts through the whole way
    // out.
    if (!LabelEnded(handle)) return 0;
    CmnFadeLayerTermItem();
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 112: the picture view

int init_StartMenu_GalleryView() {
    using namespace start_menu_gallery;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        start_menu_gallery_page = 0;
        // The page total is fixed when the view opens: 7 for entry 1, otherwise 21.
        start_menu_gallery_pages = kSetPages[start_menu_gallery_csr == 1 ? 1 : 0];
        // A view still held from before is released before its handle is overwritten by the new
        // request.
        Release(gallery_view);
        gallery_view = BpCtlLoadReq(kViewFile + Lang(), nullptr);
        node->step = 1;
        return 0;
    }
    if (BpCtlIsLoading(gallery_view)) return 0;
    if (gallery_view >= 0) B2dSetHookList(gallery_view, view_hooks);
    delete start_menu_gallery_pic;
    start_menu_gallery_pic = new MENU_PIC(0);
    start_menu_gallery_pic->u = 0;
    start_menu_gallery_pic->v = 0;
    start_menu_gallery_pic->w = 512;
    start_menu_gallery_pic->h = 422;
    // The new picture object has had no request yet. Without this reset, PictureHook could take an
    // earlier file for already asked and leave the picture empty.
    gallery_pic_asked = -1;
    CmnFadeLayerShowItem(8, gallery_view, 1022);
    if (gallery_view >= 0) BpPlayLabel(gallery_view, "in");
    return 1;
}

int one_StartMenu_GalleryView() {
    using namespace start_menu_gallery;
    Vantor_MenuMouseState mouse;
    if (Vantor_MenuMouseBegin(2, &mouse) && Vantor_MenuMouseClicked()) Vantor_MenuMousePress(3);
    // Only the page number changes here; PageHook and PictureHook pick it up at their next draw.
    start_menu_gallery_page = CsrMoveUpDownSe(start_menu_gallery_page, 0, start_menu_gallery_pages, PAD_RIGHT | PAD_R1,
                                              PAD_LEFT | PAD_L1, 1, int(SND_SE_CURSOR));
    if (CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), int(SND_SE_CANCEL), 0)) return Next(kPhaseMain);
    return 0;
}

int end_StartMenu_GalleryView() {
    using namespace start_menu_gallery;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        if (gallery_view >= 0) BpPlayLabel(gallery_view, "out");
        node->step = 1;
        return 0;
    }
    if (!LabelEnded(gallery_view)) return 0;
    // The picture is kept until the label has ended because PictureHook still draws it on the way
    // out. The pointer is set to null at once, which that hook checks for.
    delete start_menu_gallery_pic;
    start_menu_gallery_pic = nullptr;
    CmnFadeLayerTermItem();
    Release(gallery_view);
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 113: the information pages

int init_StartMenu_GalleryMura() {
    using namespace start_menu_gallery;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // Both information layouts are loaded although one is shown, and the init waits for both
        // before it goes on.
        for (int i = 0; i < 2; ++i) {
            Release(gallery_info[i]);
            gallery_info[i] = BpCtlLoadReq(kInfoFile[i] + Lang(), nullptr);
        }
        node->step = 1;
        return 0;
    }
    for (int handle : gallery_info)
        if (BpCtlIsLoading(handle)) return 0;
    StartMenuGalleryFadeSetHooks();
    // Entry 5 shows the second page and any other entry the first. end_StartMenu_GalleryMura
    // repeats this choice to play "out" on the same layout.
    const int shown = gallery_info[start_menu_gallery_csr == 5 ? 1 : 0];
    CmnFadeLayerShowItem(18, shown, 1009);
    if (shown >= 0) BpPlayLabel(shown, "in");
    return 1;
}

int one_StartMenu_GalleryMura() {
    using namespace start_menu_gallery;
    if (CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), int(SND_SE_CANCEL), 0)) return Next(kPhaseMain);
    return 0;
}

int end_StartMenu_GalleryMura() {
    using namespace start_menu_gallery;
    GPHASE_NODE* node = GPhaseLeaf();
    const int shown = gallery_info[start_menu_gallery_csr == 5 ? 1 : 0];
    if (node->step == 0) {
        if (shown >= 0) BpPlayLabel(shown, "out");
        node->step = 1;
        return 0;
    }
    if (!LabelEnded(shown)) return 0;
    CmnFadeLayerTermItem();
    for (int& handle : gallery_info) Release(handle);
    // Puts the list's cursor back on the entry that was read.
    MenuCsrSetPos(kGalleryCsr, start_menu_gallery_csr == 5 ? 5 : 4);
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 56: an ending movie replayed from the gallery

int init_Story_Opening() {
    using namespace start_menu_gallery;
    // Saved before it is cleared; end_Story_Opening puts it back, so the two must stay a pair.
    story_opening_mode = title_start_flg.start_mode;
    title_start_flg.start_mode = 0;
    SndBgmStop(OneSecond(), 0);
    return 1;
}

int one_Story_Opening() {
    using namespace start_menu_gallery;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // Set before leaving for the movie, since the next call tells a first start from a return
        // by this step alone.
        node->step = 1;
        MovieReqPlay(kEndingMovie[start_menu_gallery_csr == 3 ? 1 : 0], 1);
        MovieReqSetFilmMode(0);
        // The movie can be skipped with the decide, back or start button.
        MovieReqSetSkipMask((pad_key[0] | pad_key[1] | PAD_START) & 0xFFFF);
        GetGPhaseCtrl()->SetNext(kPhaseMovie, 1);
        return 1;
    }
    // Back from the movie.
    GetGPhaseTree()->Reset();
    return Next(kPhaseGallery);
}

int end_Story_Opening() {
    using namespace start_menu_gallery;
    title_start_flg.start_mode = story_opening_mode;
    return 1;
}
