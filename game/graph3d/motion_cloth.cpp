/*
 * Simulates cloth as a grid of points joined by springs and writes the result into the vertices of
 * a model mesh. Init reads the settings from a record and builds the points, the links and the
 * Work arrays; after that Pose drives each frame through Calc and WriteVertex. Calc takes the
 * points from bone space to world space, applies wind, gravity, links and collision there, and
 * brings them back. The points exist twice, as bodies and as arrays, and Work::view tells which
 * copy is current, so code has to go through Sync or Points before it touches either.
 */
#include <xmmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "game/common/utility.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion_vertex.h"
#include "game/ingame/ingame.h"
#include "game/ingame/story_movie.h"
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

// The steps work on the points one coordinate per array, four points at a
// time where the arrays allow (a lane is `float` or `V4`). Every lane computes
// with the same operations in the same order as a single point would.
typedef float V4 __attribute__((vector_size(16)));
// Comparing two V4 gives this type: each lane is 0 or -1, so it works as a bit mask.
typedef int32_t V4i __attribute__((vector_size(16)));

template <class T>
T Ld(const float* p);
template <>
inline float Ld<float>(const float* p) {
    return *p;
}
// Copied with memcpy because the address need not be a multiple of 16: callers add point numbers
// such as a0 + i.
template <>
inline V4 Ld<V4>(const float* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void St(float* p, float v) { *p = v; }
inline void St(float* p, V4 v) { std::memcpy(p, &v, sizeof v); }
inline float Sqrt(float v) { return std::sqrt(v); }
inline V4 Sqrt(V4 v) { return reinterpret_cast<V4>(_mm_sqrt_ps(reinterpret_cast<__m128>(v))); }
// 0.5 where `stretched`, else 1.
inline float Halve(bool stretched) { return stretched ? 0.5f : 1.0f; }
inline V4 Halve(V4i stretched) {
    return V4{} + 1.0f - reinterpret_cast<V4>(stretched & reinterpret_cast<V4i>(V4{} + 0.5f));
}
inline bool Any(bool v) { return v; }
// The sign bit of each lane becomes one bit of the result, so four set lanes read as 15.
inline bool Any(V4i v) { return _mm_movemask_ps(reinterpret_cast<__m128>(v)) != 0; }
inline bool All(bool v) { return v; }
inline bool All(V4i v) { return _mm_movemask_ps(reinterpret_cast<__m128>(v)) == 15; }
inline void Or(bool& a, bool b) { a = a || b; }
inline void Or(V4i& a, V4i b) { a |= b; }
// Per lane: a where `m` is set, else b.
inline float Sel(bool m, float a, float b) { return m ? a : b; }
inline V4 Sel(V4i m, V4 a, V4 b) { return m ? a : b; }
// The second argument is not read; its type picks the overload.
inline bool LdMask(const int32_t* p, float) { return *p != 0; }
inline V4i LdMask(const int32_t* p, V4) {
    V4i v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// f(i, lane) for i in [begin, end): four points per call, then one at a time.
template <class F>
inline void Lanes(int begin, int end, F&& f) {
    // Ten points run as calls at 0 and 4, then 8 and 9 alone. No call reaches past end, so the
    // arrays need no padding, and an empty range makes no call.
    int i = begin;
    for (; i + 4 <= end; i += 4) f(i, V4{});
    for (; i < end; ++i) f(i, 0.0f);
}

}  // namespace

// A coordinate array per component. The cloth's work record holds such
// arrays, so their type has a name outside this file's own namespace.
namespace ClothMotionArrays {
// Pointers only: the floats belong to Work::store or Work::spare.
struct Soa {
    float* c[4];
};
}  // namespace ClothMotionArrays

namespace {

using ClothMotionArrays::Soa;

// A matrix held by value, each element in every lane: the points' arrays
// cannot overlap it, so it stays in registers through a loop.
struct Mat {
    V4 e[4][4];
    explicit Mat(const float (*m)[4]) {
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) e[r][k] = V4{} + m[r][k];
    }
};
inline float At(const Mat& m, int r, int k, float) { return m.e[r][k][0]; }
inline V4 At(const Mat& m, int r, int k, V4) { return m.e[r][k]; }

// m applied to the points (x, y, z, 1) at i.
template <class T>
inline void ApplyPoints(const Mat& m, const Soa& v, int i) {
    // Loaded before the first store, since the result goes back into the same arrays. The old
    // fourth component is ignored and overwritten.
    const T x = Ld<T>(v.c[0] + i), y = Ld<T>(v.c[1] + i), z = Ld<T>(v.c[2] + i);
    const T l{};
    for (int k = 0; k < 4; ++k)
        St(v.c[k] + i, x * At(m, 0, k, l) + y * At(m, 1, k, l) + z * At(m, 2, k, l) + At(m, 3, k, l));
}

// m applied to the vectors (x, y, z, w) at i.
template <class T>
inline void ApplyVectors(const Mat& m, const Soa& v, int i) {
    // With a matrix whose translation row is 0, as Calc passes for velocities, no offset is added.
    const T x = Ld<T>(v.c[0] + i), y = Ld<T>(v.c[1] + i), z = Ld<T>(v.c[2] + i), w = Ld<T>(v.c[3] + i);
    const T l{};
    for (int k = 0; k < 4; ++k)
        St(v.c[k] + i, x * At(m, 0, k, l) + y * At(m, 1, k, l) + z * At(m, 2, k, l) + w * At(m, 3, k, l));
}

}  // namespace

// The running state of the cloth. The Soa members point into store, so a Work must not be copied:
// the copy would still use the old arrays.
struct ClothMotion::Work {
    // Links in a row whose ends both step by one: links first .. first +
    // count - 1 join points a + i and a + offset + i.
    struct Run {
        int first, count, a, offset;
    };

    int n = 0;
    std::vector<float> store;
    Soa pos{}, prev{}, vel{}, acc{}, rest{};
    std::vector<uint8_t> pinned, bone;
    std::vector<int32_t> free;  // -1 for a free point, 0 for a pinned one
    // Points that are pinned or of bone B, and the points of bone B: the
    // arrays are moved as free points of bone A, these one by one.
    std::vector<int> special, boneB;
    // Copies of the points in special, twelve floats each: position, previous position and
    // velocity, by four components.
    std::vector<float> spare;
    std::vector<int32_t> mask;
    std::vector<float> radius;
    // Handed to ReachBox in Calc, so a stale value could leave a point untested.
    float maxRadius = 0.0f;
    std::vector<int16_t> linkA, linkB;
    std::vector<float> linkRest, linkLimit;
    std::vector<Run> runs;
    // For each link of the run in hand, its pull along x, y and z and its halving factor.
    std::vector<float> hx, hy, hz, hf;
    // The bodies (`points_`) hold the points; the arrays are read from them
    // before the next use.
    bool view = true;

    Work(int count, const float (*restVertices)[4], const CLOTH_LINK* links, int linkCount);
    void Pull(const MDL_CLD_BODY* b);
    void Push(MDL_CLD_BODY* b) const;
    // A Pull while the arrays are current would throw away the newest step, hence the test.
    void Sync(const MDL_CLD_BODY* b) {
        if (view) Pull(b);
    }
    void ToRest();
    void CalcLink(float stiffness);
    bool RunLanes(const Run& r, float stiffness);
    void RunOneByOne(const Run& r, float stiffness);
    bool Finite() const;
    // Moves every point: `each(lanes, i)` for all of them as free points of
    // bone A, `one(i, spare)` before for the points in `list`, whose results
    // then replace what the arrays computed for them.
    template <class Each, class One>
    void MoveAll(const std::vector<int>& list, Each&& each, One&& one);
};

template <class Each, class One>
void ClothMotion::Work::MoveAll(const std::vector<int>& list, Each&& each, One&& one) {
    // The copies have to be taken first, because Lanes overwrites the same points in place as free
    // points of bone A. The list may not be longer than special, for which spare was sized.
    const int m = static_cast<int>(list.size());
    Soa sp[3];
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 4; ++k) sp[a].c[k] = spare.data() + static_cast<size_t>(m) * (4 * a + k);
    Soa* own[3] = {&pos, &prev, &vel};
    for (int j = 0; j < m; ++j) {
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < 4; ++k) sp[a].c[k][j] = own[a]->c[k][list[j]];
        one(list[j], sp, j);
    }
    Lanes(0, n, each);
    for (int j = 0; j < m; ++j)
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < 4; ++k) own[a]->c[k][list[j]] = sp[a].c[k][j];
}

ClothMotion::Work::Work(int count, const float (*restVertices)[4], const CLOTH_LINK* links, int linkCount)
    : n(count) {
    // Five quantities of four components make twenty floats a point, each component in one
    // unbroken stretch.
    store.assign(static_cast<size_t>(count) * 20, 0.0f);
    Soa* arrays[5] = {&pos, &prev, &vel, &acc, &rest};
    for (int a = 0; a < 5; ++a)
        for (int k = 0; k < 4; ++k) arrays[a]->c[k] = store.data() + static_cast<size_t>(count) * (4 * a + k);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k) rest.c[k][i] = restVertices[i][k];
    pinned.assign(count, 0);
    bone.assign(count, 0);
    free.assign(count, 0);
    mask.assign(count, 0);
    radius.assign(count, 0.0f);
    int longest = 0;
    for (int i = 0; i < linkCount; ++i) {
        linkA.push_back(links[i].a);
        linkB.push_back(links[i].b);
        linkRest.push_back(links[i].rest);
        linkLimit.push_back(1.3f * links[i].rest);
        // For 3 strands of 4 points, the links 0 to 4, 1 to 5 and so on up to 7 to 11 form one run
        // of 8 with offset 4. Those along the strands break at each strand's end into runs of 3.
        if (i > 0 && links[i].a == links[i - 1].a + 1 && links[i].b == links[i - 1].b + 1) {
            ++runs.back().count;
        } else {
            runs.push_back({i, 1, links[i].a, links[i].b - links[i].a});
        }
        longest = std::max(longest, runs.back().count);
    }
    hx.assign(longest, 0.0f);
    hy.assign(longest, 0.0f);
    hz.assign(longest, 0.0f);
    hf.assign(longest, 0.0f);
}

// Also sorts the points into the lists that MoveAll needs, so a changed flag in a body takes
// effect here. noCollision doubles as the pin flag, and unused = 1 marks a point of bone B.
void ClothMotion::Work::Pull(const MDL_CLD_BODY* b) {
    maxRadius = 0.0f;
    special.clear();
    boneB.clear();
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 4; ++k) {
            pos.c[k][i] = b[i].position[k];
            prev.c[k][i] = b[i].previous[k];
            vel.c[k][i] = b[i].velocity[k];
            acc.c[k][i] = b[i].acceleration[k];
        }
        pinned[i] = b[i].noCollision != 0;
        bone[i] = b[i].unused == 1;
        free[i] = pinned[i] ? 0 : -1;
        if (pinned[i] || bone[i]) special.push_back(i);
        if (bone[i]) boneB.push_back(i);
        mask[i] = b[i].mask;
        radius[i] = b[i].radius;
        if (!(b[i].radius <= maxRadius)) maxRadius = b[i].radius;
    }
    spare.assign(special.size() * 12, 0.0f);
    view = false;
}

void ClothMotion::Work::Push(MDL_CLD_BODY* b) const {
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) {
            b[i].position[k] = pos.c[k][i];
            b[i].previous[k] = prev.c[k][i];
            b[i].velocity[k] = vel.c[k][i];
            b[i].acceleration[k] = acc.c[k][i];
        }
}

void ClothMotion::Work::ToRest() {
    for (int k = 0; k < 4; ++k) {
        std::copy(rest.c[k], rest.c[k] + n, pos.c[k]);
        std::copy(rest.c[k], rest.c[k] + n, prev.c[k]);
        std::fill(vel.c[k], vel.c[k] + n, 0.0f);
        std::fill(acc.c[k], acc.c[k] + n, 0.0f);
    }
}

bool ClothMotion::Work::Finite() const {
    // x * 0 is 0 for every finite x and no number otherwise.
    V4 sum4{};
    // A NaN survives each addition, so one test of the sums covers the points. The fourth
    // component is left out.
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k)
        Lanes(0, n, [&](int i, auto lane) {
            using T = decltype(lane);
            const T z = Ld<T>(pos.c[k] + i) * 0.0f;
            if constexpr (std::is_same_v<T, V4>) sum4 += z;
            else sum += z;
        });
    return sum == 0.0f && sum4[0] == 0.0f && sum4[1] == 0.0f && sum4[2] == 0.0f && sum4[3] == 0.0f;
}

// The links of a run one after another, as listed.
void ClothMotion::Work::RunOneByOne(const Run& r, float stiffness) {
    float* ax = acc.c[0];
    float* ay = acc.c[1];
    float* az = acc.c[2];
    // Positions stay fixed while the pulls add up, but halving acts on what a point has gathered
    // so far, so the order of the links changes the result.
    for (int i = r.first; i < r.first + r.count; ++i) {
        const int a = linkA[i], b = linkB[i];
        const float dx = pos.c[0][a] - pos.c[0][b];
        const float dy = pos.c[1][a] - pos.c[1][b];
        const float dz = pos.c[2][a] - pos.c[2][b];
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A link of no length has no direction to pull along.
        if (len == 0.0f) continue;
        // Negative when the link is too long, which draws the ends together. Rest 2, length 2.5
        // and stiffness 0.4 give h = -0.08; with dx = 2.5, end a gets -0.2 and end b gets 0.2.
        const float h = (linkRest[i] - len) * stiffness / len;
        ax[a] += h * dx;
        ay[a] += h * dy;
        az[a] += h * dz;
        ax[b] -= h * dx;
        ay[b] -= h * dy;
        az[b] -= h * dz;
        if (len > linkLimit[i]) {
            for (float* c : {ax, ay, az}) {
                c[a] *= 0.5f;
                c[b] *= 0.5f;
            }
        }
    }
}

// The links of a run four at a time. Point a + t is the second end of link
// t - offset and then the first end of link t, so it takes
// ((acc - h[t - offset]) * f[t - offset] + h[t]) * f[t], f the halving (1 or
// 0.5): the same operations in the same order as one link after another.
// False, touching nothing, when a link has no length.
bool ClothMotion::Work::RunLanes(const Run& r, float stiffness) {
    const int c = r.count, off = r.offset, a0 = r.a, b0 = r.a + r.offset;
    const float* rl = linkRest.data() + r.first;
    const float* lim = linkLimit.data() + r.first;
    bool zero = false;
    V4i zero4{};
    Lanes(0, c, [&](int i, auto lane) {
        using T = decltype(lane);
        const T dx = Ld<T>(pos.c[0] + a0 + i) - Ld<T>(pos.c[0] + b0 + i);
        const T dy = Ld<T>(pos.c[1] + a0 + i) - Ld<T>(pos.c[1] + b0 + i);
        const T dz = Ld<T>(pos.c[2] + a0 + i) - Ld<T>(pos.c[2] + b0 + i);
        const T len = Sqrt(dx * dx + dy * dy + dz * dz);
        if constexpr (std::is_same_v<T, V4>) Or(zero4, len == 0.0f);
        else Or(zero, len == 0.0f);
        const T h = (Ld<T>(rl + i) - len) * stiffness / len;
        St(hx.data() + i, h * dx);
        St(hy.data() + i, h * dy);
        St(hz.data() + i, h * dz);
        St(hf.data() + i, Halve(len > Ld<T>(lim + i)));
    });
    // A zero length has spoiled its pull above, but acc is still untouched, so CalcLink can hand
    // the run to RunOneByOne, which skips such a link.
    if (zero || Any(zero4)) return false;
    // The fourth components are all 0 since CalcLink cleared them, and
    // halving keeps them so.
    float* const h[3] = {hx.data(), hy.data(), hz.data()};
    const float* f = hf.data();
    // First ends only, both ends, second ends only.
    Lanes(0, std::min(off, c), [&](int t, auto lane) {
        using T = decltype(lane);
        // With 8 links and offset 4, points 0 to 3 are first ends, 4 to 7 are both and 8 to 11 are
        // second ends.
        const T ft = Ld<T>(f + t);
        for (int k = 0; k < 3; ++k) St(acc.c[k] + a0 + t, (Ld<T>(acc.c[k] + a0 + t) + Ld<T>(h[k] + t)) * ft);
    });
    Lanes(off, c, [&](int t, auto lane) {
        using T = decltype(lane);
        const T fb = Ld<T>(f + t - off), ft = Ld<T>(f + t);
        for (int k = 0; k < 3; ++k)
            St(acc.c[k] + a0 + t,
               ((Ld<T>(acc.c[k] + a0 + t) - Ld<T>(h[k] + t - off)) * fb + Ld<T>(h[k] + t)) * ft);
    });
    // When the offset exceeds the count, as in the links that close a ring of three or more
    // strands, no point is both ends, and the points between the two groups belong to no link of
    // the run.
    Lanes(std::max(c, off), c + off, [&](int t, auto lane) {
        using T = decltype(lane);
        const T fb = Ld<T>(f + t - off);
        for (int k = 0; k < 3; ++k)
            St(acc.c[k] + a0 + t, (Ld<T>(acc.c[k] + a0 + t) - Ld<T>(h[k] + t - off)) * fb);
    });
    return true;
}

void ClothMotion::Work::CalcLink(float stiffness) {
    // Each pass starts from 0: gravity and wind have already gone into the velocity in Calc.
    for (int k = 0; k < 4; ++k) std::fill(acc.c[k], acc.c[k] + n, 0.0f);
    // Fewer than four links would not fill a lane, and the lane formula needs the second end to
    // come after the first.
    for (const Run& r : runs)
        if (r.count < 4 || r.offset < 1 || !RunLanes(r, stiffness)) RunOneByOne(r, stiffness);
}

int ClothData::GetNum() const { return MdlPk4Count(pack_, size_); }

const uint8_t* ClothData::GetCloth(int n, uint32_t* size) const {
    return static_cast<const uint8_t*>(MdlPk4Entry(pack_, n, size_, size));
}

// Reset comes first: it writes the rest shape back to the mesh and needs the arrays deleted below.
// For a cloth that has points, the object must still exist.
ClothMotion::~ClothMotion() {
    Reset();
    delete work_;
    delete[] rest_;
    delete[] points_;
    delete[] links_;
}

// Has to match what InitLink adds, since links_ is allocated by it. 3 strands of 4 points in one
// layer give 9 links along and 8 across, 17 in all; kind 1 adds 4 for the ring.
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
    // Leftover vertices stay out of the cloth: 100 vertices on a grid of 48 give 2 layers, 96
    // points.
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
    // The order matters: the points and links read rest_, and Work copies rest_ and the finished
    // links.
    InitPoint(r, size);
    InitLink();
    work_ = new Work(pointCount_, rest_, links_, linkCount_);
}

// Marks the bodies as current, so whatever the caller changes in them is picked up by the next
// Sync. After a step it has to be called again before the bodies show the new values.
MDL_CLD_BODY* ClothMotion::Points() {
    if (work_ != nullptr) {
        if (!work_->view) work_->Push(points_);
        work_->view = true;
    }
    return points_;
}

void ClothMotion::InitPoint(const uint8_t* r, uint32_t size) {
    const int P = param_.perStrand, S = param_.strands;
    int pins = I32(r, 76);
    // A list that would run past the record is dropped whole, leaving no point pinned.
    if (pins < 0 || static_cast<uint64_t>(pins) * 4 + kRecordHead > size) pins = 0;
    for (int n = 0; n < pointCount_; ++n) {
        MDL_CLD_BODY& b = points_[n];
        // For 4 points a strand and 3 strands, point 17 is place 1 of strand 1 in the second
        // layer.
        const int p = n % P, s = (n / P) % S;
        std::memcpy(b.position, rest_[n], 16);
        std::memcpy(b.previous, rest_[n], 16);
        int pinned = 0;
        // Pins count from the far end: with 4 points a strand, pin 0 holds place 3.
        for (int i = 0; i < pins; ++i)
            if (I32(r, kRecordHead + 4 * i) == P - 1 - p) pinned = 1;
        b.noCollision = pinned;
        // In the two-bone kinds the pins in the later half of the strands follow bone B; with 8
        // strands those are strands 5 to 7.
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
    // Links across the strands come first and those along them after. Listed this way they form
    // long runs, and since halving depends on the order, another order would move the cloth
    // differently.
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
    // Sync goes before ToRest: otherwise view could still be set, and the next Pull would bring
    // the old positions back.
    work_->Sync(points_);
    work_->ToRest();
    // Makes BoneFrames take the present bone matrices as the former ones, so the rest shape is not
    // dragged from an old place.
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
    // Both marks at 0 put the first period wholly in the weaker last part of CalcWind; the random
    // times start when counter_ wraps.
    counter_ = riseEnd_ = fallStart_ = 0;
}

void ClothMotion::WriteVertex() {
    int count = 0;
    float (*array)[4] = object_ != nullptr ? object_->GetVertexArray(shapeMesh_, &count) : nullptr;
    if (array == nullptr || count < pointCount_) return;
    if (work_ == nullptr) {
        written_ = 1;
        return;
    }
    Work& w = *work_;
    w.Sync(points_);
    const Soa& p = w.pos;
    const Vu0Matrix& m = bToA_;
    for (int n = 0; n < pointCount_; ++n) {
        const float x = p.c[0][n], y = p.c[1][n], z = p.c[2][n];
        // Points of bone B are held in that bone's space while the mesh is in bone A's, so bToA_
        // brings them over. Pinned points of bone A keep their vertex, and the fourth component is
        // left as it is.
        if (w.bone[n] != 0) {
            for (int k = 0; k < 3; ++k) array[n][k] = x * m[0][k] + y * m[1][k] + z * m[2][k] + m[3][k];
        } else if (w.pinned[n] == 0) {
            array[n][0] = x;
            array[n][1] = y;
            array[n][2] = z;
        }
    }
    written_ = 1;
}

void ClothMotion::WarmUp() {
    // Argument 0 leaves out collision and the jump tests, so settling cannot ask for another
    // reset.
    for (int i = WarmUpSteps(); i > 0; --i) Calc(0);
}

void ClothMotion::Pose() {
    // The first call just settles the cloth and writes no vertices.
    if (warmed_ == 0) {
        WarmUp();
        warmed_ = 1;
        return;
    }
    // The step can be skipped only once vertices have been written, so the mesh has had a settled
    // shape by then.
    if (written_ != 0 && draw_en_371348 == 0 && (param_.flags & 2) != 0) return;
    Calc(1);
    // When Calc finds a jump it sets reset_ and returns before moving the points, so the normal
    // write is passed over in favour of a fresh start.
    if (reset_ == 0) {
        bool finite = true;
        if (work_ != nullptr) {
            work_->Sync(points_);
            finite = work_->Finite();
        }
        if (finite) {
            WriteVertex();
            return;
        }
        reset_ = 1;
    }
    // Back to rest, then settled again unless a kind 2 cloth is in a movie phase.
    Reset();
    reset_ = 0;
    if (!(IsMoviePhase() && param_.kind == 2)) WarmUp();
    WriteVertex();
}

void ClothMotion::BoneFrames(Vu0Matrix m[2], Vu0Matrix r[2], Vu0Matrix inv[2], Vu0Matrix t[2]) {
    SGDCOORDINATE* c = object_->GetCoord();
    sceVu0CopyMatrix(m[0], c[param_.boneA].world);
    // One-bone kinds use bone A for both entries, so index 1 still holds usable matrices.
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
        // The translation is cleared so that velocities are turned without being moved.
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
    if (work_ == nullptr) return;
    work_->Sync(points_);
    work_->CalcLink(param_.stiffness);
}

void ClothMotion::CalcWind() {
    if (windOn_ == 0 || windStrength_ <= 0.0f || basePeriod_ <= 0) return;
    if (period_ <= 0) period_ = basePeriod_;
    counter_ = static_cast<int16_t>((counter_ + 1) % period_);
    if (counter_ == 0) {
        period_ = static_cast<int16_t>((GetRandValF(0.3f) + 0.85f) * basePeriod_);
        if (period_ <= 0) period_ = 1;
        // For a period of 60, q is 20 and e is 10: the rise ends at 10 plus its draw and the last
        // part starts at 50 minus its draw.
        const int q = period_ / 3, e = period_ / 6;
        riseEnd_ = static_cast<int16_t>(GetRandValIByF(q) + q - e);
        fallStart_ = static_cast<int16_t>(period_ - GetRandValIByF(q) + e - q);
    }
    float f = 0.0f;
    if (counter_ < riseEnd_) {
        // Half a sine wave: with riseEnd_ = 20, counter 10 gives full strength. Between the two
        // parts no gust blows, and the second wave has 0.3 of the strength.
        f = riseEnd_ > 0 ? windStrength_ * Vu0Sinf(3.1415927f * counter_ / riseEnd_) : 0.0f;
    } else if (counter_ < fallStart_) {
        return;
    } else {
        const int span = period_ - fallStart_;
        f = span != 0 ? 0.3f * windStrength_ * Vu0Sinf(3.1415927f * (period_ - counter_) / span) : 0.0f;
    }
    // Calc has just cleared the accelerations: a point takes 0 + F * direction
    // or keeps its 0, picked without a branch on the coin.
    Work& w = *work_;
    const float gust[2][3] = {{0.0f, 0.0f, 0.0f},
                              {0.0f + f * windDir_[0], 0.0f + f * windDir_[1], 0.0f + f * windDir_[2]}};
    for (int n = 0; n < pointCount_; ++n) {
        if (w.pinned[n] != 0) continue;
        const float* g = gust[GetRandValIByF(2) != 0];
        for (int k = 0; k < 3; ++k) w.acc.c[k][n] = g[k];
    }
}

// One step of the simulation; collide is 1 in play and 0 while settling. The order is fixed: bone
// frames, jump tests, world space, forces, two link passes, bone space, then velocity from the
// distance covered.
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
            // d is the root's direction from the world's vertical axis. A change of more than 0.3
            // radians, about 17 degrees, in one step counts as a jump.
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
    Work& w = *work_;
    w.Sync(points_);
    // To world: pins follow the bone at once, the rest from where it stood.
    const Mat now[2] = {Mat(m[0]), Mat(m[1])}, was[2] = {Mat(storedM_[0]), Mat(storedM_[1])},
              turn[2] = {Mat(storedR_[0]), Mat(storedR_[1])};
    w.MoveAll(
        w.special,
        [&](int i, auto lane) {
            using T = decltype(lane);
            ApplyPoints<T>(was[0], w.pos, i);
            ApplyPoints<T>(was[0], w.prev, i);
            ApplyVectors<T>(turn[0], w.vel, i);
        },
        [&](int i, Soa* sp, int j) {
            // A pin's previous position still goes through the former matrix, as for the other
            // points; just its position jumps ahead with the bone.
            const int b = w.bone[i];
            ApplyPoints<float>(w.pinned[i] ? now[b] : was[b], sp[0], j);
            ApplyPoints<float>(was[b], sp[1], j);
            ApplyVectors<float>(turn[b], sp[2], j);
        });
    for (int k = 0; k < 4; ++k) std::fill(w.acc.c[k], w.acc.c[k] + pointCount_, 0.0f);
    if (param_.kind >= 3 && warmed_ != 0) {
        for (int k = 0; k < 3; ++k) {
            // These kinds are carried along by half the root's movement. Both positions shift
            // alike, so no speed comes from it: a root that moves 2 shifts the points by 1.
            const float move = (root[k] - lastRoot_[k]) * 0.5f;
            float* p = w.pos.c[k];
            float* q = w.prev.c[k];
            Lanes(0, pointCount_, [&](int i, auto lane) {
                using T = decltype(lane);
                St(p + i, Ld<T>(p + i) + move);
                St(q + i, Ld<T>(q + i) + move);
            });
        }
    }
    std::memcpy(lastRoot_, root, 16);
    CalcWind();
    const float s = GetStep();
    // Steps of 2 or more leave the accelerations unscaled.
    const bool scale = s < 2.0f;
    const float gravity[3] = {param_.gravity[0], param_.gravity[1], param_.gravity[2]};
    // Free points only: pinned ones keep what they hold.
    Lanes(0, pointCount_, [&](int i, auto lane) {
        using T = decltype(lane);
        const auto f = LdMask(w.free.data() + i, lane);
        for (int k = 0; k < 3; ++k) {
            // The velocity takes the scaled force and the position takes the whole new velocity.
            // CalcLink clears acc afterwards, so the force counts once.
            T a = Ld<T>(w.acc.c[k] + i) + gravity[k];
            if (scale) a = a * s;
            const T v = Ld<T>(w.vel.c[k] + i) + a;
            St(w.acc.c[k] + i, Sel(f, a, Ld<T>(w.acc.c[k] + i)));
            St(w.vel.c[k] + i, Sel(f, v, Ld<T>(w.vel.c[k] + i)));
            St(w.pos.c[k] + i, Sel(f, Ld<T>(w.pos.c[k] + i) + v, Ld<T>(w.pos.c[k] + i)));
        }
        if (scale) St(w.acc.c[3] + i, Sel(f, Ld<T>(w.acc.c[3] + i) * s, Ld<T>(w.acc.c[3] + i)));
    });
    // Only points inside the box that the registered shapes reach can be
    // pushed; the others are not asked.
    float box[2][3] = {};
    const bool bounded = collide == 1 && model_collision_set.ReachBox(w.maxRadius, box[0], box[1]);
    const float lo[3] = {box[0][0], box[0][1], box[0][2]}, hi[3] = {box[1][0], box[1][1], box[1][2]};
    auto hit = [&](int n) {
        const float x = w.pos.c[0][n], y = w.pos.c[1][n], z = w.pos.c[2][n];
        if (w.pinned[n] || (bounded && (x < lo[0] || x > hi[0] || y < lo[1] || y > hi[1] || z < lo[2] || z > hi[2])))
            return;
        // HitCheck works on a body, so the point is copied out and just its position taken back.
        // The push reaches the velocity through the difference formed at the end.
        MDL_CLD_BODY b;
        for (int k = 0; k < 4; ++k) {
            b.position[k] = w.pos.c[k][n];
            b.previous[k] = w.prev.c[k][n];
            b.velocity[k] = w.vel.c[k][n];
            b.acceleration[k] = w.acc.c[k][n];
        }
        b.noCollision = 0;
        b.unused = w.bone[n];
        b.mask = w.mask[n];
        b.radius = w.radius[n];
        model_collision_set.HitCheck(&b, 0);
        for (int k = 0; k < 4; ++k) w.pos.c[k][n] = b.position[k];
    };
    // Link pulls are added straight to the positions. The second pass works on points that the
    // shapes may already have pushed, so links and collision settle against each other.
    for (int pass = 0; pass < 2; ++pass) {
        w.CalcLink(param_.stiffness);
        // Each point moves, then meets the collision shapes (a point's test
        // reads and moves that point alone).
        Lanes(0, pointCount_, [&](int i, auto lane) {
            using T = decltype(lane);
            const auto f = LdMask(w.free.data() + i, lane);
            T p[3];
            for (int k = 0; k < 4; ++k) {
                T a = Ld<T>(w.acc.c[k] + i);
                if (scale) {
                    a = a * s;
                    St(w.acc.c[k] + i, Sel(f, a, Ld<T>(w.acc.c[k] + i)));
                }
                if (k < 3) {
                    p[k] = Sel(f, Ld<T>(w.pos.c[k] + i) + a, Ld<T>(w.pos.c[k] + i));
                    St(w.pos.c[k] + i, p[k]);
                }
            }
            if (collide != 1) return;
            if (bounded && All((p[0] < lo[0]) | (p[0] > hi[0]) | (p[1] < lo[1]) | (p[1] > hi[1]) | (p[2] < lo[2]) |
                               (p[2] > hi[2])))
                return;
            for (int l = 0; l < static_cast<int>(sizeof(T) / sizeof(float)); ++l) hit(i + l);
        });
    }
    // To local, pins back on their rest vertices, then damping.
    const Mat back[2] = {Mat(inv[0]), Mat(inv[1])};
    // The present inverse is used, so what the bone moved since the last step stays in the points
    // as lag. Just bone B's points need a separate matrix here: pins of bone A share back[0], and
    // velocity is recomputed below.
    w.MoveAll(
        w.boneB,
        [&](int i, auto lane) {
            using T = decltype(lane);
            ApplyPoints<T>(back[0], w.pos, i);
            ApplyPoints<T>(back[0], w.prev, i);
        },
        [&](int, Soa* sp, int j) {
            ApplyPoints<float>(back[1], sp[0], j);
            ApplyPoints<float>(back[1], sp[1], j);
        });
    const float damping = param_.damping, dampingY = 0.88f * param_.damping;
    Lanes(0, pointCount_, [&](int i, auto lane) {
        using T = decltype(lane);
        const auto f = LdMask(w.free.data() + i, lane);
        T d[4];
        for (int k = 0; k < 4; ++k) {
            T p = Ld<T>(w.pos.c[k] + i);
            if (k < 3) {
                // Pins end on their rest vertex in bone space, so errors cannot build up in them.
                p = Sel(f, p, Ld<T>(w.rest.c[k] + i));
                St(w.pos.c[k] + i, p);
            }
            d[k] = p - Ld<T>(w.prev.c[k] + i);
            St(w.prev.c[k] + i, p);
        }
        // Velocity is the distance covered in bone space, links and collision included. With
        // damping 0.8, a move of 1 gives 0.8 along x or z and 0.704 along y.
        St(w.vel.c[0] + i, damping * d[0]);
        St(w.vel.c[1] + i, dampingY * d[1]);
        St(w.vel.c[2] + i, damping * d[2]);
        St(w.vel.c[3] + i, d[3]);
    });
    for (int i = 0; i < 2; ++i) {
        sceVu0CopyMatrix(storedM_[i], m[i]);
        sceVu0CopyMatrix(storedR_[i], r[i]);
    }
    stored_ = 1;
}
