// Phases 73 (ring puzzle) and its sub-phases 95 select and 96 turn.
#include "game/menu/puzzle_kaza.h"

#include "game/2d/menu_csr.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"

namespace {

constexpr int kKazaGroup = 119;
constexpr int kKazaSelect = 95, kKazaTurn = 96;

}  // namespace

int init_Story_PzlKaza() {
    PuzzleSe(PZL_SE_START);
    return 1;
}

void pre_Story_PzlKaza() {}

int one_Story_PzlKaza() {
    PuzzleMsg(kKazaGroup, 1, 2, kKazaSelect, -1, -1);
    return 1;
}

void after_Story_PzlKaza() { KazaDraw(); }
int end_Story_PzlKaza() { return 1; }

int init_PzlKaza_Select() { return 1; }

// The menu cursor owns the choice: it is updated first, then its position is copied to the board.
// A frame in which it moved ends there, before a decision is read.
int one_PzlKaza_Select() {
    KAZA_BOARD* b = kaza_board;
    if (b == nullptr) return 0;
    KazaDrawMouse(KAZA_CSR);
    MenuCsrUpdate(KAZA_CSR, 0);
    b->SetCursor(MenuCsrGetPos(KAZA_CSR));
    if (MenuCsrIsMovedSe(KAZA_CSR, int(SND_SE_CURSOR))) return 0;
    if (PuzzleDecide()) {
        // With dir 0 the chosen ring goes to pos + 1 and the centre to pos - 1. The turn is spent
        // here, before the slide is shown.
        b->TurnCursor(0);
        PuzzleSe(PZL_SE_MOVE);
        return PuzzleRequest(kKazaTurn);
    }
    if (PuzzleCancel(int(SND_SE_CANCEL))) {
        PuzzleMsgQuit(kKazaGroup, 2, kKazaSelect);
        return 1;
    }
    return 0;
}

int end_PzlKaza_Select() { return 1; }

int init_PzlKaza_Turn() {
    GPHASE_NODE* node = GPhaseLeaf();
    KAZA_BOARD* b = kaza_board;
    if (b == nullptr) return 1;
    if (node->step == 0) {
        if (b->IsTurning()) {
            b->Step();
            return 0;
        }
        // Tested once the rings have stopped, because IsSolved() already holds during the last
        // turn. An unsolved board, failed or not, leaves without a label.
        if (!b->IsSolved()) return 1;
        PuzzlePlayLabel("out");
        node->step = 1;
        return 0;
    }
    return PuzzleLabelEnded() ? 1 : 0;
}

// A last turn that solves the board counts as a clear even with rest at 0.
int one_PzlKaza_Turn() {
    KAZA_BOARD* b = kaza_board;
    if (b != nullptr && b->IsSolved()) {
        PuzzleClear();
        PuzzleSe(PZL_SE_CLEAR);
        PuzzleMsgEnd(kKazaGroup, 4);
    } else if (b != nullptr && b->IsFailed()) {
        PuzzleMsgEnd(kKazaGroup, 3);
    } else {
        PuzzleRequest(kKazaSelect);
    }
    return 1;
}

int end_PzlKaza_Turn() { return 1; }
