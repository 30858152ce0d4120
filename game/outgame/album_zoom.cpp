/*
 * Runs the album's enlarged photo view as three phases: the view, its sort keys and its confirm
 * window. Opening goes through init_Album_Zoom, which waits until the papers for the album's kind
 * are in the layout's textures, then plays the layout in and hooks its items so the photo and its
 * details are drawn over them. The view and the confirm phase share azv: the view stores which
 * window to open, the confirm phase overwrites that with the answer, and the view acts on it when
 * it next runs. Functions returning int here are mostly polled, called again until they return 1.
 */
#include "game/outgame/album_zoom.h"

#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpTex.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/message.h"
#include "game/2d/layout_msg.h"
#include "game/2d/tim2.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/outgame/album.h"
#include "game/outgame/album_disp.h"
#include "game/outgame/album_edit.h"
#include "game/outgame/album_internal.h"
#include "game/outgame/album_view.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"

AZV_PAPER azv_paper = {{-1, -1}, {-1, -1}, 0};
// Two complementary display flags for items 1128 and 1127. An unused slot leaves them as the last
// used photo set them.
int32_t azv_flag3_disp[2] = {1, 0};
// Text colour for the details, one RGB row per album kind.
const uint8_t azv_kind_rgb[9][3] = {
    {10, 10, 10}, {3, 18, 22}, {26, 10, 6}, {27, 20, 6}, {21, 27, 17}, {24, 28, 34}, {38, 27, 38}, {52, 35, 27},
    {39, 23, 25},
};

namespace {

using namespace album;
constexpr int kZoomLayoutNo = 1;
constexpr int kPaperTex[2] = {1000, 1002};
// First file of each paper's run, with the album kind added: kind 3 loads files 2078 and 2087.
constexpr int kPaperFile[2] = {2075, 2084};
constexpr int kTim2FileHeader = 16;
constexpr int kTim2PictTex0 = 0x18;

// State handed between the view and confirm phases. The erase is carried out by the view, not by
// the phase that asks the question.
struct {
    uint8_t erase_pending;
    uint8_t kind;  // 1 erase question, 2 protected notice; then the answer
    int32_t msg;
    int32_t window;
    int32_t key_mask;
} azv;

// Phase the confirm window goes back to, noted when it opens.
int16_t azv_conf_ret = -1;


int ZoomHandle() { return AlbumViewLayoutHandle(kZoomLayoutNo); }
void ZoomShow(int id, int on) {
    if (B2D_ITEM* it = ZoomHandle() < 0 ? nullptr : B2dCtlFindItem(ZoomHandle(), id)) B2dSprSetDisp(it, on);
}
int Side() { return AlbumDispGetCurAlbum(); }
int Photo() { return AlbumDispGetCurPhoto(); }

// Room for a paper in a texture's picture: the resident image's own size.
int Tim2Bytes(const void* tim2) {
    // The picture's first four bytes hold its total size, so the room is the picture's offset in
    // the image plus that size: offset 16 and total 1000 give 1016. Returns 0 when there is no
    // picture, which makes any file too large.
    const uint8_t* p = static_cast<const uint8_t*>(Tim2GetFirstPicture(tim2));
    if (p == nullptr) return 0;
    uint32_t total = 0;
    std::memcpy(&total, p, 4);
    return int(p - static_cast<const uint8_t*>(tim2)) + int(total);
}

// The file just read has replaced the picture header along with the pixels. The texture's own TEX0
// is written back over the file's, so drawing keeps using the place the layout gave this texture.
// Clearing the handle lets the next step compare file numbers again.
void PaperLoaded(int i) {
    void* tim2 = BpTexGetTim2(ZoomHandle(), kPaperTex[i]);
    uint8_t* pict = tim2 != nullptr ? static_cast<uint8_t*>(Tim2GetFirstPicture(tim2)) : nullptr;
    if (pict != nullptr) {
        const uint64_t tex0 = BpTexGetTex0(ZoomHandle(), kPaperTex[i]);
        std::memcpy(pict + kTim2PictTex0, &tex0, 8);
    }
    azv_paper.handle[i] = -1;
}

// Flag 3 is read only for a used slot, while the protect mark is refreshed for any slot.
void MarksUpdate() {
    const int side = Side(), photo = Photo();
    if (AlbumPhotoIsUsed(side, photo)) {
        azv_flag3_disp[0] = !AlbumPhotoIsFlag3(side, photo);
        azv_flag3_disp[1] = AlbumPhotoIsFlag3(side, photo);
        ZoomShow(1128, azv_flag3_disp[0]);
        ZoomShow(1127, azv_flag3_disp[1]);
    }
    ZoomShow(1118, AlbumPhotoIsProtected(side, photo));
}

// Takes the item's position from the first corner of its quad, or from sprite slots 5 and 6. False
// means the item offers neither, and x and y are untouched.
bool ZoomHookXY(const B2D_HOOK_ARGS* args, int* x, int* y) {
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

// The details of the photo on its paper, in the paper's ink.
int HookZoomDetail(const B2D_HOOK_ARGS* args) {
    // One hook serves all the detail items: the item id picks what is printed, at the item's own
    // place and alpha, so the text follows the layout's animation.
    int x = 0, y = 0;
    if (!ZoomHookXY(args, &x, &y)) return 0;
    const int side = Side(), photo = Photo();
    const int kind = AlbumInfoGetKind(side);
    if (kind >= 0 && kind <= ALBUM_KIND_MAX) SetCurColorRGB(azv_kind_rgb[kind][0], azv_kind_rgb[kind][1], azv_kind_rgb[kind][2]);
    const B2D_ITEM* item = B2dGetDrawItem();
    const char* name = HookArgName(args);
    const int alpha = HookIsSprite() ? int(args->slot[9]) : HookArgAlpha(args);
    const size_t len = name != nullptr ? std::strlen(name) : 0;
    // The last character of the item's name numbers the subject line, counted from 1: a name
    // ending in 2 prints subject 1.
    const int digit = len > 0 && name[len - 1] >= '0' && name[len - 1] <= '9' ? name[len - 1] - '0' : -1;
    switch (item != nullptr ? item->id : -1) {
    case 1055: AlbumPhotoPrintRoom(side, photo, x, y, alpha); break;
    case 1054: AlbumPhotoPrintDate(side, photo, x, y, 12, alpha); break;
    case 1053:
    case 1052:
        // Both score items share these ids, so the name decides: a NUM prefix prints the value,
        // anything else the label.
        if (name != nullptr && std::strncmp(name, "NUM", 3) == 0)
            AlbumPhotoPrintScore(side, photo, x, y, alpha);
        else
            AlbumPhotoPrintScoreLabel(side, photo, x, y, alpha);
        break;
    case 1051:
    case 1050:
    case 1047: AlbumPhotoPrintSubject(digit - 1, side, photo, x, y, alpha); break;
    case 1022: AlbumPhotoDisp(side, photo, x, y, 384, 128, alpha); break;
    default: break;
    }
    // The prints above change the draw state, so it is put back before the layout goes on drawing.
    SetDefaultGsDrawState();
    return 1;
}

// Ends with a null hook. Items 1048 and 1049 are drawn with nearest-texel magnification instead of
// being replaced.
const B2D_HOOK_REC kZoomHooks[] = {
    {HookZoomDetail, 0, 1055, nullptr}, {HookZoomDetail, 0, 1054, nullptr}, {HookZoomDetail, 0, 1053, nullptr},
    {HookZoomDetail, 0, 1052, nullptr}, {HookZoomDetail, 0, 1051, nullptr}, {HookZoomDetail, 0, 1050, nullptr},
    {HookZoomDetail, 0, 1047, nullptr}, {HookZoomDetail, 0, 1022, nullptr}, {AlbumViewHookNearest, 0, 1048, nullptr},
    {AlbumViewHookNearest, 0, 1049, nullptr}, {nullptr, 0, 0, nullptr},
};

}  // namespace

void AlbumZoomViewInit() {
    azv_paper = {{-1, -1}, {-1, -1}, 0};
}

// Call once a frame. Returns 1 only when both papers already match kind and no read is running;
// alpha then rises by 16 a call. Otherwise alpha falls by 32, so from 128 it takes four calls to
// reach 0, and the reads start on the fifth. An out-of-range kind changes nothing and returns 0.
int AlbumZoomViewPapersStep(int kind) {
    if (kind < 0 || kind > ALBUM_KIND_MAX) return 0;
    int in_place = 1;
    for (int i = 0; i < 2; ++i) {
        const int want = kPaperFile[i] + kind;
        // A running read is finished before anything else is asked of this texture, even if kind
        // has changed meanwhile; the new file is then noticed on a later call.
        if (azv_paper.handle[i] >= 0) {
            in_place = 0;
            if (FileLoadIsEnd(azv_paper.handle[i])) PaperLoaded(i);
            continue;
        }
        if (azv_paper.file[i] == want) continue;
        in_place = 0;
        // The read goes straight into the texture's memory, so it waits until the old paper has
        // faded out completely.
        if (azv_paper.alpha != 0) continue;
        void* tim2 = BpTexGetTim2(ZoomHandle(), kPaperTex[i]);
        if (tim2 == nullptr) {
            // A layout without the paper texture shows no paper.
            azv_paper.file[i] = want;
            continue;
        }
        // A paper file larger than the texture's own picture would run past it.
        const int size = GetFileSize(want);
        if (size <= kTim2FileHeader || size > Tim2Bytes(tim2)) {
            Vantor_LogPrintf("<<<Warning album paper %d refused (size %d)\n", want, size);
            // Recording the refused file as present stops the check and the warning from repeating
            // every frame, and lets the view open with the picture already there.
            azv_paper.file[i] = want;
            continue;
        }
        azv_paper.file[i] = want;
        azv_paper.handle[i] = FileLoadReqEE(want, tim2, 5);
        if (azv_paper.handle[i] < 0) azv_paper.handle[i] = -1;
    }
    if (in_place)
        azv_paper.alpha = uint8_t(azv_paper.alpha + 16 > 128 ? 128 : azv_paper.alpha + 16);
    else
        azv_paper.alpha = uint8_t(azv_paper.alpha < 32 ? 0 : azv_paper.alpha - 32);
    return in_place;
}

// Returns 0 until the papers are in place, then starts the opening animation once. The label
// depends on the side: B for side 0, A for the other.
int AlbumZoomViewIn() {
    if (!AlbumZoomViewPapersStep(AlbumInfoGetKind(Side()))) return 0;
    if (ZoomHandle() >= 0) {
        BpPlayLabel(ZoomHandle(), Side() == 0 ? "kakudaiB_in" : "kakudaiA_in");
        B2dSetHookList(ZoomHandle(), kZoomHooks);
    }
    AlbumDispCtrlInit();
    MarksUpdate();
    return 1;
}

// Keeps stepping the papers so their fade-in continues during the opening animation. No layout or
// no part counts as finished.
int AlbumZoomViewIsInEnd() {
    AlbumZoomViewPapersStep(AlbumInfoGetKind(Side()));
    if (ZoomHandle() < 0) return 1;
    const B2D_PART* part = B2dCtlGetLongestPart(ZoomHandle());
    return part == nullptr || !B2dPartIsPlaying(part) ? 1 : 0;
}

void AlbumZoomViewUpdate() {
    AlbumViewUpdatePages(0, 0);
    MarksUpdate();
}

// The first call starts the closing animation and later calls wait for it. The static flag is
// cleared only at the end, so keep calling until it returns 1, or the next closing would skip its
// animation.
int AlbumZoomViewOut() {
    static int started = 0;
    if (ZoomHandle() < 0) return 1;
    if (!started) {
        BpPlayLabel(ZoomHandle(), Side() == 0 ? "kakudaiB_out" : "kakudaiA_out");
        started = 1;
        return 0;
    }
    const B2D_PART* part = B2dCtlGetLongestPart(ZoomHandle());
    if (part != nullptr && B2dPartIsPlaying(part)) return 0;
    started = 0;
    return 1;
}

// Reads still running write into the layout's textures, so they are cancelled before their handles
// are forgotten.
void AlbumZoomViewRelease() {
    for (int i = 0; i < 2; ++i)
        if (azv_paper.handle[i] >= 0) FileLoadCancel(azv_paper.handle[i], nullptr, nullptr);
    AlbumZoomViewInit();
}

// Same polling as AlbumZoomViewOut, on layout 3. Opening and closing share the one flag, so one
// must run to its end before the other begins.
int AlbumZoomViewPlaySort(int on) {
    static int started = 0;
    const int h = AlbumViewLayoutHandle(3);
    if (h < 0) return 1;
    if (!started) {
        BpPlayLabel(h, on ? "kakudai_sorton" : "kakudai_sortoff");
        started = 1;
        return 0;
    }
    const B2D_PART* part = B2dCtlGetLongestPart(h);
    if (part != nullptr && B2dPartIsPlaying(part)) return 0;
    started = 0;
    return 1;
}

// ---- Album_Zoom ------------------------------------------------------------------

int init_Album_Zoom() {
    // Step 0 resets the papers, step 1 waits for them and starts the animation, and the last step
    // waits for it to end.
    GPHASE_NODE* n = GPhaseLeaf();
    switch (n->step) {
    case 0:
        AlbumZoomViewInit();
        n->step = 1;
        return 0;
    case 1:
        if (AlbumZoomViewIn()) n->step = 2;
        return 0;
    default:
        if (!AlbumZoomViewIsInEnd()) return 0;
        // Drops any erase left over from an earlier visit before the first frame of the view.
        azv.erase_pending = 0;
        return 1;
    }
}

void pre_Album_Zoom() {}
void after_Album_Zoom() {}

int one_Album_Zoom() {
    AlbumZoomViewUpdate();
    // Only the erase question sets erase_pending, so the cursor value left by the protected notice
    // erases nothing. Answer 0 is yes.
    if (azv.erase_pending) {
        if (azv.kind == 0) AlbumEditEraseExec();
        azv.erase_pending = 0;
    }
    // The page cursors are held still while the zoom view runs; the menu, sort and confirm paths
    // each let them go again.
    AlbumViewPageCsrFreeze(0, 1);
    AlbumViewPageCsrFreeze(1, 1);
    // The chain takes one input a frame, with cursor movement ahead of the buttons. A move updates
    // both the page's slot and the enlarged photo.
    if (AlbumEditCsrUpdate(1)) {
        AlbumViewSelectSlot(album_sel.edit_side, album_sel.edit_photo);
        AlbumDispSetPhoto(Side(), Photo());
    } else if (Trg(kPadCircle)) {
        // 1 opens the question, a negative result opens the protected notice, and 0 does nothing.
        const int r = AlbumEditEraseReq();
        if (r == 1) {
            azv.erase_pending = 1;
            azv.kind = 1;
            azv.msg = 24;
            Next(ALBUM_PH_ZOOM_CONFIRM, 1);
        } else if (r < 0) {
            azv.kind = 2;
            azv.msg = 54;
            Next(ALBUM_PH_ZOOM_CONFIRM, 1);
        }
    } else if (Trg(int(pad_key[0]))) {
        if (AlbumPhotoProtectToggle(Side(), Photo())) Se(5);
    } else if (Trg(int(pad_key[1]))) {
        Se(1);
        Next(ALBUM_PH_MENU, 0);
        AlbumViewPageCsrFreeze(0, 0);
        AlbumViewPageCsrFreeze(1, 0);
    } else if (Trg(kPadSquare)) {
        Se(3);
        Next(ALBUM_PH_ZOOM_SORT, 0);
    }
    return 1;
}

int end_Album_Zoom() {
    // The papers are released only after the closing animation, which still shows them.
    if (!AlbumZoomViewOut()) return 0;
    AlbumZoomViewRelease();
    return 1;
}

// ---- Album_ZoomSort --------------------------------------------------------------

int init_Album_ZoomSort() {
    GPHASE_NODE* n = GPhaseLeaf();
    AlbumViewPageCsrFreeze(0, 0);
    AlbumViewPageCsrFreeze(1, 0);
    // This init is called again until the sort rows have opened, so the timer serves as a flag to
    // set up the keys just once.
    if (n->timer == 0) {
        n->timer = 1;
        // Bits 0 to 2 enable the three sort keys. An album without photos enables none, and key
        // 255, no key, hides the cursor as -1.
        azv.key_mask = AlbumGetPhotoNum(Side()) > 0 ? 7 : 0;
        AlbumKeyCsrInit(ALBUM_CSR_ZOOM_SORT, azv.key_mask);
        const int key = AlbumKeyCsrGetKey();
        AlbumViewSortCsrSet(key == 255 ? -1 : key);
        AlbumViewSortRowSetRgb(azv.key_mask);
    }
    return AlbumZoomViewPlaySort(1);
}

void pre_Album_ZoomSort() {}
void after_Album_ZoomSort() {}

int one_Album_ZoomSort() {
    if (AlbumKeyCsrUpdate(ALBUM_CSR_ZOOM_SORT)) {
        AlbumViewSortCsrSet(AlbumKeyCsrGetKey());
    } else if (Trg(int(pad_key[1]))) {
        Se(1);
        Next(ALBUM_PH_ZOOM, 0);
    } else if (Trg(int(pad_key[0]))) {
        const int key = AlbumKeyCsrGetKey();
        if (key == 255) {
            Se(2);
        } else {
            Se(3);
            // After a sort the current slot may hold another photo, so the marks are refreshed at
            // once.
            if (AlbumEditSort(key)) AlbumZoomViewUpdate();
        }
    }
    return 1;
}

int end_Album_ZoomSort() {
    // The key cursor is released only once the rows have closed.
    if (!AlbumZoomViewPlaySort(0)) return 0;
    AlbumKeyCsrRelease(ALBUM_CSR_ZOOM_SORT);
    AlbumViewSortCsrSet(-1);
    return 1;
}

// ---- Album_ZoomConfirm -----------------------------------------------------------

int init_Album_ZoomConfirm() {
    azv_conf_ret = GetGPhaseCtrl()->current;
    AlbumViewPageCsrFreeze(0, 0);
    AlbumViewPageCsrFreeze(1, 0);
    // Kind 2 shows the notice; otherwise the erase question opens with a different window.
    if (azv.kind == 2) {
        LayoutMsgSet(89, 54);
        LayoutMsgSetType(2);
        azv.window = LayoutAnimStart(3, 0);
    } else {
        Anim2dMsgSet(89, 24);
        Anim2dMsgSetMode(1, azv.kind);
        azv.window = LayoutAnimStart(5, 0);
    }
    LayoutMsgSetArg(1);
    return 1;
}

// A frame steps the windows once: the question leaves them to the frame
// that runs them (the start menu's, when the album is linked from the
// mission save page, else the phase controller's after the chain). Stepped
// twice, a window without its layout is closed and free again before the
// question looks.
int one_Album_ZoomConfirm() {
    // Waits for the window to reach state 4. A negative window, none opened, does not wait.
    if (azv.window >= 0 && LayoutAnimGetState(azv.window) != 4) return 1;
    // The answer replaces the window kind. It is read here because end_Album_ZoomConfirm resets
    // the window.
    azv.kind = uint8_t(Anim2dMsgGetCsr(azv.window));
    Next(azv_conf_ret, 0);
    AlbumViewSetFadeLayer(azv_conf_ret);
    return 1;
}

int end_Album_ZoomConfirm() {
    if (azv.window >= 0) LayoutAnimReset(azv.window);
    // Marks the window as gone, so a second call does not reset it again.
    azv.window = -1;
    return 1;
}
