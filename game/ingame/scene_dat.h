// The table of the 68 story scenes (name, movie flag, stream volume), the
// files of a scene by number, the scene sound streams, the room names that
// scene headers use and the volume table read once at boot. Game thread
// only.
#pragma once

#include <cstdint>

constexpr int SCENE_NUM = 68;
constexpr int SCENE_VOL_FILE = 2632;

struct SCENE_DAT {
    int32_t value;  // stream volume, 100 unless the volume table says otherwise
    int32_t rsv0;
    const char* name;  // four digits
    int32_t movie;     // 1 pre-rendered movie, 0 real-time scene
    int32_t rsv1;
};
extern SCENE_DAT scene_dat[SCENE_NUM];

struct SCENE_ROOM_NAME {
    const char* name;
    int32_t room;
};
constexpr int SCENE_ROOM_NAME_NUM = 59;
extern const SCENE_ROOM_NAME scene_room_name[SCENE_ROOM_NAME_NUM];

// "SCENE NO ERROR" outside 0..67.
const char* SceneDatGetName(int scene);
int SceneDatGetMovie(int scene);
int SceneDecisionMovie(int scene);
int SceneDatGetValue(int scene);
void SceneDatSetValue(int scene, int value);
// The scene file, the light settings file and the effect data file; a
// number outside 0..67 gives scene 0's.
int GetFileNoFromSceneNo(int scene);
int SceneLightFileNoGet(int scene);
int SceneEffectDataFileNoGet(int scene);
// The body file of the scene's sound stream (its header is the next file);
// -1 for a scene without a stream.
int SceneStrFileGet(int scene);

// The room of the first table row whose name begins `name`; -1 for none.
int SceneRoomNameToNo(const char* name);
// The first run of up to 10 decimal digits within the first `length`
// characters (stopping at a NUL); 0 when none or length is negative.
int StrGetNumber(const char* text, int length);

// Boot: queue the volume table into a heap block, apply it once loaded, free
// the block.
void SceneVolDataLoadReq();
void SceneVolDataApply();
void SceneVolDataFree();
// Applies a volume table of `size` bytes: only a table that begins "VOL" with
// a positive count, and of its records only those that lie whole inside.
void SceneVolDataApplyBuf(const void* table, uint32_t size);
