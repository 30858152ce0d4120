// The look-at: each frame the player character's head turns toward the
// best of ten kinds of candidates in five priority levels, with a limit on
// how long one target holds the gaze.
#pragma once

#include <cstdint>

struct CHAR_WATCH_PRM;
class CharWatchControl;

// One candidate kind: priority (1 highest), maximum distance (0 none), look
// time in frames (-1 unlimited) and its search.
struct PLYR_LOOK_PRM {
    int32_t priority;
    float dist;
    float time;
    int (*search)();
};

// The state of one row: the time left, the row of the last hit, the target
// the time belongs to, this frame's candidate and where and how far it is.
struct PLYR_LOOK_WRK {
    float time;
    int16_t kind;
    void* last;
    void* target;
    float pos[4];
    float dist;
    const PLYR_LOOK_PRM* prm;
};

constexpr int PLYR_LOOK_ROWS = 10;
enum : int {
    PLYR_LOOK_STICK = 0,
    PLYR_LOOK_POINT = 1,
    PLYR_LOOK_DIRECT = 2,
    PLYR_LOOK_ENEMY = 3,
    PLYR_LOOK_ENEMY_SP = 4,
    PLYR_LOOK_NPC = 5,
    PLYR_LOOK_CAT = 6,
    PLYR_LOOK_SPOT = 7,
    PLYR_LOOK_MAP_EFF = 8,
    PLYR_LOOK_MAP_OBJ = 9,
};

// The watch record handed to the model: the target and the watch limits.
extern CHAR_WATCH_PRM plyr_look_watch;

void PlyrLookMain();
void PlyrLookPosSet(CHAR_WATCH_PRM* pos);
void PlyrLookPosClear();
// With a look position set: the control tracks again, prm takes the
// position as its target and the control is updated with it; 1. Else 0.
int PlyrLookPosApply(CharWatchControl* control, CHAR_WATCH_PRM* prm);
void PlyrLookReset(struct PLYR_WRK* wrk);
void PlyrLookDirectSet(const float* pos, float seconds);
void PlyrLookDirectStop();
const PLYR_LOOK_PRM* PlyrLookGetPrm(int row);
PLYR_LOOK_WRK* PlyrLookGetWrk(int row);
float PlyrLookGetDist(int row);
int PlyrLookTimeCheck(int row);
void PlyrLookTimeStep(PLYR_LOOK_WRK* wrk);
int PlyrLookTimeCheckId(int row, int id, int on);
// 1 while the current animation and mode leave the head free.
int PlyrLookIsEnable();
int PlyrAnimeIsLookOff();
// Clears every row's times and targets.
void PlyrLookInit();
