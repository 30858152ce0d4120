/*
 * Draws the album screen from a set of 2D layouts and keeps the state they show. The order is
 * Create, Load until it returns 1, In, the per-frame updates, Out until it returns 1, then
 * Release. Setters write album_page, album_guide and the answer variant, or change layout items
 * directly; the hooks attached in AlbumViewLayoutIn read that state whenever an item is drawn.
 * Page alpha runs from 0 to 128 and scales nearly everything a page shows, so a page fades as a
 * whole.
 */
#include "game/outgame/album_view.h"

#include <algorithm>
#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/bp_obj.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/graph3d/gs_reg.h"
#include "game/outgame/album.h"
#include "game/outgame/album_disp.h"
#include "game/system/sys_wrk.h"

ALBUM_PAGE album_page[2];
ALBUM_GUIDE_LINE album_guide[3];

namespace {

constexpr int kLayoutFile[ALBUM_LAYOUT_NUM] = {4628, 4633, 4643, 4623, 4638};
enum { kPhotoLayout = 0, kZoomLayout = 1, kCoverLayout = 2, kPageLayout = 3 };
// The cell grid: eight cells to a row, 66 apart across and 42 down, with page 1 lying 267 below
// page 0. Cell 11 of page 1 is column 3, row 1, so it sits 198 right and 267 + 42 = 309 down from
// the first cell. Drawing and mouse boxes share these steps and must change together.
constexpr int kCellDx = 66, kCellDy = 42, kPageDy = 267;
// Indexed by side, like kFrames below; AlbumViewSelectPage shows one side's set at a time.
constexpr int kArrows[2][2] = {{1058, 1057}, {1007, 1035}};
constexpr int kFrames[2][4] = {{1053, 1054, 1055, 1056}, {1005, 1004, 1033, 1034}};
constexpr int kMenuRows[5] = {1014, 1013, 1012, 1011, 1010};
constexpr int kSortRows[3] = {1017, 1016, 1015};
constexpr int kMenuCsrItem = 1003, kSortCsrItem = 1060;
constexpr int kGuideItem = 1018, kAnswerItem[2] = {1112, 1113};

constexpr int kCellItem = 1047;
constexpr int kIconItem[2] = {1124, 1125};
constexpr int kCoverFile = 2102;  // + the album's kind
constexpr uint64_t kTex1Linear = 0x100000161ull, kTex1Nearest = 0x100000141ull;
constexpr float kConfBoxW = 116.0f, kConfBoxH = 26.0f;

BP_OBJ* album_layout[ALBUM_LAYOUT_NUM];
// -1 while neither page is selected.
int album_select_page = -1;
// 0 lights the first answer line, 1 the second.
uint8_t album_msg_variant = 0;
MENU_PIC* album_cover_pic[2] = {nullptr, nullptr};
// The texel v of each answer icon as the layout placed it; the icons trade
// them with the lit answer line.
int album_icon_v[2] = {0, 0};

// Null while the layout has no handle, which lets the View helpers below be called early or after
// release without effect.
B2D_ITEM* ViewItem(int layout, int id) {
    const int h = AlbumViewLayoutHandle(layout);
    return h < 0 ? nullptr : B2dCtlFindItem(h, id);
}
void ViewShow(int layout, int id, int on) {
    if (B2D_ITEM* it = ViewItem(layout, id)) B2dSprSetDisp(it, on);
}
void ViewAlpha(int layout, int id, int a) {
    if (B2D_ITEM* it = ViewItem(layout, id)) B2dSprSetAlpha(it, a);
}
void ViewGrey(int layout, int id, int level) {
    if (B2D_ITEM* it = ViewItem(layout, id)) B2dSprSetRgb(it, level, level, level);
}

// Plays one label on each named layout; 1 once all ended, then ready to
// play again.
int PlayAll(const int* layouts, const char* const* labels, int n) {
    // The loop does not stop at the first layout still running, so the labels advance side by
    // side. A null layout counts as finished.
    int done = 1;
    for (int i = 0; i < n; ++i) {
        BP_OBJ* o = album_layout[layouts[i]];
        if (o != nullptr && !o->PlayOnce(labels[i])) done = 0;
    }
    if (!done) return 0;
    // The reset waits for the slowest layout; resetting one that ended early would let it start
    // its label again while the others still play.
    for (int i = 0; i < n; ++i)
        if (album_layout[layouts[i]] != nullptr) album_layout[layouts[i]]->PlayOnceReset();
    return 1;
}

// Finds where the hooked item is being drawn: the first corner of its quad if it has one,
// otherwise the sprite's own position. On false x and y are left untouched, and the callers return
// 0 without drawing.
bool ViewHookXY(const B2D_HOOK_ARGS* args, int* x, int* y) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (quad != nullptr) {
        *x = quad[0][0];
        *y = quad[0][1];
        return true;
    }
    if (HookIsSprite()) {
        *x = int(args->slot[5]);
        *y = int(args->slot[6]);
        return true;
    }
    return false;
}

// A side other than 0 or 1 gives 0, so an invalid current album draws fully transparent instead of
// reading past the array.
int PageAlphaOf(int side) { return side == 0 || side == 1 ? album_page[side].alpha : 0; }

// Cells: thumbnails of every used photo of both pages.
int HookThumbs(const B2D_HOOK_ARGS* args) {
    int x = 0, y = 0;
    if (!ViewHookXY(args, &x, &y)) return 0;
    for (int side = 0; side < 2; ++side)
        for (int n = 0; n < PFILE_PHOTO_NUM; ++n)
            AlbumPhotoThumbDisp(side, n, x + (n % 8) * kCellDx, y + side * kPageDy + (n / 8) * kCellDy + 2, 64, 40,
                                PageAlphaOf(side));
    // The thumbnails are drawn outside the layout's own path, so the default state is put back
    // before the next item.
    SetDefaultGsDrawState();
    return 1;
}

// A mark drawn over each used (or protected) cell.
int MarkCells(const B2D_HOOK_ARGS* args, bool protect) {
    B2D_HOOK_ARGS a = *args;
    for (int side = 0; side < 2; ++side)
        for (int n = 0; n < PFILE_PHOTO_NUM; ++n) {
            if (!(protect ? AlbumPhotoIsProtected(side, n) : AlbumPhotoIsUsed(side, n))) continue;
            // Offsets are taken from args, not from the copy, so they do not add up from one cell
            // to the next.
            a.slot[5] = args->slot[5] + (n % 8) * kCellDx;
            a.slot[6] = args->slot[6] + side * kPageDy + (n / 8) * kCellDy;
            // The item's own alpha is scaled by the page's: 96 on a page at 64 gives 96 * 64 / 128
            // = 48.
            a.slot[9] = args->slot[9] * PageAlphaOf(side) / 128;
            B2dDrawItemDefault(&a);
        }
    return 1;
}
int HookUsedMark(const B2D_HOOK_ARGS* args) { return HookIsSprite() ? MarkCells(args, false) : 0; }
int HookProtectMark(const B2D_HOOK_ARGS* args) { return HookIsSprite() ? MarkCells(args, true) : 0; }

// Both page cursors from one item.
int HookPageCsr(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    for (int side = 0; side < 2; ++side) {
        const ALBUM_PAGE& p = album_page[side];
        // Each side is tested by itself, so none, one or both cursors may be drawn from the single
        // item 1067.
        if (!p.csr.on) continue;
        B2D_HOOK_ARGS a = *args;
        a.slot[5] = args->slot[5] + (p.csr.slot % 8) * kCellDx;
        a.slot[6] = args->slot[6] + side * kPageDy + (p.csr.slot / 8) * kCellDy;
        // The cursor's own alpha replaces the item's, so a fade placed in the layout does not show
        // here.
        a.slot[9] = p.csr.alpha * p.alpha / 128;
        // Repeats the grey level in three colour bytes: 128, or 0x80, becomes 0x808080.
        a.slot[10] = p.csr.gray | (p.csr.gray << 8) | (p.csr.gray << 16);
        B2dDrawItemDefault(&a);
    }
    return 1;
}

int CurPageAlpha() { return PageAlphaOf(AlbumDispGetCurAlbum()); }

int HookPhoto(const B2D_HOOK_ARGS* args) {
    int x = 0, y = 0;
    if (!ViewHookXY(args, &x, &y)) return 0;
    AlbumPhotoDisp(AlbumDispGetCurAlbum(), AlbumDispGetCurPhoto(), x, y, 384, 128,
                   AlbumViewDetailAlpha(CurPageAlpha()));
    SetDefaultGsDrawState();
    return 1;
}

// Returns the value of a trailing digit, or -1 for a null or empty name or one ending in something
// else. Just one digit is read, so a name ending in 10 gives 0.
int LastDigit(const char* name) {
    const size_t n = name != nullptr ? std::strlen(name) : 0;
    return n > 0 && name[n - 1] >= '0' && name[n - 1] <= '9' ? name[n - 1] - '0' : -1;
}

int HookDetail(const B2D_HOOK_ARGS* args) {
    int x = 0, y = 0;
    if (!ViewHookXY(args, &x, &y)) return 0;
    const B2D_ITEM* item = B2dGetDrawItem();
    const int side = AlbumDispGetCurAlbum(), photo = AlbumDispGetCurPhoto();
    const int alpha = AlbumViewDetailAlpha(CurPageAlpha());
    const char* name = HookArgName(args);
    // One hook serves all the text items of the photo; the item's id chooses what is printed, and
    // a missing item falls through to the default and prints nothing.
    switch (item != nullptr ? item->id : -1) {
    case 1037: AlbumPhotoPrintRoom(side, photo, x, y, alpha); break;
    case 1041: AlbumPhotoPrintDate(side, photo, x, y, 12, alpha); break;
    case 1042:
    case 1043:
        // Items 1042 and 1043 share two uses, told apart by name: those starting with NUM print
        // the score itself, the others its label.
        if (name != nullptr && std::strncmp(name, "NUM", 3) == 0)
            AlbumPhotoPrintScore(side, photo, x, y, alpha);
        else
            AlbumPhotoPrintScoreLabel(side, photo, x, y, alpha);
        break;
    case 1038:
    case 1039:
        // Subject items are numbered from 1 in their names; out of range draws nothing.
        AlbumPhotoPrintSubject(LastDigit(name) - 1, side, photo, x, y, alpha);
        break;
    default: break;
    }
    SetDefaultGsDrawState();
    return 1;
}

int HookGuide(const B2D_HOOK_ARGS* args) {
    int x = 0, y = 0;
    if (!ViewHookXY(args, &x, &y)) return 0;
    const ALBUM_GUIDE_LINE& l = album_guide[0];
    if (l.shown_msg >= 0 && l.alpha > 0) MsgPrintPage(l.shown_group, l.shown_msg, x, y, 45, l.alpha, 0, 0, 0, 0);
    for (int i = 1; i < 3; ++i) {
        const ALBUM_GUIDE_LINE& a = album_guide[i];
        if (a.shown_msg < 0 || a.alpha == 0) continue;
        int ax = 0, ay = 0;
        B2D_ITEM* at = ViewItem(kPageLayout, kAnswerItem[i - 1]);
        if (at == nullptr) continue;
        // The position is read at draw time, so the answer text follows its item if the layout
        // moves it.
        ax = int(B2dSprGetPartData(at, 6));
        ay = int(B2dSprGetPartData(at, 7));
        const bool lit = (i == 1) == (album_msg_variant == 0);
        if (lit)
            SetCurColorRGB(251, 244, 171);
        else
            SetCurColorRGB(214, 244, 171);
        MsgPrintPage(a.shown_group, a.shown_msg, ax + 36, ay, 45, a.alpha, 0, 0, 0, 0);
    }
    SetDefaultGsDrawState();
    return 1;
}

// Both answer icons follow answer line 1 and trade looks with the lit line.
int HookAnswerIcon(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const B2D_ITEM* item = B2dGetDrawItem();
    // The index picks this icon's stored v, and 1 - i the partner's, so each icon can take on the
    // other's look.
    const int i = item != nullptr && item->id == kIconItem[1] ? 1 : 0;
    B2D_HOOK_ARGS a = *args;
    a.slot[9] = album_guide[1].alpha;
    if (album_guide[1].alpha == 0) return 1;
    HookDrawSwappedCursor(&a, album_msg_variant == 0, int(args->slot[1]), album_icon_v[i], int(args->slot[1]),
                          album_icon_v[1 - i]);
    return 1;
}

// Draws the item with a texture filter of its own, then puts the cached
// filter back.
int DrawWithTex1(const B2D_HOOK_ARGS* args, uint64_t tex1) {
    const uint64_t* cached = GetGsRegCached(GS_REG_TEX1_1);
    // Copies the value instead of keeping the pointer, since the cache entry may hold the new
    // filter after the next call. With nothing cached yet, nearest is what gets put back.
    const uint64_t before = cached != nullptr ? *cached : kTex1Nearest;
    SetGsRegCached(tex1, GS_REG_TEX1_1, 0);
    const int r = B2dDrawItemDefault(args);
    SetGsRegCached(before, GS_REG_TEX1_1, 0);
    return r;
}
int HookLinear(const B2D_HOOK_ARGS* args) { return HookIsSprite() ? DrawWithTex1(args, kTex1Linear) : 0; }

// Pairs each drawing function with the item id it takes over. The null entry closes the list, so
// new hooks go before it.
const B2D_HOOK_REC kPageHooks[] = {
    {HookThumbs, 0, 1080, nullptr},     {HookUsedMark, 0, 1047, nullptr}, {HookProtectMark, 0, 1078, nullptr},
    {HookProtectMark, 0, 1075, nullptr}, {HookProtectMark, 0, 1077, nullptr}, {HookProtectMark, 0, 1076, nullptr},
    {HookPageCsr, 0, 1067, nullptr},     {HookGuide, 0, kGuideItem, nullptr}, {HookAnswerIcon, 0, 1124, nullptr},
    {HookAnswerIcon, 0, 1125, nullptr},  {HookLinear, 0, 1003, nullptr},   {HookLinear, 0, 1060, nullptr},
    {HookLinear, 0, 1002, nullptr},      {HookLinear, 0, 1073, nullptr},   {HookLinear, 0, 1059, nullptr},
    {AlbumViewHookNearest, 0, 1009, nullptr},     {nullptr, 0, 0, nullptr},
};

// Covers: the cover item of each side picks the side's picture by the
// last letter of its name; the cells draw parts of it.
const int16_t album_view_cover_cell[5][2] = {{1, 1}, {1, 110}, {1, 219}, {86, 219}, {171, 219}};
// Which side each group of cover items (1010 with 1012-1016, 1005 with
// 1000-1004) showed last.
int album_cover_group_side[2] = {0, 1};

// Any id outside the first group lands in group 1, so this is meant for the cover items alone.
int CoverGroup(int id) { return id == 1010 || (id >= 1012 && id <= 1016) ? 0 : 1; }

int HookCover(const B2D_HOOK_ARGS* args) {
    const B2D_ITEM* item = B2dGetDrawItem();
    const char* name = item != nullptr ? item->name : nullptr;
    const size_t n = name != nullptr ? std::strlen(name) : 0;
    // Names ending in A mean side 0 and in B side 1; any other ending gives -1 and the item is
    // skipped.
    const int side = n == 0 ? -1 : name[n - 1] == 'A' ? 0 : name[n - 1] == 'B' ? 1 : -1;
    (void)args;
    if (side < 0 || album_cover_pic[side] == nullptr) return 1;
    // Remembered for the cells, whose names carry a part number but no side. They follow the value
    // set by the latest cover item of their group, so the cover item has to be drawn first for
    // both to agree.
    album_cover_group_side[CoverGroup(item->id)] = side;
    MENU_PIC* pic = album_cover_pic[side];
    // The request is renewed on each draw, so a changed album kind or a page switched off reaches
    // the picture without a separate notice. Nothing is drawn here; the cells do that.
    pic->request = AlbumViewCoverFile(side);
    pic->Step();
    return 1;
}

int HookCoverCell(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const B2D_ITEM* item = B2dGetDrawItem();
    const int part = LastDigit(item != nullptr ? item->name : nullptr);
    // The table has five parts, so digits 5 to 9 and names without a digit are dropped before
    // indexing.
    if (item == nullptr || part < 0 || part > 4) return 1;
    const int side = album_cover_group_side[CoverGroup(item->id)];
    MENU_PIC* pic = album_cover_pic[side];
    if (pic == nullptr) return 1;
    // Both alphas count 128 as full, hence the division by 128 twice: an item at 128 on a page at
    // 64 gives a scale of 0.5.
    AlbumViewDrawCoverPart(pic, args, album_view_cover_cell[part][0], album_view_cover_cell[part][1],
                           float(args->slot[9]) * float(album_page[side].alpha) / (128.0f * 128.0f));
    return 1;
}

const B2D_HOOK_REC kCoverHooks[] = {
    {HookCover, 0, 1010, nullptr},     {HookCover, 0, 1005, nullptr},     {HookCoverCell, 0, 1012, nullptr},
    {HookCoverCell, 0, 1013, nullptr}, {HookCoverCell, 0, 1014, nullptr}, {HookCoverCell, 0, 1015, nullptr},
    {HookCoverCell, 0, 1016, nullptr}, {HookCoverCell, 0, 1000, nullptr}, {HookCoverCell, 0, 1001, nullptr},
    {HookCoverCell, 0, 1002, nullptr}, {HookCoverCell, 0, 1003, nullptr}, {HookCoverCell, 0, 1004, nullptr},
    {nullptr, 0, 0, nullptr},
};
const B2D_HOOK_REC kPhotoHooks[] = {
    {HookPhoto, 0, 1034, nullptr},  {HookDetail, 0, 1037, nullptr}, {HookDetail, 0, 1041, nullptr},
    {HookDetail, 0, 1042, nullptr}, {HookDetail, 0, 1043, nullptr}, {HookDetail, 0, 1038, nullptr},
    {HookDetail, 0, 1039, nullptr}, {nullptr, 0, 0, nullptr},
};

}  // namespace

// Kinds 0 to 8 map to consecutive files, so kind 3 gives 2102 + 3 = 2105. A bad side, a page that
// is off or a kind outside that range gives -2.
int AlbumViewCoverFile(int side) {
    if (side != 0 && side != 1) return -2;
    const int kind = AlbumInfoGetKind(side);
    return album_page[side].on && kind >= 0 && kind <= 8 ? kCoverFile + kind : -2;
}

// Position and size come from the item being drawn, the rest from the caller. The cells of a cover
// share one picture object, so every field is set anew before each Draw.
void AlbumViewDrawCoverPart(MENU_PIC* pic, const B2D_HOOK_ARGS* args, int u, int v, float scale) {
    pic->u = u;
    pic->v = v;
    pic->w = int(args->slot[3]);
    pic->h = int(args->slot[4]);
    pic->x = int(args->slot[5]);
    pic->y = int(args->slot[6]);
    pic->scale = scale;
    pic->Draw();
    SetDefaultGsDrawState();
}

int AlbumViewHookNearest(const B2D_HOOK_ARGS* args) {
    return HookIsSprite() ? DrawWithTex1(args, kTex1Nearest) : 0;
}

// The common guard of this unit: -1 for an index out of range or a layout that does not exist,
// which callers test before using the handle.
int AlbumViewLayoutHandle(int i) {
    if (i < 0 || i >= ALBUM_LAYOUT_NUM || album_layout[i] == nullptr) return -1;
    return album_layout[i]->GetHandle();
}

void AlbumViewLayoutCreate() {
    for (int i = 0; i < ALBUM_LAYOUT_NUM; ++i) {
        // Deleting first makes a repeated call replace the old layouts instead of leaking them;
        // delete on null does nothing.
        delete album_layout[i];
        // Each layout has one file per language, counted from its base: 4628 with language 2 is
        // file 4630. The bases lie five apart, so only languages 0 to 4 stay clear of the next
        // layout's files.
        album_layout[i] = new BP_OBJ(kLayoutFile[i] + GetSysWrk()->GetLanguage());
    }
    // Starting from 0 lets AlbumViewUpdatePages fade both pages in.
    album_page[0].alpha = album_page[1].alpha = 0;
}

// To be called again until it returns 1. Every layout is asked on each call, and a null one counts
// as not loaded, so without AlbumViewLayoutCreate this never finishes.
int AlbumViewLayoutLoad() {
    int all = 1;
    for (BP_OBJ* o : album_layout)
        if (o == nullptr || !o->Load()) all = 0;
    if (!all) return 0;
    // Done only when all layouts are loaded, because the fade layer is given an item of the page
    // layout through its handle.
    GetCmnFadeLayer()->SetItem(AlbumViewLayoutHandle(kPageLayout), 1009);
    GetCmnFadeLayer()->Show(0);
    return 1;
}

void AlbumViewLayoutIn(int) {
    // Only these three layouts take part in the in and out animations here; the others are just
    // loaded.
    for (int i : {kPhotoLayout, kCoverLayout, kPageLayout})
        if (album_layout[i] != nullptr) album_layout[i]->In("hensyu_in");
    if (AlbumViewLayoutHandle(kPageLayout) >= 0) B2dSetHookList(AlbumViewLayoutHandle(kPageLayout), kPageHooks);
    if (AlbumViewLayoutHandle(kPhotoLayout) >= 0) B2dSetHookList(AlbumViewLayoutHandle(kPhotoLayout), kPhotoHooks);
    if (AlbumViewLayoutHandle(kCoverLayout) >= 0) B2dSetHookList(AlbumViewLayoutHandle(kCoverLayout), kCoverHooks);
    // The photo, cover and frame items animate again.
    const auto unfreeze = [](int layout, int first, int last) {
        const int h = AlbumViewLayoutHandle(layout);
        if (h >= 0)
            for (int id = first; id <= last; ++id) B2dSprFreezeItem(h, id, 0);
    };
    unfreeze(kPhotoLayout, 1031, 1035);
    unfreeze(kPhotoLayout, 1006, 1010);
    unfreeze(kCoverLayout, 1000, 1004);
    unfreeze(kCoverLayout, 1012, 1016);
    // Frame ids are not consecutive, so each is passed as a range of one.
    for (int side = 0; side < 2; ++side)
        for (int id : kFrames[side]) unfreeze(kPageLayout, id, id);
    for (int side = 0; side < 2; ++side) {
        // Fresh pictures are made on each entry, so no cover from an earlier visit remains; the
        // group sides go back to their defaults with them.
        delete album_cover_pic[side];
        album_cover_pic[side] = new MENU_PIC(0);
        album_cover_pic[side]->auto_run = 1;  // a new cover fades in
        album_cover_group_side[side] = side;
    }
    // HookAnswerIcon needs the v of both icons at once, so they are noted here as the layout
    // placed them. A missing icon counts as 0.
    for (int i = 0; i < 2; ++i) {
        B2D_ITEM* icon = ViewItem(kPageLayout, kIconItem[i]);
        album_icon_v[i] = icon != nullptr ? int(B2dSprGetPartData(icon, B2D_PART_V)) : 0;
    }
    ViewShow(kPageLayout, 1069, 0);
    ViewShow(kPageLayout, 1052, 0);
    for (int id = 1081; id <= 1111; ++id) ViewShow(kPageLayout, id, 0);
    AlbumDispCtrlInit();
    for (int side = 0; side < 2; ++side) {
        album_page[side].on = 1;
        album_page[side].csr = {0, 128, 128, 0, 0};
        // Arrows and frames start hidden for both sides; AlbumViewSelectPage later shows those of
        // the chosen one.
        AlbumViewArrowSetDisp(side, 0);
        for (int id : kFrames[side]) ViewShow(kPageLayout, id, 0);
    }
    if (album_layout[kPageLayout] != nullptr) {
        album_layout[kPageLayout]->AddCsr(kMenuCsrItem, 0, ALBUM_ROW_STEP, 0);
        album_layout[kPageLayout]->AddCsr(kSortCsrItem, 0, ALBUM_ROW_STEP, 0);
        BpPlayLabel(AlbumViewLayoutHandle(kPageLayout), "hensyu_albmslct");
    }
    // Forgets the earlier selection, otherwise choosing the same page again would return early and
    // leave its frames hidden.
    album_select_page = -1;
    AlbumViewMsgInit();
}

int AlbumViewLayoutIsInEnd() {
    for (int i : {kPhotoLayout, kCoverLayout, kPageLayout})
        if (album_layout[i] != nullptr && !album_layout[i]->IsInEnd()) return 0;
    return 1;
}

// To be called until it returns 1. Every layout is asked on each call, so they leave together.
int AlbumViewLayoutOut() {
    int done = 1;
    for (int i : {kPhotoLayout, kCoverLayout, kPageLayout})
        if (album_layout[i] != nullptr && !album_layout[i]->Out("hensyu_out")) done = 0;
    return done;
}

// Clears the pointers without freeing anything, unlike AlbumViewLayoutRelease, so the objects must
// be dealt with elsewhere.
void AlbumViewLayoutForget() {
    for (BP_OBJ*& o : album_layout) o = nullptr;
    for (MENU_PIC*& pic : album_cover_pic) pic = nullptr;
}

void AlbumViewLayoutRelease() {
    // The fade layer was given an item of the page layout, so it must let go before that layout is
    // deleted below.
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    GetCmnFadeLayer()->Term();
    for (MENU_PIC*& pic : album_cover_pic) {
        delete pic;
        pic = nullptr;
    }
    for (BP_OBJ*& o : album_layout) {
        // Pointers are nulled after deletion, so a second call finds nothing to free and
        // AlbumViewLayoutHandle returns -1.
        if (o == nullptr) continue;
        o->FreeCsr();
        o->Release();
        delete o;
        o = nullptr;
    }
}

int AlbumViewPlayMenu(int on) {
    const int l[] = {kPageLayout};
    const char* const s[] = {on ? "hensyu_menuon" : "hensyu_menuoff"};
    return PlayAll(l, s, 1);
}

int AlbumViewPlaySort(int on) {
    const int l[] = {kPageLayout};
    const char* const s[] = {on ? "hensyu_sorton" : "hensyu_sortoff"};
    return PlayAll(l, s, 1);
}

int AlbumViewPlayPageTurn(int back, int side) {
    static const char* const cover[2][2] = {{"hensyuA_next", "hensyuA_back"}, {"hensyuB_next", "hensyuB_back"}};
    const int l[] = {kPhotoLayout, kCoverLayout, kPageLayout};
    const char* const turn = back ? "hensyu_back" : "hensyu_next";
    // The cover layout has a label per side, the other two share one: side 0 going back plays
    // hensyuA_back beside hensyu_back. A side other than 1 is taken as A.
    const char* const s[] = {turn, cover[side == 1][back != 0], turn};
    return PlayAll(l, s, 3);
}

int AlbumViewPlayLoad(int back) {
    const int l[] = {kPhotoLayout, kCoverLayout, kPageLayout};
    const char* const s[] = {back ? "hensyu_back" : "hensyu_next", back ? "hensyu_in" : "hensyu_out",
                             back ? "load_in" : "load_out"};
    return PlayAll(l, s, 3);
}

void AlbumViewPageSetOn(int side, int on) {
    if (side == 0 || side == 1) album_page[side].on = on;
}

int AlbumViewDetailAlpha(int page_alpha) { return (128 - album_guide[0].alpha) * page_alpha / 128; }

// An empty slot keeps its frame at half strength, 64 on a full page.
int AlbumViewFrameAlpha(int page_alpha, int used) { return used ? page_alpha : page_alpha / 2; }

void AlbumViewUpdatePages(int photo, int) {
    for (int side = 0; side < 2; ++side) {
        ALBUM_PAGE& p = album_page[side];
        // Fading in takes 8 calls at 16 a step, fading out 4 calls at 32. The sum is clamped as an
        // int before it is narrowed, so 120 + 16 ends at 128. A kind of 128 or more fades the page
        // out even when it is on.
        if (p.on && AlbumInfoGetKind(side) < 128)
            p.alpha = static_cast<uint8_t>(std::min(128, p.alpha + 16));
        else
            p.alpha = static_cast<uint8_t>(std::max(0, p.alpha - 32));
        for (int id : kFrames[side]) ViewAlpha(kPageLayout, id, p.alpha);
        for (int id : kArrows[side]) ViewAlpha(kPageLayout, id, p.alpha);
    }
    // Without photo only the pages, their frames and arrows are stepped.
    if (!photo) return;
    // The enlarged photo fades with the page that is not being browsed.
    const int cur = AlbumDispGetCurAlbum(), n = AlbumDispGetCurPhoto();
    const int a = PageAlphaOf(1 - cur);
    const int used = AlbumPhotoIsUsed(cur, n);
    ViewShow(kPhotoLayout, 1034, used && a > 0);
    ViewShow(kPhotoLayout, 1035, a > 0);
    ViewAlpha(kPhotoLayout, 1034, a);
    ViewAlpha(kPhotoLayout, 1035, AlbumViewFrameAlpha(a, used));
    for (int id = 1006; id <= 1010; ++id) ViewAlpha(kPhotoLayout, id, a);
    // A used photo shows exactly one of 1032 and 1033, chosen by its flag; an empty slot shows
    // neither.
    ViewShow(kPhotoLayout, 1032, used && !AlbumPhotoIsFlag3(cur, n));
    ViewShow(kPhotoLayout, 1033, used && AlbumPhotoIsFlag3(cur, n));
    ViewShow(kPhotoLayout, 1031, AlbumPhotoIsProtected(cur, n));
}

void AlbumViewSelectPage(int side) {
    // Repeated calls with the same side do nothing, so arrows changed in the meantime through
    // AlbumViewArrowSetDisp stay as they are.
    if (side == album_select_page) return;
    if (album_select_page == 0 || album_select_page == 1) {
        for (int id : kFrames[album_select_page]) ViewShow(kPageLayout, id, 0);
        AlbumViewArrowSetDisp(album_select_page, 0);
    }
    album_select_page = side;
    // Any other value, such as -1, just clears the selection, as the old frames are already
    // hidden.
    if (side != 0 && side != 1) return;
    for (int id : kFrames[side]) ViewShow(kPageLayout, id, 1);
    // A camera album gets its frames but no arrows.
    if (!AlbumInfoIsCamera(side)) AlbumViewArrowSetDisp(side, 1);
}

int AlbumViewGetSelectPage() { return album_select_page; }

void AlbumViewSelectSlot(int side, int slot) {
    if (side != 0 && side != 1) return;
    album_page[side].csr.slot = static_cast<int8_t>(slot);
    const int other = 1 - side;
    // The cursor moves across only if the other page has it. With both off, the slot is stored and
    // nothing is turned on.
    if (!album_page[side].csr.on && album_page[other].csr.on) {
        album_page[side].csr.on = 1;
        album_page[other].csr.on = 0;
    }
}

void AlbumViewPageCsrSetPos(int side, int slot) {
    if (side == 0 || side == 1) album_page[side].csr.slot = static_cast<int8_t>(slot);
}
void AlbumViewPageCsrSetOn(int side, int on) {
    if (side == 0 || side == 1) album_page[side].csr.on = on;
}
void AlbumViewPageCsrSetGray(int side, int level) {
    if (side == 0 || side == 1) album_page[side].csr.gray = static_cast<uint8_t>(level);
}
void AlbumViewPageCsrFreeze(int side, int freeze) {
    if (side != 0 && side != 1) return;
    album_page[side].csr.frozen = freeze;
    // Both cursors are drawn from item 1067, so this acts on both sides at once; the flag above is
    // kept per side.
    if (AlbumViewLayoutHandle(kPageLayout) >= 0) B2dSprFreezeItem(AlbumViewLayoutHandle(kPageLayout), 1067, freeze);
}
void AlbumViewArrowSetDisp(int side, int show) {
    if (side != 0 && side != 1) return;
    album_page[side].arrows = show;
    for (int id : kArrows[side]) ViewShow(kPageLayout, id, show);
}

void AlbumViewMenuRowSetRgb(int mask) {
    // Bit r of the mask stands for row r: mask 5 leaves rows 0 and 2 at full brightness and halves
    // the other three.
    for (int r = 0; r < 5; ++r) ViewGrey(kPageLayout, kMenuRows[r], (mask >> r) & 1 ? 128 : 64);
}
void AlbumViewMenuCsrSet(int row) {
    if (album_layout[kPageLayout] == nullptr) return;
    // A negative row hides the cursor and leaves its position alone.
    album_layout[kPageLayout]->SetCsrDisp(kMenuCsrItem, row >= 0);
    if (row >= 0) album_layout[kPageLayout]->SetCsrPos(kMenuCsrItem, 0, row);
}
void AlbumViewSortRowSetRgb(int mask) {
    for (int k = 0; k < 3; ++k) ViewGrey(kPageLayout, kSortRows[k], (mask >> k) & 1 ? 128 : 64);
}
void AlbumViewSortCsrSet(int key) {
    if (album_layout[kPageLayout] == nullptr) return;
    // Keys outside 0 to 2 hide the cursor, which includes the 255 that AlbumSortCsrGetRow gives
    // when no row is enabled.
    album_layout[kPageLayout]->SetCsrDisp(kSortCsrItem, key >= 0 && key < 3);
    if (key >= 0 && key < 3) album_layout[kPageLayout]->SetCsrPos(kSortCsrItem, 0, key);
}

void AlbumViewMsgInit() {
    for (ALBUM_GUIDE_LINE& l : album_guide) l = {-1, -1, -1, -1, 0};
    album_msg_variant = 0;
}
void AlbumViewMsgSet(int line, int group, int message) {
    if (line < 0 || line > 2) return;
    // Only the wanted pair changes here; the text on screen follows at the next AlbumViewMsgStep.
    album_guide[line].want_group = static_cast<int16_t>(group);
    album_guide[line].want_msg = static_cast<int16_t>(message);
}
void AlbumViewMsgStep() {
    for (ALBUM_GUIDE_LINE& l : album_guide) {
        l.shown_group = l.want_group;
        l.shown_msg = l.want_msg;
        // There is no fade: alpha is 128 for a message of 0 or more and 0 for a negative one,
        // which is how a line is cleared.
        l.alpha = l.shown_msg >= 0 ? 128 : 0;
    }
}
void AlbumViewSetMsgVariant(int v) { album_msg_variant = static_cast<uint8_t>(v != 0); }
int AlbumViewGetMsgVariant() { return album_msg_variant; }
void AlbumViewShowItem45a(int on) { ViewAlpha(kPageLayout, 1114, on ? 128 : 0); }
void AlbumViewShowCopyItem(int on) {
    ViewShow(kPhotoLayout, 1044, on);
    ViewAlpha(kPhotoLayout, 1044, on ? 128 : 0);
}

// Maps the album's phase numbers to labels of the common fade layer. Opening, copying, menu,
// sorting and questions share label 0; a phase not listed gives -1, and AlbumViewSetFadeLayer then
// hides the layer.
int AlbumViewFadeLabel(int phase) {
    switch (phase) {
    case 8: return 13;
    case 24: case 25: case 26: case 27: case 28: case 52: case 78: case 79: case 106: return 0;
    case 53: return 4;
    case 54: return 14;
    default: return -1;
    }
}

void AlbumViewSetFadeLayer(int phase) {
    const int label = AlbumViewFadeLabel(phase);
    if (label < 0)
        GetCmnFadeLayer()->Hide(30);
    else
        GetCmnFadeLayer()->Switch(label, 30);
}

int AlbumViewMouseCell(int side, int cell, Vantor_MenuBox* box) {
    if ((side != 0 && side != 1) || cell < 0 || cell >= PFILE_PHOTO_NUM || box == nullptr) return 0;
    if (!Vantor_MenuMouseItemBox(AlbumViewLayoutHandle(kPageLayout), kCellItem, box)) return 0;
    // The item's box is that of cell 0 on page 0; the offsets match those of the drawing hooks, so
    // the box lies over the drawn cell.
    box->x += float((cell % 8) * kCellDx);
    box->y += float(side * kPageDy + (cell / 8) * kCellDy);
    return 1;
}

int AlbumViewMouseMenuBox(Vantor_MenuBox* box) {
    return box != nullptr && Vantor_MenuMouseItemBox(AlbumViewLayoutHandle(kPageLayout), kMenuCsrItem, box);
}

int AlbumViewMouseSortBox(Vantor_MenuBox* box) {
    return box != nullptr && Vantor_MenuMouseItemBox(AlbumViewLayoutHandle(kPageLayout), kSortCsrItem, box);
}

int AlbumViewMouseConfBox(int i, Vantor_MenuBox* box) {
    if ((i != 0 && i != 1) || box == nullptr) return 0;
    // Read into a local, so the caller's box stays unchanged if the item is not found.
    Vantor_MenuBox item{};
    if (!Vantor_MenuMouseItemBox(AlbumViewLayoutHandle(kPageLayout), kAnswerItem[i], &item)) return 0;
    *box = {item.x + item.width / 2.0f - kConfBoxW / 2.0f, item.y - 1.0f, kConfBoxW, kConfBoxH};
    return 1;
}
