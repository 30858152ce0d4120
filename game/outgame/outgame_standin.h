// Stand-ins for what in-game play calls of the out-of-game screens until
// they are built: the save and load slot screens. Each keeps the name and
// signature of the real call, logs the call to the stand-in log and does the
// least its callers need. The units that own them replace this file (both
// together fail the link).
#pragma once

#include <cstdint>

// The save and load slot screens. Creation, the in and out steps and the
// release are logged; the readiness queries answer their stand-in values
// (1 unless a test sets the function's name); the per-frame updates are
// logged.
void SaveScrCreate();
int SaveScrIsLoaded();
void SaveScrIn();
int SaveScrIsInEnd();
void SaveScrMain();
void SaveScrOut();
int SaveScrOutWait();
void SaveScrRelease();
void SaveLoadScrCreate();
int SaveLoadScrIsLoaded();
void SaveLoadScrIn();
int SaveLoadScrIsInEnd();
void SaveLoadScrMain();
int SaveLoadScrOutWait();
void SaveLoadScrRelease();
