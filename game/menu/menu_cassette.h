// The cassette player: the tape scene in which the player sits down, picks
// one of the tapes held from a list and listens to its recording, placed in
// the room as a subtitled voice. It runs inside the event command that starts
// it, or as phase 46 when requested. A tape played to its end counts as
// heard; the heard flags are saved. Game thread only.
#pragma once

#include <cstdint>

struct B2D_HOOK_ARGS;

constexpr int CASSETTE_TBL_NUM = 7;
constexpr int CASSETTE_CSR = 46;   // the pooled cursor of the list
constexpr int CASSETTE_ROWS = 7;   // rows shown at once

// List states.
enum {
    CASSETTE_LIST_OPEN = 0,
    CASSETTE_LIST_LOADING = 1,
    CASSETTE_LIST_IN = 2,
    CASSETTE_LIST_CHOOSE = 3,
    CASSETTE_LIST_ASK = 4,
    CASSETTE_LIST_ASKING = 5,
    CASSETTE_LIST_BACK = 6,
    CASSETTE_LIST_TO_PLAY = 7,
    CASSETTE_LIST_LEAVE = 8,
    CASSETTE_LIST_PLAYING = 9,
    CASSETTE_LIST_REOPEN = 10,
    CASSETTE_LIST_FADE_OUT = 11,
    CASSETTE_LIST_DONE = 12,
};

struct CASSETTE_TBL {
    int32_t item;     // tape item number
    int32_t end_msg;  // the subtitle line that already counts as heard, -1 none
    int32_t subtitle; // subtitle number of category 3
};
extern const CASSETTE_TBL cassette_tbl[CASSETTE_TBL_NUM];
extern int32_t cassette_heard[CASSETTE_TBL_NUM];

struct CASSETTE_WRK {
    int32_t run_mode;   // 1 while running as phase 46
    int32_t ret_phase;
    int32_t step;       // scene step 0-8
    int32_t state;      // list state
    int32_t csr;        // cursor number of the list
    int32_t bg_alpha;   // the veil, 0-32
    int8_t* list;       // tape numbers of the tapes held (system heap)
    int32_t list_num;
    int32_t win;        // help window slot, -1 none
    float saved[4];     // player x, y, z and facing in degrees
};
extern CASSETTE_WRK cassette_wrk;

void CassetteInit();
void CassetteHeardClear();
int CassetteHeardSaveGet(void** out);  // 28 bytes
int CassetteGetState(int tape);        // 0 for a tape outside the table
void CassetteSetHeard(int tape);
int CassetteGetHaveNum();
void CassetteMenuReq();

int CassetteTblGetNum();
int CassetteTblGetItem(int tape);      // -1 outside the table
int CassetteTblGetEndMsg(int tape);
int CassetteTblGetSubTitle(int tape);

int CassetteListCreate();
void CassetteListRelease();
const int8_t* CassetteGetList(int* count);
int CassetteGetNum();

void CassettePlay(int row);
int CassettePlayIsEnd(int row);
void CassetteSubTitleStop();

void CassetteMenuInit(int csr);
int CassetteMenuCtrl(int csr);
void CassetteMenuTerm(int csr);

void CassetteLayoutCreate(int csr);
void CassetteLayoutMain();
void CassetteLayoutRelease();
void CassetteBgAlphaInit();
bool CassetteBgFadeIn();
bool CassetteBgFadeOut();
void CassetteBgDraw();
int CassetteRowHook(const B2D_HOOK_ARGS* args);
void CassetteHelpSet();
void CassetteHelpMode(int question);

int init_Story_Cassette();
int one_Story_Cassette();
int end_Story_Cassette();
