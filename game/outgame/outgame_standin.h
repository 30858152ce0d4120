// Stand-ins for what in-game play calls of the out-of-game screens until
// they are built: the extras slots, the mission records and the running
// mission's work, and the album's in-game mark. Each keeps the name and
// signature of the real call, logs the call to the stand-in log and does the
// least its callers need. The units that own them replace this file (both
// together fail the link).
#pragma once

#include <cstdint>

// The extras slots.
struct FINDER_SLOT_WRK {
    void Init();
};
FINDER_SLOT_WRK* GetFinderSlotWrk();

// What a mission starts with: its area and its character.
struct FINDER_MODE_DEF {
    int32_t area;
    int32_t chr;
    int32_t group;   // the mission is group x 5 + number
    int32_t number;
};
// The running mission.
struct FINDER_MODE_WRK {
    const FINDER_MODE_DEF* GetDef();
    void Main();
    void Draw();
    // One more defeated ghost, held at 0-999 (finder_mode_standin.cpp).
    void AddKill();
    // A shot's points into the mission score; the highest ghost reaction
    // level reached (finder_mode_standin.cpp).
    void AddScore(int points);
    void SetMaxLevel(int level);
    FINDER_MODE_DEF def;  // tests fill it
    uint32_t frame;       // frames the mission has run
    int32_t kills;
    int32_t score;
    int32_t max_level;
};
FINDER_MODE_WRK* GetFinderModeWrk();

void MissionWrkInit();
void AlbumIngameFlagClear();

// The mission carry data, stored before a mission is left.
class CExtraMissionShelt {
public:
    static void CarryStore();
};

// The game-clear sequence. Stand-in: Run answers its stand-in value (0
// unless a test sets "CGameClear::Run").
class CGameClear {
public:
    CGameClear();
    ~CGameClear();
    int Run();
};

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
