/*
 * Runs a puzzle on a 3 by 3 grid where each piece has its own number of steps to use up along the
 * paths; it is solved when no piece has steps left. The global kusi_board holds the rules, the
 * menu cursor KUSI_CSR the chosen cell, and hooks set by KusiDrawInit() draw layout items at the
 * pieces' places. Move() and Undo() change cells at once, while SlideTo() and Step() handle the
 * drawn position separately. KusiPzlOpen() makes the board before the cursor, whose filter reads
 * it.
 */
#include "game/menu/puzzle_kusi.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/system/gphase.h"

#include <algorithm>

namespace {

// Among the cells -1 is closed, 0 open and empty, and a positive number a piece with that many
// steps. The first number must equal their sum, 3 + 2 + 1 = 6 on the first board, because
// KusiDraw() compares the two to spot an untouched board. The last nine are path bits: 10 on cell
// 4 is 2 + 8, right to 5 and left to 3.
const KUSI_BOARD_DEF kusi_board_def[3] = {
    {6, 0, {3, -1, 2, 0, 0, 0, -1, 0, 1}, {4, 0, 0, 3, 10, 13, 0, 2, 9}},
    {8, 0, {0, 2, -1, 0, 1, 3, 2, 0, 0}, {6, 8, 0, 7, 10, 12, 3, 10, 9}},
    {15, 0, {3, 0, 0, 3, 2, 0, 3, 2, 2}, {2, 12, 4, 2, 15, 13, 2, 11, 9}},
};
// The direction tables share one order, so an index found in one serves the others.
const int kusi_dir_bit[4] = {1, 2, 4, 8};
const int kusi_dir_step[4] = {-3, 1, 3, -1};

constexpr int kSlidePhase = 93, kMovePhase = 92;
constexpr int kKusiPartAlpha = 10;

// Piece items and the steps left each shows (-1 every piece, -2 the piece
// on the cursor cell).
struct PieceItem {
    int id, left;
};
const PieceItem kusi_piece_item[6] = {{1021, -1}, {1030, 0}, {1022, 1}, {1023, 2}, {1020, 3}, {1016, -2}};
// Arrows by direction (up, right, down, left): forward and back.
const int kusi_arrow_fwd[4] = {1035, 1019, 1026, 1029};
const int kusi_arrow_back[4] = {1018, 1017, 1036, 1008};
const char* const kusi_cap[3] = {"R cap_A", "R cap_B", "R cap_C"};

int kusi_cap_on = 0;
int16_t kusi_cap_alpha[3] = {};

int CursorCell() { return MenuCsrGetPos(KUSI_CSR); }
int KusiLeaf() {
    const GPHASE_NODE* leaf = GPhaseLeaf();
    return leaf != nullptr ? leaf->phase : -1;
}

// The item being drawn, at an offset, with another colour and flags.
// Only a sprite item's arguments carry a position to move.
int KusiDrawAt(const B2D_HOOK_ARGS* args, int dx, int dy, int64_t colour = -1, int64_t flip = 0) {
    if (!HookIsSprite()) return 0;
    B2D_HOOK_ARGS a = *args;
    a.slot[5] += dx;
    a.slot[6] += dy;
    // A negative colour means keep the item's own. Colours such as 0x804646FA have the top bit
    // set, so they must be widened from unsigned or they would read as negative.
    if (colour >= 0) a.slot[10] = colour;
    a.slot[11] ^= flip;
    return B2dDrawItemDefault(&a);
}

int KusiItemId() {
    const B2D_ITEM* item = B2dGetDrawItem();
    return item != nullptr ? item->id : -1;
}

int KusiDirOf(const int* table, int id) {
    for (int d = 0; d < 4; ++d)
        if (table[d] == id) return d;
    return -1;
}

// Draws one layout item once for each piece that fits its left value, so 1023 appears on every
// piece with 2 steps to go. An id outside the table stays at -3 and draws nothing.
int KusiDrawPiece(const B2D_HOOK_ARGS* args) {
    const KUSI_BOARD* b = kusi_board;
    if (b == nullptr) return 0;
    const int id = KusiItemId();
    int left = -3;
    for (const PieceItem& p : kusi_piece_item)
        if (p.id == id) left = p.left;
    for (int i = 0; i < b->piece_count; ++i) {
        const KUSI_PIECE& p = b->pieces[i];
        const bool draw = left == -1 || (left == -2 && p.cell == CursorCell()) || (left >= 0 && p.Left() == left);
        if (draw) KusiDrawAt(args, int(p.x), int(p.y));
    }
    return 0;
}

// With nothing in hand the mark sits on the cursor's cell. With a piece in hand it takes that
// piece's x and y instead, so the two slide together.
int KusiDrawCursor(const B2D_HOOK_ARGS* args) {
    const KUSI_BOARD* b = kusi_board;
    if (b == nullptr) return 0;
    const int id = KusiItemId();
    const int cell = CursorCell();
    const KUSI_POS pos = KusiGetCellPos(cell);
    const KUSI_PIECE* on = b->PieceOn(cell);
    if (b->selected == nullptr) {
        const bool over_piece = on != nullptr && KusiLeaf() != kSlidePhase;
        if (over_piece && id == 1024) KusiDrawAt(args, int(pos.x), int(pos.y), 0x80808080u);
        else if (!over_piece && id == 1027) KusiDrawAt(args, int(pos.x), int(pos.y));
    } else if (id == 1024 && on != nullptr) {
        KusiDrawAt(args, int(on->x), int(on->y), b->IsSolved() ? -1 : int64_t(0x804646FAu));
    }
    return 0;
}

// A true result also means that the board exists and a piece stands on the cursor cell; the arrow
// hooks rely on this when they use both unchecked.
bool ArrowShown(int dir, bool back) {
    const KUSI_BOARD* b = kusi_board;
    if (b == nullptr || KusiLeaf() != kMovePhase || b->PieceOn(CursorCell()) == nullptr) return false;
    const int next = KusiCsrGetCell(kusi_dir_bit[dir]);
    return back ? KusiArrowCanBack(next) : b->CanMove(next);
}

int KusiDrawArrow(const B2D_HOOK_ARGS* args) {
    const int id = KusiItemId();
    const int fwd = KusiDirOf(kusi_arrow_fwd, id), back = KusiDirOf(kusi_arrow_back, id);
    const bool is_back = back >= 0;
    const int dir = is_back ? back : fwd;
    if (dir < 0 || !ArrowShown(dir, is_back)) return 0;
    const KUSI_PIECE* p = kusi_board->PieceOn(CursorCell());
    return KusiDrawAt(args, int(p->x), int(p->y), -1, is_back ? 0x2000 : 0);
}

int KusiDrawArrowQuad(const B2D_HOOK_ARGS* args) {
    const int dir = KusiDirOf(kusi_arrow_fwd, KusiItemId());
    if (HookIsText() || HookIsSprite() || dir < 0 || !ArrowShown(dir, false)) return 0;
    const KUSI_PIECE* p = kusi_board->PieceOn(CursorCell());
    const int32_t (*q)[2] = B2dArgPtr<const int32_t[2]>(args, 1);
    if (q == nullptr) return 0;
    // The corners are copied so that the offset doesn't build up in the layout's own quad. The
    // copy is on the stack, so its address is good for this draw call only.
    int32_t moved[4][2];
    for (int k = 0; k < 4; ++k) {
        moved[k][0] = q[k][0] + int(p->x);
        moved[k][1] = q[k][1] + int(p->y);
    }
    B2D_HOOK_ARGS a = *args;
    a.slot[1] = int64_t(reinterpret_cast<intptr_t>(moved));
    return B2dDrawQuadDefault(&a);
}

int KusiDrawCap(const B2D_HOOK_ARGS* args) {
    B2dDrawItemDefault(args);
    SetDefaultGsDrawState();
    return 0;
}

}  // namespace

KUSI_BOARD* kusi_board = nullptr;

void KUSI_PIECE::Init(int cell_, int moves_, KUSI_POS pos) {
    cell = cell_;
    moves = moves_;
    history_top = history;
    x = from_x = to_x = pos.x;
    y = from_y = to_y = pos.y;
    t = 0.0f;
}

// Starts from the drawn place, so a slide begun midway carries on without a jump.
void KUSI_PIECE::MoveTo(KUSI_POS pos) {
    t = 0.0f;
    from_x = x;
    from_y = y;
    to_x = pos.x;
    to_y = pos.y;
}

void KUSI_PIECE::Step() { PuzzleSlideStep(t, x, y, from_x, from_y, to_x, to_y); }

void KUSI_PIECE::Push(int cell_) {
    if (history_top < history + KUSI_HISTORY) *history_top++ = cell;
    cell = cell_;
}

void KUSI_PIECE::Pop() {
    if (history_top == history) return;
    cell = *--history_top;
}

// Keeps the address of the definition, which must outlive the board. Pieces are counted before the
// array is made because it isn't resized: selected and the undo list point into it.
KUSI_BOARD::KUSI_BOARD(const KUSI_BOARD_DEF& def_)
    : def(&def_), pieces(nullptr), selected(nullptr), open{}, undo{}, undo_top(undo), piece_count(0),
      link_count(0), rest(def_.rest), steps(0) {
    for (int cell = 0; cell < 9; ++cell) AddLinks(cell, def->cell_links[cell]);
    int count = 0;
    for (int cell = 0; cell < 9; ++cell) count += def->cell[cell] > 0 ? 1 : 0;
    pieces = new KUSI_PIECE[std::max(count, 1)];
    for (int cell = 0; cell < 9; ++cell) {
        open[cell] = def->cell[cell] >= 0 ? 1 : 0;
        if (def->cell[cell] > 0) pieces[piece_count++].Init(cell, def->cell[cell], KusiGetCellPos(cell));
    }
}

KUSI_BOARD::~KUSI_BOARD() { delete[] pieces; }

void KUSI_BOARD::AddLinks(int cell, int bits) {
    for (int d = 0; d < 4; ++d) {
        if ((bits & kusi_dir_bit[d]) == 0) continue;
        // The range test below doesn't see row ends: right from cell 2 gives 3, so a definition
        // must not set that bit there.
        const int other = cell + kusi_dir_step[d];
        // A path leading off the grid, or one more than the list holds, is dropped.
        if (other < 0 || other > 8 || link_count >= 12) continue;
        KUSI_LINK link;
        link.Set(cell, other);
        if (!HasLink(link)) links[link_count++] = link;
    }
}

KUSI_PIECE* KUSI_BOARD::PieceOn(int cell) const {
    for (int i = 0; i < piece_count; ++i)
        if (pieces[i].cell == cell) return &pieces[i];
    return nullptr;
}

void KUSI_BOARD::Select(int cell) {
    if (KUSI_PIECE* p = PieceOn(cell)) selected = p;
}

bool KUSI_BOARD::CanSelect(int cell) const {
    const KUSI_PIECE* p = PieceOn(cell);
    return GetOpen(cell) && p != nullptr && p->Left() > 0;
}

bool KUSI_BOARD::IsFree(int cell) const { return GetOpen(cell) && PieceOn(cell) == nullptr; }

bool KUSI_BOARD::HasLink(const KUSI_LINK& link) const {
    return std::any_of(links, links + link_count, [&](const KUSI_LINK& l) { return l.IsSame(link); });
}

int KUSI_BOARD::GetRest() const {
    int sum = 0;
    for (int i = 0; i < piece_count; ++i) sum += pieces[i].Left();
    return sum;
}

bool KUSI_BOARD::IsSolved() const {
    for (int i = 0; i < piece_count; ++i)
        if (pieces[i].Left() != 0) return false;
    return true;
}

// The cell just left is refused, since going back is the work of Undo() and must not use up a
// step. IsFree() keeps two pieces from sharing a cell.
bool KUSI_BOARD::CanMove(int cell) const {
    if (selected == nullptr || !IsFree(cell)) return false;
    KUSI_LINK link;
    link.Set(selected->cell, cell);
    return HasLink(link) && cell != selected->GetPrevCell() && selected->Left() > 0 && GetRest() > 0;
}

// Records the move twice: the piece stores the cell it leaves, the board stores which piece moved.
// Undo() needs both to walk back through the moves of several pieces in order.
int KUSI_BOARD::Move(int cell) {
    if (!CanMove(cell)) return 0;
    selected->Push(cell);
    if (undo_top < undo + KUSI_HISTORY) *undo_top++ = selected;
    ++steps;
    return 1;
}

int KUSI_BOARD::GetPrevCell() const {
    if (selected != nullptr) return selected->GetPrevCell();
    const KUSI_PIECE* last = GetLastPiece();
    return last != nullptr ? last->GetPrevCell() : -1;
}

int KUSI_BOARD::Undo() {
    if (!HasHistory()) return 0;
    if (selected != nullptr) --steps;
    (*--undo_top)->Pop();
    return 1;
}

void KUSI_BOARD::SlideTo(KUSI_POS pos) {
    KUSI_PIECE* p = selected != nullptr ? selected : GetLastPiece();
    if (p != nullptr) p->MoveTo(pos);
}

bool KUSI_BOARD::IsMoving() const {
    for (int i = 0; i < piece_count; ++i)
        if (pieces[i].IsMoving()) return true;
    return false;
}

void KUSI_BOARD::Step() {
    for (int i = 0; i < piece_count; ++i) pieces[i].Step();
}

const KUSI_BOARD_DEF* KusiGetBoardDef(int i) { return i >= 0 && i < 3 ? &kusi_board_def[i] : nullptr; }

// Cell 5 is column 2, row 1. A cell outside 0-8 gets the same place as cell 0, so the result can't
// reveal a bad index.
KUSI_POS KusiGetCellPos(int i) {
    if (i < 0 || i > 8) return {0, 0};
    return {float(i % 3 * KUSI_CELL_W), float(i / 3 * KUSI_CELL_H)};
}

KUSI_PIECE* KusiFindPiece(int cell) { return kusi_board != nullptr ? kusi_board->PieceOn(cell) : nullptr; }

// Takes a direction bit, not an index: 4 from cell 4 gives 7, and from cell 7 gives 10, which
// becomes -1.
int KusiCsrGetCell(int dir) {
    const int d = KusiDirOf(kusi_dir_bit, dir);
    if (d < 0) return -1;
    const int cell = CursorCell() + kusi_dir_step[d];
    return cell >= 0 && cell <= 8 ? cell : -1;
}

bool KusiArrowCanBack(int cell) {
    const KUSI_BOARD* b = kusi_board;
    // GetPrevCell() gives -1 when there is no last piece, and a step off the grid is -1 too.
    // Without the cell < 0 test the two would match.
    if (b == nullptr || b->IsSolved() || cell < 0 || cell != b->GetPrevCell() || !b->IsFree(cell)) return false;
    return b->selected == nullptr || b->selected->Left() > 0;
}

int KusiCapIsOn() { return kusi_cap_on; }
void KusiCapSetOn(int on) { kusi_cap_on = on; }
int KusiCapAlpha(int i) { return i >= 0 && i < 3 ? kusi_cap_alpha[i] : 0; }

void KusiCsrFilter(uint16_t* grid, int columns, int rows) {
    const KUSI_BOARD* b = kusi_board;
    // Closed cells get 0xFFFF in place of their own index, and so do all of them when there is no
    // board.
    for (int i = 0; i < columns * rows && i < 9; ++i) grid[i] = b != nullptr && b->open[i] ? uint16_t(i) : uint16_t(0xFFFF);
}

void KusiDrawInit() {
    const int layout = PuzzleLayout();
    // The right and left forward arrows, 1019 and 1029, have a hook of their own because they are
    // moved by their corners, not by a sprite position.
    static const B2D_HOOK_REC hooks[] = {
        {KusiDrawPiece, 0, 1021, nullptr}, {KusiDrawPiece, 0, 1030, nullptr}, {KusiDrawPiece, 0, 1022, nullptr},
        {KusiDrawPiece, 0, 1023, nullptr}, {KusiDrawPiece, 0, 1020, nullptr}, {KusiDrawPiece, 0, 1016, nullptr},
        {KusiDrawCursor, 0, 1024, nullptr}, {KusiDrawCursor, 0, 1027, nullptr},
        {KusiDrawArrow, 0, 1035, nullptr},  {KusiDrawArrow, 0, 1026, nullptr},  {KusiDrawArrow, 0, 1018, nullptr},
        {KusiDrawArrow, 0, 1017, nullptr},  {KusiDrawArrow, 0, 1036, nullptr},  {KusiDrawArrow, 0, 1008, nullptr},
        {KusiDrawArrowQuad, 1, 1029, nullptr}, {KusiDrawArrowQuad, 1, 1019, nullptr},
        {KusiDrawCap, 0, 0, "R cap_C"},     {nullptr, 0, 0, nullptr},
    };
    if (layout >= 0) B2dSetHookList(layout, hooks);
    for (int16_t& a : kusi_cap_alpha) a = 0;
}

void KusiDraw() {
    const KUSI_BOARD* b = kusi_board;
    const int layout = PuzzleLayout();
    if (b == nullptr) return;
    // The captions cross-fade by 16 a call, so 0 to 128 takes eight calls. While switched off, the
    // alphas hold their values.
    if (kusi_cap_on) {
        // Which caption rises: C with a piece in hand, B before any step, else A.
        const int up = b->selected != nullptr ? 2 : b->GetRest() == b->rest ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            kusi_cap_alpha[i] = int16_t(std::clamp(kusi_cap_alpha[i] + (i == up ? 16 : -16), 0, 128));
    }
    if (layout < 0) return;
    for (int i = 0; i < 3; ++i) {
        B2dSprFreezePartByName(layout, kusi_cap[i], kKusiPartAlpha, 0);
        B2D_ITEM* item = B2dCtlFindItemByName(layout, kusi_cap[i]);
        B2dSprSetAlpha(item, kusi_cap_alpha[i]);
        B2dSprSetDisp(item, !PuzzleInMessage());
    }
}

void KusiBoardCreate() {
    delete kusi_board;
    const KUSI_BOARD_DEF* def = KusiGetBoardDef(PuzzleGetIdx());
    kusi_board = def != nullptr ? new KUSI_BOARD(*def) : nullptr;
}

void KusiBoardDelete() {
    delete kusi_board;
    kusi_board = nullptr;
}

void KusiPzlOpen() {
    KusiBoardCreate();
    kusi_cap_on = 0;
    MenuCsrInitWithFilter(KUSI_CSR, KusiCsrFilter, 3, 3, 0);
    // Zeroes the caption alphas, so it has to come before KusiDraw() hands them to the items.
    KusiDrawInit();
    KusiDraw();
}

void KusiPzlClose() {
    KusiBoardDelete();
    MenuCsrRelease(KUSI_CSR);
}
