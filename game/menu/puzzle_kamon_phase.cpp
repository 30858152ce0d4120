// Phases 74 (crest puzzle) and its sub-phases 97 select, 98 move, 99 retry.
#include "game/menu/puzzle_kamon.h"

#include "game/2d/menu_mouse.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

constexpr int kKamonGroup = 118;
constexpr int kKamonSelect = 97, kKamonMove = 98, kKamonRetry = 99;

// Walks the five slots and lets the pointer act on those linked to the gap, since a crest
// elsewhere has nowhere to slide. A hover sounds when it changes the cursor, so resting on one
// slot doesn't repeat the sound.
void KamonMouse(KAMON_BOARD* b) {
    Vantor_MenuMouseBegin(2, nullptr);
    const int layout = PuzzleLayout();
    static const int guide_in[3] = {-1, 5, 4};
    static const int guide_next[4] = {-1, 5, 4, 7};
    MenuMouseGuide(layout, "R caption_in", guide_in, 3);
    MenuMouseGuide(layout, "R caption_next", guide_next, 4);
    const int h = b->GetHole();
    for (int i = 0; i < 5; ++i) {
        KAMON_LINK link;
        link.Set(i, h);
        if (i == h || !b->HasLink(link)) continue;
        const KAMON_POS pos = KamonGetSlotPos(i);
        if (Vantor_MenuMouseClick(pos.x, pos.y, 64, 62)) {
            // The cursor is placed before the press goes out, so whatever acts on the press finds
            // the clicked slot under it.
            b->SetCursor(i);
            Vantor_MenuMousePress(5);
        } else if (Vantor_MenuMouseHover(pos.x, pos.y, 64, 62) && i != b->cursor) {
            b->SetCursor(i);
            PuzzleSe(SND_SE_CURSOR);
        }
    }
}

}  // namespace

int init_Story_PzlKamon() { return 1; }
void pre_Story_PzlKamon() {}

int one_Story_PzlKamon() {
    PuzzleMsg(kKamonGroup, 1, 2, kKamonSelect, -1, -1);
    return 1;
}

void after_Story_PzlKamon() { KamonDraw(); }
int end_Story_PzlKamon() { return 1; }

int init_PzlKamon_Select() { return 1; }

// The mouse goes first so that its cursor change is in place before the pad is read. A direction
// ends the call, so a cursor step and a decision can't share a frame.
int one_PzlKamon_Select() {
    KAMON_BOARD* b = kamon_board;
    if (b == nullptr) return 0;
    KamonMouse(b);
    if (PuzzleRpt(PAD_RIGHT, int(SND_SE_CURSOR))) {
        b->CursorNext();
        return 0;
    }
    if (PuzzleRpt(PAD_LEFT, int(SND_SE_CURSOR))) {
        b->CursorPrev();
        return 0;
    }
    // Reset needs at least one spent move. The capture runs while the played board is still in
    // place; b predates KamonBoardCreate(), so don't use it after that call.
    if (b->rest < b->max_rest && PuzzleTrg(PAD_CIRCLE)) {
        PuzzleRetryCapture();
        KamonBoardCreate();
        return PuzzleRequest(kKamonRetry);
    }
    if (PuzzleDecide()) {
        if (b->Move() == 0) {
            PuzzleSe(SND_SE_REFUSE);
            return 0;
        }
        return PuzzleRequest(kKamonMove);
    }
    if (PuzzleCancel()) {
        // Cancel takes back a move first and quits when Undo() returns 0. An undone move slides
        // through the same phase as a forward one.
        if (b->Undo() != 0) return PuzzleRequest(kKamonMove);
        PuzzleSe(SND_SE_CANCEL);
        PuzzleMsgQuit(kKamonGroup, 2, kKamonSelect);
        return 1;
    }
    return 0;
}

int end_PzlKamon_Select() { return 1; }

// Returns 0 while there is something to wait for, with node->step keeping the place between calls:
// 1 slides, 2 waits for the crest fade, 3 for the glow, 4 for the label.
int init_PzlKamon_Move() {
    GPHASE_NODE* node = GPhaseLeaf();
    KAMON_BOARD* b = kamon_board;
    if (b == nullptr) return 1;
    switch (node->step) {
        case 0:
            PuzzleSe(PZL_SE_MOVE);
            node->step = 1;
            [[fallthrough]];
        case 1:
            if (b->IsMoving()) {
                b->Step();
                return 0;
            }
            if (b->IsSolved()) {
                PuzzleSe(PZL_SE_START);
                KamonPieceFadeInStart();
                node->step = 2;
            } else if (b->IsFailed()) {
                PuzzlePlayLabel("out");
                node->step = 4;
            } else if (b->max_rest - b->rest == 1 && b->prev_rest == b->max_rest) {
                // prev_rest tells the first move from an undo: with max_rest 10, rest 9 and
                // prev_rest 10 comes here, while rest 9 and prev_rest 8 matches no label and
                // returns 1.
                PuzzlePlayLabel("next");
                node->step = 4;
            } else if (b->rest == b->max_rest) {
                PuzzlePlayLabel("back");
                node->step = 4;
            } else {
                return 1;
            }
            return 0;
        case 2:
            if (KamonPieceFadeInIsEnd()) {
                PuzzlePlayLabel("out");
                KamonClearGlowStart();
                node->step = 3;
            }
            return 0;
        case 3:
            if (KamonClearGlowIsEnd()) node->step = 4;
            return 0;
        default:
            return PuzzleLabelEnded() ? 1 : 0;
    }
}

int one_PzlKamon_Move() {
    KAMON_BOARD* b = kamon_board;
    if (b != nullptr && b->IsSolved()) {
        PuzzleClear();
        PuzzleSe(PZL_SE_CLEAR);
        PuzzleMsgEnd(kKamonGroup, 4);
    } else if (b != nullptr && b->IsFailed()) {
        PuzzleMsgEnd(kKamonGroup, 3);
    } else {
        PuzzleRequest(kKamonSelect);
    }
    return 1;
}

int end_PzlKamon_Move() { return 1; }

int init_PzlKamon_Retry() {
    PuzzlePlayLabel("in");
    return 1;
}

int one_PzlKamon_Retry() { return PuzzleRetryStep(kKamonSelect); }
int end_PzlKamon_Retry() { return 1; }
