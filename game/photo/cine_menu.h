// The film menu of phase 47: at a projector the player picks one of the
// films held, with a help line for the film under the cursor and a yes/no
// question; yes puts the film into the projector of the player's room.
// Game thread only.
#pragma once

#include <cstdint>

struct B2D_HOOK_ARGS;

constexpr int CINE_MENU_CSR = 47;
constexpr int CINE_MENU_ROWS = 7;  // rows shown at once

// Menu states.
enum {
    CINE_MENU_OPEN_WINDOW = 0,
    CINE_MENU_FADE_IN = 1,
    CINE_MENU_IN = 2,
    CINE_MENU_LIST = 3,
    CINE_MENU_ASK = 4,
    CINE_MENU_QUESTION = 5,
    CINE_MENU_BACK = 6,
    CINE_MENU_CHOSEN = 7,
    CINE_MENU_CANCELLED = 8,
    CINE_MENU_FADE_OUT = 9,
    CINE_MENU_DONE = 10,
};

struct CINE_MENU_WRK {
    int16_t* list;  // film-table rows of the films held
    int32_t list_num;
    int32_t state;
    int32_t ret_phase;
    int32_t open;
    int32_t bg_alpha;  // 0..32
    int32_t win;       // message window, -1 none
};
extern CINE_MENU_WRK cine_menu;

void CineMenuReq();
int CineMenuGetState();
void CineMenuStateClear();
int CineFilmGetHaveNum();

int CineFilmListCreate();
void CineFilmListRelease();
int CineFilmGetNum();
int CineFilmGetListNo(int i);  // -1 outside the list

void CineBgAlphaInit();
bool CineBgFadeIn();
bool CineBgFadeOut();
void CineBgDraw();
void CineHelpSet();
void CineHelpMode(int question);
// Input of states 3 and 5; 1 at state 10.
int CineMenuCtrl(int cursor);
void CineLayoutMain();
int CineMenuDrawRows(const B2D_HOOK_ARGS* args);

int init_Story_CineMenu();
int one_Story_CineMenu();
int end_Story_CineMenu();
