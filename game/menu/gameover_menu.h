// The game-over menu: keep photographs in the album, or back to the title
// after a yes/no question. The cursor row is kept while the album runs.
// Game thread only.
#pragma once

#include <cstdint>

struct B2D_HOOK_ARGS;

struct GAMEOVER_MENU_ROW {
    int32_t item;   // layout item id
    int32_t text;   // row text, message group 108
    int32_t help;   // help in the yes/no window, message group 108
    int32_t phase;  // phase the row leads to
};
static_assert(sizeof(GAMEOVER_MENU_ROW) == 16);
extern const GAMEOVER_MENU_ROW gameover_menu_row[3];

constexpr int GAMEOVER_MENU_CSR = 40;

void GameOverMenuCreate();
int GameOverMenuIsLoaded();
int GameOverMenuIsInEnd();
int GameOverMenuDrawRow(const B2D_HOOK_ARGS* args);
// One frame of the choice; 1 when a row was chosen.
int GameOverMenuSelect();
// One frame of the title question: 1 yes, -1 no, 0 undecided.
int GameOverMenuConfirm();
int GameOverMenuOutWait();
int GameOverMenuGetPhase();
void GameOverMenuRelease();
int GameOverMenuGetRow();
