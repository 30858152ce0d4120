// Motion interpolation: extra presents show moving 3D geometry between its
// previous and its current position. The game names no objects, so each
// presented frame's draws and vertex positions are kept as a snapshot, this
// frame's draws are paired with the previous frame's (by mesh source, by
// order and cost, or by resident mesh and range), unpaired geometry borrows
// the motion of paired geometry around it, and every extra present blends
// object matrices and rewrites vertex positions of the frame vertex stream.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <tuple>
#include <unordered_map>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

namespace {

// What is kept of one draw for pairing with the next frame. The pointers serve as identities: they
// are compared and never followed here, and the snapshot does not keep what they point to alive.
struct GeometrySnapshotDraw {
    // For a streamed draw, first and count index the position list of the same snapshot. For a
    // resident draw they hold the mesh range, which is used solely for comparison in pass 3.
    uint32_t first;
    uint32_t count;
    const void* texture;
    const void* resident_mesh;
    uint32_t key;
    float world_matrix[16];
    bool mesh_clipped;
    const void* mesh_source;
    // Zero-based number of this draw among the frame's streamed draws with the same mesh_source; 0
    // when there is no source.
    uint32_t source_occurrence;
};

struct GeometryPosition {
    float x, y, z, w;
};

// Mean motion from the previous to the current frame, lent to an unpaired draw. It is subtracted
// from current positions, so it points forward in time.
struct GeometryBorrowedMotion {
    bool valid;
    float dx, dy, dz;
};

std::vector<GeometrySnapshotDraw> g_geo_curr_draws;
std::vector<GeometrySnapshotDraw> g_geo_prev_draws;
std::vector<GeometryPosition> g_geo_curr_positions;
std::vector<GeometryPosition> g_geo_prev_positions;
// Parallel to g_geo_curr_draws, or empty when borrowing ran out of memory; readers check the size
// first.
std::vector<GeometryBorrowedMotion> g_geo_borrowed;
// The frame's snapshot was taken (it becomes the previous one at frame end).
bool g_geo_snapshot_valid = false;

// How a paired draw's vertices are blended before t = 1, decided once per
// game frame: left as recorded (a jump beyond 200 units), each vertex
// between its two positions (moving rigidly), or the current shape moved
// back along the mean motion (deforming).
enum class BlendPlan : uint8_t { kKeep, kVertices, kShape };
struct PairedBlend {
    BlendPlan plan;
    // Mean vertex motion in stream coordinates, without the draw's translation; read for kShape
    // alone.
    double mean[3];
};
std::vector<PairedBlend> g_geo_paired_blend;

// These bits have to stay in step with the positions packed by KeyOf: 1 for mesh_transform, 8 for
// shadow_caster.
constexpr uint32_t kKeyTransform = 1u << 0;
constexpr uint32_t kKeyShadowCaster = 1u << 3;
constexpr uint32_t kKeyResident = 1u << 11;

// Packs the draw state that must agree before two draws may pair. Bits 0 to 5 are flags, 6 and 7
// the source, 8 to 10 the blend mode and 11 the resident flag; the masks keep a wide enum value
// from spilling into its neighbour's bits.
uint32_t KeyOf(const DrawCommand& c) {
    return (c.mesh_transform ? 1u : 0u) | (c.mesh ? 2u : 0u) | (c.animated ? 4u : 0u) | (c.shadow_caster ? 8u : 0u) |
           (c.depth_test ? 16u : 0u) | (c.fragment_lit ? 32u : 0u) | ((static_cast<uint32_t>(c.source) & 3u) << 6) |
           ((static_cast<uint32_t>(c.blend_mode) & 7u) << 8) | (c.resident ? kKeyResident : 0u);
}

// Draws without a mesh transform and shadow casters take no part: they are neither paired nor lent
// motion, and they do not count towards coverage.
bool Eligible(const GeometrySnapshotDraw& d) {
    return (d.key & kKeyTransform) != 0 && (d.key & kKeyShadowCaster) == 0;
}

bool Resident(const GeometrySnapshotDraw& d) { return (d.key & kKeyResident) != 0; }

// The draw's range lies inside a list of `size` entries.
bool RangeIn(uint32_t first, uint32_t count, size_t size) { return count <= size && first <= size - count; }

// A vertex's stream position plus its draw's translation.
void MatchPosition(const GeometryPosition& p, const GeometrySnapshotDraw& d, double out[3]) {
    // Elements 12 to 14 are the translation of the row-vector matrix. Rotation and scale are left
    // out, so this is a position for comparing draws and not a true world position. Doubles keep
    // small differences between large coordinates.
    out[0] = static_cast<double>(p.x) + d.world_matrix[12];
    out[1] = static_cast<double>(p.y) + d.world_matrix[13];
    out[2] = static_cast<double>(p.z) + d.world_matrix[14];
}

// Starts inside out, with lo at plus and hi at minus infinity, so the first Add sets both ends. A
// NaN coordinate fails both comparisons and leaves the box as it was.
struct Box {
    double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};
    void Add(const double p[3]) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    // Written as a negation of lo <= hi, which holds for the inside-out starting state; one axis
    // is enough because Add handles the three together.
    bool Empty() const { return !(lo[0] <= hi[0]); }
    double Diagonal() const {
        if (Empty()) return 0.0;
        const double x = hi[0] - lo[0], y = hi[1] - lo[1], z = hi[2] - lo[2];
        return std::sqrt(x * x + y * y + z * z);
    }
};

// The rigidity radius of a box: max(1, 0.35 x its diagonal), squared.
double RigidRadius(const Box& box) {
    // A diagonal of 10 gives 3.5 and so 12.25; a diagonal of 2 gives 0.7, is raised to 1 and
    // yields 1. The square lets callers compare squared deviations without a root.
    const double r = std::max(1.0, 0.35 * box.Diagonal());
    return r * r;
}

// The cost is the mean squared distance between vertices of equal index, translations included.
// The extent is the diagonal of the current draw's raw stream positions, so it is the same
// whichever previous draw is tried. On false neither output is written.
bool StreamedPairCost(const GeometrySnapshotDraw& current, const GeometrySnapshotDraw& previous, double* cost,
                      float* extent) {
    // Vertices are matched by index, so the counts must agree, and an empty draw would divide by
    // zero below.
    if (current.count != previous.count || current.count == 0) return false;
    if (!RangeIn(current.first, current.count, g_geo_curr_positions.size()) ||
        !RangeIn(previous.first, previous.count, g_geo_prev_positions.size())) {
        return false;
    }
    double sum = 0.0;
    float lo[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                   std::numeric_limits<float>::infinity()};
    float hi[3] = {-lo[0], -lo[1], -lo[2]};
    for (uint32_t v = 0; v < current.count; ++v) {
        const GeometryPosition& c = g_geo_curr_positions[current.first + v];
        double a[3], b[3];
        MatchPosition(c, current, a);
        MatchPosition(g_geo_prev_positions[previous.first + v], previous, b);
        sum += (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
        const float p[3] = {c.x, c.y, c.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    *cost = sum / current.count;
    const float x = hi[0] - lo[0], y = hi[1] - lo[1], z = hi[2] - lo[2];
    *extent = std::sqrt(x * x + y * y + z * z);
    return true;
}

// Compares the mean squared distance with a squared limit that grows with the size of the draw. An
// extent of 10 keeps the floor of 12, so costs up to 144 pass; an extent of 50 gives 30, so 900
// passes. A NaN cost is refused.
bool CostAccepted(double cost, float extent) {
    const double limit = std::max(12.0, 0.6 * static_cast<double>(extent));
    return cost <= limit * limit;
}

// A previous draw may partner a current streamed draw.
bool StreamedCandidate(const GeometrySnapshotDraw& current, const GeometrySnapshotDraw& previous, bool used) {
    return !used && !previous.mesh_clipped && previous.count == current.count &&
           previous.texture == current.texture && previous.key == current.key && !previous.resident_mesh;
}

// Orders by source address, then by occurrence. The sort and the binary search of pass 1 both
// depend on this one order. The addresses are compared as integers because < between unrelated
// pointers has no specified result.
bool SourceBefore(const GeometrySnapshotDraw& a, const void* source, uint32_t occurrence) {
    const auto pa = reinterpret_cast<uintptr_t>(a.mesh_source), pb = reinterpret_cast<uintptr_t>(source);
    return pa != pb ? pa < pb : a.source_occurrence < occurrence;
}

// Sets both sides of a pair together, so a previous draw gets at most one current draw. The caller
// must have checked that previous is a valid index and still unused.
void MakePair(size_t current, int32_t previous, std::vector<uint8_t>& used) {
    used[static_cast<size_t>(previous)] = 1;
    g_renderer.interp.pairs[current] = previous;
    g_renderer.interp.paired += 1;
}

// Splits the previous draws into three lists and runs one pass over each kind of current draw. The
// paired count is only added to on the normal path, so it must be 0 on entry, as
// ResetGeometryFrame leaves it. The scratch lists are thread_local to keep their capacity between
// frames.
void PairGeometryDraws() {
    thread_local std::vector<uint8_t> used;
    thread_local std::vector<int32_t> resident, keyed, plain;
    const std::vector<GeometrySnapshotDraw>& cur = g_geo_curr_draws;
    const std::vector<GeometrySnapshotDraw>& prev = g_geo_prev_draws;
    try {
        // -1 means unpaired. Everything that can allocate in this function sits in this block, so
        // no pass can be cut off halfway.
        g_renderer.interp.pairs.assign(cur.size(), -1);
        used.assign(prev.size(), 0);
        resident.clear();
        keyed.clear();
        plain.clear();
        for (size_t j = 0; j < prev.size(); ++j) {
            if (prev[j].resident_mesh) {
                resident.push_back(static_cast<int32_t>(j));
            } else if (prev[j].mesh_source) {
                keyed.push_back(static_cast<int32_t>(j));
            } else {
                plain.push_back(static_cast<int32_t>(j));
            }
        }
    } catch (const std::bad_alloc&) {
        // The empty list tells SnapshotGeometry that pairing failed; it then refills the list with
        // -1.
        g_renderer.interp.pairs.clear();
        g_renderer.interp.paired = 0;
        return;
    }
    std::sort(keyed.begin(), keyed.end(), [&](int32_t a, int32_t b) {
        return SourceBefore(prev[a], prev[b].mesh_source, prev[b].source_occurrence);
    });

    // Pass 1: by mesh source and its occurrence in the frame.
    for (size_t i = 0; i < cur.size(); ++i) {
        const GeometrySnapshotDraw& c = cur[i];
        // A draw that has a source but fails here is not tried again in pass 2, which skips draws
        // with a source. It stays unpaired and may borrow motion instead.
        if (!Eligible(c) || Resident(c) || !c.mesh_source || c.mesh_clipped) continue;
        // The searched value 0 is a dummy; the comparison takes the wanted source and occurrence
        // from c.
        const auto it = std::lower_bound(keyed.begin(), keyed.end(), 0, [&](int32_t j, int) {
            return SourceBefore(prev[j], c.mesh_source, c.source_occurrence);
        });
        if (it == keyed.end()) continue;
        const GeometrySnapshotDraw& p = prev[*it];
        // The search returns the first entry not ordered before the wanted one, which may belong
        // to another source or occurrence, so equality is tested separately.
        if (p.mesh_source != c.mesh_source || p.source_occurrence != c.source_occurrence ||
            !StreamedCandidate(c, p, used[*it] != 0)) {
            continue;
        }
        double cost = 0.0;
        float extent = 0.0f;
        if (StreamedPairCost(c, p, &cost, &extent) && CostAccepted(cost, extent)) MakePair(i, *it, used);
    }

    // Pass 2: draws without a source, by order near a cursor and by cost.
    size_t cursor = 0;
    for (size_t i = 0; i < cur.size(); ++i) {
        const GeometrySnapshotDraw& c = cur[i];
        if (!Eligible(c) || Resident(c) || c.mesh_source || c.mesh_clipped) continue;
        // The window reaches 16 entries behind the cursor and 64 ahead: a cursor at 20 searches 4
        // to 83. Looking back finds draws that were skipped earlier when the order changed
        // slightly.
        const size_t lo = cursor > 16 ? cursor - 16 : 0;
        const size_t hi = std::min(cursor + 64, plain.size());
        long h = -1, best = -1;
        double h_cost = 0.0, best_cost = 0.0;
        float extent = 0.0f;
        // H wins whenever its cost is at most 9, whatever the others cost:
        // look at them only when it does not.
        for (size_t k = cursor; k < hi && h < 0; ++k) {
            const GeometrySnapshotDraw& p = prev[plain[k]];
            double cost = 0.0;
            if (StreamedCandidate(c, p, used[plain[k]] != 0) && StreamedPairCost(c, p, &cost, &extent)) {
                // H is the first usable candidate at or after the cursor, the one expected if both
                // frames draw in the same order.
                h = static_cast<long>(k);
                h_cost = cost;
            }
        }
        if (h >= 0 && h_cost <= 9.0) {
            if (CostAccepted(h_cost, extent)) {
                MakePair(i, plain[h], used);
                // The cursor never moves back, so a partner found behind it does not make later
                // draws search old entries again.
                cursor = std::max(cursor, static_cast<size_t>(h) + 1);
            }
            continue;
        }
        // H was missing or cost more than 9, a root mean square distance of 3 units. The whole
        // window is now scanned, finding H again along with the cheapest candidate; on equal cost
        // the earlier one stays.
        h = -1;
        for (size_t k = lo; k < hi; ++k) {
            const GeometrySnapshotDraw& p = prev[plain[k]];
            if (!StreamedCandidate(c, p, used[plain[k]] != 0)) continue;
            double cost = 0.0;
            if (!StreamedPairCost(c, p, &cost, &extent)) continue;
            if (k >= cursor && h < 0) {
                h = static_cast<long>(k);
                h_cost = cost;
            }
            if (best < 0 || cost < best_cost) {
                best = static_cast<long>(k);
                best_cost = cost;
            }
        }
        if (best < 0) continue;
        long chosen = h >= 0 ? h : best;
        double chosen_cost = h >= 0 ? h_cost : best_cost;
        // Order wins unless the best is clearly closer. With h_cost 16, a best cost of 3 gives a
        // bound of 12.25 and the best is taken; a best cost of 4 gives 16.25 and H is kept.
        if (h >= 0 && h_cost > 9.0 && h_cost > 4.0 * best_cost + 0.25) {
            chosen = best;
            chosen_cost = best_cost;
        }
        // The extent left by the last comparison fits whichever candidate was chosen, since it
        // depends on the current draw alone.
        if (!CostAccepted(chosen_cost, extent)) continue;
        MakePair(i, plain[chosen], used);
        cursor = std::max(cursor, static_cast<size_t>(chosen) + 1);
    }

    // Pass 3: resident draws by mesh, range, texture and key, the nearest.
    auto resident_key = [&](const GeometrySnapshotDraw& d) {
        // The tuple serves as sort order, search key and equality test, so draws of the same mesh
        // part with the same state lie next to each other in the sorted list.
        return std::make_tuple(reinterpret_cast<uintptr_t>(d.resident_mesh), d.first, d.count,
                               reinterpret_cast<uintptr_t>(d.texture), d.key);
    };
    std::sort(resident.begin(), resident.end(),
              [&](int32_t a, int32_t b) { return resident_key(prev[a]) < resident_key(prev[b]); });
    for (size_t i = 0; i < cur.size(); ++i) {
        const GeometrySnapshotDraw& c = cur[i];
        if (!Eligible(c) || !Resident(c)) continue;
        const auto wanted = resident_key(c);
        auto it = std::lower_bound(resident.begin(), resident.end(), 0,
                                   [&](int32_t j, int) { return resident_key(prev[j]) < wanted; });
        int32_t chosen = -1;
        double chosen_distance = 0.0;
        // Walks the run of equal keys. Several copies of one mesh differ only in their matrix
        // here, so the translation decides which copy is which.
        for (; it != resident.end() && resident_key(prev[*it]) == wanted; ++it) {
            if (used[*it]) continue;
            const float* a = c.world_matrix;
            const float* b = prev[*it].world_matrix;
            const double x = static_cast<double>(a[12]) - b[12], y = static_cast<double>(a[13]) - b[13],
                         z = static_cast<double>(a[14]) - b[14];
            const double distance = x * x + y * y + z * z;
            // 40000 is 200 units squared: a copy 150 units away (22500) may pair, one 250 away
            // (62500) may not. On equal distance the later entry wins.
            if (distance <= 40000.0 && (chosen < 0 || distance <= chosen_distance)) {
                chosen = *it;
                chosen_distance = distance;
            }
        }
        if (chosen >= 0) MakePair(i, chosen, used);
    }
}

// One 2.5-unit cube of the borrowing grid. A count of 0 means an unpaired vertex claimed the cell
// but no paired vertex has added motion yet; above 0, the sums divided by count give the mean
// motion.
struct Cell {
    int32_t ix, iy, iz;
    int32_t count;  // -1: an empty slot
    float sum_dx, sum_dy, sum_dz;
};

// Mean position and mean displacement of one paired draw, the fallback for unpaired geometry that
// shares no cell with paired geometry.
struct Mover {
    double position[3];
    double displacement[3];
};

int32_t CellCoordinate(double v) {
    // Floor keeps cells equally wide across zero: 6 falls in cell 2 and -1 in cell -1, where
    // truncation would put -1 in cell 0.
    const double r = std::floor(v / 2.5);
    // The negated test also catches NaN. Such values share one sentinel coordinate, because
    // converting an out-of-range double to int32_t is undefined.
    if (!(r >= -1e9 && r <= 1e9)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// The cell table of one borrowing step.
struct CellTable {
    // Refers to the caller's storage, whose size must be a power of two: Slot and Find wrap with a
    // mask instead of a remainder.
    std::vector<Cell>& cells;
    size_t claimed = 0;

    size_t Slot(int32_t ix, int32_t iy, int32_t iz) const {
        const uint64_t h = (uint64_t{static_cast<uint32_t>(ix)} * 73856093u) ^
                           (uint64_t{static_cast<uint32_t>(iy)} * 19349663u) ^
                           (uint64_t{static_cast<uint32_t>(iz)} * 83492791u);
        return static_cast<size_t>(h & (cells.size() - 1));
    }
    // The cell of a position; claimed when new and `claim` is set; null
    // when absent (or the table is full).
    Cell* Find(const double p[3], bool claim) {
        const int32_t ix = CellCoordinate(p[0]), iy = CellCoordinate(p[1]), iz = CellCoordinate(p[2]);
        size_t slot = Slot(ix, iy, iz);
        // Linear probing. Cells are never removed during a step, so the first empty slot proves
        // that the cell is absent. The loop bound ends the search even in a table without empty
        // slots.
        for (size_t probe = 0; probe < cells.size(); ++probe, slot = (slot + 1) & (cells.size() - 1)) {
            Cell& cell = cells[slot];
            if (cell.count < 0) {
                if (!claim) return nullptr;
                cell = {ix, iy, iz, 0, 0.0f, 0.0f, 0.0f};
                claimed += 1;
                return &cell;
            }
            if (cell.ix == ix && cell.iy == iy && cell.iz == iz) return &cell;
        }
        return nullptr;
    }
};

// Works in three steps: vertices of unpaired draws claim grid cells, paired draws add their motion
// to the claimed cells they touch, and each unpaired draw averages what its cells collected.
// interp.pairs must already have one entry per current draw, since it is indexed without a check.
void BorrowGeometryMotion() {
    thread_local std::vector<size_t> unpaired;
    thread_local std::vector<Cell> cells;
    thread_local std::vector<Mover> movers;
    const std::vector<GeometrySnapshotDraw>& cur = g_geo_curr_draws;
    const std::vector<GeometrySnapshotDraw>& prev = g_geo_prev_draws;
    g_geo_borrowed.assign(cur.size(), GeometryBorrowedMotion{false, 0.0f, 0.0f, 0.0f});
    unpaired.clear();
    movers.clear();
    // 64 bits wide, because the sum of many 32-bit counts could wrap.
    uint64_t total = 0;
    for (size_t i = 0; i < cur.size(); ++i) {
        const GeometrySnapshotDraw& d = cur[i];
        if (g_renderer.interp.pairs[i] >= 0 || !Eligible(d) || Resident(d) || d.count == 0 ||
            !RangeIn(d.first, d.count, g_geo_curr_positions.size())) {
            continue;
        }
        unpaired.push_back(i);
        total += d.count;
    }
    if (unpaired.empty()) return;
    // The size doubles until it holds twice the vertex total, up to 131072: 3000 vertices need
    // 6000 slots and get 8192. It stays a power of two for CellTable.
    size_t size = 1024;
    while (size < 2 * total && size < 131072) size *= 2;
    cells.assign(size, Cell{0, 0, 0, -1, 0.0f, 0.0f, 0.0f});
    CellTable table{cells};

    Box entered;
    bool full = false;
    for (size_t i : unpaired) {
        const GeometrySnapshotDraw& d = cur[i];
        for (uint32_t v = 0; v < d.count && !full; ++v) {
            // At most half the slots are claimed, which keeps probes short. Only the size cap can
            // make this limit bite before the last vertex; vertices left over claim nothing, and
            // their draws may still find cells claimed by others or a mover.
            if (table.claimed >= size / 2) {
                full = true;
                break;
            }
            double p[3];
            MatchPosition(g_geo_curr_positions[d.first + v], d, p);
            if (table.Find(p, true)) entered.Add(p);
        }
        if (full) break;
    }

    for (size_t i = 0; i < cur.size(); ++i) {
        const GeometrySnapshotDraw& d = cur[i];
        // Resident draws are left out because their vertices are not in the position snapshot.
        if (g_renderer.interp.pairs[i] < 0 || !Eligible(d) || Resident(d) || d.count == 0) continue;
        const GeometrySnapshotDraw& p = prev[static_cast<size_t>(g_renderer.interp.pairs[i])];
        if (!RangeIn(d.first, d.count, g_geo_curr_positions.size()) ||
            !RangeIn(p.first, d.count, g_geo_prev_positions.size())) {
            continue;
        }
        Box box;
        Mover mover{{0, 0, 0}, {0, 0, 0}};
        for (uint32_t v = 0; v < d.count; ++v) {
            double a[3], b[3];
            MatchPosition(g_geo_curr_positions[d.first + v], d, a);
            MatchPosition(g_geo_prev_positions[p.first + v], p, b);
            box.Add(a);
            for (int k = 0; k < 3; ++k) {
                mover.position[k] += a[k];
                mover.displacement[k] += a[k] - b[k];
            }
        }
        for (int k = 0; k < 3; ++k) {
            mover.position[k] /= d.count;
            mover.displacement[k] /= d.count;
        }
        // Recorded before the overlap test, since a draw that touches no claimed cell can still be
        // the nearest mover for the fallback.
        movers.push_back(mover);
        if (entered.Empty()) continue;
        bool overlaps = true;
        for (int k = 0; k < 3; ++k) {
            // The margin is one cell width: two points in the same cell are less than 2.5 apart on
            // each axis, so a draw beyond it cannot share a cell with an entered vertex.
            if (box.hi[k] < entered.lo[k] - 2.5 || box.lo[k] > entered.hi[k] + 2.5) overlaps = false;
        }
        if (!overlaps) continue;
        // A draw counts as rigid when no vertex strays from the mean displacement by more than
        // this radius. Rigid draws lend each vertex's own motion, which preserves a slight turn;
        // others lend the mean, so that one stray vertex does not distort a cell.
        const double e = RigidRadius(box);
        bool rigid = true;
        for (uint32_t v = 0; v < d.count && rigid; ++v) {
            double a[3], b[3];
            MatchPosition(g_geo_curr_positions[d.first + v], d, a);
            MatchPosition(g_geo_prev_positions[p.first + v], p, b);
            double off = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double diff = (a[k] - b[k]) - mover.displacement[k];
                off += diff * diff;
            }
            rigid = off <= e;
        }
        for (uint32_t v = 0; v < d.count; ++v) {
            double a[3], b[3];
            MatchPosition(g_geo_curr_positions[d.first + v], d, a);
            // Looks up without claiming, so motion is gathered only where unpaired geometry lies
            // and the table does not grow.
            Cell* cell = table.Find(a, false);
            if (!cell) continue;
            double motion[3] = {mover.displacement[0], mover.displacement[1], mover.displacement[2]};
            if (rigid) {
                MatchPosition(g_geo_prev_positions[p.first + v], p, b);
                for (int k = 0; k < 3; ++k) motion[k] = a[k] - b[k];
            }
            cell->sum_dx += static_cast<float>(motion[0]);
            cell->sum_dy += static_cast<float>(motion[1]);
            cell->sum_dz += static_cast<float>(motion[2]);
            cell->count += 1;
        }
    }

    for (size_t i : unpaired) {
        const GeometrySnapshotDraw& d = cur[i];
        double sum[3] = {0, 0, 0}, centre[3] = {0, 0, 0};
        uint32_t found = 0;
        for (uint32_t v = 0; v < d.count; ++v) {
            double a[3];
            MatchPosition(g_geo_curr_positions[d.first + v], d, a);
            for (int k = 0; k < 3; ++k) centre[k] += a[k];
            const Cell* cell = table.Find(a, false);
            // A cell with count 0 was claimed but met no paired vertex; skipping it also avoids a
            // division by zero.
            if (!cell || cell->count < 1) continue;
            sum[0] += cell->sum_dx / cell->count;
            sum[1] += cell->sum_dy / cell->count;
            sum[2] += cell->sum_dz / cell->count;
            found += 1;
        }
        GeometryBorrowedMotion& borrowed = g_geo_borrowed[i];
        // The mean runs over the vertices that found motion, not over the whole draw: two hits
        // with 2 and 4 on an axis give 3, however many vertices missed. The draw moves as one
        // piece, so it is not torn.
        if (found > 0) {
            borrowed = {true, static_cast<float>(sum[0] / found), static_cast<float>(sum[1] / found),
                        static_cast<float>(sum[2] / found)};
            continue;
        }
        for (double& c : centre) c /= d.count;
        const Mover* nearest = nullptr;
        double nearest_distance = 0.0;
        for (const Mover& m : movers) {
            double distance = 0.0;
            for (int k = 0; k < 3; ++k) distance += (m.position[k] - centre[k]) * (m.position[k] - centre[k]);
            // 400 is 20 units squared, measured between centres: a mover 12 units away (144)
            // qualifies, one 25 away (625) does not. With none in reach the entry stays invalid
            // and the draw is shown as recorded.
            if (distance <= 400.0 && (!nearest || distance <= nearest_distance)) {
                nearest = &m;
                nearest_distance = distance;
            }
        }
        if (nearest) {
            borrowed = {true, static_cast<float>(nearest->displacement[0]),
                        static_cast<float>(nearest->displacement[1]), static_cast<float>(nearest->displacement[2])};
        }
    }
}

// Copies the draws and positions of the frame. It has to run before ApplyGeometryVertexBlend,
// which overwrites the same frame vertices. A failed allocation is left to SnapshotGeometry to
// catch.
void BuildSnapshot() {
    FrameRecording& frame = g_renderer.frame;
    thread_local std::unordered_map<const void*, uint32_t> occurrences;
    occurrences.clear();
    g_geo_curr_draws.resize(frame.draws.size());
    for (size_t i = 0; i < frame.draws.size(); ++i) {
        const DrawCommand& c = frame.draws[i];
        GeometrySnapshotDraw& d = g_geo_curr_draws[i];
        d.first = c.resident ? c.mesh_range[2] : c.first_vertex;
        d.count = c.resident ? c.mesh_range[3] : c.vertex_count;
        d.texture = c.texture;
        d.resident_mesh = c.resident ? c.resident_mesh.get() : nullptr;
        d.key = KeyOf(c);
        std::memcpy(d.world_matrix, c.world_matrix, sizeof d.world_matrix);
        d.mesh_clipped = c.mesh_clipped;
        d.mesh_source = c.resident ? nullptr : c.mesh_source;
        // The post-increment gives the first draw of a source number 0, the next 1. Ineligible and
        // clipped draws are numbered too, so the numbers follow the recorded order alone.
        d.source_occurrence = d.mesh_source ? occurrences[d.mesh_source]++ : 0;
    }
    g_geo_curr_positions.resize(frame.vertices.size());
    for (size_t i = 0; i < frame.vertices.size(); ++i) {
        const SpriteVertex& v = frame.vertices[i];
        g_geo_curr_positions[i] = {v.x, v.y, v.z, v.w};
    }
}

// The quaternion, unit rows and row scales of an affine matrix with a
// plain (not mirrored) rotation.
bool Decompose(const float* m, float unit[16], float scale[3], float q[4]) {
    // The last column must be exactly 0, 0, 0, 1; a projective matrix has no plain split into
    // scale, rotation and translation.
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) return false;
    for (int i = 0; i < 3; ++i) {
        const float* r = m + 4 * i;
        const float length2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        // The negated comparison refuses zero-length and NaN rows before the division below.
        if (!(length2 > 0.0f) || !std::isfinite(length2)) return false;
        scale[i] = std::sqrt(length2);
        for (int k = 0; k < 3; ++k) unit[4 * i + k] = r[k] / scale[i];
    }
    const float det = unit[0] * (unit[5] * unit[10] - unit[6] * unit[9]) -
                      unit[1] * (unit[4] * unit[10] - unit[6] * unit[8]) +
                      unit[2] * (unit[4] * unit[9] - unit[5] * unit[8]);
    // Unit rows at right angles give a determinant of 1 and a mirrored set gives -1. Shear lowers
    // it: two rows 30 degrees off square give about 0.87 and are refused.
    if (!(det >= 0.99f)) return false;
    RotationRowsToQuat(unit, q);
    return true;
}

// The blend of every paired draw whose vertices live in the frame stream.
void PlanPairedBlends() {
    // Starting from kKeep means that each early continue below leaves the draw as recorded.
    g_geo_paired_blend.assign(g_geo_curr_draws.size(), PairedBlend{BlendPlan::kKeep, {0, 0, 0}});
    for (size_t i = 0; i < g_geo_curr_draws.size() && i < g_renderer.frame.draws.size(); ++i) {
        const GeometrySnapshotDraw& d = g_geo_curr_draws[i];
        const int32_t partner = g_renderer.interp.pairs[i];
        if (partner < 0 || !Eligible(d) || g_renderer.frame.draws[i].mesh || g_renderer.frame.draws[i].resident ||
            d.count == 0) {
            continue;
        }
        const GeometrySnapshotDraw& p = g_geo_prev_draws[static_cast<size_t>(partner)];
        if (p.count != d.count || !RangeIn(d.first, d.count, g_geo_curr_positions.size()) ||
            !RangeIn(p.first, p.count, g_geo_prev_positions.size())) {
            continue;
        }
        const GeometryPosition* current = &g_geo_curr_positions[d.first];
        const GeometryPosition* previous = &g_geo_prev_positions[p.first];
        PairedBlend& blend = g_geo_paired_blend[i];
        double mean[3] = {0, 0, 0};
        bool jump = false;
        Box box;
        for (uint32_t v = 0; v < d.count; ++v) {
            // Measured on raw stream positions, without the draw's translation, because
            // ApplyGeometryVertexBlend writes in that same space.
            const double m[3] = {static_cast<double>(current[v].x) - previous[v].x,
                                 static_cast<double>(current[v].y) - previous[v].y,
                                 static_cast<double>(current[v].z) - previous[v].z};
            // One vertex beyond 200 units marks the whole draw as a jump; the negated test treats
            // NaN as a jump too.
            if (!(m[0] * m[0] + m[1] * m[1] + m[2] * m[2] <= 40000.0)) jump = true;
            for (int k = 0; k < 3; ++k) mean[k] += m[k];
            const double position[3] = {current[v].x, current[v].y, current[v].z};
            box.Add(position);
        }
        if (jump) continue;
        for (double& m : mean) m /= d.count;
        const double e = RigidRadius(box);
        bool rigid = true;
        for (uint32_t v = 0; v < d.count && rigid; ++v) {
            const double m[3] = {static_cast<double>(current[v].x) - previous[v].x - mean[0],
                                 static_cast<double>(current[v].y) - previous[v].y - mean[1],
                                 static_cast<double>(current[v].z) - previous[v].z - mean[2]};
            rigid = m[0] * m[0] + m[1] * m[1] + m[2] * m[2] <= e;
        }
        // Straight paths between two positions suit vertices that move nearly alike. When they
        // differ widely, the paths would squash the shape, so kShape keeps the current shape and
        // shifts it whole.
        blend.plan = rigid ? BlendPlan::kVertices : BlendPlan::kShape;
        std::copy(mean, mean + 3, blend.mean);
    }
}

}  // namespace

// Drops the current frame's results. With all set the previous snapshot goes as well, so the next
// frame finds nothing to pair with.
void ResetGeometryFrame(bool all) {
    g_renderer.interp.pairs.clear();
    g_geo_borrowed.clear();
    g_geo_paired_blend.clear();
    g_renderer.interp.paired = 0;
    g_geo_snapshot_valid = false;
    g_renderer.interp.vertices_valid = false;
    g_geo_curr_draws.clear();
    g_geo_curr_positions.clear();
    if (all) {
        g_geo_prev_draws.clear();
        g_geo_prev_positions.clear();
    }
    // -1 stands for no eligible draws, which is different from 0, where there were some and none
    // was paired.
    g_renderer.interp.coverage = -1.0f;
}

// Runs the steps in the order they depend on: snapshot, pairing, borrowing for what stayed
// unpaired, then blend plans. Each step has its own fallback when memory runs out.
void SnapshotGeometry() {
    Interpolation& interp = g_renderer.interp;
    try {
        BuildSnapshot();
    } catch (const std::bad_alloc&) {
        // A half-built snapshot must not be paired, so both lists go. After a reset the valid flag
        // is still false, and RotateGeometrySnapshots will then drop the previous snapshot too.
        g_geo_curr_draws.clear();
        g_geo_curr_positions.clear();
        return;
    }
    g_geo_snapshot_valid = true;
    PairGeometryDraws();
    // The sizes differ when pairing ran out of memory. The steps below index pairs by draw without
    // checking, so it has to match the draw list again.
    if (interp.pairs.size() != g_geo_curr_draws.size()) {
        interp.pairs.assign(g_geo_curr_draws.size(), -1);
        interp.paired = 0;
    }
    try {
        BorrowGeometryMotion();
    } catch (const std::bad_alloc&) {
        // Without borrowed motion, unpaired draws simply stay at their recorded positions.
        g_geo_borrowed.clear();
    }
    try {
        PlanPairedBlends();
    } catch (const std::bad_alloc&) {
        // Without plans, paired draws keep their recorded positions until t reaches 1.
        g_geo_paired_blend.clear();
    }
    interp.vertices_valid = interp.paired > 0 && !g_geo_prev_positions.empty();
    uint32_t eligible = 0, paired = 0;
    for (size_t i = 0; i < g_geo_curr_draws.size(); ++i) {
        if (!Eligible(g_geo_curr_draws[i])) continue;
        eligible += 1;
        if (interp.pairs[i] >= 0) paired += 1;
    }
    // The share of eligible draws that found a partner, resident ones included: 24 of 30 give 0.8.
    interp.coverage = eligible ? static_cast<float>(paired) / static_cast<float>(eligible) : -1.0f;
}

// Makes the current snapshot the previous one by swapping, which copies nothing and reuses the
// storage. interp.pairs is not touched and still refers to the list before the swap, so it must be
// reset or rebuilt before it is used again.
void RotateGeometrySnapshots() {
    if (g_geo_snapshot_valid) {
        std::swap(g_geo_prev_draws, g_geo_curr_draws);
        std::swap(g_geo_prev_positions, g_geo_curr_positions);
    } else {
        // Without a snapshot of this frame the older one is dropped, so that the next frame is not
        // paired across a gap.
        g_geo_prev_draws.clear();
        g_geo_prev_positions.clear();
    }
    g_geo_curr_draws.clear();
    g_geo_curr_positions.clear();
    g_geo_snapshot_valid = false;
}

// Returns null for a draw without a partner. The pointer leads into the previous snapshot and
// holds only until that is rotated or cleared.
const float* GeometryPartnerMatrix(size_t draw) {
    if (draw >= g_renderer.interp.pairs.size() || g_renderer.interp.pairs[draw] < 0) return nullptr;
    return g_geo_prev_draws[static_cast<size_t>(g_renderer.interp.pairs[draw])].world_matrix;
}

// Blends from a at t = 0 to b at t = 1: rotation by slerp, row scales and translation linearly. On
// false out is untouched, so the caller has to choose a matrix itself.
bool BlendObjectMatrix(const float* a, const float* b, float t, float out[16]) {
    float unit_a[16], unit_b[16], scale_a[3], scale_b[3], qa[4], qb[4];
    if (!Decompose(a, unit_a, scale_a, qa) || !Decompose(b, unit_b, scale_b, qb)) return false;
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so 0.7071 allows up to 90 degrees: 60 gives 0.87 and passes, 120 gives 0.5 and fails. The
    // absolute value is needed because q and -q are the same rotation.
    if (!(std::fabs(qa[0] * qb[0] + qa[1] * qb[1] + qa[2] * qb[2] + qa[3] * qb[3]) >= 0.70710677f)) return false;
    float q[4], rows[16] = {};
    SlerpQuat(qa, qb, t, q);
    QuatToRotationRows(q, rows);
    float result[16];
    for (int i = 0; i < 3; ++i) {
        // A scale going from 1 to 3 is 1.5 at t = 0.25.
        const float s = scale_a[i] + (scale_b[i] - scale_a[i]) * t;
        for (int k = 0; k < 3; ++k) result[4 * i + k] = rows[4 * i + k] * s;
        result[4 * i + 3] = 0.0f;
    }
    for (int k = 0; k < 3; ++k) result[12 + k] = a[12 + k] + (b[12 + k] - a[12 + k]) * t;
    result[15] = 1.0f;
    for (float v : result) {
        if (!std::isfinite(v)) return false;
    }
    // Copied last, so out receives finished, finite values only and may be the same array as a or
    // b.
    std::memcpy(out, result, sizeof result);
    return true;
}

// Computes positions from the snapshots and not from what the stream holds, so calls with
// different t do not build on each other. A call with t = 1 puts the recorded positions back.
void ApplyGeometryVertexBlend(float t) {
    const size_t draws = std::min(g_renderer.frame.draws.size(), g_geo_curr_draws.size());
    for (size_t i = 0; i < draws; ++i) {
        const DrawCommand& c = g_renderer.frame.draws[i];
        const GeometrySnapshotDraw& d = g_geo_curr_draws[i];
        if (!Eligible(d) || c.mesh || c.resident || d.count == 0) continue;
        // The snapshot and the live stream are checked separately, as their sizes may differ by
        // now.
        if (!RangeIn(d.first, d.count, g_geo_curr_positions.size()) ||
            !RangeIn(d.first, d.count, g_renderer.frame.vertices.size())) {
            continue;
        }
        const GeometryPosition* current = &g_geo_curr_positions[d.first];
        SpriteVertex* out = &g_renderer.frame.vertices[d.first];
        const int32_t partner = i < g_renderer.interp.pairs.size() ? g_renderer.interp.pairs[i] : -1;
        if (partner >= 0) {
            const GeometrySnapshotDraw& p = g_geo_prev_draws[static_cast<size_t>(partner)];
            if (p.count != d.count || !RangeIn(p.first, p.count, g_geo_prev_positions.size())) continue;
            const GeometryPosition* previous = &g_geo_prev_positions[p.first];
            // Copies instead of interpolating, so the result is exact with no rounding, and it
            // does not depend on a blend plan being there.
            if (t >= 1.0f) {
                for (uint32_t v = 0; v < d.count; ++v) {
                    out[v].x = current[v].x, out[v].y = current[v].y, out[v].z = current[v].z, out[v].w = current[v].w;
                }
                continue;
            }
            if (i >= g_geo_paired_blend.size()) continue;
            const PairedBlend& blend = g_geo_paired_blend[i];
            if (blend.plan == BlendPlan::kVertices) {
                for (uint32_t v = 0; v < d.count; ++v) {
                    out[v].x = previous[v].x + (current[v].x - previous[v].x) * t;
                    out[v].y = previous[v].y + (current[v].y - previous[v].y) * t;
                    out[v].z = previous[v].z + (current[v].z - previous[v].z) * t;
                    // w is taken from the current frame in each branch; only x, y and z are
                    // blended.
                    out[v].w = current[v].w;
                }
            } else if (blend.plan == BlendPlan::kShape) {
                // The share of the motion still to come. With a mean of 8 on x and t = 0.25, back
                // is 0.75 and the shape is drawn 6 units behind its current place. A kKeep plan
                // matches neither branch and writes nothing.
                const double back = 1.0 - t;
                for (uint32_t v = 0; v < d.count; ++v) {
                    out[v].x = static_cast<float>(current[v].x - blend.mean[0] * back);
                    out[v].y = static_cast<float>(current[v].y - blend.mean[1] * back);
                    out[v].z = static_cast<float>(current[v].z - blend.mean[2] * back);
                    out[v].w = current[v].w;
                }
            }
        } else if (i < g_geo_borrowed.size() && g_geo_borrowed[i].valid) {
            const GeometryBorrowedMotion& b = g_geo_borrowed[i];
            // At t = 1 and beyond the factor is 0, which restores the current positions. With dx 4
            // and t = 0.5 the draw sits 2 units back along x.
            const float f = t >= 1.0f ? 0.0f : 1.0f - t;
            for (uint32_t v = 0; v < d.count; ++v) {
                out[v].x = current[v].x - b.dx * f;
                out[v].y = current[v].y - b.dy * f;
                out[v].z = current[v].z - b.dz * f;
                out[v].w = current[v].w;
            }
        }
    }
}

}  // namespace VantorRenderer
