/*
 * Moves the vertices of a model's mesh in place, from shape records held in a pack. A frame cursor
 * advances once per update, and posing adds weighted per-vertex deltas to the live vertex array.
 * The weights come either from keyed tracks or from a damped spring driven by the movement of a
 * bone. Since deltas accumulate, a rest copy must be taken before the first pose and written back
 * between poses. Records are checked once at Init, and the posing code then reads them without
 * further tests.
 */
#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion_vertex.h"
#include "vantor/vantor_log.h"

namespace {

int32_t I32(const uint8_t* r, uint32_t at) {
    int32_t v;
    std::memcpy(&v, r + at, 4);
    return v;
}

int16_t I16(const uint8_t* r, uint32_t at) {
    int16_t v;
    std::memcpy(&v, r + at, 2);
    return v;
}

float F32(const uint8_t* r, uint32_t at) {
    float v;
    std::memcpy(&v, r + at, 4);
    return v;
}

constexpr uint32_t Align16(uint64_t v) { return static_cast<uint32_t>((v + 15u) & ~uint64_t{15}); }

}  // namespace

// ---------------------------------------------------------------------------
// Vertex motion

void VertexMotion::Play(int wrap, int autoStop, int reverse, float start, float speed) {
    playing_ = 1;
    hold_ = 0;
    wrap_ = wrap;
    autoStop_ = autoStop;
    reverse_ = reverse;
    speed_ = speed;
    const float last = static_cast<float>(GetFrameNum(shape_) - 1);
    // A reversed start counts back from the end: with 30 frames, start 5 gives frame 25, and start
    // 0 gives 30, clamped to 29.
    float f = reverse != 0 ? static_cast<float>(GetFrameNum(shape_)) - start : start;
    if (f > last) f = last;
    // This clamp must come second: with no frames, last is -1 and the cursor still has to end at
    // 0.
    if (f < 0.0f) f = 0.0f;
    frame_ = f;
}

int VertexMotion::IsEnd() {
    if (hold_ != 0) return 0;
    if (reverse_ != 0) return frame_ <= 0.0f ? 1 : 0;
    return frame_ >= static_cast<float>(GetFrameNum(shape_) - 1) ? 1 : 0;
}

void VertexMotion::Stop() {
    playing_ = 0;
    frame_ = 0.0f;
}

int VertexMotion::Step() {
    if (hold_ != 0) return 0;
    const int f = GetFrameNum(shape_);
    frame_ += reverse_ != 0 ? -GetStep() : GetStep();
    if (frame_ < 0.0f) frame_ = 0.0f;
    if (!IsEnd()) return 0;
    // With flags of 0 and 1, equality means forward without wrap, which rests on the last frame,
    // or backward with wrap, which restarts there. The two mixed cases go to frame 0. Any
    // overshoot is dropped.
    frame_ = reverse_ == wrap_ ? static_cast<float>(f - 1 > 0 ? f - 1 : 0) : 0.0f;
    return 1;
}

// Poses before stepping, so the starting frame is shown. Returns 1 on the update that reaches the
// end, even if the motion wraps; autoStop then stops a wrapping motion too.
int VertexMotion::Update() {
    if (playing_ == 0) return 0;
    Pose();
    if (Step() == 0) return 0;
    if (autoStop_ != 0) Stop();
    return 1;
}

// ---------------------------------------------------------------------------
// Shape packs

ShpData::ShpData(void* pack, uint32_t size) {
    uint32_t s = 0;
    motPack_ = MdlPk4Entry(pack, 0, size, &s);
    motSize_ = s;
    deltaPack_ = MdlPk4Entry(pack, 1, size, &s);
    deltaSize_ = s;
    count_ = MdlPk4Count(motPack_, motSize_);
}

// The 16-byte minimum covers the header fields read below. The size is reported even when the
// result is null.
const uint8_t* ShpData::GetMot(int n, uint32_t* size) const {
    uint32_t s = 0;
    auto* r = static_cast<const uint8_t*>(MdlPk4Entry(motPack_, n, motSize_, &s));
    if (size != nullptr) *size = s;
    return r != nullptr && s >= 16 ? r : nullptr;
}

// These getters read through GetMot's result untested, so n must be a shape that Check has
// accepted.
int ShpData::GetType(int n) const { return I32(GetMot(n), 4); }
int ShpData::GetMeshNo(int n) const { return I32(GetMot(n), 12); }
int ShpData::GetFrameNum(int n) const { return I16(GetMot(n), 8); }
int ShpData::GetTrackNum(int n) const { return I32(GetMot(n), 0); }

const uint8_t* ShpData::GetTrack(int n, int track) const {
    const uint8_t* r = GetMot(n);
    uint64_t at = 16;
    const int f = GetFrameNum(n);
    // Each track is a 16-byte header plus one float per frame, padded to 16. With 5 frames, track
    // 0 starts at 16 and track 1 at 64 (16 + 16 + 20 = 52, rounded up).
    for (int j = 0; j < track; ++j) at = Align16(at + 16 + 4ull * f);
    return r + at;
}

const SHP_DELTA_VEC* ShpData::GetDeltaVecs(int d, int* count) const {
    *count = 0;
    uint32_t s = 0;
    auto* r = static_cast<const uint8_t*>(MdlPk4Entry(deltaPack_, d, deltaSize_, &s));
    // The records are read as floats and words in place: an entry off their
    // alignment is damaged.
    if (r == nullptr || s < 16 || (reinterpret_cast<uintptr_t>(r) & 3) != 0) return nullptr;
    const int32_t m = I32(r, 0);
    // The 64-bit product keeps a huge count from wrapping past the size test. A count of zero
    // passes and gives a non-null pointer.
    if (m < 0 || 16 + 16ull * m > s) return nullptr;
    *count = m;
    return reinterpret_cast<const SHP_DELTA_VEC*>(r + 16);
}

int ShpData::Check(int n, const ModelObject* object) const {
    uint32_t size = 0;
    const uint8_t* r = GetMot(n, &size);
    if (r == nullptr || object == nullptr) return 0;
    const int mesh = I32(r, 12);
    int vertices = 0;
    if (mesh < 0 || mesh >= 256 || object->GetVertexArray(mesh, &vertices) == nullptr) return 0;
    // AddDelta writes by vertex number without a bounds test, so each number is held against the
    // mesh's vertex count here.
    auto deltaOk = [&](int d) {
        int count = 0;
        const SHP_DELTA_VEC* v = GetDeltaVecs(d, &count);
        if (v == nullptr) return false;
        for (int i = 0; i < count; ++i) {
            int32_t vertex;
            std::memcpy(&vertex, &v[i].vertex, 4);
            if (vertex < 0 || vertex >= vertices) return false;
        }
        return true;
    };
    const int type = I32(r, 4);
    if (type == 0) {
        const int tracks = I32(r, 0);
        const int f = I16(r, 8);
        if (tracks < 0 || f < 0) return 0;
        uint64_t at = 16;
        for (int j = 0; j < tracks; ++j) {
            // Tested before the track header is read. The last track may lack its trailing
            // padding.
            if (at + 16 + 4ull * f > size) return 0;
            if (!deltaOk(I32(r, static_cast<uint32_t>(at) + 4))) return 0;
            at = Align16(at + 16 + 4ull * f);
        }
        return 1;
    }
    if (type == 1) {
        // The spring record's last field is the float at offset 72, hence 76 bytes.
        if (size < 76) return 0;
        const int bone = I16(r, 16);
        if (bone < 0 || bone >= object->GetCoordNum()) return 0;
        for (int i = 0; i < 6; ++i) {
            const int d = I16(r, 18 + 2 * i);
            // A negative number marks an empty slot, which Pose skips.
            if (d >= 0 && !deltaOk(d)) return 0;
        }
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Weight-track shapes

void ShpMotion::Init(ModelObject* object, ShpData* data, int shape) {
    object_ = object;
    data_ = data;
    shape_ = shape;
    frame_ = 0.0f;
    speed_ = 1.0f;
    playing_ = 0;
    autoStop_ = 1;
    valid_ = data != nullptr && data->Check(shape, object) != 0;
}

ShpMotion::~ShpMotion() {
    // Puts the mesh back at rest before the copy is freed, so the object must still be alive here.
    // A shared buffer is not freed.
    if (rest_ != nullptr) WriteVertex(1);
    playing_ = 0;
    frame_ = 0.0f;
    delete[] owned_;
}

int ShpMotion::GetMeshNo() const { return data_ != nullptr ? data_->GetMeshNo(shape_) : -1; }

int ShpMotion::GetFrameNum(int) { return valid_ ? data_->GetFrameNum(shape_) : 0; }

float (*ShpMotion::Vertices(int* count) const)[4] {
    *count = 0;
    return valid_ ? object_->GetVertexArray(GetMeshNo(), count) : nullptr;
}

// A shared buffer is used as it is: it stays the caller's, must cover the whole mesh and must
// outlive this motion. Otherwise the current vertices are copied, so call this while the mesh is
// at rest.
float (*ShpMotion::SetVertexBuf(float (*shared)[4]))[4] {
    if (!valid_) return shared;
    if (shared != nullptr) {
        rest_ = shared;
        return shared;
    }
    int count = 0;
    float (*v)[4] = Vertices(&count);
    owned_ = new float[count][4];
    std::memcpy(owned_, v, sizeof(float) * 4 * count);
    rest_ = owned_;
    return rest_;
}

// Without force, the copy is skipped unless a pose has changed the mesh since the last write.
int ShpMotion::WriteVertex(int force) {
    if (force == 0 && changed_ == 0) return 0;
    int count = 0;
    float (*v)[4] = Vertices(&count);
    if (v != nullptr && rest_ != nullptr) std::memcpy(v, rest_, sizeof(float) * 4 * count);
    changed_ = 0;
    return 1;
}

void ShpMotion::Stop() {
    WriteVertex(1);
    playing_ = 0;
    frame_ = 0.0f;
}

// Adds to the first three components and leaves the fourth alone. Several shapes can therefore
// blend on one mesh, but posing twice without a restore doubles the offset.
void ShpMotion::AddDelta(float weight, float (*vertices)[4], const SHP_DELTA_VEC* vectors, int count) {
    for (int i = 0; i < count; ++i) {
        SHP_DELTA_VEC d;
        std::memcpy(&d, vectors + i, sizeof d);
        for (int k = 0; k < 3; ++k) vertices[d.vertex][k] += weight * d.d[k];
    }
}

void ShpMotion::Pose() {
    int count = 0;
    float (*v)[4] = Vertices(&count);
    if (v == nullptr) return;
    const int f = data_->GetFrameNum(shape_);
    const int i = static_cast<int>(frame_);
    const float r = frame_ - static_cast<float>(i);
    for (int j = 0; j < data_->GetTrackNum(shape_); ++j) {
        const uint8_t* track = data_->GetTrack(shape_, j);
        if (i < 0 || i >= f) continue;
        const float w0 = F32(track, 16 + 4 * i);
        // The last frame has no next weight; it holds.
        const float w1 = i + 1 < f ? F32(track, 16 + 4 * (i + 1)) : w0;
        int n = 0;
        const SHP_DELTA_VEC* d = data_->GetDeltaVecs(I32(track, 4), &n);
        // Blends linearly between frames: at frame 2.25, weights 0.4 and 0.8 give 0.5.
        AddDelta(w0 + (w1 - w0) * r, v, d, n);
    }
    changed_ = 1;
}

// ---------------------------------------------------------------------------
// Spring shapes

void ShpPhysicsMotion::Calc() {
    const uint8_t* r = data_->GetMot(shape_);
    const int bone = I16(r, 16);
    const SGDCOORDINATE* c = object_->GetCoord();
    if (c == nullptr) return;
    float point[4], p[4];
    std::memcpy(point, r + 32, 16);
    sceVu0ApplyMatrix(p, c[bone].world, point);
    // Shared by all springs, so each message is logged at most 8 times in total.
    static int notFinite = 0, backAtRest = 0;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]) || !std::isfinite(p[3])) {
        if (notFinite < 8) {
            ++notFinite;
            Vantor_LogPrintf("motion: shape spring (mesh %d bone %d): bone point not finite, step skipped\n",
                             GetMeshNo(), bone);
        }
        // The weights keep their last values, and Pose still applies them.
        return;
    }
    bool bad = false;
    // Written as a negated comparison so that NaN counts as bad along with infinity.
    for (int k = 0; k < 4; ++k)
        bad = bad || !(std::fabs(w_[k]) <= FLT_MAX) || !(std::fabs(v_[k]) <= FLT_MAX) ||
              !(std::fabs(previous_[k]) <= FLT_MAX);
    if (bad) {
        if (backAtRest < 8) {
            ++backAtRest;
            Vantor_LogPrintf("motion: shape spring (mesh %d bone %d): not finite, back at rest\n", GetMeshNo(), bone);
        }
        // Taking the current point as the previous one makes this step's movement zero, so the
        // restart gives no kick.
        std::memcpy(previous_, p, 16);
        std::memset(w_, 0, 16);
        std::memset(v_, 0, 16);
    }
    float f[4];
    const float s = F32(r, 64);
    for (int k = 0; k < 3; ++k) {
        const float delta = p[k] - previous_[k];
        f[k] = (F32(r, 48 + 4 * k) + delta) * s;
    }
    f[3] = 0.0f;
    std::memcpy(previous_, p, 16);
    float fb[4] = {0, 0, 0, 0};
    for (int row = 0; row < 3; ++row) {
        const float* m = c[bone].world[row];
        const float l = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        // For an all-zero row, FLT_MAX keeps the product at 0, where dividing would give NaN.
        const float k = l == 0.0f ? FLT_MAX : 1.0f / l;
        // Projects the force onto the bone's own axis, with the axis scale removed.
        fb[row] = (f[0] * m[0] + f[1] * m[1] + f[2] * m[2]) * k;
    }
    const float spring = F32(r, 68), damping = F32(r, 72);
    for (int k = 0; k < 4; ++k) {
        // The spring pulls the weight towards 0, and the new velocity is used at once. With weight
        // 0.5, velocity 0, spring 0.2 and damping 0.9, velocity becomes -0.09 and the weight 0.41
        // before the force is added.
        v_[k] = (v_[k] - spring * w_[k]) * damping;
        w_[k] = w_[k] + v_[k] + (std::fabs(fb[k]) > FLT_MAX ? 0.0f : fb[k]);
    }
    sceVu0ClampVector(w_, w_, -1.0f, 1.0f);
}

void ShpPhysicsMotion::Pose() {
    int count = 0;
    float (*v)[4] = Vertices(&count);
    if (v == nullptr) return;
    Calc();
    const uint8_t* r = data_->GetMot(shape_);
    for (int i = 0; i < 6; ++i) {
        const int d = I16(r, 18 + 2 * i);
        if (d < 0) continue;
        const float x = w_[i / 2];
        if (x == 0.0f) continue;
        // Slots come in pairs per axis, one for each sign. Slots 0, 2 and 5 take positive weights
        // and 1, 3 and 4 negative, so the third pair is in the opposite order. Weights 0.3, -0.5,
        // 0 apply slot 0 at 0.3 and slot 3 at 0.5.
        const bool negative = i == 1 || i == 3 || i == 4;
        if (negative != (x < 0.0f)) continue;
        int n = 0;
        const SHP_DELTA_VEC* vec = data_->GetDeltaVecs(d, &n);
        AddDelta(std::fabs(x), v, vec, n);
    }
    changed_ = 1;
}
