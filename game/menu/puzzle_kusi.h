// The sliding puzzle: a 3 x 3 grid of cells, some closed, joined by paths;
// each piece must travel exactly its number of steps along the paths,
// never into an occupied or closed cell and never straight back (stepping
// back is the undo). Solved when every piece has used all its steps. Game
// thread only.
#pragma once

#include <cstdint>

struct KUSI_POS {
    float x, y;
};

struct KUSI_LINK {
    int32_t a = -1, b = -1;
    void Set(int a_, int b_) { a = a_, b = b_; }
    bool IsSame(const KUSI_LINK& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
};

constexpr int KUSI_HISTORY = 15;
constexpr int KUSI_CSR = 91;  // the menu cursor over the cells
constexpr int KUSI_CELL_W = 98, KUSI_CELL_H = 86;

struct KUSI_PIECE {
    int32_t cell = -1;
    int32_t history[KUSI_HISTORY] = {};
    int32_t* history_top = history;
    int32_t moves = 0;
    float x = 0, y = 0;
    float from_x = 0, from_y = 0;
    float to_x = 0, to_y = 0;
    float t = 0;

    void Init(int cell_, int moves_, KUSI_POS pos);
    void MoveTo(KUSI_POS pos);
    bool IsMoving() const { return x != to_x || y != to_y; }
    void Step();
    int Used() const { return int(history_top - history); }
    int Left() const { return moves - Used(); }
    int GetPrevCell() const { return history_top == history ? -1 : history_top[-1]; }
    void Push(int cell_);
    void Pop();
};

struct KUSI_BOARD_DEF {
    int32_t rest;
    int32_t unused;
    int32_t cell[9];  // -1 closed, 0 open, n > 0 a piece with number n
    int8_t cell_links[9];
};

struct KUSI_BOARD {
    const KUSI_BOARD_DEF* def;
    KUSI_PIECE* pieces;
    KUSI_PIECE* selected;
    KUSI_LINK links[12];
    int32_t open[9];
    KUSI_PIECE* undo[KUSI_HISTORY];
    KUSI_PIECE** undo_top;
    int32_t piece_count;
    int32_t link_count;
    int32_t rest;
    int32_t steps;

    explicit KUSI_BOARD(const KUSI_BOARD_DEF& def_);
    ~KUSI_BOARD();
    KUSI_BOARD(const KUSI_BOARD&) = delete;
    KUSI_BOARD& operator=(const KUSI_BOARD&) = delete;

    void AddLinks(int cell, int bits);
    void Select(int cell);
    KUSI_PIECE* GetPiece(int i) { return &pieces[i]; }
    int GetOpen(int i) const { return i >= 0 && i < 9 ? open[i] : 0; }
    KUSI_PIECE* PieceOn(int cell) const;
    bool CanSelect(int cell) const;
    bool IsFree(int cell) const;
    bool HasLink(const KUSI_LINK& link) const;
    int GetRest() const;
    bool IsSolved() const;
    bool IsFailed() const { return !IsSolved() && GetRest() <= 0; }
    bool CanMove(int cell) const;
    int Move(int cell);
    bool HasHistory() const { return undo_top != undo; }
    KUSI_PIECE* GetLastPiece() const { return HasHistory() ? undo_top[-1] : nullptr; }
    int GetPrevCell() const;
    int Undo();
    void SlideTo(KUSI_POS pos);
    bool IsMoving() const;
    void Step();
};

extern KUSI_BOARD* kusi_board;

const KUSI_BOARD_DEF* KusiGetBoardDef(int i);
KUSI_POS KusiGetCellPos(int i);
KUSI_PIECE* KusiFindPiece(int cell);
int KusiCsrGetCell(int dir);
int KusiCapIsOn();
void KusiCapSetOn(int on);
// Whether the back arrow toward `cell` shows.
bool KusiArrowCanBack(int cell);
void KusiCsrFilter(uint16_t* grid, int columns, int rows);
void KusiDrawInit();
void KusiDraw();
void KusiBoardCreate();
void KusiBoardDelete();
void KusiPzlOpen();
void KusiPzlClose();
int KusiPzlHasItem();
// The caption alphas in the order "R cap_A", "R cap_B", "R cap_C".
int KusiCapAlpha(int i);

int init_Story_PzlKusi();
void pre_Story_PzlKusi();
int one_Story_PzlKusi();
void after_Story_PzlKusi();
int end_Story_PzlKusi();
int init_PzlKusi_Select();
int one_PzlKusi_Select();
int end_PzlKusi_Select();
int init_PzlKusi_Move();
int one_PzlKusi_Move();
int end_PzlKusi_Move();
int init_PzlKusi_Slide();
int one_PzlKusi_Slide();
int end_PzlKusi_Slide();
int init_PzlKusi_Retry();
int one_PzlKusi_Retry();
int end_PzlKusi_Retry();
