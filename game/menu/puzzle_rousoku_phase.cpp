// Phases 76 (candle puzzle) and its sub-phases 104 select and 105 check.
#include "game/menu/puzzle_rousoku.h"

#include "game/2d/BpCtl.h"
#include "game/2d/menu_mouse.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"

namespace {

constexpr int kRousokuGroup = 116;
constexpr int kRousokuSelect = 104, kRousokuCheck = 105;
constexpr uint32_t kSeLit = 0x1BCF0000, kSeOut = 0x1BCF0001, kSeClear = 0x1BCF0002;

// Per place: up, down, left, right; -1 none.
const int8_t rousoku_csr_nav[ROUSOKU_PLACES][4] = {
    {-1, 8, 7, 1},   {0, 2, 0, 2},     {1, 3, 8, 11},    {2, 4, 4, 2},    {8, -1, 5, 3},  {6, 4, 6, 4},
    {7, 5, -1, 8},   {0, 6, 6, 0},     {0, 4, 6, 2},     {-1, 17, 10, 16}, {9, 11, 11, 9}, {10, 12, 2, 17},
    {11, 13, 11, 13}, {17, -1, 12, 14}, {15, 13, 13, 15}, {16, 14, 17, -1}, {9, 15, 9, 15}, {9, 13, 11, 15},
};

// A group with no movable candle is closed to both mouse and pad.
bool GroupOn(const ROUSOKU_BOARD* b, int place) { return place < 9 ? b->left_on != 0 : b->right_on != 0; }

void RousokuMouse(const ROUSOKU_BOARD* b) {
    Vantor_MenuMouseBegin(0, nullptr);
    static const int guide[3] = {-1, 5, 4};
    MenuMouseGuide(PuzzleLayout(), "R_cap", guide, 3);
    for (int i = 0; i < ROUSOKU_PLACES; ++i) {
        Vantor_MenuBox box;
        if (!GroupOn(b, i) || !RousokuDrawMouseBox(i, &box)) continue;
        // A click moves the cursor without a sound and then presses button 5. Hovering sounds only
        // when the place changes, so a resting pointer stays silent.
        if (Vantor_MenuMouseClick(box.x, box.y, box.width, box.height)) {
            rousoku_csr = int16_t(i);
            Vantor_MenuMousePress(5);
        } else if (Vantor_MenuMouseHover(box.x, box.y, box.width, box.height) && i != rousoku_csr) {
            rousoku_csr = int16_t(i);
            PuzzleSe(SND_SE_CURSOR);
        }
    }
}

// The pad's directions; 1 when the handler is done for this frame.
bool RousokuNavigate(ROUSOKU_BOARD* b) {
    const int q = rousoku_csr;
    // An index outside the table is passed on to the board unused; one_PzlRousoku_Select refuses
    // it on decide.
    if (q > 17 || q < 0) {
        b->cursor = int16_t(q);
        b->buttons_on = 1;
        return false;
    }
    static const uint16_t dirs[4] = {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT};
    bool blocked = false;
    for (int d = 0; d < 4; ++d) {
        if (!PuzzleRpt(dirs[d])) continue;
        const int next = rousoku_csr_nav[q][d];
        if (next < 0) {
            // A missing neighbour doesn't end the search. At place 0, up is -1, but right pressed
            // in the same frame still leads to place 1.
            blocked = true;
            continue;
        }
        // From place 11, left leads to place 2, which is refused while left_on is 0. The cursor
        // then stays put, but the frame's input is used up.
        if (GroupOn(b, next)) {
            rousoku_csr = int16_t(next);
            PuzzleSe(SND_SE_CURSOR);
        } else {
            PuzzleSe(SND_SE_REFUSE);
        }
        b->cursor = rousoku_csr;
        b->buttons_on = 1;
        return true;
    }
    if (blocked) PuzzleSe(SND_SE_REFUSE);
    b->cursor = int16_t(q);
    b->buttons_on = 1;
    return blocked;
}

}  // namespace

int init_Story_PzlRousoku() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The first pass only marks the step; the label is polled from the next one on.
    if (node->step == 0) {
        node->step = 1;
        return 0;
    }
    return PuzzleLabelEnded() ? 1 : 0;
}

void pre_Story_PzlRousoku() {}

int one_Story_PzlRousoku() {
    PuzzleMsg(kRousokuGroup, 0, 2, kRousokuSelect, -1, -1);
    return 1;
}

void after_Story_PzlRousoku() { RousokuDraw(); }

int end_Story_PzlRousoku() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        PuzzlePlayLabel("out");
        node->step = 1;
    }
    // The board and layout are kept until the "out" label has ended, so the candles can still be
    // drawn while it plays.
    if (!PuzzleLabelEnded()) return 0;
    const int layout = PuzzleLayout();
    if (layout >= 0) BpCtlRelease(layout);
    RousokuBoardDelete();
    return 1;
}

int init_PzlRousoku_Select() { return 1; }

int one_PzlRousoku_Select() {
    ROUSOKU_BOARD* b = rousoku_board;
    if (b == nullptr) return 0;
    // The mouse goes first, so RousokuNavigate copies a place it picks into b->cursor before
    // decide is tested.
    RousokuMouse(b);
    if (RousokuNavigate(b)) return 0;
    if (PuzzleDecide()) {
        const int c = b->cursor;
        if (c < 0 || c >= ROUSOKU_PLACES || (b->place[c] & ROUSOKU_FIXED)) {
            PuzzleSe(SND_SE_REFUSE);
            return 0;
        }
        // The old sum has to be saved before Toggle changes place[]. The sound below reads the bit
        // after the change, so it matches the new state.
        b->SaveShadow();
        b->Toggle();
        PuzzleSe((b->place[c] & ROUSOKU_BURNING) ? kSeLit : kSeOut);
        b->fade = 20;
        return PuzzleRequest(kRousokuCheck);
    }
    if (PuzzleCancel(int(SND_SE_CANCEL))) {
        PuzzleMsgQuit(kRousokuGroup, 1, kRousokuSelect);
        b->buttons_on = 0;
        return 1;
    }
    return 0;
}

int end_PzlRousoku_Select() { return 1; }

int init_PzlRousoku_Check() { return 1; }

int one_PzlRousoku_Check() {
    ROUSOKU_BOARD* b = rousoku_board;
    if (b == nullptr) return PuzzleRequest(kRousokuSelect);
    if (b->IsBalanced()) {
        // A solved board waits for the cross-fade to finish. Cancel cuts it short, and the next
        // pass goes on to the clear.
        if (b->fade >= 1) {
            if (PuzzleCancel()) b->fade = 0;
            return 0;
        }
        b->LightAll();
        b->shadow_on = 0;
        PuzzleSe(kSeClear);
        PuzzleClear();
        PuzzleMsgEnd(kRousokuGroup, 2);
        b->buttons_on = 0;
        return 1;
    }
    // Unsolved, 20 and 19 give 1.0 and 0.95 and wait, while 18 gives 0.9 and returns to select.
    // The rest of the fade runs on during selection, as RousokuDraw counts it down.
    if (float(b->fade) / 20.0f <= 0.9f) return PuzzleRequest(kRousokuSelect);
    if (PuzzleCancel()) b->fade = 0;
    return 0;
}

int end_PzlRousoku_Check() { return 1; }
