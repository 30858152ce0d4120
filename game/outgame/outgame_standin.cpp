/*
 * Lets callers step through both slot screens with nothing drawn: actions only log their own name,
 * while queries return what StandinQuery gives for the name, with 1 passed as the default answer.
 * A caller that polls for loading, the in step or the out step therefore moves on at once unless a
 * test holds one back.
 */
#include "game/outgame/outgame_standin.h"

#include "game/game_standin_log.h"

void SaveScrCreate() { StandinLog("SaveScrCreate"); }
int SaveScrIsLoaded() { return StandinQuery("SaveScrIsLoaded", 1); }
void SaveScrIn() { StandinLog("SaveScrIn"); }
int SaveScrIsInEnd() { return StandinQuery("SaveScrIsInEnd", 1); }
void SaveScrMain() { StandinLog("SaveScrMain"); }
void SaveScrOut() { StandinLog("SaveScrOut"); }
int SaveScrOutWait() { return StandinQuery("SaveScrOutWait", 1); }
void SaveScrRelease() { StandinLog("SaveScrRelease"); }
void SaveLoadScrCreate() { StandinLog("SaveLoadScrCreate"); }
int SaveLoadScrIsLoaded() { return StandinQuery("SaveLoadScrIsLoaded", 1); }
void SaveLoadScrIn() { StandinLog("SaveLoadScrIn"); }
int SaveLoadScrIsInEnd() { return StandinQuery("SaveLoadScrIsInEnd", 1); }
void SaveLoadScrMain() { StandinLog("SaveLoadScrMain"); }
int SaveLoadScrOutWait() { return StandinQuery("SaveLoadScrOutWait", 1); }
void SaveLoadScrRelease() { StandinLog("SaveLoadScrRelease"); }
