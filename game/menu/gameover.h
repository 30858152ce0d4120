// Leaving play after the heroine's death: phase 10 silences the game and plays
// the game-over movie, phase 40 resets play behind the out-of-game backdrop
// and runs the game-over menu (album or title). In mission mode the mission
// ends instead. Game thread only.
#pragma once

#include <cstdint>

void GameOverReq();

int init_GameOver();
int one_GameOver();
int end_GameOver();

int init_Story_LoadGame();
void pre_Story_LoadGame();
int one_Story_LoadGame();
void after_Story_LoadGame();
int end_Story_LoadGame();

// The main handler's step and whether the backdrop is shown.
int GameOverGetLoadStep();
int GameOverIsBgShown();
