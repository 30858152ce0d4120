// Character models: the animated models of the playable characters, the
// companions, the ghosts and the cat. A character model is an anime model
// with a character kind (0-46), which picks its joint row and bounding box,
// an animation script table, root motion, a look-at control and, for the
// playable characters, face and hand shapes, a held light and limb IK.
//
// The owner creates the model, loads it, polls IsLoaded every frame until
// it is built, starts animations, updates its matrix once a frame and
// registers it for drawing. Joint slots name roles (head, feet, ...); a kind
// without a joint in a slot, or a bone past the model's coordinate table,
// skips the work that needs it. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/game_model.h"
#include "game/graph3d/gra3dLight.h"
#include "game/ingame/anime_code_game.h"

struct PLYR_WRK;
struct ENE_WRK;
struct PLYR_CAMERA_WRK;
struct CAT_WRK;
struct GRA3DLIGHTDATA;
class CharRmdData;
class CharWatchControl;
class CharPlayerShape;
class CharModel;

constexpr int CHAR_KIND_NUM = 47;
constexpr int CHAR_JOINT_NUM = 29;
constexpr int CHAR_SCR_TBL_NUM = 33;

// Joint slots the system relies on.
enum : int {
    CHAR_JOINT_REF = 1,      // light position, first look-at joint
    CHAR_JOINT_HEAD = 2,
    CHAR_JOINT_EYE_A = 4,
    CHAR_JOINT_FOOT_A = 5,
    CHAR_JOINT_ARM = 7,
    CHAR_JOINT_KNEE_A = 9,
    CHAR_JOINT_ARM_ROOT = 12,
    CHAR_JOINT_HIP_A = 13,
    CHAR_JOINT_NECK = 15,
    CHAR_JOINT_EYE_B = 16,
    CHAR_JOINT_FOOT_B = 17,
    CHAR_JOINT_KNEE_B = 21,
    CHAR_JOINT_HIP_B = 25,
    CHAR_JOINT_BODY = 27,    // carries the bounding box, gives the facing
    CHAR_JOINT_CAT_HANG = 28,
};

// A box in a joint's space, and the row it stands for (-1 final).
struct CHAR_BOUNDS {
    float min[4];
    float max[4];
    int32_t link;
};

// Bone numbers by kind and slot; -1 none.
extern const int16_t char_joint_tbl[CHAR_KIND_NUM][CHAR_JOINT_NUM];
extern const CHAR_BOUNDS char_bounds_tbl[CHAR_KIND_NUM];
extern const CHAR_BOUNDS char_bounds_default;

// The playable characters' walking cycles: the first motion of each group
// of four whose place in the group is the walk step.
constexpr int CHAR_WALK_GROUP_NUM = 13;
extern const int16_t char_walk_group[CHAR_WALK_GROUP_NUM];

// One animation script table: script references by anime number (none: the
// kind has no such anime).
struct CHAR_SCR_TBL {
    const uint16_t* const* scripts;
    int32_t count;
};
extern const CHAR_SCR_TBL char_scr_tbl[CHAR_SCR_TBL_NUM];
// How many motions the scripts of a table reach into their family's motion
// file (one past the highest they play); tables above the last are the
// last's, negative ones none.
int CharScrMotionNum(int table);

// The character command of the animation scripts (codes 0x1800-0x1805).
class AnimeCodeInterpretorChar : public AnimeCodeInterpretorGame {
public:
    AnimeCodeInterpretorChar(ModelManager* manager, AnimeCodeManagerGame* anime, CharModel* model)
        : AnimeCodeInterpretorGame(manager, anime), model_(model) {}
    void Command3(short value) override;
    void Command4(short) override {}

private:
    CharModel* model_;
};

class CharModel : public GameAnimeModel {
public:
    CharModel() = default;
    ~CharModel() override;

    void Build() override;
    int IsDrawn() override;
    int GetJointCoord(int slot) override;
    void CreateAnimeHandler() override;
    void StartAnime(int anime, int frameOffset, int skip, int blendFrames, float time, float speed) override;

    virtual void CreateWatchControl();
    virtual void CreateShapes() {}
    virtual void CreateRmdData(void* file, uint32_t size);
    virtual void StopShapes();
    virtual void GetBounds(const CHAR_BOUNDS* in, CHAR_BOUNDS* out);
    virtual void GetBoundsDraw(const CHAR_BOUNDS* in, CHAR_BOUNDS* out);
    virtual bool CanRootMove() { return true; }
    virtual int GetWalkStep() { return -1; }

    // Stores kind and script table, then requests the files (-1 none); 1
    // when every given file is held.
    virtual int Load(int kind, int scriptTable, short model, short motion, short third);

    int GetKind() const { return kind_; }
    int GetScriptTable() const { return scrTbl_; }
    // The bone of a joint slot inside the model's coordinate table, or -1.
    int GetJointBone(int slot);
    // The world position of a joint slot; false (out untouched) without one.
    bool GetJointPos(int slot, float* out);
    // The final bounds row of the kind.
    const CHAR_BOUNDS* GetCharBounds() const;
    static const CHAR_BOUNDS* GetBoundsDefault() { return &char_bounds_default; }
    static bool HasBounds(const CHAR_BOUNDS* b);

    // The box IsDrawn tests; false when there is none to test (a kind whose
    // final bounds row is empty).
    bool CalcBBox(float (*out)[4]);
    void CalcBBoxDefault(float (*out)[4]);
    int IsInView() { return IsDrawn(); }

    void SetYawFunc(void (*fn)(float, void*), void* arg);
    float GetMotionYaw();

    // Root motion: the move along an axis for this frame (mode 0 or 1).
    virtual float GetRootMove(int axis, uint16_t mode);

    CharRmdData* GetRmdData() const { return rmd_; }
    CharWatchControl* GetWatchControl() const { return watch_; }

protected:
    // A rotation about Y by (yaw - pi), wrapped, then a move to pos.
    static void YawMatrix(float (*out)[4], const float* pos, float yaw);

    int16_t kind_ = 0;
    int16_t scrTbl_ = 0;
    CharRmdData* rmd_ = nullptr;
    CharWatchControl* watch_ = nullptr;
};

// The shared light-creation record of the playable characters: the 13 words
// of the 3D layer's record followed by the camera-light switch.
struct CHAR_LIGHT_CREATION {
    GRA3DEMULATIONLIGHTDATACREATIONDATA data;
    int32_t cameraLight;  // word 13
    int32_t pad[2];
};

class CharPlayerModel : public CharModel {
public:
    explicit CharPlayerModel(PLYR_WRK* owner);
    ~CharPlayerModel() override;

    void GetWorldMatrix(float (*out)[4]) override;
    void DrawMdlPre() override;
    void DrawSecond() override;
    void CreateShapes() override;
    void CreateRmdData(void* file, uint32_t size) override;
    void StopShapes() override;
    void GetBoundsDraw(const CHAR_BOUNDS* in, CHAR_BOUNDS* out) override;
    bool CanRootMove() override;
    int GetWalkStep() override;

    PLYR_WRK* GetOwner() const { return owner_; }

    // Face and hand shapes.
    int GetShapeChr() const;
    void UpdateShapes();
    void ReleaseShapes();
    CharPlayerShape* GetShape(int i) const { return i >= 0 && i < 3 ? shapes_[i] : nullptr; }

    // The held light, the light set, the idle pose and the limb IK.
    CHAR_LIGHT_CREATION* GetLightCreationData();
    GRA3DLIGHTDATA* SetLightData(const float* pos, CHAR_LIGHT_CREATION* record);
    void SetLight(int flag) { UpdateLight(flag); }
    void UpdateLight(int flag);
    // The point (0, 0, distance) turned by pitch about X and yaw about Y,
    // raised by height, at the reference joint.
    void CalcLightPos(float height, float distance, float pitch, float yaw, float* out);
    // The direction from the reference joint to that point.
    void CalcLightDir(float height, float distance, float pitch, float yaw, float* out);
    void SetIdleFrame();
    float GetIdleFrame();
    bool IsLookAnime();
    void SetDreamLight();
    void ClearDreamLight();
    void FootIk();
    void ArmIk();

    GRA3DCHARLIGHTS* GetLights() { return &lights_; }
    int IsDreamLight() const { return dreamLight_; }
    void SetLightDimming(int on) { dimming_ = on; }
    void SetFootIk(int on) { footIk_ = on; }
    bool IsFootIkStarted() const { return footStarted_ != 0; }
    float GetFootHeight(int i) const { return footHeight_[i & 1]; }

private:
    PLYR_WRK* owner_;
    CharPlayerShape* shapes_[3] = {};  // blink, face, hand
    GRA3DCHARLIGHTS lights_{};         // spot, second (off), point
    float emulation_ = 0.55f;
    float rangeScale_ = 0.9f;
    int32_t dimming_ = 1;
    int32_t dreamLight_ = 0;
    int32_t footIk_ = 1;
    int32_t footStarted_ = 0;
    float footHeight_[2] = {};
};

class CharEnemyModel : public CharModel {
public:
    explicit CharEnemyModel(ENE_WRK* owner) : owner_(owner) {}
    ~CharEnemyModel() override;

    void BuildPre() override;
    void SetWorldMatrix(float (*m)[4]) override;
    void GetWorldMatrix(float (*out)[4]) override;
    void DrawMdlPre() override;
    void GetCoordPos(float* out, int bone, float* point) override;
    void GetCoordAxis(float* out, int bone, int axis) override;

    // Copies every bone's world matrix, allocating the copy on first use.
    void SaveBones();
    int GetSavedCount() const { return saved_ != nullptr ? savedCount_ : 0; }

private:
    ENE_WRK* owner_;
    float (*saved_)[4][4] = nullptr;
    int32_t savedCount_ = 0;
};

class CharNpcModel : public CharModel {
public:
    explicit CharNpcModel(PLYR_CAMERA_WRK* owner) : owner_(owner) {}

    void GetWorldMatrix(float (*out)[4]) override;
    void DrawMdlPre() override;
    void DrawSecond() override;
    void CreateRmdData(void* file, uint32_t size) override;
    void StopShapes() override {}

private:
    PLYR_CAMERA_WRK* owner_;
};

class CharCatModel : public CharModel {
public:
    CharCatModel(CAT_WRK* owner, uint32_t attached) : owner_(owner), attached_(attached) {}

    void GetWorldMatrix(float (*out)[4]) override;
    void DrawMdlPre() override;
    void CreateWatchControl() override;

private:
    CAT_WRK* owner_;
    uint32_t attached_;
};

// The heroine's texture pack: loaded at boot into 4 KB of console memory
// (the 2D map's floor plans follow it) and sent again before her shadow is
// drawn.
constexpr int CHAR_PLAYER_TEX_FILE = 6521;
constexpr uint32_t CHAR_PLAYER_TEX_ADDR = 0xFCE000;
constexpr uint32_t CHAR_PLAYER_TEX_SIZE = 0x1000;
// Requests the pack into its area; a file that would pass the area is not
// loaded (logged) and the area stays as it was. The load handle, or -1.
int CharPlayerTexLoadReq();

// The shadow step of the playable characters (with their light record) and
// the companions (none).
void CharDrawShadow(CharModel* model, CHAR_LIGHT_CREATION* record);
// Light 2 of a set becomes a directional light along the negated camera
// direction with the given colour, switched on.
void CharSetCameraLight(GRA3DLIGHTDATA* set, const float* colour);
// True while the phase controller's head phase is the given one.
bool CharIsHeadPhase(int phase);
