// Room objects: the furniture and doors a room's position file places, each
// a record of the 128-entry table binding its model, its map put, its
// identity and its furniture save row; and MAP_OBJ_MDL, the model holder of
// room objects and room models. Game thread only.
#pragma once

#include <cstdint>

class ModelManager;
class ModelBuilder;
struct MAP_PUT;
struct FURN_SAVE_ROW;

// Build kinds.
enum : int {
    MAP_OBJ_MDL_PLAIN = 0,
    MAP_OBJ_MDL_CLOTH = 1,
    MAP_OBJ_MDL_CHAIN = 2,
    MAP_OBJ_MDL_MOTION = 3,
};

struct MAP_OBJ_MDL {
    ModelManager* manager;
    ModelBuilder* builder;
    void* model_pack;
    void* motion_pack;
    uint32_t model_size;   // bytes the packs may use
    uint32_t motion_size;

    // Builds from a model package (and a motion pack, whose entry 0 gives
    // the motions); the build kind, -1 without a package. The first form
    // takes the sizes from where the packs lie (MapObjBytesFrom).
    int Build(void* model_pack, void* motion_pack);
    int Build(void* model_pack, uint32_t model_size, void* motion_pack, uint32_t motion_size);
    void Release();
    void Rebuild();
    void SetPosRot(const float* pos, const float* rot);
    void SetMatrix(float* m);
    void SetAlpha(uint8_t alpha);
    // With no_depth_write the GS depth writes are off for the draw.
    void Draw(uint32_t draw_flags, uint32_t no_depth_write);
    void PlayMotion(int motion, float speed);
    void SetSpeed(float speed);
    void SetPose(int motion);
};

struct MAP_OBJ_WRK {
    int32_t buffer;  // room buffer 0 or 1; -1 free
    int32_t room;
    int32_t number;  // furniture number
    int32_t kind;    // 0 door, 1 furniture, -1 other
    MAP_PUT* put;
    uint32_t action;  // bit 0 the recorded action repeats
    FURN_SAVE_ROW* row;
    MAP_OBJ_MDL model;
};

constexpr int MAP_OBJ_MAX = 128;
extern MAP_OBJ_WRK map_obj_wrk[MAP_OBJ_MAX];

// Bytes a pack may use from p: to the end of the room buffer or door
// animation area holding it, else to the end of console memory.
uint32_t MapObjBytesFrom(const void* p);

void MapObjInit();
MAP_PUT* MapObjRegist(int buffer, const char* name, const float* pos, const float* rot, const float* scale,
                      void* motion_pack);
void MapObjReleaseRoom(int buffer);
void MapObjReleaseAll();
void MapObjMain();
void MapObjSetAction(FURN_SAVE_ROW* row);
void MapObjSetActionRoom(int buffer);
void MapObjUpdate(int mask);
void MapObjUpdateRoom(int buffer, int mask);
void MapObjSetHide(int buffer, int kind, int number, int show);
void MapObjDoorMdlRebuildAll();
int MapObjReqMdlRoom(int buffer, int clear);
int MapObjPutCheck(float* out, int room, const char* name);
float* MapObjGetMatrix(int room, const char* name);
int MapObjGetNoByPut(MAP_PUT* put);
MAP_OBJ_WRK* MapObjFindWrkByRow(FURN_SAVE_ROW* row);
// The object of that room, furniture number and kind (0 door, 1 furniture).
MAP_OBJ_WRK* MapObjFindWrk(int room, int number, int kind);
// The kind of a name: 0 for a door (d), 1 for furniture (f), -1 otherwise.
int MapObjGetKind(const char* name);
// Hides every object of the room of that kind.
void MapObjHideRoomKind(int room, int kind);
// Shows or hides every object with a row and a put by the row's visibility
// under the mask; a negative mask means the current one.
void MapObjUpdateVisible(int mask);
// The wind of one object, or of the object bound to a row, from its row.
void MapObjSetWind(MAP_OBJ_WRK* w);
void MapObjSetWindRow(FURN_SAVE_ROW* row);
// The furniture the player may look at (look kind 9): the nearest shown one
// with its looking-at flag, within the look distance of the player's head
// and in sight; 1 when the look work took it.
int MapObjLookSearch();
