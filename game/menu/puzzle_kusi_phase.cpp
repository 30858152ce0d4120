// Phases 72 (sliding puzzle) and its sub-phases 91 select, 92 move (a piece
// in hand), 93 slide and 94 retry.
#include "game/menu/puzzle_kusi.h"

#include <initializer_list>

#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_menu_mouse.h"

#include <initializer_list>

namespace {

constexpr int kKusiGroup = 117;
constexpr int kKusiSelect = 91, kKusiMove = 92, kKusiSlide = 93, kKusiRetry = 94;

// Set just before each request for phase 93: 1 for a step into a new cell, 0 for a step back.
// init_PzlKusi_Slide reads it once the piece has stopped, to choose between Move and Undo.
int kusi_move_fwd = 0;
// Destination of a forward step. one_PzlKusi_Move rewrites it on every pass, so it holds the right
// cell only from the slide request until the slide's init has used it.
int kusi_move_cell = -1;

void KusiGuides() {
    static const int guide[4] = {-1, 5, 4, 7};
    const int layout = PuzzleLayout();
    for (const char* cap : {"R cap_A", "R cap_B", "R cap_C"}) MenuMouseGuide(layout, cap, guide, 4);
}

void KusiDrawMouseSelect(int csr) {
    KusiGuides();
    Vantor_MenuBox box;
    if (Vantor_MenuMouseItemBox(PuzzleLayout(), 1024, &box))
        MenuMouseCsrOrigin(&menu_csr_wrk[csr], &box, KUSI_CELL_W, KUSI_CELL_H);
}

void KusiDrawMouseMove() {
    Vantor_MenuMouseBegin(0, nullptr);
    KusiGuides();
    const KUSI_BOARD* b = kusi_board;
    Vantor_MenuBox box;
    if (b == nullptr || b->selected == nullptr || !Vantor_MenuMouseItemBox(PuzzleLayout(), 1024, &box)) return;
    const float x = box.x + b->selected->x, y = box.y + b->selected->y;
    // Right, left, up, down of the piece (buttons 3, 2, 0, 1), the piece itself Cross.
    Vantor_MenuMouseButton(3, x + KUSI_CELL_W, y, box.width, box.height);
    Vantor_MenuMouseButton(2, x - KUSI_CELL_W, y, box.width, box.height);
    Vantor_MenuMouseButton(0, x, y - KUSI_CELL_H, box.width, box.height);
    Vantor_MenuMouseButton(1, x, y + KUSI_CELL_H, box.width, box.height);
    Vantor_MenuMouseButton(5, x, y, box.width, box.height);
}

// Both callers return this result at once, so their local copy of kusi_board is not used after
// KusiBoardCreate.
int KusiRetry() {
    PuzzleRetryCapture();
    KusiBoardCreate();
    return PuzzleRequest(kKusiRetry);
}

// Starts only the motion. The history is popped later, by Undo in init_PzlKusi_Slide. There is no
// check here that a previous cell exists; callers test HasHistory() or steps first.
int KusiSlideBack() {
    KUSI_BOARD* b = kusi_board;
    b->SlideTo(KusiGetCellPos(b->GetPrevCell()));
    kusi_move_fwd = 0;
    return PuzzleRequest(kKusiSlide);
}

}  // namespace

int init_Story_PzlKusi() { return 1; }
void pre_Story_PzlKusi() {}

int one_Story_PzlKusi() {
    PuzzleMsg(kKusiGroup, 1, 2, kKusiSelect, -1, -1);
    return 1;
}

void after_Story_PzlKusi() { KusiDraw(); }
int end_Story_PzlKusi() { return 1; }

int init_PzlKusi_Select() {
    KusiCapSetOn(1);
    if (kusi_board != nullptr) {
        // one_PzlKusi_Move tests steps on cancel, so clearing it here makes that test start afresh
        // with each selection.
        kusi_board->steps = 0;
        kusi_board->selected = nullptr;
    }
    return 1;
}

int one_PzlKusi_Select() {
    KUSI_BOARD* b = kusi_board;
    if (b == nullptr) return 0;
    KusiDrawMouseSelect(KUSI_CSR);
    MenuCsrUpdate(KUSI_CSR, 0);
    if (MenuCsrIsMovedSe(KUSI_CSR, int(SND_SE_CURSOR))) return 0;
    if (b->GetRest() != b->rest && PuzzleTrg(PAD_CIRCLE)) return KusiRetry();
    if (PuzzleDecide()) {
        const int cell = MenuCsrGetPos(KUSI_CSR);
        if (!b->CanSelect(cell)) {
            PuzzleSe(SND_SE_REFUSE);
            return 0;
        }
        b->Select(cell);
        PuzzleSe(SND_SE_DECIDE);
        return PuzzleRequest(kKusiMove);
    }
    if (PuzzleCancel()) {
        // While any step is on record, cancel takes back the last one, even with no piece
        // selected. Only an empty history leads to the quit message.
        if (b->HasHistory()) return KusiSlideBack();
        PuzzleSe(SND_SE_CANCEL);
        PuzzleMsgQuit(kKusiGroup, 2, kKusiSelect);
        return 1;
    }
    return 0;
}

int end_PzlKusi_Select() { return 1; }

int init_PzlKusi_Move() { return 1; }

int one_PzlKusi_Move() {
    KUSI_BOARD* b = kusi_board;
    if (b == nullptr) return 0;
    KusiDrawMouseMove();
    static const struct {
        uint16_t button;
        int step;
    } dirs[4] = {{PAD_RIGHT, 1}, {PAD_LEFT, -1}, {PAD_UP, -3}, {PAD_DOWN, 3}};
    // Stays -1 when no direction is pressed or the step leaves 0-8. The first pressed direction in
    // table order wins and the rest are ignored.
    int target = -1;
    for (const auto& d : dirs) {
        if (!PuzzleTrg(d.button)) continue;
        const int cell = MenuCsrGetPos(KUSI_CSR) + d.step;
        // Catches steps off the ends of the numbering, such as down from 7, which gives 10. Right
        // from 2 gives 3, the start of the next row; that passes here and is left to CanMove.
        target = cell >= 0 && cell <= 8 ? cell : -1;
        break;
    }
    kusi_move_cell = target;
    // Runs on every pass, also with -1, so CanMove has to turn -1 down.
    if (b->CanMove(target)) {
        b->SlideTo(KusiGetCellPos(target));
        kusi_move_fwd = 1;
        return PuzzleRequest(kKusiSlide);
    }
    if (b->GetRest() != b->rest && PuzzleTrg(PAD_CIRCLE)) return KusiRetry();
    if (PuzzleDecide(int(SND_SE_DECIDE))) return PuzzleRequest(kKusiSelect);
    if (PuzzleCancel()) {
        if (b->steps != 0) return KusiSlideBack();
        PuzzleSe(SND_SE_CANCEL);
        return PuzzleRequest(kKusiSelect);
    }
    return 0;
}

int end_PzlKusi_Move() {
    if (kusi_board != nullptr && kusi_board->selected != nullptr) MenuCsrSetPos(KUSI_CSR, kusi_board->selected->cell);
    return 1;
}

int init_PzlKusi_Slide() {
    GPHASE_NODE* node = GPhaseLeaf();
    KUSI_BOARD* b = kusi_board;
    if (b == nullptr) return 1;
    // Init returns 0 until the piece arrives, so each pass advances the slide once. node->step
    // limits the sound to the first pass.
    b->Step();
    if (node->step == 0) {
        PuzzleSe(PZL_SE_MOVE);
        node->step = 1;
    }
    if (b->IsMoving()) return 0;
    // The board changes only after the motion has ended.
    if (kusi_move_fwd) b->Move(kusi_move_cell);
    else b->Undo();
    // one_PzlKusi_Move counts directions from the cursor, so the cursor has to follow the piece.
    if (b->selected != nullptr) MenuCsrSetPos(KUSI_CSR, b->selected->cell);
    return 1;
}

int one_PzlKusi_Slide() {
    GPHASE_NODE* node = GPhaseLeaf();
    KUSI_BOARD* b = kusi_board;
    if (b == nullptr || !b->IsSolved()) return PuzzleRequest(GetGPhaseCtrl()->current);
    if (node->step == 0) {
        PuzzlePlayLabel("out");
        node->step = 1;
        return 0;
    }
    if (!PuzzleLabelEnded()) return 0;
    PuzzleClear();
    PuzzleSe(PZL_SE_CLEAR);
    PuzzleMsgEnd(kKusiGroup, 3);
    return 1;
}

int end_PzlKusi_Slide() { return 1; }

int init_PzlKusi_Retry() {
    PuzzlePlayLabel("in");
    return 1;
}

int one_PzlKusi_Retry() { return PuzzleRetryStep(kKusiSelect); }
int end_PzlKusi_Retry() { return 1; }
