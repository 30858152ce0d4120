// The game clear: phase 42 Story_GameClear runs the game-clear sequence
// until it ends. Game thread only.
#pragma once

int init_Story_GameClear();
int one_Story_GameClear();
int end_Story_GameClear();
