// Rain, area particles and ceiling drops.
#include "game/effect/effect_rain.h"

#include <cstring>

#include "game/effect/effect.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_rand.h"

// The three objects hold all the state between calls. A null drops, parts or list pointer means
// that effect is off, and its Exec function returns or skips on it. EffRainReq and EffAreaPartReq
// keep the colours, counts and speeds stored by their Init functions, so Init has to run before
// the first request; EffDropReq runs its own.
EFF_RAIN eff_rain;
EFF_AREA_PART_WRK eff_area_part[2];
EFF_DROP_WRK eff_drop;

// clang-format off
const EFF_EMIT_AREA eff_emit_area0[5] = {
    {{{31.14f, -29.95f, 98.31f, 1}, {31.14f, -29.95f, 31.18f, 1}, {94.06f, -29.95f, 31.18f, 1}, {94.06f, -29.95f, 98.31f, 1}}, 2000},
    // The four sides of the truncated pyramid, from the small square at the
    // top to the wide one below it.
    {{{30.73f, -205.54f, 95.12f, 1}, {30.73f, -205.54f, 32.00f, 1}, {-5.88f, -243.67f, -4.61f, 1}, {-5.88f, -243.67f, 131.74f, 1}}, 2000},
    {{{30.73f, -205.54f, 32.00f, 1}, {93.85f, -205.54f, 32.00f, 1}, {130.46f, -243.67f, -4.61f, 1}, {-5.88f, -243.67f, -4.61f, 1}}, 2000},
    {{{93.85f, -205.54f, 32.00f, 1}, {93.85f, -205.54f, 95.12f, 1}, {130.46f, -243.67f, 131.74f, 1}, {130.46f, -243.67f, -4.61f, 1}}, 2000},
    {{{93.85f, -205.54f, 95.12f, 1}, {30.73f, -205.54f, 95.12f, 1}, {-5.88f, -243.67f, 131.74f, 1}, {130.46f, -243.67f, 131.74f, 1}}, 2000},
};

// Offsets from the work's position; EffDropExec picks rows with the literals 35 and 34, so a
// change in the number of rows has to be made there too.
const float eff_drop_pos[35][4] = {
    {30.334f, -78.529f, 29.209f, 1.0f}, {94.157f, -98.041f, 56.415f, 1.0f}, {51.866f, -51.314f, 43.362f, 1.0f},
    {40.155f, -125.367f, 65.012f, 1.0f}, {96.279f, -78.599f, 85.223f, 1.0f}, {76.611f, -173.764f, 93.941f, 1.0f},
    {59.82f, -111.884f, 36.253f, 1.0f}, {51.219f, -74.274f, 38.011f, 1.0f}, {36.111f, -149.217f, 53.97f, 1.0f},
    {63.752f, -126.127f, 42.077f, 1.0f}, {30.418f, -144.634f, 50.709f, 1.0f}, {66.99f, -115.153f, 79.926f, 1.0f},
    {60.345f, -140.705f, 75.029f, 1.0f}, {92.041f, -100.38f, 31.087f, 1.0f}, {50.66f, -56.567f, 97.521f, 1.0f},
    {50.627f, -165.584f, 29.567f, 1.0f}, {38.716f, -186.029f, 98.84f, 1.0f}, {94.756f, -147.544f, 31.092f, 1.0f},
    {92.676f, -106.375f, 93.29f, 1.0f}, {50.795f, -71.568f, 86.228f, 1.0f}, {76.049f, -99.252f, 78.949f, 1.0f},
    {61.671f, -58.027f, 36.267f, 1.0f}, {58.043f, -142.765f, 63.495f, 1.0f}, {87.509f, -185.597f, 58.573f, 1.0f},
    {60.669f, -141.761f, 72.604f, 1.0f}, {77.835f, -105.575f, 65.015f, 1.0f}, {55.257f, -52.918f, 86.983f, 1.0f},
    {75.553f, -184.453f, 56.827f, 1.0f}, {77.567f, -169.042f, 59.539f, 1.0f}, {59.878f, -176.233f, 88.885f, 1.0f},
    {90.789f, -155.951f, 40.685f, 1.0f}, {47.812f, -92.591f, 44.742f, 1.0f}, {80.676f, -64.121f, 35.625f, 1.0f},
    {77.526f, -95.121f, 73.202f, 1.0f}, {74.842f, -154.526f, 39.112f, 1.0f},
};
// clang-format on

const EFF_EMIT_AREA* EffEmitArea1() {
    // Small flat squares under the ceiling: centre x, y, z, half size, weight.
    static const float kRows[23][5] = {
        {88.59f, -53.12f, 43.79f, 1.8f, 585},  {56.16f, -61.26f, 62.98f, 1.23f, 308}, {82.06f, -62.31f, 36.89f, 1.97f, 325},
        {54.09f, -56.96f, 69.65f, 1.68f, 2510}, {84.17f, -61.26f, 83.05f, 1.34f, 622}, {93.48f, -59.41f, 90.2f, 1.28f, 478},
        {56.36f, -62.04f, 84.64f, 1.04f, 478},  {38.75f, -53.48f, 45.32f, 1.15f, 478}, {40.51f, -53.45f, 79.15f, 1.97f, 478},
        {87.57f, -54.21f, 91.2f, 1.95f, 478},   {61.15f, -64.15f, 88.09f, 1.25f, 478}, {90.35f, -58.46f, 59.32f, 1.69f, 478},
        {56.32f, -54.16f, 35.43f, 1.21f, 478},  {87.57f, -58.15f, 67.9f, 1.98f, 56},   {54.06f, -62.19f, 80.98f, 1.79f, 241},
        {50.14f, -59.33f, 87.27f, 1.86f, 246},  {91.15f, -60.61f, 44.73f, 1.98f, 211}, {59.48f, -61.79f, 37.17f, 1.43f, 167},
        {57.01f, -56.05f, 70.48f, 1.11f, 252},  {35.96f, -52.53f, 45.86f, 1.21f, 191}, {79.55f, -60.38f, 78.02f, 1.91f, 45},
        {83.74f, -52.36f, 85.57f, 1.5f, 366},   {34.45f, -64.69f, 90.92f, 1.16f, 61},
    };
    // Built on the first call and kept for the rest of the program, so EffAreaPartReq can store
    // the returned pointer in a work.
    static const auto table = [] {
        struct Table {
            EFF_EMIT_AREA rows[23];
        } t{};
        for (int i = 0; i < 23; ++i) {
            const float* r = kRows[i];
            // The corners run around the square in the same order as in eff_emit_area0, which
            // EffAreaPartEmit relies on. Row 0, centre x 88.59 and z 43.79 with half size 1.8,
            // spans x 86.79 to 90.39 and z 41.99 to 45.59.
            const float dx[4] = {-r[3], -r[3], r[3], r[3]}, dz[4] = {r[3], -r[3], -r[3], r[3]};
            for (int k = 0; k < 4; ++k) {
                t.rows[i].corner[k][0] = r[0] + dx[k];
                t.rows[i].corner[k][1] = r[1];
                t.rows[i].corner[k][2] = r[2] + dz[k];
                t.rows[i].corner[k][3] = 1.0f;
            }
            t.rows[i].weight = int32_t(r[4]);
        }
        return t;
    }();
    return table.rows;
}

namespace {

// Scales the random value by the largest float below 2^31. A value that large gives exactly 1, so
// callers must not count on the result staying below 1.
float RainR() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }

constexpr int kRainDrops = 306;
// The second to fourth entries are the values that EffRainExec writes to ALPHA_1, ZBUF_1 and
// TEST_1.
constexpr uint64_t kAmbientRegs[EFF_REG_NUM] = {0x161, 0x48, 0x10A000118ull, 0x5000D, 0, 0};

bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Inside the rain's outer box but outside its inner column.
bool RainOutsideColumn(const float* p, const float* o) {
    // The x and z limits are the area where EffRainDropReset places drops, widened by 50 on each
    // side. EffRainExec resets a drop when this returns true, so in this height band only drops
    // within the inner column go on falling. The band is about 169 high and a drop falls at most
    // about 37 a step, so it can't be jumped over.
    const bool outer = Within(p[0], o[0] - 56.017456f, o[0] + 180.32686f) &&
                       Within(p[1], o[1] - 198.3399f, o[1] - 29.132084f) &&
                       Within(p[2], o[2] - 55.202557f, o[2] + 181.14174f);
    const bool inner = Within(p[0], o[0] + 27.431381f, o[0] + 97.10388f) &&
                       Within(p[1], o[1] - 198.28223f, o[1] - 29.074406f) &&
                       Within(p[2], o[2] + 27.116943f, o[2] + 100.40328f);
    return outer && !inner;
}

// The camera's view angles: from its position towards its target.
void ViewAngles(float* about_x, float* about_y) {
    Get2PosRot(gra3dcamGetPosition(), gra3dcamGetTarget(), about_x, about_y);
}

// A camera-facing sprite 22 at `pos`.
void AmbientSprite(const float* pos, float ax, float ay, float w, float h, const int32_t* col, int alpha) {
    Vu0Matrix m;
    EffRotXYTransMatrix(m, ax, ay, pos);
    // The colour is cut to 8 bits per channel here, but alpha is passed on as it is, so the caller
    // keeps it in range.
    Set3DPosTexure(w, h, m, kAmbientRegs, 22, col[0] & 0xFF, col[1] & 0xFF, col[2] & 0xFF, alpha);
}

void Lerp4(float* out, const float* a, const float* b, float t) {
    for (int k = 0; k < 4; ++k) out[k] = a[k] + (b[k] - a[k]) * t;
}

// The pair is maximum first. With {0, -1} a random 0.25 gives -0.75, and two equal entries always
// give that value.
float Between(const float* max_min) { return RainR() * (max_min[0] - max_min[1]) + max_min[1]; }

}  // namespace

// Clears the drops pointer without freeing the buffer, so a running rain has to go through
// EffRainRelease or its memory is lost.
void EffRainInit() {
    std::memset(&eff_rain, 0, sizeof eff_rain);
    const int32_t head[4] = {64, 64, 64, 68}, tail[4] = {255, 255, 255, 21};
    std::memcpy(eff_rain.head_col, head, sizeof head);
    std::memcpy(eff_rain.tail_col, tail, sizeof tail);
}

void EffRainDropReset(EFF_RAIN_DROP* d, float height) {
    const float* o = eff_rain.origin;
    d->pos[0] = o[0] - 6.017456f + 136.34431f * RainR();
    d->pos[1] = o[1] + height;
    d->pos[2] = o[2] - 5.20256f + 136.34428f * RainR();
    d->pos[3] = 1.0f;
    d->vel[0] = RainR() - 1.0f;
    d->vel[1] = 18.0f * RainR() + 19.0f;
    d->vel[2] = RainR() - 1.0f;
    d->vel[3] = 0.0f;
    d->len = 24.0f;
    // Has to follow the velocity stores. The velocity stays the same until the next reset, so the
    // angles are worked out once here and not each frame.
    Vector2Rot(d->vel, &d->rot_x, &d->rot_y);
}

// Does nothing while rain is already on, so a second request doesn't move it; EffRainRelease has
// to come first.
void EffRainReq(const float* position) {
    if (eff_rain.drops != nullptr || position == nullptr) return;
    auto* drops = static_cast<EFF_RAIN_DROP*>(EFFECT_MALLOC(int(sizeof(EFF_RAIN_DROP)) * kRainDrops));
    if (drops == nullptr) return;
    eff_rain.drops = drops;
    // Stored before the drops are filled, because EffRainDropReset reads the origin from eff_rain.
    eff_rain.origin[0] = position[0], eff_rain.origin[1] = position[1], eff_rain.origin[2] = position[2];
    eff_rain.origin[3] = 0.0f;
    eff_rain.count = kRainDrops;
    // Start heights run from 8000 to about 29 above the origin, the lower edge of the column test,
    // so the rain is spread over the whole fall from the first frame and doesn't arrive as one
    // sheet. A random 0.5 gives about -4014.6.
    for (int i = 0; i < kRainDrops; ++i) EffRainDropReset(&drops[i], 7970.8677f * RainR() - 8000.0f);
}

void EffRainRelease() {
    EFFECT_FREE(eff_rain.drops);
    EffRainInit();
}

void EffRainExec() {
    if (eff_rain.drops == nullptr) return;
    SetGsRegCached(0x48, GS_REG_ALPHA_1, 1);
    SetGsRegCached(0x5000D, GS_REG_TEST_1, 1);
    SetGsRegCached(0x10A000118ull, GS_REG_ZBUF_1, 1);
    const GRA3DCAMERA* cam = gra3dGetCamera();
    for (int i = 0; i < eff_rain.count; ++i) {
        EFF_RAIN_DROP& d = eff_rain.drops[i];
        // The streak's two ends are projected for the console packet only:
        // nothing on the host runs it.
        if (cam != nullptr) {
            Vu0Matrix m, ms;
            sceVu0UnitMatrix(m);
            sceVu0RotMatrixX(m, m, d.rot_x);
            sceVu0RotMatrixY(m, m, d.rot_y);
            sceVu0TransMatrix(m, m, d.pos);
            sceVu0MulMatrix(ms, cam->worldScreen, m);
            const float ends[2][4] = {{0, 0, d.len / 2.0f, 1}, {0, 0, -d.len / 2.0f, 1}};
            int out[2][4];
            sceVu0RotTransPersN(out, ms, ends, 2, 0);
        }
        for (int k = 0; k < 3; ++k) d.pos[k] += d.vel[k];
        // The floor is world y 0, while the column test is relative to the origin. Finished drops
        // go back to the full height of 8000, so the same 306 drops are reused and nothing is
        // allocated per frame.
        if (d.pos[1] >= 0.0f || RainOutsideColumn(d.pos, eff_rain.origin)) EffRainDropReset(&d, -8000.0f);
    }
}

// Clears both parts pointers without freeing them, so EffAreaPartReleaseAll frees first. Work 0
// gets a y speed between 0 and -1, which is upwards; work 1 has no speed and its particles stay
// where they were emitted.
void EffAreaPartInit() {
    std::memset(eff_area_part, 0, sizeof eff_area_part);
    EFF_AREA_PART_WRK& a = eff_area_part[0];
    a.col[0] = 72, a.col[1] = 71, a.col[2] = 72;
    a.alpha = 20;
    a.vel_y[0] = 0.0f, a.vel_y[1] = -1.0f;
    // The maximum is reached only when the random value is 1: 2 + int(0.9 * 3) is 4, so work 0
    // normally emits 2 to 4 a frame.
    a.emit_min = 2, a.emit_max = 5;
    a.life = 38;
    a.size0 = 0.04f;
    a.size1[0] = 0.4f, a.size1[1] = 0.1f;
    EFF_AREA_PART_WRK& b = eff_area_part[1];
    b.col[0] = b.col[1] = b.col[2] = 61;
    b.alpha = 22;
    b.emit_min = 1, b.emit_max = 12;
    b.life = 15;
    b.size0 = b.size1[0] = b.size1[1] = 0.0208f;
}

void EffAreaPartEmit(EFF_AREA_PART_WRK* w) {
    if (w == nullptr || w->parts == nullptr || w->area_num <= 0) return;
    const int n = w->emit_min + int(RainR() * float(w->emit_max - w->emit_min));
    for (int e = 0; e < n; ++e) {
        EFF_AREA_PART* p = nullptr;
        // A full pool ends the emission early and the remaining particles are dropped. This can
        // happen in normal running: 4 particles a frame living 38 frames would need more than the
        // 100 slots of work 0.
        for (int i = 0; i < w->part_max && p == nullptr; ++i)
            if (w->parts[i].left == -1) p = &w->parts[i];
        if (p == nullptr) return;
        const int t = int(10000.0f * RainR());
        // Picks a row by running weight total, with the last row as fallback when the weights add
        // up to less than t. In the 23-row table the total is 1218 after the third row and 3728
        // after the fourth, so t from 1219 to 3728 selects the fourth.
        int row = w->area_num - 1, sum = 0;
        for (int i = 0; i < w->area_num; ++i) {
            sum += w->area[i].weight;
            if (sum >= t) {
                row = i;
                break;
            }
        }
        // One random value moves along edges 0-1 and 3-2, the other between the two points found.
        // This stays inside the quad only while the corners are listed around its outline. On the
        // pyramid sides it puts particles closer together near the narrow edge.
        const float (*c)[4] = w->area[row].corner;
        const float a = RainR(), b = RainR();
        float near_edge[4], far_edge[4];
        Lerp4(near_edge, c[0], c[1], a);
        Lerp4(far_edge, c[3], c[2], a);
        Lerp4(p->pos, near_edge, far_edge, b);
        for (int k = 0; k < 4; ++k) p->pos[k] += w->pos[k];
        p->vel[0] = Between(w->vel_x);
        p->vel[1] = Between(w->vel_y);
        p->vel[2] = Between(w->vel_z);
        p->vel[3] = 0.0f;
        // Also claims the slot, so the next round of this loop doesn't find it free.
        p->left = w->life;
        p->size0 = w->size0;
        p->size1 = Between(w->size1);
    }
}

// Treats the two works separately: one that is already running, or whose allocation fails, is
// skipped without stopping the other.
void EffAreaPartReq(const float* position) {
    if (position == nullptr) return;
    const EFF_EMIT_AREA* tables[2] = {eff_emit_area0, EffEmitArea1()};
    const int rows[2] = {5, 23}, slots[2] = {100, 52};
    for (int k = 0; k < 2; ++k) {
        EFF_AREA_PART_WRK& w = eff_area_part[k];
        if (w.parts != nullptr) continue;
        auto* parts = static_cast<EFF_AREA_PART*>(EFFECT_MALLOC(int(sizeof(EFF_AREA_PART)) * slots[k]));
        if (parts == nullptr) continue;
        for (int i = 0; i < 4; ++i) w.pos[i] = position[i];
        w.area = tables[k];
        w.area_num = rows[k];
        w.part_max = slots[k];
        w.parts = parts;
        // Every slot has to be marked free before the first emission, since EffAreaPartEmit looks
        // for -1 and EffAreaPartExec would draw anything else.
        for (int i = 0; i < slots[k]; ++i) parts[i] = EFF_AREA_PART{{}, {}, -1, 0.0f, 0.0f};
        EffAreaPartEmit(&w);
    }
}

void EffAreaPartReleaseAll() {
    for (EFF_AREA_PART_WRK& w : eff_area_part) EFFECT_FREE(w.parts);
    EffAreaPartInit();
}

void EffAreaPartExec() {
    float ax = 0.0f, ay = 0.0f;
    bool angles = false;
    for (EFF_AREA_PART_WRK& w : eff_area_part) {
        if (w.parts == nullptr) continue;
        // The angles are the same for all sprites, so they are computed once, and only if a work
        // is running.
        if (!angles) ViewAngles(&ax, &ay), angles = true;
        for (int i = 0; i < w.part_max; ++i) {
            EFF_AREA_PART& p = w.parts[i];
            if (p.left == -1) continue;
            // Runs from 0 to 1 over the particle's life, growing the size and fading the alpha. In
            // work 0, 19 frames left gives 0.5 and alpha 10. The particle is drawn once more at 0
            // left with alpha 0, then the count drops to -1 and frees the slot.
            const float f = float(w.life - p.left) / float(w.life);
            const float size = p.size0 + (p.size1 - p.size0) * f;
            AmbientSprite(p.pos, ax, ay, 100.0f * size, 100.0f * size, w.col, int(float(w.alpha) * (1.0f - f)));
            p.left -= 1;
            for (int k = 0; k < 3; ++k) p.pos[k] += p.vel[k];
        }
        // Emitting after the step lets new particles use slots freed in this frame; they are first
        // drawn in the next one.
        EffAreaPartEmit(&w);
    }
}

void EffDropInit() {
    std::memset(&eff_drop, 0, sizeof eff_drop);
    eff_drop.spots = eff_drop_pos;
    eff_drop.spot_num = 35;
    // In hundreds of world units, as EffDropExec multiplies by 100: the sprite is 0.2 by 0.36.
    eff_drop.width = 0.002f;
    eff_drop.height = 0.0036f;
    eff_drop.col[0] = eff_drop.col[1] = eff_drop.col[2] = 75;
    eff_drop.alpha = 59;
}

void EffDropReq(const float* position) {
    if (eff_drop.list != nullptr || position == nullptr) return;
    SINGLE_LINK_LIST* list = SingleLinkListAlloc(sizeof(EFF_DROP));
    if (list == nullptr) return;
    // Has to run before the list is stored, because it clears the whole work, list pointer
    // included.
    EffDropInit();
    eff_drop.list = list;
    for (int k = 0; k < 4; ++k) eff_drop.pos[k] = position[k];
}

void EffDropRelease() {
    SingleLinkListFree(eff_drop.list);
    EffDropInit();
}

void EffDropExec() {
    if (eff_drop.list == nullptr) return;
    float ax = 0.0f, ay = 0.0f;
    ViewAngles(&ax, &ay);
    SLL_CELL* c = eff_drop.list->head;
    while (c != nullptr) {
        // Read before the cell can be removed, so that the walk doesn't depend on a removed cell.
        SLL_CELL* next = c->next;
        EFF_DROP& d = *static_cast<EFF_DROP*>(SingleLinkListCellBodyPtr(c));
        AmbientSprite(d.pos, ax, ay, 100.0f * eff_drop.width, 100.0f * eff_drop.height, eff_drop.col, eff_drop.alpha);
        if (d.pos[1] >= d.bottom) {
            SingleLinkListRemove(eff_drop.list, c);
        } else {
            // Moves before gravity is added, so a new drop, which starts at rest, stays in place
            // for its first step. After 10 steps it has fallen 0.088 * 45 = 3.96.
            for (int k = 0; k < 4; ++k) d.pos[k] += d.vel[k];
            d.vel[1] += d.gravity;
        }
        c = next;
    }
    // About a 53 percent chance of one new drop per call. It is added after the walk, so it is
    // first drawn in the next call.
    if (100.0f * RainR() <= 53.0f) {
        int spot = int(35.0f * RainR());
        // A random value of 1 would give 35, one past the last spot.
        if (spot > 34) spot = 34;
        EFF_DROP d{};
        for (int k = 0; k < 4; ++k) d.pos[k] = eff_drop.pos[k] + eff_drop.spots[spot][k];
        d.gravity = 0.088f;
        // A world y, not an offset from the work's position.
        d.bottom = 160.0f;
        SingleLinkListAddEnd(eff_drop.list, &d);
    }
}
