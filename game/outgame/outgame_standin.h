// Stand-ins for what in-game play calls of the out-of-game screens until
// they are built: the game-clear sequence with the
// ending flags it keeps. Each keeps the name and
// signature of the real call, logs the call to the stand-in log and does the
// least its callers need. The units that own them replace this file (both
// together fail the link).
#pragma once

#include <cstdint>

// The game-clear sequence. Stand-in: Run answers its stand-in value (0
// unless a test sets "CGameClear::Run").
// Copies the clear record's two ending flags before a clear counts; the
// getter reads kept flag i & 1.
void GameClearKeepFinderFlags();
int GameClearGetKeptFinderFlag(unsigned i);
class CGameClear {
public:
    CGameClear();
    ~CGameClear();
    int Run();
};
