// The crest puzzle: five slots on a pentagon joined by links, four crests
// and a gap; a move slides the crest on the cursor slot into the gap along a
// link. Solved when every crest stands in its own slot. Moves are limited,
// can be undone one at a time and the board can be reset. Game thread only.
#pragma once

#include <cstdint>

struct KAMON_POS {
    float x, y;
};

struct KAMON_LINK {
    int32_t a = 5, b = 5;
    void Set(int a_, int b_) { a = a_, b = b_; }
    int GetA() const { return a; }
    int GetB() const { return b; }
    bool IsSame(const KAMON_LINK& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
};

struct KAMON_PIECE {
    int32_t id = 5;  // crest 0-4, 5 the gap
    float x = 0, y = 0;
    float from_x = 0, from_y = 0;
    float to_x = 0, to_y = 0;
    float t = 0;

    void Init(int id_, KAMON_POS pos);
    void MoveTo(KAMON_POS pos);
    bool IsMoving() const { return x != to_x || y != to_y; }
    void Step();  // 20 frames at scale 1
};

struct KAMON_BOARD_DEF {
    int32_t rest;
    int32_t cursor;
    int32_t slot_piece[5];
    int32_t link_count;
    const KAMON_LINK* links;
};

constexpr int KAMON_GAP = 5;

struct KAMON_BOARD {
    KAMON_PIECE piece[6];
    KAMON_PIECE* slot[5];
    KAMON_LINK* links;
    KAMON_LINK history[9];
    KAMON_LINK* history_top;
    int32_t link_count;
    int32_t rest, prev_rest, max_rest;
    int32_t cursor;

    explicit KAMON_BOARD(const KAMON_BOARD_DEF& def);
    ~KAMON_BOARD();
    KAMON_BOARD(const KAMON_BOARD&) = delete;
    KAMON_BOARD& operator=(const KAMON_BOARD&) = delete;

    const KAMON_LINK& GetLink(int i) const { return links[i]; }
    KAMON_PIECE* GetSlot(int i) const { return slot[i]; }
    KAMON_PIECE* GetPiece(int id) { return &piece[id]; }
    int GetHole() const;
    bool HasLink(const KAMON_LINK& link) const;
    bool IsHoleLink(const KAMON_LINK& link) const;
    int Move();
    int Undo();
    void Swap(const KAMON_LINK& link);
    void DecRest();
    void IncRest();
    void SetCursor(int i) { cursor = i; }
    void CursorNext();
    void CursorPrev();
    bool IsSolved() const;
    bool IsFailed() const { return !IsSolved() && rest <= 0; }
    bool IsMoving() const;
    void Step();

private:
    void Exchange(const KAMON_LINK& link);  // swaps, puts the cursor on the moved crest, starts its slide
    void CursorTry(const int* offsets);
};

extern KAMON_BOARD* kamon_board;

const KAMON_BOARD_DEF* KamonGetBoardDef(int i);
KAMON_POS KamonGetSlotPos(int i);
void KamonFadeReset();
void KamonDraw();
void KamonPieceFadeInStart();
bool KamonPieceFadeInIsEnd();
void KamonClearGlowStart();
bool KamonClearGlowIsEnd();
void KamonBoardCreate();
void KamonBoardDelete();
void KamonPzlOpen();
void KamonPzlClose();
int KamonPzlHasItem();

int init_Story_PzlKamon();
void pre_Story_PzlKamon();
int one_Story_PzlKamon();
void after_Story_PzlKamon();
int end_Story_PzlKamon();
int init_PzlKamon_Select();
int one_PzlKamon_Select();
int end_PzlKamon_Select();
int init_PzlKamon_Move();
int one_PzlKamon_Move();
int end_PzlKamon_Move();
int init_PzlKamon_Retry();
int one_PzlKamon_Retry();
int end_PzlKamon_Retry();
