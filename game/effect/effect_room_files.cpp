// Readers of the room effect files: the map-particle box file and the
// lanterns' flow and lip files. Counts and offsets are checked against the
// file's size before use.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/effect/effect_lantern.h"
#include "game/effect/effect_obj.h"

namespace {

// Copies the bytes, so the address needs no alignment. There is no bounds check: callers make sure
// that 4 bytes are there.
float RfFileF(const uint8_t* at) {
    float v;
    std::memcpy(&v, at, 4);
    return v;
}
int32_t RfFileI(const uint8_t* at) {
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

constexpr size_t RfkFlowHeader = 32;
constexpr size_t RfkFlowRow = 240;  // 30 cells of (x, z)
constexpr int RfkFlowSide = 30;

}  // namespace

// Returns the box count, or -1 when the file is too short for it. After the 16-byte header each
// box takes 32 bytes, so an 80-byte file has room for 2 and a count of 3 is refused.
int EffMapSclUsableBoxes(const void* file, size_t size, int* keep) {
    if (keep != nullptr) *keep = 0;
    if (file == nullptr || size < 16) return -1;
    const auto* b = static_cast<const uint8_t*>(file);
    const int32_t total = RfFileI(b), kept = RfFileI(b + 4);
    const size_t room = (size - 16) / 32;
    if (total < 0 || static_cast<size_t>(total) > room) return -1;
    if (keep != nullptr) *keep = std::clamp(kept, 0, total);
    return total;
}

// Returns 1 on success, 0 for missing or short input and -1 for unusable cell sizes. The grid is
// written only on success.
int LanternFlowParse(const void* file, size_t size, LANTERN_FLOW_GRID* out) {
    if (file == nullptr || out == nullptr || size < LANTERN_FLOW_MIN_BYTES) return 0;
    const auto* b = static_cast<const uint8_t*>(file);
    const float cw = RfFileF(b + 16), cd = RfFileF(b + 20);
    // LanternFlowSample divides by both sizes.
    if (!std::isfinite(cw) || !std::isfinite(cd) || cw == 0.0f || cd == 0.0f) return -1;
    // Counts only complete rows, so a row cut off at the end is never sampled: 2912 bytes hold 12.
    const int held_rows = static_cast<int>(std::min<size_t>(RfkFlowSide, (size - RfkFlowHeader) / RfkFlowRow));
    out->origin_x = RfFileF(b + 8);
    out->origin_z = RfFileF(b + 12);
    out->cell_w = cw;
    out->cell_d = cd;
    out->cols = std::clamp(RfFileI(b + 24), 0, RfkFlowSide);
    out->rows = std::clamp(RfFileI(b + 28), 0, held_rows);
    // Points into the file, which has to stay loaded while the grid is in use.
    out->cells = reinterpret_cast<const float*>(b + RfkFlowHeader);
    return 1;
}

int LanternFlowSample(const LANTERN_FLOW_GRID& g, float u, float v, float* xz) {
    if (g.cells == nullptr) return 0;
    // Adding a half picks the nearest cell: with a width of 10, u = 17 gives 2.2 and so column 2.
    const float fj = u / g.cell_w + 0.5f, fi = v / g.cell_d + 0.5f;
    // Indices truncate toward 0, so values just below 0 still land in cell 0.
    if (!(fj > -1.0f && fj < static_cast<float>(g.cols)) || !(fi > -1.0f && fi < static_cast<float>(g.rows))) return 0;
    const int j = static_cast<int>(fj), i = static_cast<int>(fi);
    const auto* cells = reinterpret_cast<const uint8_t*>(g.cells);
    // Rows are always 30 cells apart, even when cols is smaller.
    const auto cell = [&](int r, int c, int k) { return RfFileF(cells + RfkFlowRow * r + 8 * c + 4 * k); };
    const float fu = (u - static_cast<float>(j) * g.cell_w) / g.cell_w;
    const float fv = (v - static_cast<float>(i) * g.cell_d) / g.cell_d;
    float x = cell(i, j, 0), z = cell(i, j, 1);
    // The last column and the last row have no neighbour, so their value is used unblended.
    if (j + 1 < g.cols) x = x * (1.0f - fu) + cell(i, j + 1, 0) * fu;
    if (i + 1 < g.rows) z = z * (1.0f - fv) + cell(i + 1, j, 1) * fv;
    xz[0] = x;
    xz[1] = z;
    return 1;
}

int LanternLipPoint(const void* lip, size_t size, int which, const float* offset, float* centre, float* radius) {
    if (lip == nullptr || which < 0 || which > 4) return 0;
    // 0 and 1 select the spawns, 2 to 4 the sinks. Entries are 4 words apart, and the first three
    // words are x, z and radius.
    const size_t word = which < 2 ? LIP_SPAWNS + 4 * which : LIP_SINKS + 4 * (which - 2);
    if (size < 4 * (word + 3)) return 0;
    const auto* b = static_cast<const uint8_t*>(lip) + 4 * word;
    const float zero[4] = {0, 0, 0, 0};
    const float* o = offset != nullptr ? offset : zero;
    centre[0] = RfFileF(b) + o[0];
    centre[1] = 16.4f + o[1];
    centre[2] = RfFileF(b + 4) + o[2];
    centre[3] = 0.0f;
    *radius = RfFileF(b + 8);
    return 1;
}

int LanternLipStart(const void* lip, size_t size, int i, float* record) {
    if (lip == nullptr || i < 0 || i >= 40) return 0;
    // Each start record is 8 words, so the caller's buffer has to hold 32 bytes.
    const size_t at = 4 * (LIP_STARTS + 8 * static_cast<size_t>(i));
    if (size < at + 32) return 0;
    std::memcpy(record, static_cast<const uint8_t*>(lip) + at, 32);
    return 1;
}
