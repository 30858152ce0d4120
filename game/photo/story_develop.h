// Special films: twenty films that record particular subjects and show
// their picture only once developed. A film is marked when its subject is
// photographed, becomes developable at once or when the films are gathered,
// and is developed in phase 38 (a strip of the films, the picture, a
// question), whose phase 65 plays the picture appearing; developing grants
// a soul-list entry, document flags and memo pages. The film states are
// saved. Game thread only.
#pragma once

#include <cstdint>

class MEMO_NOTICE;
struct MENU_PIC;

constexpr int DEVELOP_FILM_NUM = 20;

// Film states.
enum : uint8_t {
    DEVELOP_NONE = 0,
    DEVELOP_SHOT = 1,
    DEVELOP_READY = 2,  // developable
    DEVELOP_DONE = 3,
};

struct DEVELOP_FILM {
    uint8_t state;
    uint8_t area;   // room it was shot in
    int16_t value;  // the low byte of the map place, sign-extended
};
static_assert(sizeof(DEVELOP_FILM) == 4);
extern DEVELOP_FILM develop_film[DEVELOP_FILM_NUM];

struct DEVELOP_MEMO {
    int16_t memo;  // used when 32 or below; -1 none
    int16_t page;  // 255 none
};

struct DEVELOP_DAT {
    int16_t film;
    int16_t pic;       // undeveloped picture; + 1 developed, + 2 / + 3 their thumbnails
    int16_t msg;       // text before development; + 1 after
    int16_t pad0;
    int32_t soul;      // used when below 217
    int16_t doc_clear;  // used when below 164
    int16_t doc_set;
    DEVELOP_MEMO memo[3];
    int32_t pad1;
    int32_t new_game;  // 1: cleared by the new-game reset
};
static_assert(sizeof(DEVELOP_DAT) == 36);
extern const DEVELOP_DAT develop_dat[DEVELOP_FILM_NUM];

void DevelopFilmInit();
void DevelopFilmNewGame();
void DevelopFilmEnd();
int DevelopFilmShoot(int film, int area, int value);
int DevelopFilmGetAll();
int DevelopFilmDevelop(int film);
int DevelopFilmIsRemain();
int DevelopFilmGetState(int film);  // 0 for a film outside 0..19
void DevelopFilmItemUpdate();
int DevelopFilmIsAreaOver(int film);
void DevelopReq();
int DevelopFilmSaveGet(void** out);  // 80 bytes

// The films that were developable when the phase opened, in film order.
class DEVELOP_LIST {
public:
    int Build();
    int Fill(int flag);  // fills the array (flag set) or only counts
    void Free();
    int HasRemain() const;
    int16_t* films = nullptr;
    int16_t count = 0;
};

// The development phase's work.
struct DEVELOP_PHASE {
    DEVELOP_LIST list;
    MEMO_NOTICE* notice;  // the memo pages granted here
    int32_t develop_step;
    int32_t layout_step;
    int32_t tree_reset;
    int32_t ret_phase;
    int32_t window;
    int32_t layout;
    int32_t reward_wait;
    int32_t rewarded;  // the current film's memo pages were granted
    int32_t developed;  // films developed in this visit
    int32_t se_voice;
    int32_t wait;
    int32_t strip_x, frame_x, step;
    float offset;
    MENU_PIC* pic;       // the film's picture
    MENU_PIC* pic_done;  // its developed picture, over it
};
DEVELOP_PHASE* DevelopPhaseGet();

int DevelopFindNext(int from);
int DevelopFindPrev(int from);
// One frame of the develop steps (layout step 4).
void DevelopStepMain();
// The rest of a frame of phases 38 and 65: the pictures and the strip, the
// windows' step (the question reads its answer), the fade, the layouts and
// the memo notices.
void DevelopMenuUpdate();
// Both pictures at (x, y) with the item's alpha (0..128); while the
// developed picture fades in during a development, a focus blur over it.
void DevelopPicDraw(int x, int y, int alpha);

int init_Story_Develop();
void pre_Story_Develop();
int one_Story_Develop();
void after_Story_Develop();
int end_Story_Develop();
int init_Story_DevelopFilm();
int one_Story_DevelopFilm();
int end_Story_DevelopFilm();
