/*
 * Holds the ring puzzle's two boards, its turning rules and its drawing, all around the global
 * kaza_board. A turn changes a ring's pos at once, while Step() brings the drawn angle after it
 * over later frames, so the rules read pos and KazaDraw() reads angle. KazaPzlOpen() makes the
 * board before drawing it. An index with no definition leaves kaza_board null, which KazaDraw()
 * accepts.
 */
#include "game/menu/puzzle_kaza.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/system/sys_wrk.h"

#include <cmath>

namespace {

const KAZA_BOARD_DEF kaza_board_def[2] = {
    {4, {{2, 0, 3, 0}, {1, 2, 1, 0}, {2, 0, 1, 3}, {1, 3, 1, 1}, {2, 1, 3, 0}}},
    {5, {{0, 3, 0, 2}, {3, 1, 0, 0}, {0, 1, 3, 2}, {2, 0, 1, 0}, {2, 1, 0, 0}}},
};

const int kaza_ring_item[5] = {1020, 1017, 1019, 1018, 1016};
const int kaza_csr_item[5] = {1012, 1029, 1023, 1026, 1026};
constexpr int kKazaCaption = 1013;
constexpr int kKazaPartRot = 16;

}  // namespace

KAZA_BOARD* kaza_board = nullptr;

void KAZA_RING::Init(const int32_t* marks_) {
    pos = 0;
    angle = 0.0f;
    marks = marks_;
}

// Wraps pos but returns the raw value: from pos 3 with dir 0 it stores 0 and returns 4. Adding 4
// keeps -1 from giving a negative remainder.
int KAZA_RING::Turn(int dir) {
    const int turned = dir != 0 ? pos - 1 : pos + 1;
    pos = (turned + 4) % 4;
    return turned;
}

bool KAZA_RING::IsTurning() const { return std::fabs(angle - 90.0f * float(pos)) > 0.1f; }

void KAZA_RING::Step() {
    const float target = 90.0f * float(pos);
    const float d = target - angle;
    float step = 2.0f * GetFrameTimeScale();
    if (d < 0.0f) step = -step;
    if (std::fabs(d) >= 180.0f) step = -step;  // the shorter way round
    // Lands on the target when the way left fits in one step. From pos 3 to 0 the angle instead
    // runs 270, 272 and on to 358, then 360 wraps to 0.
    float a = std::fabs(d) <= std::fabs(step) + 0.0001f ? target : angle + step;
    if (a >= 360.0f) a -= 360.0f;
    else if (a < 0.0f) a += 360.0f;
    angle = std::fabs(a - target) <= 0.1f ? target : a;
}

KAZA_BOARD::KAZA_BOARD(const KAZA_BOARD_DEF& def) : rest(def.rest), cursor(0) {
    for (int i = 0; i < 5; ++i) ring[i].Init(def.marks[i]);
}

// Reads pos, not angle, so it can be true while the rings are still turning on screen.
bool KAZA_BOARD::IsSolved() const {
    const KAZA_RING& c = ring[KAZA_CENTRE];
    return ring[0].GetMark(1) == c.GetMark(3) && ring[1].GetMark(2) == c.GetMark(0) &&
           ring[2].GetMark(0) == c.GetMark(2) && ring[3].GetMark(3) == c.GetMark(1);
}

bool KAZA_BOARD::IsTurning() const {
    for (const KAZA_RING& r : ring)
        if (r.IsTurning()) return true;
    return false;
}

void KAZA_BOARD::Step() {
    for (KAZA_RING& r : ring) r.Step();
}

void KAZA_BOARD::DecRest() { rest = rest - 1 > 0 ? rest - 1 : 0; }

// The centre goes the opposite way, so one outer turn also changes the marks facing the other
// three rings.
void KAZA_BOARD::TurnRing(int i, int dir) {
    if (i < 0 || i >= KAZA_CENTRE) return;
    ring[i].Turn(dir);
    ring[KAZA_CENTRE].Turn(dir != 0 ? 0 : 1);
}

void KAZA_BOARD::TurnCursor(int dir) {
    TurnRing(cursor, dir);
    DecRest();
}

const KAZA_BOARD_DEF* KazaGetBoardDef(int i) { return i >= 0 && i < 2 ? &kaza_board_def[i] : nullptr; }

void KazaBoardCreate() {
    delete kaza_board;
    const KAZA_BOARD_DEF* def = KazaGetBoardDef(PuzzleGetIdx());
    kaza_board = def != nullptr ? new KAZA_BOARD(*def) : nullptr;
}

void KazaBoardDelete() {
    delete kaza_board;
    kaza_board = nullptr;
}

void KazaPzlOpen() {
    KazaBoardCreate();
    MenuCsrInit(KAZA_CSR, 2, 2, 0);
    KazaDraw();
}

void KazaPzlClose() {
    KazaBoardDelete();
    MenuCsrRelease(KAZA_CSR);
}

void KazaDraw() {
    const KAZA_BOARD* b = kaza_board;
    const int layout = PuzzleLayout();
    if (b == nullptr || layout < 0) return;
    // Items 1002 to 1010 stand for 1 to 9 turns, so rest 4 shows 1005. At 0 they are left as they
    // were.
    if (b->rest != 0)
        for (int id = 1002; id <= 1010; ++id) B2dSprSetDisp(B2dCtlFindItem(layout, id), id == 1001 + b->rest);
    for (int i = 0; i < 5; ++i) {
        B2dSprFreezePart(layout, kaza_ring_item[i], kKazaPartRot, 0);
        B2dSprSetRot(B2dCtlFindItem(layout, kaza_ring_item[i]), int(b->ring[i].angle));
        if (i < KAZA_CENTRE) B2dSprSetDisp(B2dCtlFindItem(layout, kaza_csr_item[i]), i == b->cursor);
    }
    B2dSprSetDisp(B2dCtlFindItem(layout, kKazaCaption), !PuzzleInMessage());
}

void KazaDrawMouse(int csr) {
    const int layout = PuzzleLayout();
    static const int guide[3] = {-1, 5, 4};
    MenuMouseGuide(layout, "R caption", guide, 3);
    for (int i = 0; i < KAZA_CENTRE; ++i) MenuMouseCsrId(csr, i, layout, kaza_ring_item[i]);
}
