// The save point: phase 41 Story_SaveGame shows the save point menu over
// the captured play screen and an out-of-game background, and runs the
// chosen phase (the card save 69 or the album 8) linked under it, or returns
// to the phase it was entered from. Game thread only.
#pragma once

// Asks for phase 41 (event command).
void StorySaveGameReq();
// The phase 41 was entered from.
int StorySaveGetFrom();

int init_Story_SaveGame();
void pre_Story_SaveGame();
int one_Story_SaveGame();
void after_Story_SaveGame();
int end_Story_SaveGame();
