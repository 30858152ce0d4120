// The two scene control slots: a real-time scene's package, light settings
// and effect data loaded into a slot, its header parsed and its models
// created, its rooms brought into the room buffers and its sound stream
// preloaded; and the buffer a scene package borrows from a room buffer.
//
// Scene files are outside data: the package must hold its 8 entries, each
// inside the loaded size; header counts are clamped to 8 and the name groups
// must lie inside entry 0; light settings must hold their records, fog and
// ambient records. A scene whose files fail the checks is logged and loads
// without the failing part (a bad package: no models, no tracks). Game
// thread only.
#pragma once

#include <cstdint>

#include "game/ingame/scene_fod.h"
#include "game/ingame/scene_mdl.h"

constexpr int SCENE_CTRL_NUM = 2;
constexpr int SCENE_MDL_GROUP = 8;
constexpr int SCENE_MDL_NUM = 4 * SCENE_MDL_GROUP;
constexpr int SCENE_PACK_ENTRY_NUM = 8;
// The bytes of one room buffer.
constexpr uint32_t SCENE_ROOM_BUF_SIZE = 0x345000;

// A buffer of a requested size: borrowed from the emptied room buffer
// (kind 0) or a system-heap block (kind 1; no address when none was had).
struct BORROW_BUF {
    int32_t kind;
    void* addr;

    explicit BORROW_BUF(int size);
    ~BORROW_BUF();
    BORROW_BUF(const BORROW_BUF&) = delete;
    BORROW_BUF& operator=(const BORROW_BUF&) = delete;
};

// Model slot groups in the slot's model array.
enum : int { SCENE_MDL_CHR = 0, SCENE_MDL_FURN = 8, SCENE_MDL_ITEM = 16, SCENE_MDL_DOOR = 24 };

struct SCENE_CTRL {
    SCN_MDL mdl[SCENE_MDL_NUM];
    FOD_CTRL fod;
    float fog[4];
    int32_t fog_color[3];
    FOD_CAMERA_DATA cam;
    float scene_mtx[4][4];
    int8_t man_num, door_num, furn_num, item_num;
    BORROW_BUF* pack_buf;
    uint8_t* pack;
    uint32_t pack_size;
    void* light_buf;  // light settings, system heap
    uint32_t light_size;
    void* eff_buf;  // effect data, system heap
    uint32_t eff_size;
    int16_t scene;
    int16_t room;      // main room, -1 unknown
    int16_t sub_room;  // second room, -1 unknown
    uint8_t fod_advance;
    uint8_t flag_unread;
    uint8_t stream_started;
    uint8_t loaded;
    uint8_t side;  // world side of the scene rooms (header byte 26)
    int16_t room_return;
    float save_near, save_far, save_fov;
    int32_t save_monotone;
    uint8_t save_side;
    uint8_t head_flag[4];  // header bytes 28 to 31
    int32_t stream;
    int32_t entry_num;
    uint8_t* entry[SCENE_PACK_ENTRY_NUM];
    uint32_t entry_size[SCENE_PACK_ENTRY_NUM];
    int32_t load_step;
    int32_t room_step;
    int32_t stream_step;
    int32_t load_id[3];
    int32_t load_num;
};

extern SCENE_CTRL scene_ctrl[SCENE_CTRL_NUM];

void SceneWrkClear();
void SceneWrkRelease();
void SceneCtrlRelease(SCENE_CTRL* slot);
void SceneCtrlReleaseAll();
// The slot holding the scene; none outside 0..67.
SCENE_CTRL* SceneCtrlFind(int scene);
// A slot for the scene with its files queued, or none.
SCENE_CTRL* SceneCtrlLoadReq(int scene);
// Every frame until 1; 0 while loading, -1 for no slot.
int SceneDataLoadMain(SCENE_CTRL* slot);
int SceneRoomLoadReq(SCENE_CTRL* slot, int ignored);
int SceneRoomLoadMain(SCENE_CTRL* slot);
int SceneStreamLoadReq(SCENE_CTRL* slot);
int SceneStreamLoadMain(SCENE_CTRL* slot);
int SceneRoomNoGet(SCENE_CTRL* slot);
int SceneSubRoomNoGet(SCENE_CTRL* slot);

// Parses one name group of `count` names at `names` into consecutive model
// slots; returns where the next group begins (the first 16-byte boundary
// after the names), or null when the names do not lie before `end`.
const uint8_t* SceneMdlNameSet(SCN_MDL* first, int count, const uint8_t* names, const uint8_t* end);

// The checked parse of step 2 over a loaded package: the entries, rooms,
// counts, flags, names and variants; false (logged) when the package fails
// its checks, leaving the slot without entries and models.
bool SceneCtrlTakePackage(SCENE_CTRL* slot, uint8_t* pack, uint32_t size);
// The light settings, when they hold everything their count claims: the
// count (null when absent or short).
const uint8_t* SceneLightSettingsGet(const SCENE_CTRL* slot, int* count);
