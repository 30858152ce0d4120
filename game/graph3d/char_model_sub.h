// Parts a character model owns: its root-motion data (how far each frame of
// a motion moves the character) and its look-at control (body, head and
// eyes turned smoothly towards a point on top of the played motion).
//
// Root-motion data is entry 1 of the character's motion file: a PK4 pack
// with one entry per motion, each a 16-byte header (key count in bytes 4-7)
// and one 16-byte key per frame. Entries and key counts are checked against
// the pack's size; a motion that does not fit moves 0. Game thread only.
#pragma once

#include <cstdint>

class CharModel;
struct SGDCOORDINATE;

struct CHAR_RMD_KEY {
    uint32_t unused;
    float move[3];  // along axes 0, 1, 2
};
static_assert(sizeof(CHAR_RMD_KEY) == 16);

// Walk groups whose moves along axes 1 and 2 are fixed.
struct CHAR_RMD_FIXED {
    int32_t first;  // the first motion of a group of four
    float axis1;
    float axis2;
};
extern const CHAR_RMD_FIXED char_rmd_fixed[8];

class CharRmdData {
public:
    // The root-motion pack and its size in bytes (none: every move 0).
    CharRmdData(const void* file, uint32_t size) : file_(file), size_(size) {}
    // The move of key (frame truncated), the frame clamped to the last key;
    // 0 without keys.
    virtual float CalcMove(const CHAR_RMD_KEY* keys, int count, int axis, float frame);
    // A fixed move, or exactly 1.0 when the keys give the move.
    virtual float GetFixedMove(int motion, int axis);
    virtual ~CharRmdData() = default;
    CharRmdData(const CharRmdData&) = delete;
    CharRmdData& operator=(const CharRmdData&) = delete;

    // move x scale; remembers the unscaled move of the axis.
    float GetMove(int motion, int axis, float frame, float scale);
    // The remembered move of the axis x scale.
    float GetBlendMove(int axis, float scale);

private:
    const void* file_;
    uint32_t size_;
    float last_[3] = {};
};

class CharPlayerRmdData : public CharRmdData {
public:
    using CharRmdData::CharRmdData;
    float GetFixedMove(int motion, int axis) override;
};

// The look-at parameters the owner fills.
struct CHAR_WATCH_PRM {
    float target[4];
    float eyeRate;
    float headRate;
    float bodyRate;
    float eyeYawA;       // first eye lowest -a, second eye highest +a
    float eyeYawB;       // first eye highest +b, second eye lowest -b
    float eyePitchUp;
    float eyePitchDown;  // a magnitude
    float headYaw;
    float headPitchDown; // a magnitude (the cat: the upper limit)
    float headPitchUp;   // (the cat: the lower limit as a magnitude)
    float bodyLimit;
};

// lo when x < lo, else min(hi, x).
float CharClampf(float x, float lo, float hi);

class CharWatchControl {
public:
    explicit CharWatchControl(CharModel* model) : model_(model) {}
    virtual ~CharWatchControl() = default;
    virtual void Update(const CHAR_WATCH_PRM* prm);
    CharWatchControl(const CharWatchControl&) = delete;
    CharWatchControl& operator=(const CharWatchControl&) = delete;

    // 1 while relaxing; else 1 when the kind has a body joint (slot 27) and
    // |angle| is below 72 degrees.
    int IsInRange(const CHAR_WATCH_PRM* prm, float angle);

    // out[1] the yaw and out[2] the pitch of the target seen from a joint,
    // the yaw measured against row `row` of its world matrix.
    static void CalcAngle(float* out, const SGDCOORDINATE* joint, const CHAR_WATCH_PRM* prm, int row);
    // Turns a joint by yaw about the vertical axis of its world orientation
    // and then by roll about its own Z axis.
    static void TurnJoint(SGDCOORDINATE* joint, const float (*parentWorld)[4], float yaw, float roll);

    enum : int32_t { STATE_TRACK = 0, STATE_RELAX = 1 };
    int32_t state = STATE_TRACK;
    float body = 0.0f;
    float headYaw = 0.0f;
    float headPitch = 0.0f;
    float eyeYaw[2] = {};
    float eyePitch[2] = {};

protected:
    // The joint record of a slot, or none.
    SGDCOORDINATE* Joint(int slot);
    // Recomputes a joint's world matrix from its parents.
    static void Recalc(SGDCOORDINATE* joint);
    // The world matrix of a joint's parent (the identity without one).
    static const float (*ParentWorld(const SGDCOORDINATE* joint))[4];

    CharModel* model_;
};

class CharCatWatchControl : public CharWatchControl {
public:
    using CharWatchControl::CharWatchControl;
    void Update(const CHAR_WATCH_PRM* prm) override;
};
