// The models of a real-time scene: the scene model class, the scene model
// slot, how a scene model number becomes a model file, the table of scene
// character models and the look-ups that scene effects use to address a
// character model. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/game_model.h"

class AcsModel;
struct SCENE_CTRL;

enum : uint8_t { SCN_MDL_CHR = 0, SCN_MDL_FURN = 1, SCN_MDL_DOOR = 2, SCN_MDL_ITEM = 3 };

class SceneModel : public GameMotionModel {
public:
    SceneModel() = default;
    ~SceneModel() override;
    void SetWorldMatrix(float (*m)[4]) override;
    void GetWorldMatrix(float (*out)[4]) override;
    // The model's joint for generic joint index i; -1 when its number is not
    // in the character table.
    int GetJointCoord(int index) override;

    // Keeps the package's motion and shape data (null none) with the bytes
    // each may use and requests the model file of the number; 1 when the
    // request was taken.
    int Load(int number, int kind, void* motion, void* shape, int variant, uint32_t motionBytes = 0,
             uint32_t shapeBytes = 0);
    static int GetFileNo(int number, int kind, int variant);
    void PlayMotion(float start, float speed);
    void PlayShapeAll(float start, float speed);
    void ResetCloth();
    void SetMatrix(const float (*m)[4]);
    void SetFrame(float frame);

    int16_t number = 0;

private:
    float world_[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct SCN_MDL {
    float head_pos[4];
    float body_pos[4];
    float scr_x, scr_y;
    int32_t scr_z;
    float scr_w;
    uint8_t aura_type;  // 0 none
    uint8_t aura_base;
    uint8_t aura_amp;
    float aura_speed1, aura_phase1;  // phases in degrees
    float aura_speed2, aura_phase2;
    SCENE_CTRL* owner;
    SceneModel* mdl;
    AcsModel* acs[4];  // accessory slots 1 to 4
    void* motion;
    void* shape;
    int16_t number;
    char name[9];
    uint32_t alpha;  // low byte the alpha (128 opaque); bit 31 a change mark
    int16_t tex_frame;  // the texture frame last set
    uint8_t kind;
    uint8_t visible;
    uint8_t variant;
    int8_t chr;  // 0..2 playable characters, negative otherwise
};

// Scene character models: {scene model number, joint table row, model file}.
struct SCENE_MAN_MDL {
    int32_t number;
    int32_t chr;
    int32_t file;
};
extern const SCENE_MAN_MDL scene_man_mdl_tbl[];

int SceneManMdlFileNoGet(int number);
int SceneManMdlTblChrGet(int number);
int SceneManMdlTblFileGet(int number);
int SceneFurnMdlFileNoGet(int number);
int SceneDoorMdlFileNoGet(int number);
int SceneItemMdlFileNoGet(int number);

// Destroy a slot's character models (with the accessories of playable
// characters), resp. its object, furniture and door models.
void SceneManModelClear(SCENE_CTRL* slot);
void SceneObjModelClear(SCENE_CTRL* slot);
void SceneDoorModelDBFree(SCENE_CTRL* slot);

// Look-ups on a slot's character models: the index-th model with that scene
// model number (a negative index the first); nothing when none.
SCN_MDL* SceneManModelFind(SCENE_CTRL* slot, int number, int index);
void SceneManModelPosGet(SCENE_CTRL* slot, float* out, int number, int index);
void SceneGetModelPDeformPos(SCENE_CTRL* slot, float distance, float* out, int number, int index);
void SceneManModelTexFrameSet(SCENE_CTRL* slot, int number, int index, int frame);
void SceneManModelAuraSet(SCENE_CTRL* slot, int number, int index, int type, int base, int amplitude,
                          float speed1, float speed2);
