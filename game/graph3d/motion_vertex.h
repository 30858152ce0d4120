// Vertex motions: shape morphs (weight tracks and springs) and cloth, which
// move the vertices of a model object's SGD parts directly.
//
// Shape packs and cloth records come from game files: a shape or cloth is
// checked when built (its mesh number against the model's parts, every
// delta and vertex number against the pack and the part's vertex array,
// bones against the coordinate table, cloth point numbers against the 16-bit
// links) and one that fails is left inert. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/mmanage.h"
#include "game/graph3d/motion.h"

class VertexMotion : public Motion {
public:
    VertexMotion() = default;
    int Step() override;
    int IsEnd() override;
    virtual void Stop();
    virtual void Pose() {}
    virtual int GetFrameNum(int) { return 0; }

    void Play(int wrap, int autoStop, int reverse, float start, float speed);
    // Poses and steps while playing; 1 in the update that reaches the end.
    int Update();
    bool IsPlaying() const { return playing_ != 0; }
    void SetHold(int hold) { hold_ = hold; }

protected:
    int32_t playing_ = 0;
    int32_t wrap_ = 0;
    int32_t reverse_ = 0;
    int32_t hold_ = 0;
    int32_t autoStop_ = 1;
    int32_t shape_ = 0;
};

// A shape pack: entry 0 a pack of shape records, entry 1 a pack of deltas.
struct SHP_DELTA_VEC {
    float d[3];
    int32_t vertex;
};

class ShpData : public MotionData {
public:
    ShpData(void* pack, uint32_t size);
    int GetNum() const { return count_; }
    // Shape record n and its size (null outside the pack).
    const uint8_t* GetMot(int n, uint32_t* size = nullptr) const;
    int GetType(int n) const;
    int GetMeshNo(int n) const;
    int GetFrameNum(int n) const;  // low 16 bits, signed
    int GetTrackNum(int n) const;
    const uint8_t* GetTrack(int n, int track) const;
    // Delta record d: its vectors and their count (null and 0 outside).
    const SHP_DELTA_VEC* GetDeltaVecs(int d, int* count) const;
    // 1 when shape n may be played on `object`.
    int Check(int n, const ModelObject* object) const;

private:
    void* motPack_ = nullptr;
    uint32_t motSize_ = 0;
    void* deltaPack_ = nullptr;
    uint32_t deltaSize_ = 0;
    int count_ = 0;
};

class ShpMotion : public VertexMotion {
public:
    ShpMotion() = default;
    ~ShpMotion() override;
    void Init(ModelObject* object, ShpData* data, int shape);
    void Stop() override;
    void Pose() override;
    int GetFrameNum(int) override;
    virtual void StopVirtual() { Stop(); }

    float (*SetVertexBuf(float (*shared)[4]))[4];
    int WriteVertex(int force);
    int GetMeshNo() const;
    void AddDelta(float weight, float (*vertices)[4], const SHP_DELTA_VEC* vectors, int count);
    bool Valid() const { return valid_; }

protected:
    float (*Vertices(int* count) const)[4];
    ShpData* data_ = nullptr;
    float (*rest_)[4] = nullptr;
    float (*owned_)[4] = nullptr;
    int32_t changed_ = 0;
    bool valid_ = false;
};

class ShpPhysicsMotion : public ShpMotion {
public:
    void Pose() override;
    int GetFrameNum(int) override { return 0; }
    void StopVirtual() override {}
    void Calc();
    const float* Weights() const { return w_; }

private:
    float w_[4] = {};
    float previous_[4] = {};
    float v_[4] = {};
};

class ClothData : public MotionData {
public:
    ClothData(void* pack, uint32_t size) : pack_(pack), size_(size) {}
    int GetNum() const;
    const uint8_t* GetCloth(int n, uint32_t* size) const;

private:
    void* pack_;
    uint32_t size_;
};

struct CLOTH_LINK {
    int16_t a;
    int16_t b;
    float rest;
    int32_t kind;
};

struct CLOTH_PARAM {
    int32_t kind, vertices, perStrand, strands, layers, boneA, boneB, flags;
    float stiffness, second, damping, angle, gravity[3];
    int32_t zero;
};

class ClothMotion : public VertexMotion {
public:
    ClothMotion() = default;
    ~ClothMotion() override;
    void Init(ModelObject* object, ClothData* data, int, int cloth);
    void Stop() override;
    void Pose() override;

    void SetWind(const float dir[4], int period, float strength);
    void StopWind() { windOn_ = 0; }
    void RequestReset() { reset_ = 1; }
    void Reset();
    void WriteVertex();
    void Calc(int collide);

    int GetPointNum() const { return pointCount_; }
    int GetLinkNum() const { return linkCount_; }
    // The points as collision bodies; what is written into them is what the
    // next step starts from.
    MDL_CLD_BODY* Points();
    const CLOTH_LINK* Links() const { return links_; }
    const CLOTH_PARAM& Param() const { return param_; }
    bool WarmedUp() const { return warmed_ != 0; }
    bool Written() const { return written_ != 0; }
    // Simulation steps run so far.
    int GetStepCount() const { return steps_; }
    // The link pass: every point's acceleration from its links.
    void CalcLink();

private:
    static int CountLink(const CLOTH_PARAM& p);
    void InitPoint(const uint8_t* record, uint32_t size);
    void InitLink();
    void CalcWind();
    void BoneFrames(Vu0Matrix m[2], Vu0Matrix r[2], Vu0Matrix inv[2], Vu0Matrix t[2]);
    void WarmUp();

    // The points by coordinate, which the steps work on (motion_cloth.cpp).
    struct Work;
    Work* work_ = nullptr;
    float (*rest_)[4] = nullptr;
    ClothData* data_ = nullptr;
    CLOTH_PARAM param_{};
    MDL_CLD_BODY* points_ = nullptr;
    CLOTH_LINK* links_ = nullptr;
    int pointCount_ = 0;
    int linkCount_ = 0;
    int shapeMesh_ = 0;
    int steps_ = 0;
    int32_t stored_ = 0, reset_ = 0, warmed_ = 0, written_ = 0;
    Vu0Matrix storedM_[2] = {}, storedR_[2] = {};
    Vu0Matrix bToA_ = {};
    float prevRoot_[4] = {}, prevDir_[4] = {}, lastRoot_[4] = {};
    int32_t windOn_ = 0;
    float windDir_[4] = {};
    float windStrength_ = 0.0f;
    int16_t basePeriod_ = 0, period_ = 0, counter_ = 0, riseEnd_ = 0, fallStart_ = 0;
};
