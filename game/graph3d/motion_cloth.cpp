#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion_vertex.h"
#include "game/ingame/ingame_draw_standin.h"
#include "game/system/sys_wrk.h"

namespace {

int32_t I32(const uint8_t* r, int at) {
    int32_t v;
    std::memcpy(&v, r + at, 4);
    return v;
}

float F32(const uint8_t* r, int at) {
    float v;
    std::memcpy(&v, r + at, 4);
    return v;
}

struct Preset {
    float stiffness, second, damping, gravity[3];
};
const Preset kPresets[3] = {
    {0.38f, 0.05f, 0.8f, {0.0f, 0.11f, 0.0f}},
    {0.45f, 0.05f, 0.9f, {0.0f, 0.04f, 0.0f}},
    {0.43f, 0.05f, 0.78f, {0.0f, 0.18f, 0.0f}},
};

constexpr int kRecordHead = 80;

int WarmUpSteps() { return GetPALMode() ? 25 : 30; }

// out = m applied to (v.xyz, w): the rows weighted by the components.
inline void Transform(float* out, const float (*m)[4], const float* v, float w) {
    float r[4];
    const float x = v[0], y = v[1], z = v[2];
    for (int k = 0; k < 4; ++k) r[k] = x * m[0][k] + y * m[1][k] + z * m[2][k] + w * m[3][k];
    std::memcpy(out, r, sizeof r);
}

inline void ApplyPoint(float* out, const float (*m)[4], const float* v) { Transform(out, m, v, 1.0f); }

bool Finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

int ClothData::GetNum() const { return MdlPk4Count(pack_, size_); }

const uint8_t* ClothData::GetCloth(int n, uint32_t* size) const {
    return static_cast<const uint8_t*>(MdlPk4Entry(pack_, n, size_, size));
}

ClothMotion::~ClothMotion() {
    Reset();
    delete[] rest_;
    delete[] points_;
    delete[] links_;
}

int ClothMotion::CountLink(const CLOTH_PARAM& p) {
    int n = (p.strands * (p.perStrand - 1) + p.perStrand * (p.strands - 1)) * p.layers;
    if (p.kind % 3 == 1) n += p.perStrand;
    if (p.kind % 3 == 2) n += p.strands;
    return n;
}

void ClothMotion::Init(ModelObject* object, ClothData* data, int, int cloth) {
    object_ = object;
    data_ = data;
    frame_ = 0.0f;
    speed_ = 1.0f;
    autoStop_ = 1;
    shape_ = cloth;
    uint32_t size = 0;
    const uint8_t* r = data != nullptr ? data->GetCloth(cloth, &size) : nullptr;
    if (r == nullptr || object == nullptr || size < kRecordHead) return;
    // CopyParam
    CLOTH_PARAM p{};
    const int mesh = I32(r, 12);
    p.kind = I32(r, 16);
    const int preset = I32(r, 20);
    p.perStrand = I32(r, 24);
    p.strands = I32(r, 28);
    p.boneA = I32(r, 32);
    p.boneB = I32(r, 36);
    p.stiffness = F32(r, 40);
    p.second = F32(r, 44);
    p.damping = F32(r, 48);
    for (int k = 0; k < 3; ++k) p.gravity[k] = F32(r, 52 + 4 * k);
    p.angle = F32(r, 64);
    p.flags = I32(r, 68);
    if (preset >= 0 && preset <= 2) {
        const Preset& s = kPresets[preset];
        p.stiffness = s.stiffness;
        p.second = s.second;
        p.damping = s.damping;
        for (int k = 0; k < 3; ++k) p.gravity[k] = s.gravity[k];
    }
    int vertices = 0;
    float (*array)[4] = object->GetVertexArray(mesh, &vertices);
    p.vertices = vertices;
    const int coords = object->GetCoordNum();
    if (array == nullptr || p.kind < 0 || p.kind > 5 || p.perStrand < 1 || p.strands < 1) return;
    if (p.boneA < 0 || p.boneA >= coords || (p.kind % 3 == 2 && (p.boneB < 0 || p.boneB >= coords))) return;
    const int64_t grid = static_cast<int64_t>(p.perStrand) * p.strands;
    if (grid > vertices) return;
    p.layers = static_cast<int>(vertices / grid);
    const int64_t points = grid * p.layers;
    // Links name their points in 16 bits.
    if (points > 32767 || (p.kind % 3 == 2 && p.layers < 2)) return;
    param_ = p;
    pointCount_ = static_cast<int>(points);
    shapeMesh_ = mesh;
    rest_ = new float[pointCount_][4];
    std::memcpy(rest_, array, sizeof(float) * 4 * pointCount_);
    points_ = new MDL_CLD_BODY[pointCount_]();
    linkCount_ = CountLink(param_);
    links_ = new CLOTH_LINK[linkCount_ > 0 ? linkCount_ : 1]();
    InitPoint(r, size);
    InitLink();
}

void ClothMotion::InitPoint(const uint8_t* r, uint32_t size) {
    const int P = param_.perStrand, S = param_.strands;
    int pins = I32(r, 76);
    if (pins < 0 || static_cast<uint64_t>(pins) * 4 + kRecordHead > size) pins = 0;
    for (int n = 0; n < pointCount_; ++n) {
        MDL_CLD_BODY& b = points_[n];
        const int p = n % P, s = (n / P) % S;
        std::memcpy(b.position, rest_[n], 16);
        std::memcpy(b.previous, rest_[n], 16);
        int pinned = 0;
        for (int i = 0; i < pins; ++i)
            if (I32(r, kRecordHead + 4 * i) == P - 1 - p) pinned = 1;
        b.noCollision = pinned;
        b.unused = (param_.kind % 3 == 2 && pinned && s > S / 2) ? 1 : 0;
        b.mask = param_.flags;
        b.radius = 0.0f;
    }
}

void ClothMotion::InitLink() {
    const int P = param_.perStrand, S = param_.strands;
    int k = 0;
    auto add = [&](int a, int b) {
        CLOTH_LINK& l = links_[k++];
        l.a = static_cast<int16_t>(a);
        l.b = static_cast<int16_t>(b);
        float d[3];
        for (int c = 0; c < 3; ++c) d[c] = rest_[a][c] - rest_[b][c];
        l.rest = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        l.kind = 0;
    };
    for (int l = 0; l < param_.layers; ++l) {
        const int o = l * S * P;
        for (int s = 0; s + 1 < S; ++s)
            for (int p = 0; p < P; ++p) add(o + s * P + p, o + (s + 1) * P + p);
        for (int s = 0; s < S; ++s)
            for (int p = 0; p + 1 < P; ++p) add(o + s * P + p, o + s * P + p + 1);
    }
    if (param_.kind % 3 == 1)
        for (int p = 0; p < P; ++p) add(p, (S - 1) * P + p);
    if (param_.kind % 3 == 2)
        for (int s = 0; s < S; ++s) add(s * P, S * P + s * P);
}

void ClothMotion::Reset() {
    if (points_ == nullptr) return;
    int count = 0;
    float (*array)[4] = object_->GetVertexArray(shapeMesh_, &count);
    if (array != nullptr && count >= pointCount_) std::memcpy(array, rest_, sizeof(float) * 4 * pointCount_);
    for (int n = 0; n < pointCount_; ++n) {
        MDL_CLD_BODY& b = points_[n];
        std::memcpy(b.position, rest_[n], 16);
        std::memcpy(b.previous, rest_[n], 16);
        std::memset(b.velocity, 0, 16);
        std::memset(b.acceleration, 0, 16);
    }
    stored_ = 0;
}

void ClothMotion::Stop() {
    playing_ = 0;
    frame_ = 0.0f;
    Reset();
}

void ClothMotion::SetWind(const float dir[4], int period, float strength) {
    std::memcpy(windDir_, dir, 16);
    windStrength_ = strength;
    windOn_ = 1;
    basePeriod_ = period_ = static_cast<int16_t>(period);
    counter_ = riseEnd_ = fallStart_ = 0;
}

void ClothMotion::WriteVertex() {
    int count = 0;
    float (*array)[4] = object_ != nullptr ? object_->GetVertexArray(shapeMesh_, &count) : nullptr;
    if (array == nullptr || count < pointCount_) return;
    for (int n = 0; n < pointCount_; ++n) {
        const MDL_CLD_BODY& b = points_[n];
        if (b.unused == 1) {
            float v[4];
            ApplyPoint(v, bToA_, b.position);
            std::memcpy(array[n], v, 12);
        } else if (b.noCollision == 0) {
            std::memcpy(array[n], b.position, 12);
        }
    }
    written_ = 1;
}

void ClothMotion::WarmUp() {
    for (int i = WarmUpSteps(); i > 0; --i) Calc(0);
}

void ClothMotion::Pose() {
    if (warmed_ == 0) {
        WarmUp();
        warmed_ = 1;
        return;
    }
    if (written_ != 0 && draw_en_371348 == 0 && (param_.flags & 2) != 0) return;
    Calc(1);
    if (reset_ == 0) {
        bool finite = true;
        for (int n = 0; n < pointCount_ && finite; ++n) finite = Finite3(points_[n].position);
        if (finite) {
            WriteVertex();
            return;
        }
        reset_ = 1;
    }
    Reset();
    reset_ = 0;
    if (!(IsMoviePhase() && param_.kind == 2)) WarmUp();
    WriteVertex();
}

void ClothMotion::BoneFrames(Vu0Matrix m[2], Vu0Matrix r[2], Vu0Matrix inv[2], Vu0Matrix t[2]) {
    SGDCOORDINATE* c = object_->GetCoord();
    sceVu0CopyMatrix(m[0], c[param_.boneA].world);
    const int frames = param_.kind % 3 == 2 ? 2 : 1;
    if (frames == 2) {
        Vu0Matrix turn;
        sceVu0UnitMatrix(turn);
        sceVu0RotMatrixZ(turn, turn, NormalizeAngle(param_.angle * 3.1415927f / 180.0f));
        std::memcpy(turn[3], c[param_.boneA].local[3], 16);
        sceVu0MulMatrix(m[1], c[param_.boneB].world, turn);
    } else {
        sceVu0CopyMatrix(m[1], m[0]);
    }
    for (int i = 0; i < 2; ++i) {
        sceVu0CopyMatrix(r[i], m[i]);
        r[i][3][0] = r[i][3][1] = r[i][3][2] = 0.0f;
        r[i][3][3] = 1.0f;
        sceVu0InversMatrix(inv[i], m[i]);
        sceVu0TransposeMatrix(t[i], r[i]);
    }
    if (stored_ == 0) {
        for (int i = 0; i < 2; ++i) {
            sceVu0CopyMatrix(storedM_[i], m[i]);
            sceVu0CopyMatrix(storedR_[i], r[i]);
        }
    }
    sceVu0MulMatrix(bToA_, inv[0], m[1]);
}

void ClothMotion::CalcLink() {
    for (int n = 0; n < pointCount_; ++n) std::memset(points_[n].acceleration, 0, 16);
    const float stiffness = param_.stiffness;
    for (int i = 0; i < linkCount_; ++i) {
        const CLOTH_LINK& l = links_[i];
        MDL_CLD_BODY& a = points_[l.a];
        MDL_CLD_BODY& b = points_[l.b];
        const float dx = a.position[0] - b.position[0];
        const float dy = a.position[1] - b.position[1];
        const float dz = a.position[2] - b.position[2];
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A link of no length has no direction to pull along.
        if (len == 0.0f) continue;
        const float h = (l.rest - len) * stiffness / len;
        a.acceleration[0] += h * dx;
        a.acceleration[1] += h * dy;
        a.acceleration[2] += h * dz;
        b.acceleration[0] -= h * dx;
        b.acceleration[1] -= h * dy;
        b.acceleration[2] -= h * dz;
        if (len > 1.3f * l.rest) {
            for (int k = 0; k < 4; ++k) {
                a.acceleration[k] *= 0.5f;
                b.acceleration[k] *= 0.5f;
            }
        }
    }
}

void ClothMotion::CalcWind() {
    if (windOn_ == 0 || windStrength_ <= 0.0f || basePeriod_ <= 0) return;
    if (period_ <= 0) period_ = basePeriod_;
    counter_ = static_cast<int16_t>((counter_ + 1) % period_);
    if (counter_ == 0) {
        period_ = static_cast<int16_t>((GetRandValF(0.3f) + 0.85f) * basePeriod_);
        if (period_ <= 0) period_ = 1;
        const int q = period_ / 3, e = period_ / 6;
        riseEnd_ = static_cast<int16_t>(GetRandValIByF(q) + q - e);
        fallStart_ = static_cast<int16_t>(period_ - GetRandValIByF(q) + e - q);
    }
    float f = 0.0f;
    if (counter_ < riseEnd_) {
        f = riseEnd_ > 0 ? windStrength_ * Vu0Sinf(3.1415927f * counter_ / riseEnd_) : 0.0f;
    } else if (counter_ < fallStart_) {
        return;
    } else {
        const int span = period_ - fallStart_;
        f = span != 0 ? 0.3f * windStrength_ * Vu0Sinf(3.1415927f * (period_ - counter_) / span) : 0.0f;
    }
    for (int n = 0; n < pointCount_; ++n) {
        MDL_CLD_BODY& b = points_[n];
        if (b.noCollision != 0 || GetRandValIByF(2) == 0) continue;
        for (int k = 0; k < 3; ++k) b.acceleration[k] += f * windDir_[k];
    }
}

void ClothMotion::Calc(int collide) {
    if (pointCount_ == 0 || object_ == nullptr || object_->GetCoord() == nullptr) return;
    ++steps_;
    Vu0Matrix m[2], r[2], inv[2], t[2];
    BoneFrames(m, r, inv, t);
    const float* root = m[0][3];
    if (warmed_ != 0 && collide == 1) {
        const float threshold = param_.kind >= 3 ? 3.2f : 10.0f;
        float d[4] = {root[0], 0.0f, root[2], 0.0f};
        const float l = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        if (l > 0.0f) d[0] /= l, d[2] /= l;
        else d[0] = d[2] = 0.0f;
        if (stored_ != 0) {
            float j[3];
            for (int k = 0; k < 3; ++k) j[k] = root[k] - prevRoot_[k];
            if (std::sqrt(j[0] * j[0] + j[1] * j[1] + j[2] * j[2]) > threshold) reset_ = 1;
            std::memcpy(prevRoot_, root, 16);
            // A root on the vertical axis has no direction to turn from.
            const bool directions = l > 0.0f && (prevDir_[0] != 0.0f || prevDir_[2] != 0.0f);
            if (directions && Vu0Acosf(d[0] * prevDir_[0] + d[2] * prevDir_[2]) > 0.3f) {
                reset_ = 1;
                std::memcpy(prevDir_, d, 16);
                return;
            }
        } else {
            std::memcpy(prevRoot_, root, 16);
        }
        std::memcpy(prevDir_, d, 16);
        if (reset_ != 0) return;
    }
    for (int n = 0; n < pointCount_; ++n) {
        MDL_CLD_BODY& b = points_[n];
        const int sel = b.unused;
        ApplyPoint(b.position, b.noCollision != 0 ? m[sel] : storedM_[sel], b.position);
        ApplyPoint(b.previous, storedM_[sel], b.previous);
        Transform(b.velocity, storedR_[sel], b.velocity, b.velocity[3]);
        std::memset(b.acceleration, 0, 16);
    }
    if (param_.kind >= 3 && warmed_ != 0) {
        for (int n = 0; n < pointCount_; ++n)
            for (int k = 0; k < 3; ++k) {
                const float move = (root[k] - lastRoot_[k]) * 0.5f;
                points_[n].position[k] += move;
                points_[n].previous[k] += move;
            }
    }
    std::memcpy(lastRoot_, root, 16);
    CalcWind();
    const float s = GetStep();
    for (int n = 0; n < pointCount_; ++n) {
        MDL_CLD_BODY& b = points_[n];
        if (b.noCollision != 0) continue;
        for (int k = 0; k < 3; ++k) b.acceleration[k] += param_.gravity[k];
        if (s < 2.0f)
            for (float& a : b.acceleration) a *= s;
        for (int k = 0; k < 3; ++k) {
            b.velocity[k] += b.acceleration[k];
            b.position[k] += b.velocity[k];
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        CalcLink();
        for (int n = 0; n < pointCount_; ++n) {
            MDL_CLD_BODY& b = points_[n];
            if (b.noCollision != 0) continue;
            if (s < 2.0f)
                for (float& a : b.acceleration) a *= s;
            for (int k = 0; k < 3; ++k) b.position[k] += b.acceleration[k];
        }
        if (collide == 1)
            for (int n = 0; n < pointCount_; ++n)
                if (points_[n].noCollision == 0) model_collision_set.HitCheck(&points_[n], 0);
    }
    const float damping = param_.damping;
    for (int n = 0; n < pointCount_; ++n) {
        MDL_CLD_BODY& b = points_[n];
        const int sel = b.unused;
        ApplyPoint(b.position, inv[sel], b.position);
        ApplyPoint(b.previous, inv[sel], b.previous);
        Transform(b.velocity, t[sel], b.velocity, b.velocity[3]);
        if (b.noCollision != 0) std::memcpy(b.position, rest_[n], 12);
        float d[4];
        for (int k = 0; k < 4; ++k) d[k] = b.position[k] - b.previous[k];
        b.velocity[0] = damping * d[0];
        b.velocity[1] = 0.88f * damping * d[1];
        b.velocity[2] = damping * d[2];
        b.velocity[3] = d[3];
        std::memcpy(b.previous, b.position, 16);
    }
    for (int i = 0; i < 2; ++i) {
        sceVu0CopyMatrix(storedM_[i], m[i]);
        sceVu0CopyMatrix(storedR_[i], r[i]);
    }
    stored_ = 1;
}
