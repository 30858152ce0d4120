// The memory-card phases of play: phase 69 Story_SaveGame_Mc runs the save
// screen and the card's save machine (linked under the save point), phase 68
// Story_LoadGame_Mc the load screen and the load machine (at the start of
// play with a background of its own, or under the game-loading phase). Both
// pause the title movie behind them when it is the background. Game thread
// only.
#pragma once

int init_Story_SaveGame_Mc();
int one_Story_SaveGame_Mc();
int end_Story_SaveGame_Mc();

int init_Story_LoadGame_Mc();
int one_Story_LoadGame_Mc();
int end_Story_LoadGame_Mc();
