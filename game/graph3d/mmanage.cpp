/*
 * Pushes points out of spheres, capsules and planes, simulates chains of points, and passes pose
 * and draw calls to a model object. A manager registers its collision in the one global set when
 * built and removes it when destroyed; a chain update sends its points through that set, and the
 * registered collisions move them. Shapes and chains find bones through the coordinate table, so
 * bone matrices must be current before a chain updates. The chain then writes its own matrices
 * into that table.
 */
#include "game/graph3d/mmanage.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/graph3d/g3dGeom.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/ingame.h"
#include "vantor/vantor_rand.h"

// Negating two axes is a half turn about X, so nothing is mirrored and applying it twice cancels
// out.
const Vu0Matrix mdl_flip_yz = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};

ModelCollisionSet model_collision_set;

namespace {

using g3dvec::Dot3;
using g3dvec::Length3;

// 1/L, with the largest float for a length of 0.
float Inverse(float l) { return l == 0.0f ? FLT_MAX : 1.0f / l; }

SGDCOORDINATE* Table(uint32_t address) {
    return address != 0 ? sgdPtr<SGDCOORDINATE>(address) : nullptr;
}

// Moves the body by `reach - L` along d/L (friction first).
void Push(MDL_CLD_BODY* body, const float* d, float l, float reach, float friction) {
    // At l = 0 the product is 0, not NaN, and only friction moves the body. With d = (3, 0, 0) and
    // reach 5, p is (2, 0, 0), which puts the body exactly at reach.
    const float inv = Inverse(l);
    float p[3];
    for (int i = 0; i < 3; ++i) p[i] = d[i] * inv * (reach - l);
    if (friction > 0.00001f)
        for (int i = 0; i < 3; ++i) p[i] -= friction * body->velocity[i];
    for (int i = 0; i < 3; ++i) body->position[i] += p[i];
}

bool Finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

// ---------------------------------------------------------------------------
// Collision

ModelCollision::ModelCollision(uint32_t coordTable, int coordCount, const MDL_CLD_HEAD* data, uint32_t size)
    : coords_(coordTable) {
    if (data == nullptr || size < 16) return;
    int32_t head[2];
    std::memcpy(head, data, sizeof head);
    const int32_t m = head[0];
    mask_ = head[1];
    // The 64-bit product keeps a huge count from wrapping past the check; two shapes need 2 * 48 +
    // 16 = 112 bytes. Returning early leaves count_ at 0, so HitCheck does nothing.
    if (m <= 0 || static_cast<uint64_t>(m) * 48 + 16 > size) return;
    const auto* records = reinterpret_cast<const uint8_t*>(data) + 16;
    for (int i = 0; i < m; ++i) {
        MDL_CLD_SHAPE s;
        std::memcpy(&s, records + 48 * i, 48);
        // Without a table CalcWorld does not read the coordinate numbers, so they go unchecked.
        // One bad number drops the whole set of shapes.
        if (coordTable != 0 && (s.coordA < 0 || s.coordA >= coordCount || s.coordB < 0 || s.coordB >= coordCount))
            return;
    }
    count_ = m;
    shapes_ = new MDL_CLD_SHAPE[m];
    world_ = new MDL_CLD_WORLD[m]();
    std::memcpy(shapes_, records, 48u * m);
    for (int i = 0; i < m; ++i) {
        MDL_CLD_SHAPE& s = shapes_[i];
        s.a[3] = s.b[3] = 1.0f;
        // HitCheck reads a plane's normal straight from the shape, so its Y/Z flip is done once
        // here.
        if (s.type == 2) {
            s.a[1] = -s.a[1];
            s.a[2] = -s.a[2];
        }
    }
}

ModelCollision::~ModelCollision() {
    delete[] shapes_;
    delete[] world_;
}

void ModelCollision::ClearHit() {
    for (int i = 0; i < count_; ++i) world_[i].hit = 0;
}

// Without a table the shape's points are taken as world positions. The coordinate numbers are not
// checked here; the constructor did that.
void ModelCollision::CalcWorld(const MDL_CLD_SHAPE* shape, MDL_CLD_WORLD* world) const {
    SGDCOORDINATE* c = Table(coords_);
    if (c == nullptr) {
        std::memcpy(world->a, shape->a, 16);
        std::memcpy(world->b, shape->b, 16);
        return;
    }
    sceVu0ApplyMatrix(world->a, c[shape->coordA].world, shape->a);
    sceVu0ApplyMatrix(world->b, c[shape->coordB].world, shape->b);
}

// The first shape in reach ends the search, so shape order matters where shapes overlap. Body and
// collision must share a mask bit: 2 and 6 do, 1 and 6 do not.
int ModelCollision::HitCheck(MDL_CLD_BODY* body) {
    if (draw_en_37126c == 0 || body == nullptr || count_ == 0 || (body->mask & mask_) == 0) return 0;
    if (body->noCollision != 0) return 0;
    const float r = body->radius;
    for (int i = 0; i < count_; ++i) {
        const MDL_CLD_SHAPE& s = shapes_[i];
        MDL_CLD_WORLD& w = world_[i];
        CalcWorld(&s, &w);
        const float* P = body->position;
        float d[3];
        if (s.type == 0) {
            for (int k = 0; k < 3; ++k) d[k] = P[k] - w.a[k];
            const float l = Length3(d);
            if (l >= s.radius + r) continue;
            Push(body, d, l, s.radius + r, s.friction);
            return 1;
        }
        if (s.type == 1) {
            float ab[3], pa[3], ba[3], pb[3];
            for (int k = 0; k < 3; ++k) {
                ab[k] = w.a[k] - w.b[k];
                pa[k] = P[k] - w.a[k];
                ba[k] = w.b[k] - w.a[k];
                pb[k] = P[k] - w.b[k];
            }
            const float* end = nullptr;
            // A positive product means P lies beyond that end: with a at 0 and b at 10 on X, P at
            // -1 gives -10 * -1 = 10 and picks end a.
            if (Dot3(ab, pa) > 0.0f) end = pa;
            else if (Dot3(ba, pb) > 0.0f) end = pb;
            if (end != nullptr) {
                const float l = Length3(end);
                const float reach = s.radius + 2.0f * r;
                if (l >= reach) continue;
                Push(body, end, l, reach, s.friction);
                return 1;
            }
            // Finds the nearest point on the axis: for the same a and b, P = (4, 3, 0) gives t =
            // 40 / 100 = 0.4 and distance 3. If a and b coincide, t is 0 and the shape acts as a
            // sphere.
            const float t = Dot3(pa, ba) * Inverse(Dot3(ba, ba));
            for (int k = 0; k < 3; ++k) d[k] = P[k] - (w.a[k] + t * ba[k]);
            const float l = Length3(d);
            if (l >= s.radius + r) continue;
            Push(body, d, l, s.radius + r, s.friction);
            return 1;
        }
        if (s.type == 2) {
            float pb[3];
            for (int k = 0; k < 3; ++k) pb[k] = P[k] - w.b[k];
            // Measures along the normal, taken as unit length: a distance of -5 with r = 2 gives k
            // = 3 and moves the body to -2. Only the point b follows its bone; the normal does
            // not.
            const float k = -(r + Dot3(pb, s.a));
            if (k <= 0.0f) continue;
            float p[3];
            for (int j = 0; j < 3; ++j) p[j] = k * s.a[j];
            if (s.friction > 0.00001f)
                for (int j = 0; j < 3; ++j) p[j] -= s.friction * body->velocity[j];
            for (int j = 0; j < 3; ++j) body->position[j] += p[j];
            return 1;
        }
    }
    return 0;
}

// The box holds for the current bone matrices and must be taken again once they change. After a
// false return lo and hi may be partly widened, so they must not be used.
bool ModelCollision::ReachBox(float radius, float lo[3], float hi[3]) const {
    if (draw_en_37126c == 0) return true;
    for (int i = 0; i < count_; ++i) {
        const MDL_CLD_SHAPE& s = shapes_[i];
        if (s.type == 2) return false;
        if (s.type != 0 && s.type != 1) continue;
        MDL_CLD_WORLD w;
        CalcWorld(&s, &w);
        const float* b = s.type == 0 ? w.a : w.b;
        // Tested first because fmin and fmax drop a NaN argument and would hide it.
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(w.a[k]) || !std::isfinite(b[k])) return false;
        // Capsule ends reach R + 2r, everything else R + r.
        const float reach = std::fmax(s.radius + radius, s.radius + 2.0f * radius);
        // Float error grows with the coordinates, so the room does too: reach 10 at coordinate
        // 1000 gives 0.1 + 0.1 + 0.001 = 0.201.
        float size = 0.0f;
        for (int k = 0; k < 3; ++k) size = std::fmax(size, std::fmax(std::fabs(w.a[k]), std::fabs(b[k])));
        // Generous room for the rounding of the distance tests.
        const float room = std::fabs(reach) * 0.01f + size * 1e-4f + 1e-3f;
        if (!std::isfinite(reach) || !std::isfinite(room)) return false;
        for (int k = 0; k < 3; ++k) {
            const float l = std::fmin(w.a[k], b[k]) - reach - room;
            const float h = std::fmax(w.a[k], b[k]) + reach + room;
            if (!std::isfinite(l) || !std::isfinite(h)) return false;
            lo[k] = std::fmin(lo[k], l);
            hi[k] = std::fmax(hi[k], h);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// The registered set

void ModelCollisionSet::Init() {
    for (auto& p : places_) p = nullptr;
}

void ModelCollisionSet::Term() { Init(); }

int ModelCollisionSet::Find(ModelCollision* c) const {
    // Null would otherwise match the first empty place.
    if (c == nullptr) return -1;
    for (int i = 0; i < kPlaces; ++i)
        if (places_[i] == c) return i;
    return -1;
}

int ModelCollisionSet::FindFree() const {
    for (int i = 0; i < kPlaces; ++i)
        if (places_[i] == nullptr) return i;
    return -1;
}

int ModelCollisionSet::Add(ModelCollision* c) {
    if (c == nullptr || Find(c) >= 0) return 0;
    const int i = FindFree();
    if (i < 0) return 0;
    places_[i] = c;
    return 1;
}

int ModelCollisionSet::Remove(ModelCollision* c) {
    const int i = Find(c);
    if (i < 0) return 0;
    places_[i] = nullptr;
    return 1;
}

// The set does not stop at a hit: later collisions test the position the earlier ones left, so one
// body can be pushed several times.
int ModelCollisionSet::HitCheck(MDL_CLD_BODY* body, int clearFirst) {
    if (body == nullptr) return 0;
    if (clearFirst != 0) ClearHit();
    int hit = 0;
    for (ModelCollision* c : places_)
        if (c != nullptr && c->HitCheck(body) != 0) hit = 1;
    return hit;
}

bool ModelCollisionSet::ReachBox(float radius, float lo[3], float hi[3]) const {
    // Starts inverted, so the first shape's limits replace both sides; if nothing widens it, no
    // point lies inside.
    for (int k = 0; k < 3; ++k) {
        lo[k] = FLT_MAX;
        hi[k] = -FLT_MAX;
    }
    for (const ModelCollision* c : places_)
        if (c != nullptr && !c->ReachBox(radius, lo, hi)) return false;
    return true;
}

void ModelCollisionSet::ClearHit() {
    for (ModelCollision* c : places_)
        if (c != nullptr) c->ClearHit();
}

// ---------------------------------------------------------------------------
// Point chains

namespace {
float Draw01() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }
}  // namespace

// The data is not copied: Record reads it on each Update, so the buffer must outlive the chain. It
// holds 16 bytes plus 48 per point, so three points need 160.
ModelCcs::ModelCcs(uint32_t coordTable, int coordCount, const void* data, uint32_t size) : coords_(coordTable) {
    if (data == nullptr || size < 16) return;
    const auto* d = static_cast<const uint8_t*>(data);
    int16_t n;
    std::memcpy(&n, d, 2);
    if (n <= 0 || 16u + 48u * static_cast<uint32_t>(n) > size) return;
    // SetCoordinate touches records 0 to n - 1, so n may equal coordCount but not exceed it.
    if (coordTable != 0 && n > coordCount) return;
    data_ = d;
    std::memcpy(&damping_, d + 8, 4);
    pointCount_ = n;
    linkCount_ = static_cast<int16_t>(n - 1);
    points_ = new MDL_CLD_BODY[n]();
    links_ = new MDL_CCS_LINK[n > 1 ? n - 1 : 1]();
    Reset();
}

ModelCcs::~ModelCcs() {
    delete[] points_;
    delete[] links_;
}

// Rest lengths are measured from the record positions, so each reset gives the same ones. The wind
// state is kept.
void ModelCcs::Reset() {
    for (int i = 0; i < pointCount_; ++i) {
        const uint8_t* r = Record(i);
        MDL_CLD_BODY& p = points_[i];
        std::memcpy(p.position, r, 16);
        std::memcpy(p.previous, r, 16);
        const float v[4] = {0, 0, 0, 1};
        std::memcpy(p.velocity, v, 16);
        std::memcpy(p.acceleration, r + 16, 16);
        std::memcpy(&p.noCollision, r + 32, 4);
        std::memcpy(&p.mask, r + 36, 4);
        std::memcpy(&p.radius, r + 40, 4);
    }
    for (int j = 0; j < linkCount_; ++j) {
        links_[j].a = static_cast<int16_t>(j);
        links_[j].b = static_cast<int16_t>(j + 1);
        float d[3];
        for (int k = 0; k < 3; ++k) d[k] = points_[j].position[k] - points_[j + 1].position[k];
        links_[j].rest = Length3(d);
    }
}

// Gives a random horizontal unit vector, or 0 if both draws are 0, in which case the wind adds
// nothing.
void ModelCcs::SetWindDir() {
    const float x = 2.0f * Draw01() - 1.0f;
    const float z = 2.0f * Draw01() - 1.0f;
    const float l = std::sqrt(x * x + z * z);
    const float k = l > 0.0f ? 1.0f / l : 0.0f;
    windDir_[0] = x * k;
    windDir_[1] = 0.0f;
    windDir_[2] = z * k;
    windDir_[3] = 0.0f;
}

// windPower_ must be set before GetWindPower reads it. The random count starts the wind part-way
// through its cycle.
void ModelCcs::SetWind(int power) {
    windPower_ = power;
    windOn_ = 1;
    windCounter_ = static_cast<int32_t>(120.0f * Draw01());
    windPeriod_ = static_cast<int32_t>(110.0f + 20.0f * Draw01());
    windStrength_ = GetWindPower();
    SetWindDir();
}

float ModelCcs::GetWindPower() const {
    static const float kStrength[4] = {0.01f, 0.021f, 0.02f, 0.03f};
    return windPower_ >= 0 && windPower_ <= 3 ? kStrength[windPower_] : 0.0f;
}

void ModelCcs::CalcWind() {
    if (windOn_ == 0 || pointCount_ == 0) return;
    // Power 4 changes no velocity: it places the last point 12 units along -Y from the first and
    // leaves the links to pull its neighbours.
    if (windPower_ == 4) {
        const MDL_CLD_BODY& first = points_[0];
        MDL_CLD_BODY& last = points_[pointCount_ - 1];
        last.position[0] = first.position[0] + 0.04f;
        last.position[1] = first.position[1] - 12.0f;
        last.position[2] = first.position[2];
        last.position[3] = first.position[3];
        return;
    }
    // Draws count, period and direction again on each step, so power 1 gives unrelated gusts, not
    // a steady cycle.
    if (windPower_ == 1) SetWind(1);
    ++windCounter_;
    // The wind blows for about a third of the cycle: period 120 blows at counts 1 to 39, then at
    // 120 and 121, after which the count returns to 0.
    if (windPeriod_ > 0 &&
        static_cast<uint32_t>(windCounter_ % windPeriod_) < static_cast<uint32_t>(windPeriod_ / 3)) {
        for (int i = 0; i < pointCount_; ++i)
            for (int k = 0; k < 3; ++k) points_[i].velocity[k] += windDir_[k] * windStrength_;
    }
    if (windCounter_ > windPeriod_) windCounter_ = 0;
}

// The order matters: links correct the moved points, collision corrects the result, and pinned
// points, which moved along with the rest, go back to their records. Velocity is taken only after
// that.
void ModelCcs::Update() {
    if (pointCount_ == 0) return;
    if (reset_ != 0) {
        Reset();
        reset_ = 0;
    }
    CalcWind();
    for (int i = 0; i < pointCount_; ++i) {
        MDL_CLD_BODY& p = points_[i];
        for (int k = 0; k < 3; ++k) {
            p.velocity[k] += p.acceleration[k];
            p.position[k] += p.velocity[k];
        }
    }
    for (int j = 0; j < linkCount_; ++j) {
        MDL_CLD_BODY& a = points_[links_[j].a];
        MDL_CLD_BODY& b = points_[links_[j].b];
        float d[3];
        for (int k = 0; k < 3; ++k) d[k] = a.position[k] - b.position[k];
        const float l = Length3(d);
        if (l == 0.0f) continue;  // no direction to correct along
        // Each end takes half the error: rest 2 and length 4 give k = -0.25, so both ends move 1
        // towards each other.
        const float k = (links_[j].rest - l) * 0.5f / l;
        for (int c = 0; c < 3; ++c) {
            a.position[c] += k * d[c];
            b.position[c] -= k * d[c];
        }
    }
    SGDCOORDINATE* table = Table(coords_);
    if (draw_en_37127c != 0) {
        // Points are kept relative to the model but shapes are in world space, so the translation
        // is added for the test and taken off afterwards.
        float model[3] = {0, 0, 0};
        if (table != nullptr) std::memcpy(model, table[0].local[3], 12);
        for (int i = 0; i < pointCount_; ++i) {
            MDL_CLD_BODY& p = points_[i];
            int32_t pinned;
            std::memcpy(&pinned, Record(i) + 32, 4);
            if (pinned != 0) continue;
            for (int k = 0; k < 3; ++k) p.position[k] += model[k];
            model_collision_set.HitCheck(&p, 0);
            for (int k = 0; k < 3; ++k) p.position[k] -= model[k];
        }
    }
    for (int i = 0; i < pointCount_; ++i) {
        int32_t pinned;
        std::memcpy(&pinned, Record(i) + 32, 4);
        if (pinned != 0) std::memcpy(points_[i].position, Record(i), 12);
    }
    bool finite = true;
    for (int i = 0; i < pointCount_; ++i) {
        MDL_CLD_BODY& p = points_[i];
        // Uses the distance left after all corrections: 0.5 at damping 0.9 gives 0.45. It must run
        // before previous is overwritten.
        for (int k = 0; k < 4; ++k) p.velocity[k] = (p.position[k] - p.previous[k]) * damping_;
        std::memcpy(p.previous, p.position, 16);
        finite = finite && Finite3(p.position);
    }
    // A bad point spreads through the links, so the whole chain restarts, before SetCoordinate can
    // write bad matrices.
    if (!finite) Reset();
    SetCoordinate();
}

// Link i drives record i + 1, with its origin at point i and its first axis towards point i + 1.
// Record 0 gives only its translation; its matrix is not written.
void ModelCcs::SetCoordinate() {
    SGDCOORDINATE* c = Table(coords_);
    if (c == nullptr) return;
    const float* model = c[0].world[3];
    for (int i = 0; i < linkCount_; ++i) {
        float u[3];
        for (int k = 0; k < 3; ++k) u[k] = points_[i + 1].position[k] - points_[i].position[k];
        // Two points in one place give u = 0, so the axes become 0 but stay finite.
        const float inv = Inverse(Length3(u));
        for (float& x : u) x *= inv;
        float v[3];
        // v must be perpendicular to u. For u = (1, 0, 0) the first form would be all 0, so the
        // second is used and gives (0, 0, 1).
        if (u[0] < 0.71f) {
            v[0] = 0.0f;
            v[1] = -u[2];
            v[2] = u[1];
        } else {
            v[0] = -u[2];
            v[1] = 0.0f;
            v[2] = u[0];
        }
        float (*m)[4] = c[i + 1].world;
        m[0][0] = u[0], m[0][1] = u[1], m[0][2] = u[2], m[0][3] = 0.0f;
        m[1][0] = v[0], m[1][1] = v[1], m[1][2] = v[2], m[1][3] = 0.0f;
        m[2][0] = u[1] * v[2] - u[2] * v[1];
        m[2][1] = u[2] * v[0] - u[0] * v[2];
        m[2][2] = u[0] * v[1] - u[1] * v[0];
        m[2][3] = 0.0f;
        for (int k = 0; k < 3; ++k) m[3][k] = model[k] + points_[i].position[k];
        m[3][3] = 1.0f;
    }
    for (int i = 0; i < pointCount_; ++i) c[i].calculated = 1;
}

// ---------------------------------------------------------------------------
// The manager

ModelManager::ModelManager(ModelObject* object, ModelCollision* collision) : object_(object), collision_(collision) {
    // Add accepts null, so a model without collision needs no test. The set keeps the bare
    // pointer, so the collision must live until the destructor removes it.
    model_collision_set.Add(collision);
}

ModelManager::~ModelManager() { model_collision_set.Remove(collision_); }

// The flip stands on the right, so it acts on the model before the world matrix does.
void ModelManager::SetMatrix(float* world) {
    Vu0Matrix m;
    sceVu0MulMatrix(m, reinterpret_cast<const float(*)[4]>(world), mdl_flip_yz);
    object_->SetMatrix(&m[0][0]);
    object_->CalcBoneCoordinate();
}

void ModelManager::Draw() { object_->Draw(); }
void ModelManager::DrawAlpha() { object_->DrawAlpha(); }
void ModelManager::ExecPrelight(float* a, float* b) { object_->ExecPrelight(a, b); }
void ModelManager::ExecPrelightMatrix(float* m) { object_->ExecPrelightMatrix(m); }
void ModelManager::ClearPrelight() { object_->ClearPrelight(); }
void ModelManager::DrawShadow(G3DLIGHT* light) { object_->DrawShadow(light); }
void ModelManager::ReqDraw() { object_->ReqDraw(); }
