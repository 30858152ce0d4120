// The ring puzzle: a centre ring flanked by four outer rings, four marks on
// each. Turning an outer ring a quarter turn turns the centre the other way;
// solved when the facing marks agree at all four places where the rings
// touch. Turns are limited. Game thread only.
#pragma once

#include <cstdint>

struct KAZA_RING {
    int32_t pos = 0;      // quarter turns 0-3
    float angle = 0.0f;   // drawn angle, 0 <= angle < 360
    const int32_t* marks = nullptr;

    void Init(const int32_t* marks_);
    int Turn(int dir);  // dir 0: pos + 1, else pos - 1; the unwrapped result
    bool IsTurning() const;
    void Step();  // a quarter turn takes 45 frames at scale 1
    int GetMark(int side) const { return marks[(side - pos + 4) % 4]; }
};

struct KAZA_BOARD_DEF {
    int32_t rest;
    int32_t marks[5][4];
};

constexpr int KAZA_CENTRE = 4;
constexpr int KAZA_CSR = 95;  // the menu cursor over the outer rings

struct KAZA_BOARD {
    KAZA_RING ring[5];
    int32_t rest;
    int32_t cursor;

    explicit KAZA_BOARD(const KAZA_BOARD_DEF& def);
    bool IsSolved() const;
    bool IsFailed() const { return !IsSolved() && rest <= 0; }
    bool IsTurning() const;
    void Step();
    void DecRest();
    void SetCursor(int i) { cursor = i; }
    void TurnRing(int i, int dir);
    void TurnCursor(int dir);
};

extern KAZA_BOARD* kaza_board;

const KAZA_BOARD_DEF* KazaGetBoardDef(int i);
void KazaDraw();
void KazaDrawMouse(int csr);
void KazaBoardCreate();
void KazaBoardDelete();
void KazaPzlOpen();
void KazaPzlClose();
int KazaPzlHasItem();

int init_Story_PzlKaza();
void pre_Story_PzlKaza();
int one_Story_PzlKaza();
void after_Story_PzlKaza();
int end_Story_PzlKaza();
int init_PzlKaza_Select();
int one_PzlKaza_Select();
int end_PzlKaza_Select();
int init_PzlKaza_Turn();
int one_PzlKaza_Turn();
int end_PzlKaza_Turn();
