// Motions: the class tree shared by bone motions and vertex motions, the BMD
// bone-animation format of a model's motion pack, and BmdMotion, which poses
// the model object's shared coordinate table from a BMD motion at a
// fractional frame, blends from the last pose into a new motion and reports
// how far the root bone turns about the vertical axis.
//
// BMD entries come from game files: BmdData checks an entry against its size
// before it relocates or reads it (key count, bone count, parents, every key
// block inside the entry) and refuses one that fails. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

class ModelObject;

// The rotation matrix of a unit quaternion (x, y, z, w); row 3 is (0, 0, 0, 1).
void motQuaternion2Matrix(float (*m)[4], const float* q);
// Spherical interpolation from a to b by t along the short way.
void motQuatSlerp(float t, float* out, const float* a, const float* b);
// A packed quaternion component: bit 15 sign, bit 14 exactly 1.0, else
// bits 0..13 times 2^-14.
float motUnpackComponent(uint16_t v);

class MotionData {
public:
    virtual ~MotionData() = default;
};

// Key kinds of BmdData::GetKeyData.
enum : int { BMD_KEY_ROT_TRACK = 0, BMD_KEY_ROT = 1, BMD_KEY_TRANS = 2 };

class BmdData : public MotionData {
public:
    BmdData() = default;
    BmdData(void* entry, uint32_t size);
    // Points at a BMD entry of `size` bytes and relocates its key table once.
    // An entry that fails its checks is refused: 0, and the wrapper keeps
    // what it had.
    int SetData(void* entry, uint32_t size);
    // Adds base to the current table's offsets and marks `entry` relocated;
    // 0 when it already was.
    int Relocate(void* entry, uint32_t base);
    // Checks without changing anything; 1 when SetData would take it.
    static int Check(const void* entry, uint32_t size);
    static bool IsBmd(const void* entry, uint32_t size);

    bool Valid() const { return entry_ != nullptr; }
    int GetKeyNum() const;
    int GetBoneNum() const;
    bool IsHalfRate() const;
    int GetParent(int bone) const;
    int GetRootBone() const;
    // Key data of `kind` for key (clamped to the last key) into out (16 bytes
    // per bone); returns out or, for unpacked rotations, the key's own block.
    const float (*GetKeyData(float (*out)[4], int key, int kind) const)[4];

private:
    uint8_t* entry_ = nullptr;
    uint8_t* header_ = nullptr;
    int16_t* parents_ = nullptr;
    uint32_t* keys_ = nullptr;
};

class Motion {
public:
    explicit Motion(ModelObject* object = nullptr) : object_(object) {}
    virtual ~Motion() = default;
    virtual int Step() { return 1; }
    virtual int Vtbl0C() { return 0; }
    virtual int IsEnd() { return 1; }

    void SetFrame(float f) { frame_ = f > 0.0f ? f : 0.0f; }
    float GetFrame() const { return frame_; }
    void SetSpeed(float s) { speed_ = s; }
    float GetSpeed() const { return speed_; }
    float GetStep() const;

protected:
    ModelObject* object_;
    float frame_ = 0.0f;
    float speed_ = 1.0f;
};

class BoneMotion : public Motion {
public:
    BoneMotion(ModelObject* object, void* motionPack, uint32_t packSize)
        : Motion(object), pack_(motionPack), packSize_(packSize) {}
    int Step() override;
    int IsEnd() override;
    virtual void Pose(float*) {}
    virtual void SetMotion(int) {}
    virtual void EndBlend() {}
    virtual void BlendPose(float*) {}
    virtual int GetFrameNum() { return 0; }

    // One frame of playback; 1 in the frame in which a motion (not a blend)
    // reaches its end.
    int Update(float* root);

    int GetMotionNo() const { return motion_; }
    void SetMotionNo(int m) { motion_ = m; }
    bool IsBlending() const { return blending_ != 0; }
    void SetBlend(int frames) {
        blendLength_ = frames;
        blending_ = frames > 0 ? 1 : 0;
        blendCounter_ = 0.0f;
    }
    int GetBlendLength() const { return static_cast<int16_t>(blendLength_); }
    // The frame time a finished blend carried past its end; a new motion
    // starts that far into itself.
    float GetBlendOverflow() const { return blendOverflow_; }

protected:
    void* pack_;
    uint32_t packSize_;
    int32_t motion_ = 0;
    float blendOverflow_ = 0.0f;
    float blendCounter_ = 0.0f;
    int32_t blending_ = 0;
    int32_t blendLength_ = 0;
};

class BmdMotion : public BoneMotion {
public:
    using YawCallback = void (*)(float yaw, void* user);

    BmdMotion(ModelObject* object, BmdData* data, void* motionPack, uint32_t packSize);
    ~BmdMotion() override;
    void Pose(float* root) override;
    void SetMotion(int motion) override;
    void EndBlend() override;
    void BlendPose(float* root) override;
    int GetFrameNum() override;

    int GetNum() const;
    int GetMotFrameNum(int motion) const;
    void* FindBmd(int motion) const;
    int GetBoneNum() const { return data_ != nullptr ? data_->GetBoneNum() : 0; }
    bool IsHalfRate() const { return !IsBlending() && data_ != nullptr && data_->IsHalfRate(); }
    void ResetPose();

    void CalcMotionYaw(float frame);
    void CalcBlendYaw();
    void ApplyBlendYaw();
    void ApplyMotionYaw();
    float GetMotionYaw() const { return motionYaw_; }
    float GetBlendYaw() const { return blendYaw_; }
    void ClearYaw() {
        blendYaw_ = 0.0f;
        motionYaw_ = 0.0f;
    }
    void SetYawCallback(YawCallback fn, void* user) {
        yawCallback_ = fn;
        yawUser_ = user;
    }
    static float CalcYaw(const float* p, const float* q);

    // Floor key, next key and ratio at `frame` (the motion's own step rules).
    void GetKeyPos(float frame, int* floor, int* next, float* ratio) const;

private:
    bool Matches() const;
    void WriteBone(int bone, const float* q, const float* t);
    void* Entry(int motion, uint32_t* size) const;

    std::vector<float> blocks_;  // source rot, source trans, pose rot, pose trans
    int capacity_ = 0;          // bones each block holds
    float (*SrcRot())[4] { return reinterpret_cast<float(*)[4]>(blocks_.data()); }
    float (*SrcTrans())[4] { return SrcRot() + capacity_; }
    float (*PoseRot())[4] { return SrcRot() + 2 * capacity_; }
    float (*PoseTrans())[4] { return SrcRot() + 3 * capacity_; }
    std::vector<float> scratch_;  // four key blocks for the pose

    BmdData* data_;
    float blendYaw_ = 0.0f;
    float motionYaw_ = 0.0f;
    YawCallback yawCallback_ = nullptr;
    void* yawUser_ = nullptr;
};
