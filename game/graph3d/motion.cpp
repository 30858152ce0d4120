/*
 * Plays bone animations on a model object: it checks key data, finds the pose at a fractional
 * frame and writes it into the coordinate table. Each Update poses first and then advances a
 * clock, either frame_ or, during a blend, blendCounter_. A blend runs from the source blocks,
 * which ResetPose fills from the last written pose, so ResetPose has to come before the blend.
 * When the blend ends, the yaw between the motion and the source goes to the callback. Poses and
 * yaw calculations share scratch_ and overwrite each other's keys there.
 */
#include "game/graph3d/motion.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_object.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_memory.h"

// Made for row vectors, with row 3 left free for a translation. For q = (0, 0, 0.7071, 0.7071),
// m[0][1] is -1 and m[1][0] is 1. q is not normalised here, so a longer one would distort the
// matrix.
void motQuaternion2Matrix(float (*m)[4], const float* q) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    m[0][1] = 2.0f * (x * y - w * z);
    m[0][2] = 2.0f * (x * z + w * y);
    m[0][3] = 0.0f;
    m[1][0] = 2.0f * (x * y + w * z);
    m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    m[1][2] = 2.0f * (y * z - w * x);
    m[1][3] = 0.0f;
    m[2][0] = 2.0f * (x * z - w * y);
    m[2][1] = 2.0f * (y * z + w * x);
    m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    m[2][3] = 0.0f;
    m[3][0] = m[3][1] = m[3][2] = 0.0f;
    m[3][3] = 1.0f;
}

void motQuatSlerp(float t, float* out, const float* a, const float* b) {
    float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    float bb[4] = {b[0], b[1], b[2], b[3]};
    if (d < 0.0f) {
        for (float& c : bb) c = -c;
        d = -d;
    }
    const float e = 1.0f - d * d;
    if (e == 0.0f) {
        std::memmove(out, a, 16);
        return;
    }
    // Rounding can push d slightly above 1 and e below 0, hence fabs; s is the sine of theta. For
    // d = 0.5 and t = 0.5, theta is 60 degrees and both weights are 0.5 / 0.866 = 0.577.
    const float s = std::sqrt(std::fabs(e));
    const float theta = Vu0Acosf(d);
    const float ka = Vu0Sinf(theta - t * theta) / s;
    const float kb = Vu0Sinf(t * theta) / s;
    // The result is finished before out is touched, because out may be a or b.
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = a[i] * ka + bb[i] * kb;
    std::memcpy(out, r, sizeof r);
}

float motUnpackComponent(uint16_t v) {
    // With bit 14 set the lower bits are ignored. 0xA000 has the sign and 8192 in the low bits,
    // giving -0.5; 0xC000 gives -1.
    const float magnitude = (v & 0x4000) != 0 ? 1.0f : static_cast<float>(v & 0x3FFF) * (1.0f / 16384.0f);
    return (v & 0x8000) != 0 ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------
// BMD entries

namespace {

constexpr uint32_t Align16(uint32_t v) { return (v + 15u) & ~15u; }

int16_t I16(const uint8_t* p, uint32_t at) {
    int16_t v;
    std::memcpy(&v, p + at, 2);
    return v;
}

uint32_t U32(const uint8_t* p, uint32_t at) {
    uint32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

// Sizes and offsets worked out from an entry's header. The parent table follows the 16 header
// bytes, the key table starts at K, and key blocks are counted from D.
struct BmdLayout {
    int keys;
    int bones;
    int roots;
    bool packed;
    uint32_t K, D;
    uint32_t rotBytes() const { return packed ? Align16(8u * bones) : 16u * bones; }
    // With 2 in byte 13, key 0 holds a translation for each bone and later keys hold them for the
    // roots alone.
    uint32_t transBytes(const uint8_t* e, int key) const {
        return (e[13] == 2 && key > 0) ? 16u * roots : 16u * bones;
    }
};

BmdLayout Layout(const uint8_t* e) {
    BmdLayout l{};
    l.keys = I16(e, 4);
    l.bones = I16(e, 8);
    l.packed = e[11] != 0;
    // For 3 bones and 10 keys, K is 22 rounded up to 32 and D is 72 rounded up to 80. Negative
    // counts are taken as 0 so that the sizes cannot wrap before Check refuses them.
    l.K = Align16(16u + 2u * static_cast<uint32_t>(l.bones < 0 ? 0 : l.bones));
    l.D = Align16(l.K + 4u * static_cast<uint32_t>(l.keys < 0 ? 0 : l.keys));
    for (int i = 0; i < l.bones; ++i)
        if (I16(e, 16 + 2 * i) == -1) ++l.roots;
    return l;
}

// Where key k's block starts, from the entry's start (relocated or not).
int64_t KeyAt(const uint8_t* e, const BmdLayout& l, int k) {
    // A stored value is an offset from D until byte 15 is set, and a full address after that. The
    // result is signed so that an address below the entry comes out negative, which Check turns
    // down.
    const uint32_t stored = U32(e, l.K + 4u * k);
    if (e[15] == 0) return static_cast<int64_t>(l.D) + stored;
    const int64_t entry = static_cast<int64_t>(Vantor_GetPs2Address(e));
    return static_cast<int64_t>(stored) - entry;
}

}  // namespace

bool BmdData::IsBmd(const void* entry, uint32_t size) {
    return entry != nullptr && size >= 16 && std::memcmp(entry, "BMD", 4) == 0;
}

int BmdData::Check(const void* entry, uint32_t size) {
    if (!IsBmd(entry, size)) return 0;
    const auto* e = static_cast<const uint8_t*>(entry);
    if (Vantor_GetPs2Address(e) == 0) return 0;
    const int bones = I16(e, 8);
    if (bones < 0 || 16u + 2u * static_cast<uint32_t>(bones) > size) return 0;
    const BmdLayout l = Layout(e);
    // D past the end would mean that the key table is not inside the entry, and KeyAt reads it
    // below.
    if (l.keys < 1 || l.bones < 0 || l.D > size) return 0;
    // Parents: a bone of the motion or none, and no loops (poses walk them up
    // to the root).
    for (int i = 0; i < l.bones; ++i) {
        int p = I16(e, 16 + 2 * i);
        // The range test comes before p is used as an index. A path longer than the bone count
        // must repeat a bone, so two bones that name each other are refused.
        for (int steps = 0; p != -1; ++steps) {
            if (p < -1 || p >= l.bones || steps > l.bones) return 0;
            p = I16(e, 16 + 2 * p);
        }
    }
    for (int k = 0; k < l.keys; ++k) {
        const int64_t at = KeyAt(e, l, k);
        const uint64_t need = static_cast<uint64_t>(l.rotBytes()) + l.transBytes(e, k);
        if (at < static_cast<int64_t>(l.D) || static_cast<uint64_t>(at) + need > size) return 0;
    }
    return 1;
}

BmdData::BmdData(void* entry, uint32_t size) { SetData(entry, size); }

int BmdData::SetData(void* entry, uint32_t size) {
    if (!Check(entry, size)) return 0;
    auto* e = static_cast<uint8_t*>(entry);
    entry_ = header_ = e;
    parents_ = reinterpret_cast<int16_t*>(e + 16);
    const BmdLayout l = Layout(e);
    keys_ = reinterpret_cast<uint32_t*>(e + l.K);
    // Relocation rewrites the entry in place, so byte 15 is what stops a second SetData on the
    // same memory from adding the address again. The wrapper keeps pointers into that memory,
    // which must outlive it.
    if (e[15] == 0) {
        const uint32_t d = static_cast<uint32_t>(Vantor_GetPs2Address(e + l.D));
        for (int k = 0; k < l.keys; ++k) {
            uint32_t v;
            std::memcpy(&v, keys_ + k, 4);
            v += d;
            std::memcpy(keys_ + k, &v, 4);
        }
        e[15] = 1;
    }
    return 1;
}

int BmdData::Relocate(void* entry, uint32_t base) {
    auto* e = static_cast<uint8_t*>(entry);
    if (entry_ == nullptr || e == nullptr || e[15] != 0) return 0;
    for (int k = 0; k < GetKeyNum(); ++k) {
        uint32_t v;
        std::memcpy(&v, keys_ + k, 4);
        v += base;
        std::memcpy(keys_ + k, &v, 4);
    }
    e[15] = 1;
    return 1;
}

int BmdData::GetKeyNum() const { return entry_ ? I16(header_, 4) : 0; }
int BmdData::GetBoneNum() const { return entry_ ? I16(header_, 8) : 0; }
bool BmdData::IsHalfRate() const { return entry_ && header_[10] != 0; }

int BmdData::GetParent(int bone) const {
    if (!entry_ || bone < 0 || bone >= GetBoneNum()) return -1;
    return I16(header_, 16 + 2 * bone);
}

int BmdData::GetRootBone() const {
    for (int i = 0; i < GetBoneNum(); ++i)
        if (GetParent(i) == -1) return i;
    return -1;
}

const float (*BmdData::GetKeyData(float (*out)[4], int key, int kind) const)[4] {
    if (!entry_) return out;
    const BmdLayout l = Layout(header_);
    // Near the end of a motion Pose asks for the key after the last one and gets the last key
    // again.
    if (key >= l.keys) key = l.keys - 1;
    if (key < 0) key = 0;
    const uint8_t* rot = header_ + KeyAt(header_, l, key);
    auto rotations = [&](const uint8_t* block, int bone, float* o) {
        if (!l.packed) {
            std::memcpy(o, block + 16 * bone, 16);
            return;
        }
        for (int c = 0; c < 4; ++c) {
            uint16_t v;
            std::memcpy(&v, block + 8 * bone + 2 * c, 2);
            o[c] = motUnpackComponent(v);
        }
    };
    if (kind == BMD_KEY_ROT || (kind == BMD_KEY_ROT_TRACK && (header_[12] != 2 || key == 0))) {
        for (int i = 0; i < l.bones; ++i) rotations(rot, i, out[i]);
        return out;
    }
    const uint8_t* rot0 = header_ + KeyAt(header_, l, 0);
    if (kind == BMD_KEY_ROT_TRACK) {
        int r = 0;
        // Later keys store the root rotations packed together, counted by r; other bones come from
        // key 0 by bone number. With parents -1, 0, -1, bone 2 reads row 1 of the key's block.
        for (int i = 0; i < l.bones; ++i) rotations(GetParent(i) == -1 ? rot : rot0, GetParent(i) == -1 ? r++ : i, out[i]);
        return out;
    }
    const uint8_t* trans = rot + l.rotBytes();
    if (header_[13] != 2 || key == 0) {
        std::memcpy(out, trans, 16u * l.bones);
        return out;
    }
    const uint8_t* trans0 = rot0 + l.rotBytes();
    int r = 0;
    for (int i = 0; i < l.bones; ++i) {
        if (GetParent(i) == -1) std::memcpy(out[i], trans + 16 * r++, 16);
        else std::memcpy(out[i], trans0 + 16 * i, 16);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Playback

float Motion::GetStep() const { return speed_ * GetFrameTimeScale(); }

int BoneMotion::IsEnd() { return !IsBlending() && frame_ >= static_cast<float>(GetFrameNum() - 1) ? 1 : 0; }

int BoneMotion::Step() {
    const float n = static_cast<float>(GetFrameNum());
    const float d = GetStep();
    if (IsBlending()) {
        // blendCounter_ runs while frame_ stands still. With n = 8, a counter of 7.5 and a step of
        // 1 leave an overflow of 0.5 and a counter held at 8.
        const float t = blendCounter_ + d;
        if (t >= n) {
            blendOverflow_ = t - n;
            blendCounter_ = n;
            return 1;
        }
        blendCounter_ = t;
        return 0;
    }
    SetFrame(frame_ + d);
    if (!IsEnd()) return 0;
    // With 10 keys, frame 9.25 leaves 0.25 over. frame_ is then set to 10, past the last key, and
    // the clamp in GetKeyData holds the final pose.
    blendOverflow_ = frame_ - n + 1.0f;
    frame_ = n > 0.0f ? n : 0.0f;
    return 1;
}

int BoneMotion::Update(float* root) {
    const bool blending = IsBlending();
    if (blending) BlendPose(root);
    else Pose(root);
    if (Step() == 0) return 0;
    if (!blending) return 1;
    // blending_ is cleared before EndBlend so that the frame is read by the motion's key rules,
    // not the blend's. The time left over passes to the motion, and the end of a blend reports 0.
    blendCounter_ = 0.0f;
    blending_ = 0;
    SetFrame(frame_ + blendOverflow_);
    EndBlend();
    return 0;
}

BmdMotion::BmdMotion(ModelObject* object, BmdData* data, void* motionPack, uint32_t packSize)
    : BoneMotion(object, motionPack, packSize), data_(data) {
    const int bones = GetBoneNum();
    const int unitBones = object != nullptr ? object->GetUnitNum() - 2 : 0;
    // Room for the larger of the motion's bones and the object's, so that a later motion that fits
    // the object also fits the blocks. It must be set before Matches, which tests against it.
    capacity_ = bones > unitBones ? bones : (unitBones > 0 ? unitBones : 0);
    blocks_.assign(static_cast<size_t>(capacity_) * 16, 0.0f);
    if (!Matches()) return;
    SGDCOORDINATE* c = object_->GetCoord();
    if (c == nullptr) return;
    c[0].parent = 0;
    const uint32_t base = static_cast<uint32_t>(Vantor_GetPs2Address(c));
    for (int i = 0; i < bones; ++i) {
        const int p = data_->GetParent(i);
        // Bone i sits at coordinate i + 1. Parent 3 becomes base + 224 * 4 = base + 896, and a
        // root bone hangs from coordinate 0.
        c[i + 1].parent = base + 224u * static_cast<uint32_t>(p == -1 ? 0 : p + 1);
    }
}

BmdMotion::~BmdMotion() = default;

// Asked before each pose, since SetMotion can bring in a motion with another bone count.
bool BmdMotion::Matches() const {
    if (object_ == nullptr || data_ == nullptr || !data_->Valid()) return false;
    const int b = data_->GetBoneNum();
    if (object_->GetUnitNum() != b + 2 || b > capacity_) return false;
    // The table must hold the root and every bone.
    return object_->GetCoord() == nullptr || object_->GetCoordNum() >= b + 1;
}

void* BmdMotion::Entry(int motion, uint32_t* size) const {
    *size = 0;
    if (pack_ == nullptr) return nullptr;
    void* e = MdlPk4Entry(pack_, motion, packSize_, size);
    return BmdData::IsBmd(e, *size) ? e : nullptr;
}

void BmdMotion::SetMotion(int motion) {
    uint32_t size;
    void* e = Entry(motion, &size);
    // A refused entry leaves data_ as it was. The frame, the blend and the parent addresses
    // written by the constructor are not touched.
    if (e != nullptr && data_ != nullptr) data_->SetData(e, size);
}

int BmdMotion::GetNum() const { return MdlPk4Count(pack_, packSize_); }

int BmdMotion::GetMotFrameNum(int motion) const {
    uint32_t size;
    void* e = Entry(motion, &size);
    if (e == nullptr) return 0;
    return I16(static_cast<const uint8_t*>(e), 4);
}

void* BmdMotion::FindBmd(int motion) const {
    uint32_t size;
    return Entry(motion, &size);
}

int BmdMotion::GetFrameNum() {
    if (IsBlending()) return GetBlendLength();
    return data_ != nullptr ? data_->GetKeyNum() : 0;
}

void BmdMotion::ResetPose() {
    if (capacity_ == 0) return;
    // The pose blocks go on changing during the blend; the source is a copy, so the start stays
    // fixed.
    std::memcpy(SrcRot(), PoseRot(), sizeof(float) * 4 * capacity_);
    std::memcpy(SrcTrans(), PoseTrans(), sizeof(float) * 4 * capacity_);
}

void BmdMotion::GetKeyPos(float frame, int* floor, int* next, float* ratio) const {
    if (IsBlending()) {
        *floor = static_cast<int>(frame);
        *next = *floor + 1;
        *ratio = frame - static_cast<float>(*floor);
        return;
    }
    // At half rate the keys used are the even ones: frame 5.5 lies between keys 4 and 6 at ratio
    // 0.75.
    const int s = data_ != nullptr && data_->IsHalfRate() ? 2 : 1;
    *floor = static_cast<int16_t>(static_cast<int>(frame)) / s * s;
    *next = *floor + s;
    *ratio = (frame - static_cast<float>(*floor)) / static_cast<float>(s);
}

void BmdMotion::WriteBone(int bone, const float* q, const float* t) {
    // Kept even without a coordinate table, so that ResetPose has a pose to copy.
    std::memcpy(PoseRot()[bone], q, 16);
    std::memcpy(PoseTrans()[bone], t, 16);
    SGDCOORDINATE* c = object_->GetCoord();
    if (c == nullptr) return;
    float (*m)[4] = c[bone + 1].local;
    motQuaternion2Matrix(m, q);
    m[3][0] = t[0];
    m[3][1] = t[1];
    m[3][2] = t[2];
    m[3][3] = 1.0f;
}

void BmdMotion::Pose(float* root) {
    if (!Matches()) return;
    const int b = data_->GetBoneNum();
    int floor, next;
    float r;
    GetKeyPos(frame_, &floor, &next, &r);
    SGDCOORDINATE* c = object_->GetCoord();
    if (root != nullptr && c != nullptr) std::memcpy(c[0].local, root, 64);
    scratch_.resize(static_cast<size_t>(b) * 16 + 4);
    auto* rf = reinterpret_cast<float(*)[4]>(scratch_.data());
    auto* rn = rf + b;
    auto* tf = rf + 2 * b;
    auto* tn = rf + 3 * b;
    data_->GetKeyData(rf, floor, BMD_KEY_ROT);
    data_->GetKeyData(rn, next, BMD_KEY_ROT);
    data_->GetKeyData(tf, floor, BMD_KEY_TRANS);
    data_->GetKeyData(tn, next, BMD_KEY_TRANS);
    for (int i = 0; i < b; ++i) {
        float q[4], t[4];
        motQuatSlerp(r, q, rf[i], rn[i]);
        for (int k = 0; k < 3; ++k) t[k] = (1.0f - r) * tf[i][k] + r * tn[i][k];
        t[3] = tf[i][3];
        WriteBone(i, q, t);
    }
}

void BmdMotion::BlendPose(float* root) {
    const int n = GetFrameNum();
    if (n == 0 || !Matches()) return;
    const int b = data_->GetBoneNum();
    float w = 1.0f - (static_cast<float>(n) - blendCounter_) / static_cast<float>(n);
    w = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
    SGDCOORDINATE* c = object_->GetCoord();
    if (root != nullptr && c != nullptr) std::memcpy(c[0].local, root, 64);
    scratch_.resize(static_cast<size_t>(b) * 16 + 4);
    auto* rot = reinterpret_cast<float(*)[4]>(scratch_.data());
    auto* trans = rot + b;
    // frame_ does not advance during a blend, so the target is one still key.
    const int k = static_cast<int>(frame_);
    data_->GetKeyData(rot, k, BMD_KEY_ROT);
    data_->GetKeyData(trans, k, BMD_KEY_TRANS);
    for (int i = 0; i < b; ++i) {
        float q[4], t[4];
        motQuatSlerp(w, q, SrcRot()[i], rot[i]);
        for (int j = 0; j < 3; ++j) t[j] = (1.0f - w) * SrcTrans()[i][j] + w * trans[i][j];
        t[3] = SrcTrans()[i][3];
        if (data_->GetParent(i) == -1) blendYaw_ = CalcYaw(SrcRot()[i], q);
        WriteBone(i, q, t);
    }
    if (c == nullptr) return;
    Vu0Matrix turn;
    sceVu0UnitMatrix(turn);
    // When root is given, its copy above replaces coordinate 0 first, which keeps this turn from
    // adding up over the frames.
    sceVu0RotMatrixY(turn, turn, NormalizeAngle(blendYaw_));
    sceVu0MulMatrix(c[0].local, c[0].local, turn);
}

// Compares the third rows of the two rotation matrices, seen from above. From no rotation to a
// quarter turn about y, the directions (0, 1) and (-1, 0) have a dot product of 0 and the sign
// test leaves plus a quarter turn.
float BmdMotion::CalcYaw(const float* p, const float* q) {
    auto axis = [](const float* r, float* o) {
        const float x = r[0], y = r[1], z = r[2], w = r[3];
        o[0] = 2.0f * (x * z - w * y);
        o[1] = 1.0f - 2.0f * (x * x + y * y);
        const float l2 = o[0] * o[0] + o[1] * o[1];
        const float k = l2 > 0.0f ? 1.0f / std::sqrt(l2) : FLT_MAX;
        o[0] *= k;
        o[1] *= k;
    };
    float u[2], v[2];  // (x, z)
    axis(p, u);
    axis(q, v);
    float a = Vu0Acosf(u[0] * v[0] + u[1] * v[1]);
    if (u[1] * v[0] - u[0] * v[1] >= 0.0f) a = -a;
    RotLimitChk(&a);
    return a;
}

void BmdMotion::CalcMotionYaw(float frame) {
    if (data_ == nullptr || !data_->Valid()) return;
    const int root = data_->GetRootBone();
    if (root < 0) return;
    const int s = (!IsBlending() && data_->IsHalfRate()) ? 2 : 1;
    const int a = static_cast<int>(frame) / s * s;
    const int b = data_->GetBoneNum();
    scratch_.resize(static_cast<size_t>(b) * 16 + 4);
    auto* ra = reinterpret_cast<float(*)[4]>(scratch_.data());
    auto* rn = ra + b;
    data_->GetKeyData(ra, a, BMD_KEY_ROT);
    // The key count is one past the last key and is clamped to it, so this is the turn still to
    // come after frame.
    data_->GetKeyData(rn, data_->GetKeyNum(), BMD_KEY_ROT);
    motionYaw_ = CalcYaw(ra[root], rn[root]);
}

void BmdMotion::CalcBlendYaw() {
    if (data_ == nullptr || !data_->Valid()) return;
    const int root = data_->GetRootBone();
    if (root < 0 || root >= capacity_) return;
    int floor, next;
    float r;
    GetKeyPos(frame_, &floor, &next, &r);
    const int b = data_->GetBoneNum();
    scratch_.resize(static_cast<size_t>(b) * 16 + 4);
    auto* rf = reinterpret_cast<float(*)[4]>(scratch_.data());
    auto* rn = rf + b;
    data_->GetKeyData(rf, floor, BMD_KEY_ROT);
    data_->GetKeyData(rn, next, BMD_KEY_ROT);
    float q[4];
    motQuatSlerp(r, q, rf[root], rn[root]);
    // Measured from the present pose back to the source, the reverse of the order in BlendPose,
    // and it replaces the value left there.
    blendYaw_ = CalcYaw(q, SrcRot()[root]);
}

void BmdMotion::ApplyBlendYaw() {
    // The blend yaw is spent once handed over, callback or not; ApplyMotionYaw keeps its value.
    if (yawCallback_ != nullptr) yawCallback_(blendYaw_, yawUser_);
    blendYaw_ = 0.0f;
}

void BmdMotion::EndBlend() {
    CalcBlendYaw();
    ApplyBlendYaw();
}

void BmdMotion::ApplyMotionYaw() {
    if (yawCallback_ != nullptr) yawCallback_(motionYaw_, yawUser_);
}
