// The registry that puts characters into the room scene: each owner of a
// character (playable character, ghost, flying ghost part, companion, cat)
// gets one map put whose callback draws it through the owner's drawing
// routine. At most 32 registrations, one per owner. Game thread only.
#pragma once

#include <cstdint>

struct MAP_PUT;
struct PLYR_WRK;
struct ENE_WRK;
struct FLY_MDL_WRK;
struct PLYR_CAMERA_WRK;
struct CAT_WRK;
class GameModel;

enum : int32_t {
    CHAR_DRAW_PLAYER = 0,
    CHAR_DRAW_ENEMY = 1,
    CHAR_DRAW_FLY = 2,
    CHAR_DRAW_PLYR_CAMERA = 3,
    CHAR_DRAW_CAT = 4,
};

struct CHAR_DRAW {
    int32_t id;    // 0 free, 2000 + index in use, -1 deleted (free)
    int32_t type;  // CHAR_DRAW_*
    MAP_PUT* put;
    void* owner;
};

constexpr int CHAR_DRAW_NUM = 32;
extern CHAR_DRAW char_draw_tbl[CHAR_DRAW_NUM];

using CHAR_DRAW_FUNC = void (*)(MAP_PUT* put, uint32_t flags);

void CharDrawInit();
// Registers an owner; none when it already has a registration or all 32
// entries are in use.
CHAR_DRAW* CharDrawSet(void* owner, int type, CHAR_DRAW_FUNC func, float* pos, GameModel* model);
// None: the current character's work.
int CharDrawSetPlayer(PLYR_WRK* work);
int CharDrawSetEnemy(ENE_WRK* work);
int CharDrawSetFly(FLY_MDL_WRK* work);
int CharDrawSetPlyrCamera(PLYR_CAMERA_WRK* work);
int CharDrawSetCat(CAT_WRK* work);
CHAR_DRAW* CharDrawFind(void* owner);
void CharDrawDelete(void* owner);
MAP_PUT* CharDrawGetPlayerPut();

void CharDrawPlayerFunc(MAP_PUT* put, uint32_t flags);
void CharDrawEnemyFunc(MAP_PUT* put, uint32_t flags);
void CharDrawFlyFunc(MAP_PUT* put, uint32_t flags);
void CharDrawPlyrCameraFunc(MAP_PUT* put, uint32_t flags);
void CharDrawCatFunc(MAP_PUT* put, uint32_t flags);
