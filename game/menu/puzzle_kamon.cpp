/*
 * Runs a sliding puzzle of five slots in which a crest moves into the gap along a link.
 * KAMON_BOARD holds the state: the cursor methods pick a crest linked to the gap, Move() and
 * Undo() swap the two, and Step() slides the pieces. KamonDraw() shows that state on the layout
 * and also advances the fade-in and glow times, so it has to keep being called while either is
 * awaited. Without a board it does nothing.
 */
#include "game/menu/puzzle_kamon.h"

#include "game/2d/B2dSpr.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/system/sys_wrk.h"

#include <algorithm>

namespace {

const KAMON_LINK kamon_board0_link[8] = {{1, 2}, {2, 3}, {3, 4}, {4, 0}, {4, 1}, {4, 2}, {0, 2}, {3, 1}};
// Six moves, the cursor on slot 0, and slots 0 to 4 holding crests 1, 3, 0, 4 and the gap. Crest 2
// is not on the board, so the solved order leaves the gap in slot 2.
const KAMON_BOARD_DEF kamon_board_def[1] = {{6, 0, {1, 3, 0, 4, 5}, 8, kamon_board0_link}};
const KAMON_POS kamon_slot_pos[5] = {{367, 62}, {418, 215}, {288, 311}, {156, 215}, {206, 62}};

// Rows 0-4 crests {sprite, highlight, position group}; rows 5-9 slots.
const int kamon_item[10][3] = {
    {1026, 1039, 1066}, {1027, 1061, 1078}, {1028, 1062, 1079}, {1029, 1063, 1084}, {1030, 1064, 1085},
    {0, 1011, 1060},    {0, 1012, 1059},    {0, 1013, 1058},    {0, 1014, 1057},    {0, 1015, 1010},
};
// All ten pairs of the five slots, in the row order of kamon_link_item. Board 0 links eight of
// them, all but {0, 1} and {0, 3}.
const KAMON_LINK kamon_link_tbl[10] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0},
                                       {4, 1}, {0, 2}, {3, 1}, {4, 2}, {0, 3}};
const int kamon_link_item[10][3] = {{1055, 1056, 0}, {1037, 1038, 0}, {1040, 1046, 0}, {1035, 1036, 0},
                                    {1019, 1016, 0}, {1033, 1034, 0}, {1051, 1052, 0}, {1018, 1017, 0},
                                    {1032, 1031, 0}, {1053, 1054, 0}};
const int kamon_btn_item[4] = {1080, 1081, 1082, 1083};

constexpr int kKamonPartX = 6, kKamonPartY = 7, kKamonPartAlpha = 10;
constexpr float kFadeInFrames = 8.0f, kGlowFrames = 30.0f;

int kamon_fade_in_on = 0;
float kamon_fade_in_t = 0.0f;
int kamon_glow_on = 0;
float kamon_glow_t = 0.0f;

void KamonShow(int layout, int id, int on) { B2dSprSetDisp(B2dCtlFindItem(layout, id), on); }
void KamonAlpha(int layout, int id, int a) { B2dSprSetAlpha(B2dCtlFindItem(layout, id), a); }
void KamonFreeze(int layout, int id, int part) { B2dSprFreezePart(layout, id, part, 0); }
void KamonPlaceGroup(int layout, int id, int x, int y) {
    B2dSprSetPos(B2dCtlFindItem(layout, id), x, y);
    KamonFreeze(layout, id, kKamonPartX);
    KamonFreeze(layout, id, kKamonPartY);
}

}  // namespace

KAMON_BOARD* kamon_board = nullptr;

void KAMON_PIECE::Init(int id_, KAMON_POS pos) {
    id = id_;
    x = from_x = to_x = pos.x;
    y = from_y = to_y = pos.y;
    t = 0.0f;
}

// Slides from where the piece is now, not from its old slot, so a move made during a slide does
// not jump.
void KAMON_PIECE::MoveTo(KAMON_POS pos) {
    t = 0.0f;
    from_x = x;
    from_y = y;
    to_x = pos.x;
    to_y = pos.y;
}

void KAMON_PIECE::Step() { PuzzleSlideStep(t, x, y, from_x, from_y, to_x, to_y); }

KAMON_BOARD::KAMON_BOARD(const KAMON_BOARD_DEF& def)
    : slot{}, links(new KAMON_LINK[std::max(def.link_count, 0)]), history_top(history),
      link_count(std::max(def.link_count, 0)), rest(def.rest), prev_rest(def.rest), max_rest(def.rest),
      cursor(def.cursor) {
    std::copy(def.links, def.links + link_count, links);
    for (int i = 0; i < 5; ++i) {
        // slot points into piece, which is indexed by id, so the slot_piece values must differ; a
        // repeated id would put one piece in two slots.
        const int id = std::clamp(def.slot_piece[i], 0, KAMON_GAP);
        piece[id].Init(id, KamonGetSlotPos(i));
        slot[i] = &piece[id];
    }
}

KAMON_BOARD::~KAMON_BOARD() { delete[] links; }

int KAMON_BOARD::GetHole() const {
    for (int i = 0; i < 5; ++i)
        if (slot[i]->id == KAMON_GAP) return i;
    return KAMON_GAP;
}

bool KAMON_BOARD::HasLink(const KAMON_LINK& link) const {
    return std::any_of(links, links + link_count, [&](const KAMON_LINK& l) { return l.IsSame(link); });
}

bool KAMON_BOARD::IsHoleLink(const KAMON_LINK& link) const {
    KAMON_LINK hole;
    hole.Set(GetHole(), cursor);
    return link.IsSame(hole);
}

// Swaps the two ends and lets the cursor follow the crest. At the start, link {4, 0} puts crest 1
// in slot 4, the gap in slot 0 and the cursor on 4. The same link again restores the order, which
// Undo() relies on.
void KAMON_BOARD::Exchange(const KAMON_LINK& link) {
    std::swap(slot[link.a], slot[link.b]);
    cursor = slot[link.a]->id == KAMON_GAP ? link.b : link.a;
    slot[cursor]->MoveTo(KamonGetSlotPos(cursor));
}

int KAMON_BOARD::Move() {
    if (rest <= 0 || link_count <= 0) return 0;
    const int h = GetHole();
    KAMON_LINK want;
    want.Set(h, cursor);
    const KAMON_LINK* link = std::find_if(links, links + link_count, [&](const KAMON_LINK& l) { return l.IsSame(want); });
    if (link == links + link_count || h == KAMON_GAP) return 0;
    const KAMON_LINK used = *link;
    prev_rest = rest;
    rest -= 1;
    Exchange(used);
    // There is room for nine links; Move() and Undo() alone keep a board of six moves to six
    // entries.
    if (history_top < history + 9) *history_top++ = used;
    return 1;
}

int KAMON_BOARD::Undo() {
    // Nothing to take back: no move made, or none recorded.
    if (rest == max_rest || history_top == history) return 0;
    const KAMON_LINK link = history_top[-1];
    Exchange(link);
    prev_rest = rest;
    rest = std::min(max_rest, rest + 1);
    --history_top;
    return 1;
}

// Like Exchange() but without MoveTo(), so no slide starts; the moves left and the history are not
// touched either.
void KAMON_BOARD::Swap(const KAMON_LINK& link) {
    std::swap(slot[link.a], slot[link.b]);
    cursor = slot[link.a]->id == KAMON_GAP ? link.b : link.a;
}

void KAMON_BOARD::DecRest() {
    prev_rest = rest;
    rest = std::max(rest - 1, 0);
}

void KAMON_BOARD::IncRest() {
    prev_rest = rest;
    rest = std::min(rest + 1, max_rest);
}

void KAMON_BOARD::CursorTry(const int* offsets) {
    const int h = GetHole();
    // The first offset that reaches a crest linked to the gap wins; with none the cursor stays.
    // With the cursor on 3 and the gap in 4, CursorNext() skips 4 and takes 3 + 2 = 5, slot 0.
    for (int k = 0; k < 4; ++k) {
        const int s = (cursor + offsets[k]) % 5;
        KAMON_LINK link;
        link.Set(s, h);
        if (slot[s]->id != KAMON_GAP && HasLink(link)) {
            cursor = s;
            return;
        }
    }
}

void KAMON_BOARD::CursorNext() {
    static const int next[4] = {1, 2, 3, 4};
    CursorTry(next);
}

void KAMON_BOARD::CursorPrev() {
    // Steps back are written as positive offsets, 4 standing for -1, so that the modulo does not
    // go below zero.
    static const int prev[4] = {4, 3, 2, 1};
    CursorTry(prev);
}

bool KAMON_BOARD::IsSolved() const {
    // The gap matches any slot, so the crests need only be in their own places.
    for (int i = 0; i < 5; ++i)
        if (slot[i]->id != i && slot[i]->id != KAMON_GAP) return false;
    return true;
}

bool KAMON_BOARD::IsMoving() const {
    for (const KAMON_PIECE* p : slot)
        if (p->id != KAMON_GAP && p->IsMoving()) return true;
    return false;
}

void KAMON_BOARD::Step() {
    for (KAMON_PIECE* p : slot)
        if (p->id != KAMON_GAP) p->Step();
}

const KAMON_BOARD_DEF* KamonGetBoardDef(int i) { return i == 0 ? &kamon_board_def[0] : nullptr; }
KAMON_POS KamonGetSlotPos(int i) { return kamon_slot_pos[std::clamp(i, 0, 4)]; }

void KamonFadeReset() { kamon_fade_in_on = kamon_glow_on = 0; }
void KamonPieceFadeInStart() {
    kamon_fade_in_t = 0.0f;
    kamon_fade_in_on = 1;
}
bool KamonPieceFadeInIsEnd() { return kamon_fade_in_t >= kFadeInFrames; }
void KamonClearGlowStart() {
    kamon_glow_t = 0.0f;
    kamon_glow_on = 1;
}
bool KamonClearGlowIsEnd() { return kamon_glow_t >= kGlowFrames; }

void KamonBoardCreate() {
    delete kamon_board;
    const KAMON_BOARD_DEF* def = KamonGetBoardDef(PuzzleGetIdx());
    kamon_board = def != nullptr ? new KAMON_BOARD(*def) : nullptr;
}

void KamonBoardDelete() {
    delete kamon_board;
    kamon_board = nullptr;
}

void KamonPzlOpen() {
    KamonBoardCreate();
    KamonFadeReset();
    KamonDraw();
}

void KamonPzlClose() { KamonBoardDelete(); }

namespace {

// The board on its layout: the moves left, the crests, their links and
// captions, the crest fading in and the glow at their times.
void KamonDrawBoard(const KAMON_BOARD* b, int layout) {
    // Items 1001 to 1009 stand for 1 to 9 moves left: with 6 left, only 1006 of them is shown. At
    // 0 they keep their state.
    if (b->rest != 0)
        for (int n = 1; n <= 9; ++n) KamonShow(layout, 1000 + n, n == b->rest);
    for (int r = 0; r < 5; ++r) {
        KamonShow(layout, kamon_item[r][0], 0);
        KamonShow(layout, kamon_item[r][1], 0);
    }
    for (int r = 5; r < 10; ++r) {
        KamonShow(layout, kamon_item[r][2], 0);
        KamonShow(layout, kamon_item[r][2], 1);
    }
    for (int i = 0; i < 5; ++i) {
        const KAMON_PIECE* p = b->slot[i];
        if (p->id == KAMON_GAP) continue;
        const int* row = kamon_item[p->id];
        if (i == b->cursor) KamonShow(layout, row[1], 1);
        KamonPlaceGroup(layout, row[2], int(p->x), int(p->y));
        KamonShow(layout, row[0], 1);
    }
    for (int k = 0; k < 10; ++k) {
        // The link between gap and cursor shows its second item, the board's other links their
        // first, and unlinked pairs neither. At the start {4, 0} shows 1016 and hides 1019.
        const bool lit = b->IsHoleLink(kamon_link_tbl[k]);
        KamonShow(layout, kamon_link_item[k][0], b->HasLink(kamon_link_tbl[k]) && !lit);
        KamonShow(layout, kamon_link_item[k][1], lit);
    }
    for (int id : kamon_btn_item) KamonShow(layout, id, !PuzzleInMessage());
    if (kamon_fade_in_on) {
        for (int i = 0; i < 5; ++i) {
            // The crest missing from the board appears in the gap: slot 2, and so row 2, once
            // solved. Its alpha grows by 16 per frame of time, 64 at 4 and 128 at 8.
            if (b->slot[i]->id != KAMON_GAP) continue;
            const KAMON_POS pos = KamonGetSlotPos(i);
            KamonPlaceGroup(layout, kamon_item[i][2], int(pos.x), int(pos.y));
            for (int part : {kKamonPartX, kKamonPartY, kKamonPartAlpha}) KamonFreeze(layout, 1060, part);
            KamonShow(layout, kamon_item[i][0], 1);
            KamonAlpha(layout, kamon_item[i][0], int(128.0f * kamon_fade_in_t * 0.125f));
        }
    }
    if (kamon_glow_on) {
        // Gives 64 at 15 frames and 128 at 30. Both items of a pair are shown but only one fades
        // in: the second, or the first where the second is already lit.
        const int a = int(128.0f * kamon_glow_t / kGlowFrames);
        for (int k = 0; k < 10; ++k) {
            const int* item = kamon_link_item[k];
            for (int c = 0; c < 2; ++c) {
                KamonShow(layout, item[c], 1);
                KamonFreeze(layout, item[c], kKamonPartAlpha);
            }
            KamonAlpha(layout, b->IsHoleLink(kamon_link_tbl[k]) ? item[0] : item[1], a);
        }
        for (int i = 0; i < 5; ++i) {
            // The gap stands for the crest that belongs in its slot, so a solved board covers all
            // five highlights. The one under the cursor is already lit and its alpha is not
            // driven.
            const int k = b->slot[i]->id == KAMON_GAP ? i : b->slot[i]->id;
            KamonFreeze(layout, kamon_item[k][2], kKamonPartX);
            KamonFreeze(layout, kamon_item[k][2], kKamonPartY);
            KamonShow(layout, kamon_item[k][1], 1);
            KamonFreeze(layout, kamon_item[k][1], kKamonPartAlpha);
            if (i != b->cursor) KamonAlpha(layout, kamon_item[k][1], a);
        }
    }
}

}  // namespace

void KamonDraw() {
    const KAMON_BOARD* b = kamon_board;
    if (b == nullptr) return;
    const int layout = PuzzleLayout();
    if (layout >= 0) KamonDrawBoard(b, layout);
    // The crest's fade-in and the glow take their time with or without a
    // layout to show them: a solved board waits on them.
    const float scale = GetFrameTimeScale();
    // Advanced after drawing, so the first draw after a start uses alpha 0. The clamp stops at the
    // exact value the end checks compare with.
    if (kamon_fade_in_on) kamon_fade_in_t = std::clamp(kamon_fade_in_t + scale, 0.0f, kFadeInFrames);
    if (kamon_glow_on) kamon_glow_t = std::clamp(kamon_glow_t + scale, 0.0f, kGlowFrames);
}
