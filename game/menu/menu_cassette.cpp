// The cassette player (phase 46 and the tape-scene event command).
#include "game/menu/menu_cassette.h"

#include <algorithm>
#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/bp_obj.h"
#include "game/2d/fade.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame.h"
#include "game/ingame/item.h"
#include "game/ingame/pause.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/sound/subtitle.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_menu_mouse.h"

// Runs the tape scene as two nested state machines over the shared cassette_wrk.
// one_Story_Cassette steps through the fades, the seating and the teardown, and in step 4 calls
// CassetteMenuCtrl and then CassetteLayoutMain each frame. The first reads input and sets a
// request state such as ASK or LEAVE; the second carries it out and moves on to the state that
// follows. A cursor row indexes cassette_wrk.list, whose entries index this table and
// cassette_heard, so a row, a tape number and an item number are three different things.
// init_Story_Cassette and end_Story_Cassette must stay paired around the scene.
const CASSETTE_TBL cassette_tbl[CASSETTE_TBL_NUM] = {
    {53, -1, 1}, {54, -1, 0}, {55, -1, 2}, {56, -1, 3}, {57, -1, 4}, {58, -1, 5}, {59, -1, 6},
};
// Indexed by tape number. CassetteHeardSaveGet hands the raw array over as save data, so
// reordering cassette_tbl would attach saved flags to other tapes.
int32_t cassette_heard[CASSETTE_TBL_NUM];
// The values are positional: ret_phase and win start at -1, and a field inserted in the middle of
// CASSETTE_WRK shifts all those after it.
CASSETTE_WRK cassette_wrk = {0, -1, 0, 0, CASSETTE_CSR, 0, nullptr, 0, -1, {0, 0, 0, 0}};

namespace {

constexpr int kCassettePhase = 46;
constexpr int kCassetteLayout = 4605;
constexpr int kCassetteItemCsr = 1051;
constexpr int kCassetteItemRows = 1057;
constexpr int kCassetteRowStep = 35;
constexpr int kCassetteHelpGroup = 85;
constexpr int kCassetteNameGroup = 86;
constexpr int kCassetteMsgGroup = 109;
constexpr int kCassetteSubTitleCategory = 3;
constexpr int kCassetteSeatAnim = 176;
constexpr uint64_t kCassetteSeated = 4;  // the player's flag while the scene runs
constexpr uint32_t kCassetteSeMove = 0x1A9B0000;
constexpr uint32_t kCassetteSeCancel = 0x1A9B0001;
constexpr uint32_t kCassetteSePage = 0x1A9B0005;
// Both init_Story_Cassette and end_Story_Cassette loop over this one array, which keeps each
// lock's increments and decrements balanced.
const int kCassetteLocks[4] = {3, 15, 17, 18};

const float kCassetteCamPos[4] = {200.43f, -63.06f, 91.57f, 1.0f};
const float kCassetteCamTarget[4] = {111.88f, -73.66f, 62.94f, 1.0f};
constexpr float kCassetteCamFov = 0.76f;
// x, y, z and facing in degrees, the same layout as cassette_wrk.saved, since both go to
// PlyrCameraPlyrPlace.
const float kCassetteSeat[4] = {181.81f, -50.0f, 93.026f, 5.0f};
float cassette_voice_pos[4] = {154.8f, -66.7f, 74.6f, 1.0f};

const BP_OBJ_SCROLL_DEF cassette_scroll_def = {1068, 1071, 1072, 1073, 1065};
const BP_OBJ_SCROLL_ARROWS cassette_scroll_arrows = {1064, 1076, 1066, 1077};
const B2D_ITEM_HOOK cassette_rows_hook = {CassetteRowHook};

// Owned here: made by CassetteLayoutCreate, deleted and set back to null by CassetteLayoutRelease.
// Code that runs per frame checks it for null.
BP_OBJ* cassette_obj = nullptr;

// Masked to 16 bits to match the width of pad_wrk[0].pressed. In this scene action 0 confirms and
// action 1 cancels.
uint32_t CassetteKey(int action) { return pad_key[action] & 0xFFFF; }
bool CassetteTrg(int action, uint32_t se) { return CheckPadTrgPlaySe(int(CassetteKey(action)), int(se), 0) != 0; }

bool CassetteTapeOk(int tape) { return tape >= 0 && tape < CASSETTE_TBL_NUM; }

// The tape of the list row under the cursor, -1 none.
int CassetteCsrTape() {
    // The cursor is set up only when there are tapes, so it must not be read while list_num is 0.
    const int row = cassette_wrk.list_num > 0 ? MenuCsrGetPos(cassette_wrk.csr) : -1;
    return row >= 0 && row < cassette_wrk.list_num ? cassette_wrk.list[row] : -1;
}

// Gives the item's name number, or -1 for a bad tape or item. CassetteHelpSet and CassetteRowHook
// use the same number in two message groups, one for the description and one for the name.
int CassetteItemName(int tape) {
    const int item = CassetteTblGetItem(tape);
    return item >= 0 && item < ITEM_NUM ? item_dat[item].name : -1;
}

// Leaving: the help window takes the cancel press as its confirmation.
void CassetteLeave() {
    // The cancel bit is swapped for the confirm bit before LayoutAnimMain is called, so that the
    // call already sees the changed press.
    pad_wrk[0].pressed = uint16_t((pad_wrk[0].pressed & ~CassetteKey(1)) | CassetteKey(0));
    LayoutAnimMain();
    cassette_wrk.state = CASSETTE_LIST_LEAVE;
}

// The help window, kept open while the list is up: closed with its layout
// released, the stick setting it switched on restored and its keep-open
// cleared for the next message.
void CassetteCloseWindow() {
    // The -1 check and reset make a second call harmless: the LEAVE state closes the window first
    // and CassetteLayoutRelease calls this again.
    if (cassette_wrk.win != -1) LayoutAnimCloseNow(cassette_wrk.win);
    cassette_wrk.win = -1;
}

}  // namespace

// --- Heard flags and the table ------------------------------------------------

void CassetteInit() {}

void CassetteHeardClear() { std::memset(cassette_heard, 0, sizeof(cassette_heard)); }

// Gives out the live array, not a copy: 7 flags of 4 bytes, 28 bytes in all. Writing through the
// pointer changes the flags directly, and out must not be null.
int CassetteHeardSaveGet(void** out) {
    *out = cassette_heard;
    return int(sizeof(cassette_heard));
}

int CassetteGetState(int tape) { return CassetteTapeOk(tape) ? cassette_heard[tape] : 0; }

// A tape outside the table is ignored; CassettePlayIsEnd relies on this when its row is invalid
// and it passes -1.
void CassetteSetHeard(int tape) {
    if (CassetteTapeOk(tape)) cassette_heard[tape] = 1;
}

// Counts from the inventory itself, so it works without CassetteListCreate having run. A tape held
// more than once counts as one.
int CassetteGetHaveNum() {
    int n = 0;
    for (const CASSETTE_TBL& row : cassette_tbl) {
        const int16_t* count = ItemGetCnt(row.item);
        if (count != nullptr && *count > 0) ++n;
    }
    return n;
}

// With run_mode at 1 the scene also runs the in-game frame itself and asks for the return phase
// when it finishes.
void CassetteMenuReq() {
    cassette_wrk.run_mode = 1;
    GPhaseCtrlRequest(kCassettePhase, 0);
}

int CassetteTblGetNum() { return CASSETTE_TBL_NUM; }
int CassetteTblGetItem(int tape) { return CassetteTapeOk(tape) ? cassette_tbl[tape].item : -1; }
int CassetteTblGetEndMsg(int tape) { return CassetteTapeOk(tape) ? cassette_tbl[tape].end_msg : -1; }
int CassetteTblGetSubTitle(int tape) { return CassetteTapeOk(tape) ? cassette_tbl[tape].subtitle : -1; }

// --- The list of tapes held ---------------------------------------------------

int CassetteListCreate() {
    CassetteListRelease();
    int8_t tapes[CASSETTE_TBL_NUM];
    int n = 0;
    for (int tape = 0; tape < CASSETTE_TBL_NUM; ++tape) {
        const int16_t* count = ItemGetCnt(cassette_tbl[tape].item);
        if (count != nullptr && *count > 0) tapes[n++] = int8_t(tape);
    }
    if (n == 0) return 0;
    cassette_wrk.list = static_cast<int8_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), CASSETTE_TBL_NUM * 4));
    if (cassette_wrk.list == nullptr) return 0;
    std::copy(tapes, tapes + n, cassette_wrk.list);
    return cassette_wrk.list_num = n;
}

void CassetteListRelease() {
    if (cassette_wrk.list) heapCtrlFree(GetSystemHeapWrkP(), cassette_wrk.list);
    cassette_wrk.list = nullptr;
    cassette_wrk.list_num = 0;
}

// The pointer still belongs to this module: the next CassetteListCreate or CassetteListRelease
// frees it. It is null when the list is empty, and count may be null.
const int8_t* CassetteGetList(int* count) {
    if (count) *count = cassette_wrk.list_num;
    return cassette_wrk.list;
}

int CassetteGetNum() { return cassette_wrk.list_num; }

// --- Playback -----------------------------------------------------------------

void CassettePlay(int row) {
    if (row < 0 || row >= cassette_wrk.list_num) return;
    SubTitleReq3D(kCassetteSubTitleCategory, CassetteTblGetSubTitle(cassette_wrk.list[row]), cassette_voice_pos);
}

// Polled each frame during playback, and it also records the tape as heard. Reaching the end_msg
// line marks the tape early but still returns 0, so the recording plays on until the subtitle
// ends.
int CassettePlayIsEnd(int row) {
    const int tape = row >= 0 && row < cassette_wrk.list_num ? cassette_wrk.list[row] : -1;
    if (SubTitleIsEnd()) {
        CassetteSetHeard(tape);
        return 1;
    }
    const int end_msg = CassetteTblGetEndMsg(tape);
    if (end_msg != -1 && SubTitleGetMsgId() == end_msg) CassetteSetHeard(tape);
    return 0;
}

void CassetteSubTitleStop() { SubTitleStop(); }

// --- The list's menu ----------------------------------------------------------

void CassetteMenuInit(int csr) {
    cassette_wrk.state = CASSETTE_LIST_OPEN;
    cassette_wrk.csr = csr;
    if (CassetteListCreate() > 0) {
        MenuCsrInit(csr, 1, cassette_wrk.list_num, 0);
        MenuCsrSetViewY(csr, CASSETTE_ROWS, 0);
        pad_wrk[0].stick_as_dpad = 1;
    }
}

void CassetteMenuTerm(int csr) {
    // Tested before CassetteListRelease sets list_num to 0. Afterwards a second call does nothing,
    // so the cursor is not released twice.
    if (cassette_wrk.list_num > 0) {
        CassetteListRelease();
        MenuCsrRelease(csr);
        pad_wrk[0].stick_as_dpad = 0;
    }
}

// Reads input in CHOOSE, ASKING and PLAYING only; presses made during the other states, such as
// the opening and closing animations, are not acted on. Returns 1 once CassetteLayoutMain has
// reached DONE.
int CassetteMenuCtrl(int csr) {
    const bool tapes = cassette_wrk.list_num > 0;
    switch (cassette_wrk.state) {
        case CASSETTE_LIST_CHOOSE:
            // Cancel is the only way out with no tape: the list has no row.
            if (!tapes) {
                if (CassetteTrg(1, kCassetteSeCancel)) CassetteLeave();
                break;
            }
            if (cassette_obj) MenuMouseCsrObjId(csr, cassette_obj, kCassetteItemCsr);
            MenuCsrUpdate(csr, 0);
            // A frame in which the cursor moved ends here, so a confirm in that same frame is not
            // read for the new row.
            if (MenuCsrIsMovedSe(csr, int(kCassetteSeMove))) break;
            if (cassette_wrk.list_num > CASSETTE_ROWS && CheckPadRptPlaySe(int(CassetteKey(16)), -1, 0)) {
                MenuCsrPagePrevY(csr);
                SndSePlayStd(kCassetteSePage);
            } else if (cassette_wrk.list_num > CASSETTE_ROWS && CheckPadTrgPlaySe(int(CassetteKey(17)), -1, 0)) {
                MenuCsrPageNextY(csr);
                SndSePlayStd(kCassetteSePage);
            } else if (CassetteTrg(1, kCassetteSeCancel)) {
                CassetteLeave();
            } else if (CassetteTrg(0, uint32_t(-1))) {
                cassette_wrk.state = CASSETTE_LIST_ASK;
            }
            break;
        case CASSETTE_LIST_ASKING:
            if (CassetteTrg(1, uint32_t(-1))) {
                cassette_wrk.state = CASSETTE_LIST_BACK;
            } else if (CassetteTrg(0, uint32_t(-1))) {
                // Answer 0 plays the tape; any other answer goes back to the list, as cancel does.
                if (Anim2dMsgGetCsr(cassette_wrk.win) != 0) {
                    cassette_wrk.state = CASSETTE_LIST_BACK;
                } else {
                    // The voice is requested before the list animates out. The cursor is updated
                    // only in CHOOSE, so the row read again in PLAYING is still the one started
                    // here.
                    CassettePlay(MenuCsrGetPos(csr));
                    cassette_wrk.state = CASSETTE_LIST_TO_PLAY;
                }
            }
            break;
        case CASSETTE_LIST_PLAYING: {
            // A click is turned into a confirm press, so the check below handles both the same
            // way.
            if (Vantor_MenuMouseClicked()) pad_wrk[0].pressed = uint16_t(pad_wrk[0].pressed | CassetteKey(0));
            if (CassetteTrg(0, uint32_t(-1)) || CassetteTrg(1, uint32_t(-1))) {
                CassetteSubTitleStop();
                cassette_wrk.state = CASSETTE_LIST_REOPEN;
            }
            if (CassettePlayIsEnd(MenuCsrGetPos(csr))) cassette_wrk.state = CASSETTE_LIST_REOPEN;
            break;
        }
        default:
            break;
    }
    return cassette_wrk.state == CASSETTE_LIST_DONE ? 1 : 0;
}

// --- The list's display -------------------------------------------------------

void CassetteLayoutCreate(int csr) {
    cassette_wrk.csr = csr;
    cassette_wrk.win = -1;
    CassetteBgAlphaInit();
    delete cassette_obj;
    cassette_obj = new BP_OBJ(kCassetteLayout);
}

// The cursor and scroll bar are taken off and the layout released before the object is deleted. It
// can be called again, since the window slot and the object pointer are both reset.
void CassetteLayoutRelease() {
    CassetteCloseWindow();
    if (cassette_obj) {
        cassette_obj->FreeCsr();
        cassette_obj->DelScrollBar();
        cassette_obj->Release();
    }
    delete cassette_obj;
    cassette_obj = nullptr;
}

void CassetteBgAlphaInit() { cassette_wrk.bg_alpha = 0; }

// Adds 4 per call and stops at 32, so from 0 the eighth call is the first to return true.
bool CassetteBgFadeIn() {
    cassette_wrk.bg_alpha = std::min(cassette_wrk.bg_alpha + 4, 32);
    return cassette_wrk.bg_alpha >= 32;
}

bool CassetteBgFadeOut() {
    cassette_wrk.bg_alpha = std::max(cassette_wrk.bg_alpha - 4, 0);
    return cassette_wrk.bg_alpha == 0;
}

void CassetteBgDraw() { DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 0, 0, 0, 0, uint8_t(cassette_wrk.bg_alpha)); }

// Called every frame in CHOOSE, which is how the text follows the cursor. A tape without a valid
// name number sets message -1, -1.
void CassetteHelpSet() {
    if (cassette_wrk.list_num <= 0) {
        Anim2dMsgSet(kCassetteMsgGroup, 1);
        return;
    }
    const int name = CassetteItemName(CassetteCsrTape());
    if (name < 0)
        Anim2dMsgSet(-1, -1);
    else
        Anim2dMsgSet(kCassetteHelpGroup, name);
}

// Switches the one help window between the play question, whose answer CassetteMenuCtrl reads with
// Anim2dMsgGetCsr, and the plain description. The type is set before the message in both cases.
void CassetteHelpMode(int question) {
    if (question) {
        Anim2dMsgSetType(1);
        Anim2dMsgSet(kCassetteMsgGroup, 0);
    } else {
        Anim2dMsgSetType(2);
        CassetteHelpSet();
    }
}

// Draws the tape names at the position of the layout item it is hooked to, 35 units apart: the
// third visible row lands at y + 70. Taking the item's alpha as well lets the names fade with the
// layout. Once the list is released list_num is 0 and nothing is drawn.
int CassetteRowHook(const B2D_HOOK_ARGS*) {
    const B2D_ITEM* item = B2dGetDrawItem();
    if (cassette_wrk.list_num <= 0 || item == nullptr) return 0;
    const int x = B2dSprGetPartData(item, B2D_PART_X);
    const int y = B2dSprGetPartData(item, B2D_PART_Y);
    const int alpha = B2dSprGetPartData(item, B2D_PART_ALPHA);
    const int top = MenuCsrGetTopY(cassette_wrk.csr);
    const int cur = MenuCsrGetPos(cassette_wrk.csr);
    for (int i = 0; i < CASSETTE_ROWS && top + i < cassette_wrk.list_num; ++i) {
        const uint8_t* text = GetMsgDataAddr(kCassetteNameGroup, CassetteItemName(cassette_wrk.list[top + i]));
        if (text == nullptr) continue;
        if (top + i == cur)
            SetCurColorRGB(183, 222, 226);
        else
            SetCurColorRGB(90, 153, 160);
        PrintMsg_ArrangeOneLine(text, x, y + kCassetteRowStep * i, 45, alpha, 0, 160, 0, 0);
    }
    SetDefaultGsDrawState();
    return 0;
}

// Does the display half of each state. Since it runs after CassetteMenuCtrl, a request is taken up
// in the same frame: ASK becomes ASKING, BACK becomes CHOOSE, REOPEN becomes IN. TO_PLAY and LEAVE
// last until the closing animation is done.
void CassetteLayoutMain() {
    CassetteBgDraw();
    const int csr = cassette_wrk.csr;
    const bool tapes = cassette_wrk.list_num > 0;
    // A numeric range, so the order of the enum matters: states 2 to 8 have the list on screen,
    // while PLAYING and those after it are left out.
    if (cassette_obj && cassette_wrk.state >= CASSETTE_LIST_IN && cassette_wrk.state <= CASSETTE_LIST_LEAVE) {
        cassette_obj->SetCsrPos(kCassetteItemCsr, 0, tapes ? MenuCsrGetPosY(csr) : 0);
        if (tapes) {
            const BP_OBJ_SCROLL_POS pos = {int16_t(MenuCsrGetTopY(csr)), int16_t(MenuCsrGetPos(csr)),
                                           int16_t(cassette_wrk.list_num), CASSETTE_ROWS};
            cassette_obj->DrawScrollBar(&pos, &cassette_scroll_arrows);
        }
    }
    capCtl* fade = GetCmnFadeLayer();
    fade->Update();
    switch (cassette_wrk.state) {
        case CASSETTE_LIST_OPEN:
            cassette_wrk.win = LayoutAnimStart(5, 0);
            LayoutMsgSetKeepOpen(1);
            if (cassette_wrk.win != -1) {
                LayoutAnimSetFlag(cassette_wrk.win, 4);
                LayoutAnimSetAlpha(cassette_wrk.win, 0);
            }
            CassetteHelpMode(0);
            cassette_wrk.state = CASSETTE_LIST_LOADING;
            [[fallthrough]];
        case CASSETTE_LIST_LOADING: {
            const bool loaded = cassette_obj && cassette_obj->Load();
            // The veil grows by 4 a frame while the layout loads. From 0 the seventh frame reaches
            // 28, passes the next test and is set to 32, where it stays for as long as loading
            // takes.
            if (cassette_wrk.bg_alpha <= 28) cassette_wrk.bg_alpha += 4;
            if (cassette_wrk.bg_alpha <= 27) break;
            cassette_wrk.bg_alpha = 32;
            const bool window = !LayoutAnimIsLoading(cassette_wrk.win);
            // Window and layout must both be ready, because the steps below look up items in the
            // loaded layout and attach the row hook, cursor and scroll bar to it.
            if (!window || !loaded) break;
            cassette_obj->In("in");
            const int handle = cassette_obj->GetHandle();
            if (B2D_ITEM* rows = B2dCtlFindItem(handle, kCassetteItemRows)) B2dCtlSetItemHook(rows, &cassette_rows_hook);
            cassette_obj->AddCsr(kCassetteItemCsr, 0, kCassetteRowStep, 0);
            cassette_obj->SetCsrPos(kCassetteItemCsr, 0, tapes ? MenuCsrGetPosY(csr) : 0);
            cassette_obj->AddScrollBar(&cassette_scroll_def);
            if (tapes) {
                const BP_OBJ_SCROLL_POS pos = {int16_t(MenuCsrGetTopY(csr)), int16_t(MenuCsrGetPos(csr)),
                                               int16_t(cassette_wrk.list_num), CASSETTE_ROWS};
                cassette_obj->DrawScrollBar(&pos, &cassette_scroll_arrows);
            }
            fade->ShowFadeIn(22, 30);
            if (cassette_wrk.win != -1) LayoutAnimSetAlphaItemById(cassette_wrk.win, handle, kCassetteItemCsr);
            CassetteHelpSet();
            cassette_wrk.state = CASSETTE_LIST_IN;
            break;
        }
        case CASSETTE_LIST_IN:
            if (cassette_obj && cassette_obj->IsInEnd()) {
                cassette_wrk.state = CASSETTE_LIST_CHOOSE;
                CassetteHelpSet();
            }
            break;
        case CASSETTE_LIST_CHOOSE:
            CassetteHelpSet();
            break;
        case CASSETTE_LIST_ASK:
            CassetteHelpMode(1);
            cassette_wrk.state = CASSETTE_LIST_ASKING;
            break;
        case CASSETTE_LIST_BACK:
            CassetteHelpMode(0);
            cassette_wrk.state = CASSETTE_LIST_CHOOSE;
            break;
        case CASSETTE_LIST_TO_PLAY:
            // TO_PLAY can last many frames. Testing for BP_OBJ_OPEN before calling Out keeps the
            // fade request to the time when the object is still open.
            if (cassette_obj && cassette_obj->state == BP_OBJ_OPEN) fade->Switch(17, 30);
            // A missing object counts as already closed, so the state cannot hang here.
            if (cassette_obj == nullptr || cassette_obj->Out("out")) {
                CassetteHelpMode(0);
                cassette_wrk.state = CASSETTE_LIST_PLAYING;
            }
            break;
        // Reached when playback ends or is stopped. It goes back to IN rather than LOADING, as the
        // layout is still loaded and its hook, cursor and scroll bar are still attached.
        case CASSETTE_LIST_REOPEN:
            fade->Switch(22, 30);
            if (cassette_obj) cassette_obj->In("in");
            CassetteHelpMode(0);
            cassette_wrk.state = CASSETTE_LIST_IN;
            break;
        case CASSETTE_LIST_LEAVE:
            if (cassette_obj && cassette_obj->state == BP_OBJ_OPEN) fade->Hide(30);
            if (cassette_obj == nullptr || cassette_obj->Out("out")) {
                CassetteCloseWindow();
                cassette_wrk.state = CASSETTE_LIST_FADE_OUT;
            }
            break;
        case CASSETTE_LIST_FADE_OUT:
            // Going down from 32, the seventh frame reaches 4, which is cut to 0 and ends the
            // list.
            cassette_wrk.bg_alpha -= 4;
            if (cassette_wrk.bg_alpha <= 4) {
                cassette_wrk.bg_alpha = 0;
                cassette_wrk.state = CASSETTE_LIST_DONE;
            }
            break;
        default:
            break;
    }
}

// --- The scene ----------------------------------------------------------------

int init_Story_Cassette() {
    for (int lock : kCassetteLocks) LockTblInc(lock);
    if (PLYR_WRK* p = PlyrGetCurWrk()) p->flags |= kCassetteSeated;
    // Set up by the phase controller, the scene runs as phase 46 however
    // the phase was asked for (the tape event runs it inside the event
    // instead, under the play phase).
    const GPHASE_NODE* leaf = GPhaseLeaf();
    if (leaf && leaf->phase == kCassettePhase && leaf->state == GPHASE_STATE_INIT) cassette_wrk.run_mode = 1;
    // Remembered for step 7, which requests this phase again when the scene is over.
    if (cassette_wrk.run_mode == 1) cassette_wrk.ret_phase = GetGPhaseCtrl()->current;
    cassette_wrk.step = 0;
    return 1;
}

// Advances as far as it can in one call: a finished step falls into the next, and a waiting one
// returns 0. The step number is stored before each fall-through so that the next call resumes at
// the right place. It returns 1 when the scene is done, and also for a pause, which leaves the
// step untouched.
int one_Story_Cassette() {
    CASSETTE_WRK& w = cassette_wrk;
    if (w.run_mode == 1) {
        const int change = IngameMain(0);
        IngameDrawSub(0);
        // The in-game frame takes the pause button while no window is up
        // (the fades around the list): the pause runs under the scene,
        // which goes on where it stood.
        if (PauseTakeUnder(change)) return 1;
    }
    switch (w.step) {
        case 0:
            FadeOutReq(0, 0, 0, 16);
            w.step = 1;
            [[fallthrough]];
        case 1:
            if (GetFadeState() != 1) return 0;
            w.step = 2;
            [[fallthrough]];
        case 2: {
            FadeInReq(0, 0, 0, 16);
            PlyrCameraEvCamSet(kCassetteCamFov, 0.0f, kCassetteCamPos, kCassetteCamTarget);
            // The player's place has to be saved before PlyrCameraPlyrPlace moves them to the
            // seat. rot[1] is in radians and is stored in degrees: 3.14159265 becomes 180.
            if (PLYR_WRK* p = PlyrGetCurWrk()) {
                w.saved[0] = p->pos[0];
                w.saved[1] = p->pos[1];
                w.saved[2] = p->pos[2];
                w.saved[3] = 180.0f * p->rot[1] / 3.14159265f;
            }
            PlyrCameraPlyrPlace(kCassetteSeat, kCassetteSeatAnim);
            w.step = 3;
            [[fallthrough]];
        }
        case 3:
            if (GetFadeState() != 1) return 0;
            CassetteMenuInit(CASSETTE_CSR);
            CassetteLayoutCreate(CASSETTE_CSR);
            w.step = 4;
            [[fallthrough]];
        case 4:
            // Input comes before display. On the frame that finds the list done, the display is
            // skipped and teardown starts at once.
            if (CassetteMenuCtrl(CASSETTE_CSR) == 0) {
                CassetteLayoutMain();
                return 0;
            }
            w.step = 5;
            [[fallthrough]];
        case 5:
            CassetteMenuTerm(CASSETTE_CSR);
            GetCmnFadeLayer()->Term();
            CassetteLayoutRelease();
            FadeOutReq(0, 0, 0, 16);
            w.step = 6;
            [[fallthrough]];
        case 6:
            if (GetFadeState() != 1) return 0;
            FadeInReq(0, 0, 0, 16);
            // Undoes step 2 once the fade-out has finished: the event camera ends and the player
            // returns to the saved place and facing.
            PlyrCameraEvCamEnd();
            PlyrCameraPlyrPlace(w.saved, 0);
            w.step = 7;
            [[fallthrough]];
        case 7:
            if (GetFadeState() != 1) return 0;
            // Only when run as its own phase; inside the tape event the phase is left alone.
            if (w.run_mode == 1) GPhaseCtrlRequest(int16_t(w.ret_phase), 0);
            w.step = 8;
            [[fallthrough]];
        default:
            return 1;
    }
}

// Mirrors init_Story_Cassette. Clearing run_mode matters for the next run: left at 1, a scene
// started by the event would run the in-game frame and request a phase change.
int end_Story_Cassette() {
    for (int lock : kCassetteLocks) LockTblDec(lock);
    if (PLYR_WRK* p = PlyrGetCurWrk()) p->flags &= ~kCassetteSeated;
    cassette_wrk.run_mode = 0;
    return 1;
}
