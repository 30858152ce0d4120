// Model managers, collision shapes with the global set of registered
// collisions, and point chains.
//
// A model manager is what the owner of a built model holds: it draws the
// model object and poses it from a world matrix; the motion manager also
// plays bone motions, shape morphs, cloth and point chains. Collision ("cld")
// and chain ("ccs") data come from model packages and are checked against
// their sizes and the model's coordinate table when built; data that fails
// builds nothing. Game thread only.
#pragma once

#include <cstdint>

#include "ps2/libvu0.h"

class ModelObject;
class BmdMotion;
class BoneMotion;
class ShpMotion;
class ClothMotion;
class ModelCcs;
class ModelCollision;
struct G3DLIGHT;

// diag(1, -1, -1, 1): the Y/Z flip between model and world space.
extern const Vu0Matrix mdl_flip_yz;

// A point pushed out of collision shapes (chain points, cloth points).
struct MDL_CLD_BODY {
    float position[4];
    float previous[4];
    float velocity[4];
    float acceleration[4];
    int32_t noCollision;  // not 0: never tested (pinned)
    int32_t unused;       // cloth: bone selector
    int32_t mask;
    float radius;
};
static_assert(sizeof(MDL_CLD_BODY) == 80);

struct MDL_CLD_SHAPE {
    int32_t type;  // 0 sphere, 1 capsule, 2 plane
    int16_t coordA;
    int16_t coordB;
    float radius;
    float friction;
    float a[4];
    float b[4];
};
static_assert(sizeof(MDL_CLD_SHAPE) == 48);

struct MDL_CLD_WORLD {
    float a[4];
    float b[4];
    int32_t hit;
    int32_t pad[3];
};
static_assert(sizeof(MDL_CLD_WORLD) == 48);

struct MDL_CLD_HEAD {
    int32_t count;
    int32_t mask;
    int32_t unused[2];
};

class ModelCollision {
public:
    // From the console address of the model's coordinate table (0 none, with
    // `coordCount` records) and "cld" data of `size` bytes. Data whose shape
    // records do not fit, or whose coordinate numbers lie outside the table,
    // builds a collision without shapes.
    ModelCollision(uint32_t coordTable, int coordCount, const MDL_CLD_HEAD* data, uint32_t size);
    ~ModelCollision();
    ModelCollision(const ModelCollision&) = delete;
    ModelCollision& operator=(const ModelCollision&) = delete;

    // 1 when the first shape that reaches the body pushed it.
    int HitCheck(MDL_CLD_BODY* body);
    void ClearHit();
    void CalcWorld(const MDL_CLD_SHAPE* shape, MDL_CLD_WORLD* world) const;
    int GetShapeNum() const { return count_; }
    // Widens [lo, hi] by a world box (with room for rounding) outside which
    // HitCheck leaves a body of radius up to `radius` untouched; false when a
    // shape can reach anywhere (a plane, or values that are no numbers).
    bool ReachBox(float radius, float lo[3], float hi[3]) const;

private:
    MDL_CLD_SHAPE* shapes_ = nullptr;
    int32_t count_ = 0;
    int32_t mask_ = 0;
    uint32_t coords_ = 0;
    MDL_CLD_WORLD* world_ = nullptr;
};

class ModelCollisionSet {
public:
    static constexpr int kPlaces = 8;
    void Init();
    void Term();
    int Add(ModelCollision* c);
    int Remove(ModelCollision* c);
    int Find(ModelCollision* c) const;
    int FindFree() const;
    int HitCheck(MDL_CLD_BODY* body, int clearFirst);
    void ClearHit();
    // The box outside which HitCheck leaves a body of radius up to `radius`
    // untouched (empty when nothing can hit); false when it is unbounded.
    bool ReachBox(float radius, float lo[3], float hi[3]) const;

private:
    ModelCollision* places_[kPlaces] = {};
};

extern ModelCollisionSet model_collision_set;

struct MDL_CCS_LINK {
    int16_t a;
    int16_t b;
    float rest;
};

class ModelCcs {
public:
    // From the console address of the coordinate table (0 none, with
    // `coordCount` records) and "ccs" data of `size` bytes. Data whose points
    // do not fit, or that would write coordinates beyond the table, builds an
    // empty chain.
    ModelCcs(uint32_t coordTable, int coordCount, const void* data, uint32_t size);
    ~ModelCcs();
    ModelCcs(const ModelCcs&) = delete;
    ModelCcs& operator=(const ModelCcs&) = delete;

    void Update();
    void SetWind(int power);
    void StopWind() { windOn_ = 0; }
    float GetWindPower() const;
    void SetWindDir();
    void Reset();
    void CalcWind();

    int GetPointNum() const { return pointCount_; }
    const MDL_CLD_BODY* GetPoint(int i) const { return &points_[i]; }
    MDL_CLD_BODY* Points() { return points_; }

private:
    void SetCoordinate();
    const uint8_t* Record(int i) const { return data_ + 16 + 48 * i; }

    uint32_t coords_;
    int32_t windOn_ = 0;
    int32_t windPower_ = 0;
    float windDir_[4] = {};
    float windStrength_ = 0.0f;
    int32_t windCounter_ = 0;
    int32_t windPeriod_ = 0;
    const uint8_t* data_ = nullptr;
    MDL_CLD_BODY* points_ = nullptr;
    MDL_CCS_LINK* links_ = nullptr;
    int16_t pointCount_ = 0;
    int16_t linkCount_ = 0;
    int32_t reset_ = 1;
    float damping_ = 0.0f;
};

class ModelManager {
public:
    ModelManager(ModelObject* object, ModelCollision* collision);
    virtual ~ModelManager();
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

    virtual void SetMatrix(float* world);
    virtual void PlayMotion(int, int, float, float) {}
    virtual void PlayShape(int, int, int, int, float, float) {}
    virtual void PlayCloth(int, int, float, float) {}
    virtual void ResetCloth(int, int) {}
    virtual void SetClothWind(int, const float*, int, float) {}
    virtual void StopClothWind(int) {}
    virtual void SetSpeed(float) {}
    virtual void SetFrame(float) {}
    virtual void StopShape(int) {}
    virtual void StopShapeAll() {}
    virtual void WriteShapeAll() {}
    virtual int IsMotionEnd() { return 0; }
    virtual int IsShapeEnd(int) { return 0; }
    virtual BmdMotion* GetBoneMotion() { return nullptr; }
    virtual ModelCcs* GetCcs() { return nullptr; }
    virtual int GetShapeNum() { return 0; }
    virtual void SetShapeLoop(int, int) {}
    virtual ModelCollision* GetCollision() { return collision_; }

    void Draw();
    void DrawAlpha();
    void ExecPrelight(float* a, float* b);
    void ExecPrelightMatrix(float* m);
    void ClearPrelight();
    void DrawShadow(G3DLIGHT* light);
    void ReqDraw();
    ModelObject* GetObject() const { return object_; }

protected:
    ModelObject* object_;
    ModelCollision* collision_;
};

// Plays the bone motion, shapes, cloth and point chains of a built model.
class MotionModelManager : public ModelManager {
public:
    MotionModelManager(ModelObject* object, ModelCcs* chains, ModelCollision* collision, BmdMotion* bones,
                       ShpMotion** shapes, short shapeCount, ClothMotion** cloths, short clothCount);

    // One pose step: bones, shapes (rest vertices restored once per part),
    // cloth, chains.
    void SetMatrix(float* world) override;
    void PlayMotion(int motion, int blendFrames, float startFrame, float speed) override;
    void PlayShape(int shape, int wrap, int autoStop, int reverse, float start, float speed) override;
    void PlayCloth(int cloth, int, float startFrame, float speed) override;
    void ResetCloth(int cloth, int later) override;
    void SetClothWind(int cloth, const float* dir, int period, float strength) override;
    void StopClothWind(int cloth) override;
    void SetSpeed(float speed) override;
    void SetFrame(float frame) override;
    void StopShape(int shape) override;
    void StopShapeAll() override;
    void WriteShapeAll() override;
    int IsMotionEnd() override;
    int IsShapeEnd(int shape) override;
    BmdMotion* GetBoneMotion() override { return bones_; }
    ModelCcs* GetCcs() override { return chains_; }
    int GetShapeNum() override { return shapeCount_; }
    void SetShapeLoop(int shape, int loop) override;

private:
    ModelCcs* chains_;
    BmdMotion* bones_;
    ShpMotion** shapes_;
    short shapeCount_;
    ClothMotion** cloths_;
    short clothCount_;
    int32_t motionEnd_ = 0;
};
