// Phases 75 (stone puzzle) and its sub-phases 100 pedestal, 101 stone, 102
// take off, 103 listen with 116 solved and 117 a stone's voice.
#include "game/menu/puzzle_sizume.h"

#include "game/2d/B2dHit.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/common/cap_ctl.h"
#include "game/common/window_msg.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

constexpr int kStoneGroup = 120;
constexpr int kDaiza = 100, kStone = 101, kRemove = 102, kPlay = 103, kPlayClear = 116, kPlayWrong = 117;
constexpr uint32_t kSePlaced = 0x1BD10000;

void SizumeGuide(int number) {
    if (sizume_win != nullptr) sizume_win->StartMsg(kStoneGroup, number, 0);
}

// Picks the layout item that the window is tied to for its alpha; a null name drops the tie.
void SizumeAlphaFrom(const char* name) {
    if (sizume_win == nullptr) return;
    if (name == nullptr) sizume_win->SetAlphaItem(nullptr);
    else sizume_win->SetAlphaItemByName(PuzzleLayout(), name);
}

// A click anywhere, or a new press of decide or cancel.
bool SizumeListenDone(SIZUME_BOARD* b) {
    Vantor_MenuMouseConfirm();
    // A voice that has ended or never started counts as done, so a voice without a usable file
    // does not hold up the phase.
    if (!b->IsPlaying()) return true;
    return PuzzleTrg(pad_key[0] | pad_key[1]);
}

}  // namespace

// Opens the puzzle's window in step 0, then returns 0 until both the layout's label and the window
// are ready. Deleting first keeps a window left from an earlier entry from leaking.
int init_Story_PzlSizume() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        delete sizume_win;
        sizume_win = new CWindowMsg;
        sizume_win->Open();
        node->step = 1;
        return 0;
    }
    if (!PuzzleLabelEnded() || !sizume_win->IsReady()) return 0;
    sizume_win->SetItem(-1, -1);
    return 1;
}

void pre_Story_PzlSizume() {}

int one_Story_PzlSizume() {
    PuzzleMsg(kStoneGroup, 9, 2, kDaiza, -1, -1, nullptr, sizume_win);
    return 1;
}

// The sub-phases neither step the window nor update the board's items, so both happen here.
void after_Story_PzlSizume() {
    LayoutAnimMain();
    if (sizume_win != nullptr) sizume_win->Main();
    SizumeDraw();
}

// Step 0 starts the closing label once, and the calls after it wait until that label has ended.
// The layout is released before the board is deleted, as its hooks read the board. The window
// pointer is cleared because the guide helpers and after_Story_PzlSizume test it.
int end_Story_PzlSizume() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        PuzzlePlayLabel("out");
        SizumeAlphaFrom("BG");
        node->step = 1;
    }
    if (!PuzzleLabelEnded()) return 0;
    const int layout = PuzzleLayout();
    if (layout >= 0) BpCtlRelease(layout);
    if (sizume_win != nullptr) sizume_win->Close();
    delete sizume_win;
    sizume_win = nullptr;
    GetCmnFadeLayer()->Term();
    SizumeBoardDelete();
    return 1;
}

// Phase 100: the pedestals.
int init_PzlSizume_Daiza() {
    SizumeGuide(10);
    return 1;
}

int one_PzlSizume_Daiza() {
    SIZUME_BOARD* b = sizume_board;
    if (b == nullptr) return 0;
    b->buttons_on = 1;
    GetCmnFadeLayer()->Term();
    const int layout = PuzzleLayout();
    static const int guide3[3] = {-1, 5, 4};
    static const int guide4[4] = {-1, 5, 6, 4};
    MenuMouseGuide(layout, "R cap_4", guide3, 3);
    MenuMouseGuide(layout, "R cap_1", guide4, 4);
    for (int i = 0; i < 4; ++i) {
        Vantor_MenuBox box;
        if (!Vantor_MenuMouseItemBox(layout, 1013 + i, &box)) continue;
        // Widens the item by 8 on each side and by 66 upwards, so that the space where the stone
        // stands also takes the mouse. A box at (100, 200) of 40 x 20 becomes (92, 134) of 56 x
        // 86, and its lower edge stays at 220.
        const Vantor_MenuBox grown{box.x - 8, box.y - 66, box.width + 16, box.height + 66};
        MenuMouseCsr(SIZUME_CSR_PEDESTAL, i, &grown);
    }
    MenuCsrUpdate(SIZUME_CSR_PEDESTAL, 0);
    // The cursor is copied to the board after the mouse and pad have moved it, because the drawing
    // hooks, Put and Take all use the board's copy.
    b->cursor = MenuCsrGetPos(SIZUME_CSR_PEDESTAL);
    // A frame in which the cursor moved ends here, so a button pressed in that same frame does not
    // act on the pedestal just reached.
    if (MenuCsrIsMovedSe(SIZUME_CSR_PEDESTAL, int(SND_SE_CURSOR))) return 0;
    // This decides what the buttons do: decide on an empty pedestal goes to the stones, and on a
    // stone asks whether to take it off. Listening needs a stone and is refused without one.
    const bool empty = b->cursor < 0 || b->cursor > 3 || b->pedestal[b->cursor] < 0;
    if (PuzzleDecide(int(SND_SE_DECIDE))) {
        if (!empty) {
            // Only the next phase is the take-off; the other two answers lead back to the
            // pedestals.
            PuzzleMsg(kStoneGroup, 11, 0, kRemove, kDaiza, kDaiza, SizumeGuideMsg, sizume_win);
            return 1;
        }
        PuzzlePlayLabel("daiza_isi");
        return PuzzleRequest(kStone);
    }
    if (PuzzleTrg(pad_key[10])) {
        if (empty) {
            PuzzleSe(SND_SE_REFUSE);
            return 0;
        }
        PuzzlePlayLabel("daiza_saisei");
        return PuzzleRequest(kPlay);
    }
    if (PuzzleCancel(int(SND_SE_CANCEL))) {
        PuzzleMsgQuit(kStoneGroup, 12, kDaiza, SizumeGuideMsg, sizume_win);
        // Hides the buttons during the question. If the player stays, the top of this function
        // switches them on again.
        b->buttons_on = 0;
        return 1;
    }
    return 0;
}

int end_PzlSizume_Daiza() { return 1; }

// Phase 101: the stones.
int init_PzlSizume_Stone() {
    SIZUME_BOARD* b = sizume_board;
    SizumeGuide(13);
    if (b == nullptr) return 1;
    // The position is read before the cursor is released, since the search below starts from it.
    // The cursor is then made anew so that its filter works from the stones placed by now.
    const int p = MenuCsrGetPos(SIZUME_CSR_STONE);
    MenuCsrRelease(SIZUME_CSR_STONE);
    MenuCsrInitWithFilter(SIZUME_CSR_STONE, SizumeStoneCsrFilter, 4, 1, 0);
    for (int k = 0; k < 4; ++k) {
        // Looks for the first free stone from the old position on, wrapping at the end: from 2,
        // with stones 2 and 3 placed, it tries 2 and 3 and settles on 0. The phase is entered from
        // an empty pedestal, so at least one of the four stones is free.
        const int s = ((p < 0 ? 0 : p) + k) % 4;
        if (b->used[s]) continue;
        MenuCsrSetPos(SIZUME_CSR_STONE, s);
        b->stone = s;
        break;
    }
    return 1;
}

int one_PzlSizume_Stone() {
    SIZUME_BOARD* b = sizume_board;
    if (b == nullptr) return 0;
    const int layout = PuzzleLayout();
    Vantor_MenuMouseBegin(0, nullptr);
    static const int guide[3] = {-1, 5, 4};
    MenuMouseGuide(layout, "R cap_3", guide, 3);
    const struct {
        const char* name;
        int button;
    } boxes[3] = {{"R arw_L", 2}, {"R arw_R", 3}, {"sphere2D", 5}};
    for (const auto& bx : boxes) {
        Vantor_MenuBox box;
        if (Vantor_MenuMouseNameBox(layout, bx.name, &box))
            Vantor_MenuMouseButton(bx.button, box.x, box.y, box.width, box.height);
    }
    MenuCsrUpdate(SIZUME_CSR_STONE, 0);
    b->stone = MenuCsrGetPos(SIZUME_CSR_STONE);
    if (MenuCsrIsMovedSe(SIZUME_CSR_STONE, int(SND_SE_CURSOR))) return 0;
    // Decide is tested without a sound because placing a stone plays its own.
    if (PuzzleDecide()) {
        b->Put(b->cursor, b->stone);
        PuzzleSe(kSePlaced);
        // Put has to come before this test, which looks at the new placement. The same test in
        // phase 103 then picks phase 116 or 117, so the label and the voice agree.
        PuzzlePlayLabel(b->IsSolved() ? "seikai" : "isi_saisei");
        return PuzzleRequest(kPlay);
    }
    if (PuzzleCancel(int(SND_SE_CANCEL))) {
        PuzzlePlayLabel("isi_daiza");
        return PuzzleRequest(kDaiza);
    }
    return 0;
}

int end_PzlSizume_Stone() { return 1; }

// Phase 102: the take-off.
int init_PzlSizume_Remove() { return 1; }

int one_PzlSizume_Remove() {
    // Taking the stone off also clears its used flag, which offers it again when the stone phase
    // rebuilds its cursor.
    if (sizume_board != nullptr) sizume_board->Take(sizume_board->cursor);
    return PuzzleRequest(kDaiza);
}

int end_PzlSizume_Remove() { return 1; }

// Phase 103: listening.
int init_PzlSizume_Play() { return 1; }
void pre_PzlSizume_Play() {}

// Plays nothing itself; it only chooses between the closing voice and the voice of the stone on
// the cursor pedestal.
int one_PzlSizume_Play() {
    return PuzzleRequest(sizume_board != nullptr && sizume_board->IsSolved() ? kPlayClear : kPlayWrong);
}

void after_PzlSizume_Play() {}

// Holds the phase until the label has ended, and only then drops the alpha item that phases 116
// and 117 set.
int end_PzlSizume_Play() {
    if (!PuzzleLabelEnded()) return 0;
    SizumeAlphaFrom(nullptr);
    return 1;
}

// Phase 116: the closing voice.
int init_PzlSizume_PlayClear() {
    if (sizume_board != nullptr) sizume_board->PlayVoice();
    SizumeAlphaFrom("R cap_2");
    return 1;
}

int one_PzlSizume_PlayClear() {
    SIZUME_BOARD* b = sizume_board;
    // Waiting for the label before reading input keeps a press during the solving animation from
    // cutting the closing voice short.
    if (b == nullptr || !PuzzleLabelEnded()) return 0;
    if (!SizumeListenDone(b)) return 0;
    b->StopVoice();
    PuzzlePlayLabel("seikai_next");
    PuzzleClear();
    SizumeAlphaFrom("BG");
    SizumeGuide(14);
    // The notice leads to the phase the puzzle was entered from, not back to the pedestals.
    PuzzleMsg(kStoneGroup, 14, 2, PuzzleGetRetPhase(), -1, -1, nullptr, sizume_win);
    b->buttons_on = 0;
    return 1;
}

int end_PzlSizume_PlayClear() { return 1; }

// Phase 117: a stone's voice.
int init_PzlSizume_PlayWrong() {
    if (sizume_board != nullptr) sizume_board->PlayVoice();
    SizumeAlphaFrom("R cap_1");
    return 1;
}

int one_PzlSizume_PlayWrong() {
    SIZUME_BOARD* b = sizume_board;
    if (b == nullptr) return 0;
    if (!SizumeListenDone(b)) return 0;
    // Needed even when the voice has ended by itself, because PlayVoice faded the map music and
    // paused the loop sounds.
    b->StopVoice();
    PuzzlePlayLabel("saisei_daiza");
    SizumeGuide(10);
    return PuzzleRequest(kDaiza);
}

int end_PzlSizume_PlayWrong() { return 1; }
