// Floating lanterns.
#include "game/effect/effect_lantern.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_fire.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/game_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLight.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/MapRoomFile.h"
#include "game/map/map_rectangle.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_log.h"

// A null ctrl marks a free slot, so at most two controllers exist at once.
LANTERN_SLOT lantern_slot[2];
// When 0, new requests are refused and running controllers stop stepping, though one still waiting
// for its files can get ready and place its lanterns.
int lantern_effect_on = 1;

namespace {

constexpr float LtkPi = std::numbers::pi_v<float>;
// Used for contact with the player, other lanterns and the map, in the horizontal plane.
constexpr float kLanternRadius = 5.8f;
constexpr float kWaterY = 16.4f;
constexpr int kLanternModel = 6;
constexpr int kFlameRows = 150;

// Held apart from the lanterns, each of which loads and owns its own GameModel.
GameModel* lantern_mdl = nullptr;
G3DLIGHT lantern_light;
const float lantern_vec_org[4] = {0.0f, 0.0f, 0.0f, 1.0f};

float LtRand() { return GetRandValF(1.0f); }

// Buffers of files still loading when their owner went: freed once in.
struct LtOrphan {
    int load_id;
    void* buf;
};
std::vector<LtOrphan> Ltlantern_orphans;

// Runs at the start of every EffLanternExec, so a buffer left behind goes even when no controller
// remains.
void LtFreeOrphans() {
    std::erase_if(Ltlantern_orphans, [](const LtOrphan& o) {
        if (!IsLoadEnd(o.load_id)) return false;
        EFFECT_FREE(o.buf);
        return true;
    });
}

// Frees a file buffer now, or once its load has finished.
void LtFreeFileBuffer(void* buf, bool loading, int load_id) {
    if (buf == nullptr) return;
    // The loader may still be writing into the buffer, so it has to outlive its owner until the
    // load ends.
    if (loading && !IsLoadEnd(load_id)) Ltlantern_orphans.push_back({load_id, buf});
    else EFFECT_FREE(buf);
}

void LtCopy4(float* dst, const float* src) { std::memcpy(dst, src, 16); }
void LtSet4(float* dst, float x, float y, float z, float w) { dst[0] = x, dst[1] = y, dst[2] = z, dst[3] = w; }

// Horizontal (x, z) turn about Y by a radians.
void LtTurnY(float* v, float a) {
    // Both results are computed before either is stored, since each needs the old x and z. A
    // quarter turn takes (1, 0) to (0, -1).
    const float c = Vu0Cosf(a), s = Vu0Sinf(a);
    const float x = v[0] * c + v[2] * s, z = -v[0] * s + v[2] * c;
    v[0] = x;
    v[2] = z;
}

// Fixed point with four fraction bits: 1024 to 3072 in GS units, which is 1024 either side of the
// centre at 2048.
bool LtInGs(int v) { return v >= 0x4000 && v <= 0xC000; }

}  // namespace

// One lantern.

LANTERN::LANTERN() {
    std::memset(mtx, 0, sizeof mtx);
    std::memset(scr, 0, sizeof scr);
    dist_fade = 0.0f;
    model = nullptr;
    model_loaded = 0;
    flame = 0;
    ClearMove();
    ClearState();
}

// The lantern owns its model, which LANTERN_CTRL allocates for it.
LANTERN::~LANTERN() { delete model; }

void LANTERN::ClearMove() {
    LtSet4(pos, 0, 0, 0, 1);
    LtSet4(prev, 0, 0, 0, 1);
    LtSet4(vel, 0, 0, 0, 0);
    LtSet4(drift, 0, 0, 0, 0);
    LtSet4(force, 0, 0, 0, 0);
    heading = spin = 0.0f;
    turn_timer = 0;
}

void LANTERN::ClearState() {
    state = 0;
    alpha = 0;
}

// A random start row keeps the flames from running in step. The cap of 149 covers a random value
// of exactly 1, which would give row 150, one past the end.
void LANTERN::SetFlameCnt() { flame = static_cast<int16_t>(std::min(149, static_cast<int>(150.0f * LtRand()))); }

// Expects force to have been filled for this frame. Builds mtx and scr, which visibility and
// drawing rely on; pushes applied later in the same frame reach them only at the next Move.
void LANTERN::Move() {
    if (turn_timer < 1) {
        // The timer restarts at 5 to 14, so the drift swerves by up to 0.75 radians either way
        // every 6 to 15 frames.
        turn_timer = static_cast<int16_t>(5 + std::min(9, GetRandValIByF(10)));
        LtTurnY(drift, (LtRand() - 0.5f) * 1.5f);
    } else {
        --turn_timer;
    }
    const float fx = force[0] * 0.01f, fz = force[2] * 0.01f;
    // Two damped stages smooth the current. Under a steady force F, leaving out the swerves, drift
    // settles near 0.157 F and velocity near 1.27 F per frame.
    drift[0] = (drift[0] + fx) * 0.94f;
    drift[2] = (drift[2] + fz) * 0.94f;
    drift[1] = 0.0f;
    vel[0] = (vel[0] + drift[0]) * 0.89f;
    vel[2] = (vel[2] + drift[2]) * 0.89f;
    vel[1] = 0.0f;
    pos[0] += vel[0];
    pos[2] += vel[2];
    // Taken after the drift but before this frame's pushes, so the map test in LANTERN_CTRL::Step
    // gets the place the lantern was pushed from.
    LtCopy4(prev, pos);

    // The larger step per frame on PAL makes up for its lower frame rate, keeping the top spin per
    // second equal.
    const float limit = GetPALMode() ? LtkPi / 25.0f : LtkPi / 30.0f;
    if (spin < -limit) spin = -0.96f * limit;
    else if (spin > limit) spin = 0.96f * limit;
    else if (std::fabs(spin) > 0.01f) spin *= 0.96f;
    heading += spin;
    RotLimitChk(&heading);

    static const float scale = 1.2f;
    sceVu0UnitMatrix(mtx);
    for (int k = 0; k < 3; ++k) mtx[k][k] = scale;
    sceVu0RotMatrixY(mtx, mtx, heading);
    mtx[3][0] = pos[0];
    mtx[3][1] = pos[1];
    mtx[3][2] = pos[2];
    mtx[3][3] = 1.0f;

    if (const GRA3DCAMERA* cam = gra3dGetCamera()) {
        const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
        sceVu0RotTransPers(scr, cam->worldScreen, at, 0);
    }
    const int w = scr[3];
    // Runs from 0 at a depth of 200 to 1 at 10000; a depth of 5100 gives 0.5.
    dist_fade = w < 200 ? 0.0f : w > 10000 ? 1.0f : static_cast<float>(w - 200) / 9800.0f;
}

// State 0 fades in, 1 holds and 2 fades out. A full fade takes 43 calls at 3 a call. Fading out
// ends in state 1 with alpha 0, which the controller takes as the sign to respawn.
void LANTERN::Fade() {
    if (state == 0) {
        alpha = static_cast<int16_t>(alpha + 3);
        if (alpha > 127) state = 1, alpha = 128;
    } else if (state == 2) {
        alpha = static_cast<int16_t>(alpha - 3);
        if (alpha <= 0) state = 1, alpha = 0;
    }
}

void LANTERN::Step() {
    Move();
    Fade();
    flame = static_cast<int16_t>((flame + 1) % kFlameRows);
}

int LANTERN::IsVisible() {
    if (model == nullptr) return 0;
    if (!model_loaded) model_loaded = model->IsLoaded() ? 1 : 0;
    if (!model_loaded || alpha <= 0) return 0;
    // Tests the centre point only, as projected by the last Move; the depth must also fit 24 bits.
    return LtInGs(scr[0]) && LtInGs(scr[1]) && scr[2] >= 1 && scr[2] <= 0xFFFFFF ? 1 : 0;
}

void LANTERN::Draw() {
    const float f = dist_fade;
    const int a = alpha;
    if (model == nullptr) return;
    if (!model_loaded) model_loaded = model->IsLoaded() ? 1 : 0;
    if (!model_loaded) return;
    if (f < 0.8f) {
        // Full alpha up to 0.4, then falling without a step: at 0.7 about half is left, at 0.8 a
        // third, and beyond that only the glow is drawn.
        const int ma = f < 0.4f ? a : static_cast<int>(static_cast<float>(a) * (1.0f - f) / 0.6f);
        model->SetWorldMatrix(mtx);
        model->SetAlpha(static_cast<uint8_t>(std::clamp(ma, 0, 128)));
        model->DrawMdl();
    }
    DrawGlow();
}

void LANTERN::DrawGlow() {
    const float f = dist_fade;
    const int a = alpha;
    // The glow changes blending and depth settings, so both are kept here and put back at the end
    // for whatever is drawn next.
    const uint64_t saved_alpha = *GetGsRegCached(GS_REG_ALPHA_1), saved_zbuf = *GetGsRegCached(GS_REG_ZBUF_1);
    SetGsRegCached(0x48, GS_REG_ALPHA_1, 1);
    SetGsRegCached(0x10A000118ull, GS_REG_ZBUF_1, 1);
    // The matrix scales by 1.2, so the glow sits 2.16 units along negative Y from the lantern's
    // position.
    const float local[4] = {0.0f, -1.8f, 0.0f, 1.0f};
    float glow[4];
    sceVu0ApplyMatrix(glow, mtx, local);
    // The sum is scaled by the lantern's own fade: a random 4 at close range with alpha 64 gives
    // 20 * 64 / 128 = 10.
    const int glow_alpha = (GetRandValIByF(8) + static_cast<int>(2.0f * f) + 16) * a / 128;
    EffCandleFreaDraw(1.4f * f + 1.4f, 4.5f, glow, scr[2], 128, 128, 128, glow_alpha);
    // The flame itself appears only at depths below 1180, where dist_fade is under 0.1.
    if (f < 0.1f) EffCandleFlameOneDraw(0.4f, glow, 128, 128, 128, a / 2, flame);
    SetGsRegCached(saved_alpha, GS_REG_ALPHA_1, 1);
    SetGsRegCached(saved_zbuf, GS_REG_ZBUF_1, 1);
}

void LANTERN::PushByPlayer(float radius, const float* pp, const float* pv) {
    const float dx = pos[0] - pp[0], dz = pos[2] - pp[2];
    const float h = std::sqrt(dx * dx + dz * dz);
    const float reach = radius + kLanternRadius;
    // A lantern exactly on the player has no direction to leave by.
    if (!(h < reach) || !(h > 0.0f)) return;
    const float nx = dx / h, nz = dz / h, in = reach - h;
    // The overlap is removed at once and 0.4 of it added to the velocity, so the lantern glides
    // on. With a reach of 10.6 and a distance of 8.6 it moves 2 and gains 0.8 a frame.
    pos[0] += nx * in;
    pos[2] += nz * in;
    vel[0] += nx * in * 0.4f;
    vel[2] += nz * in * 0.4f;
    const float tx = -nz, tz = nx;  // n turned a quarter about Y
    // Only the player's motion across the line of contact turns the lantern: 0.58 sideways adds
    // 0.01 radians a frame.
    spin = NormalizeAngle((tx * pv[0] + tz * pv[2]) * 0.1f / kLanternRadius + spin);
}

// Each lantern takes half the overlap: centres 10.6 apart, against a contact distance of 11.6,
// move 0.5 each. Two on the same spot have no direction to part by, so they only trade spins.
void LANTERN::Collide(LANTERN& o) {
    const float dx = o.pos[0] - pos[0], dz = o.pos[2] - pos[2];
    const float b = std::sqrt(dx * dx + dz * dz);
    const float contact = 2.0f * kLanternRadius;
    if (!(b < contact)) return;
    if (b > 0.0f) {
        const float half = (contact - b) / 2.0f, nx = dx / b, nz = dz / b;
        pos[0] -= nx * half;
        pos[2] -= nz * half;
        o.pos[0] += nx * half;
        o.pos[2] += nz * half;
    }
    const float mine = spin;
    // Each takes a tenth of the other's spin, so contact passes on the turn and brakes it
    // strongly.
    spin = 0.1f * o.spin;
    o.spin = 0.1f * mine;
}

// Spawn and sink circles.

LANTERN_POINT::LANTERN_POINT(float x, float y, float z, float r) {
    LtSet4(centre, x, y, z, 0.0f);
    LtCopy4(last, centre);
    radius = r;
    radius2 = r * r;
}

const float* LANTERN_POINT::GetRandPos() {
    // Picks from a square with sides of radius, half a radius each way, so the result stays inside
    // the circle. The returned array is overwritten by the next call.
    last[0] = centre[0] + (LtRand() - 0.5f) * radius;
    last[1] = centre[1];
    last[2] = centre[2] + (LtRand() - 0.5f) * radius;
    last[3] = 1.0f;
    return last;
}

int LANTERN_POINT::IsIn(const float* p) const {
    const float dx = p[0] - centre[0], dz = p[2] - centre[2];
    // Height is ignored and the edge counts as outside, so a point of radius 0 contains nothing.
    return dx * dx + dz * dz < radius2 ? 1 : 0;
}

// The current.

LANTERN_FLOW::LANTERN_FLOW(int file, int, const float* room_offset) : loaded(0), load_id(-1), buf(nullptr), size(0) {
    LtSet4(zero, 0, 0, 0, 0);
    LtSet4(last, 0, 0, 0, 0);
    if (room_offset != nullptr) LtCopy4(offset, room_offset);
    else LtSet4(offset, 0, 0, 0, 0);
    grid = LANTERN_FLOW_GRID{};
    const int size = GetFileSize(file);
    // A file that is too short, or a failed allocation, falls through to the random current, which
    // is ready at once.
    if (size >= static_cast<int>(LANTERN_FLOW_MIN_BYTES)) {
        buf = static_cast<uint8_t*>(EFFECT_MALLOC(size));
        if (buf != nullptr) {
            this->size = size;
            load_id = LoadReq(file, buf);
            return;
        }
    }
    MakeRandom();
}

LANTERN_FLOW::~LANTERN_FLOW() { LtFreeFileBuffer(buf, !loaded, load_id); }

// Must not run while a load is pending, as it frees the buffer. It sets loaded even if the
// allocation fails; Get then returns zero and the lanterns still start.
void LANTERN_FLOW::MakeRandom() {
    EFFECT_FREE(buf);
    buf = static_cast<uint8_t*>(EFFECT_MALLOC(static_cast<int>(LANTERN_FLOW_MIN_BYTES)));
    loaded = 1;
    grid = LANTERN_FLOW_GRID{};
    size = buf != nullptr ? static_cast<int>(LANTERN_FLOW_MIN_BYTES) : 0;
    if (buf == nullptr) return;
    std::memset(buf, 0, LANTERN_FLOW_MIN_BYTES);
    const float head[4] = {0.0f, 0.0f, 30.0f, 30.0f};
    const int32_t counts[2] = {30, 30};
    std::memcpy(buf + 8, head, sizeof head);
    std::memcpy(buf + 24, counts, sizeof counts);
    // Builds the same layout a file would have: 30 by 30 cells of two floats from byte 32, 7200
    // bytes in all, each value within 0.05 of zero.
    for (int i = 0; i < 30 * 30 * 2; ++i) {
        const float v = (LtRand() - 0.5f) * 0.1f;
        std::memcpy(buf + 32 + 4 * i, &v, 4);
    }
    LanternFlowParse(buf, LANTERN_FLOW_MIN_BYTES, &grid);
}

int LANTERN_FLOW::IsReady() {
    if (!loaded && buf != nullptr && IsLoadEnd(load_id)) {
        // Parsing waits until the whole file is in. A refused file is replaced here, so the
        // controller is not held up by bad data.
        if (LanternFlowParse(buf, static_cast<size_t>(size), &grid) <= 0) {
            Vantor_LogPrintf("<<warning>> lantern flow file refused (cell size); a random current is used\n");
            MakeRandom();
        }
        loaded = 1;
    }
    return loaded ? 1 : 0;
}

const float* LANTERN_FLOW::Get(const float* p) {
    if (!loaded || grid.cells == nullptr) return zero;
    float xz[2];
    // The grid is relative to the room, so both its own origin and the room offset come off the
    // world position. Outside the grid there is no current.
    if (!LanternFlowSample(grid, p[0] - grid.origin_x - offset[0], p[2] - grid.origin_z - offset[2], xz)) return zero;
    LtSet4(last, xz[0], 0.0f, xz[1], 0.0f);
    // Points to a member that the next call overwrites; LANTERN_CTRL::Step copies it straight
    // away.
    return last;
}

// Spawns and sinks.

void LANTERN_LIP::FillDefault(float* w, int area) {
    struct Place {
        float spawn[2][3];
        float sink[3][3];
    };
    static const Place k41 = {{{-210.171f, -24.919f, 4}, {195.409f, -41.503f, 4}},
                              {{-509.897f, 832.503f, 80}, {86.07f, 812.232f, 80}, {-200.0f, 812.232f, 80}}};
    static const Place k43 = {{{-215.171f, -22.919f, 3}, {190.409f, -41.503f, 3}},
                              {{-508.297f, 828.203f, 80}, {83.37f, 810.032f, 80}, {-200.0f, 810.032f, 80}}};
    static const Place k44 = {{{-244.409f, 38.697f, 6}, {239.171f, 40.381f, 6}},
                              {{-150.07f, 798.232f, 80}, {148.897f, 798.403f, 80}, {0.0f, 798.403f, 100}}};
    std::memset(w, 0, LANTERN_LIP_BYTES);
    // Two spawns and three sinks, matching the arrays above. Rows are four floats apart with three
    // filled; for other areas they stay zero.
    const int32_t counts[3] = {40, 2, 3};
    std::memcpy(w + 1, counts, sizeof counts);
    const Place* p = area == 41 ? &k41 : area == 43 ? &k43 : area == 44 ? &k44 : nullptr;
    if (p == nullptr) return;
    for (int k = 0; k < 2; ++k) std::memcpy(w + LIP_SPAWNS + 4 * k, p->spawn[k], 12);
    for (int k = 0; k < 3; ++k) std::memcpy(w + LIP_SINKS + 4 * k, p->sink[k], 12);
}

LANTERN_LIP::LANTERN_LIP(int file, const float* room_offset)
    : loaded(0), load_id(-1), buf(nullptr), size(0), from_file(0), spawn_index(0), spawn{}, sink{} {
    if (room_offset != nullptr) LtCopy4(offset, room_offset);
    else LtSet4(offset, 0, 0, 0, 0);
    const int size = GetFileSize(file);
    if (size >= static_cast<int>(LANTERN_LIP_BYTES)) {
        buf = static_cast<float*>(EFFECT_MALLOC(size));
        if (buf != nullptr) {
            this->size = size;
            from_file = 1;
            load_id = LoadReq(file, buf);
            return;
        }
    }
    buf = static_cast<float*>(EFFECT_MALLOC(static_cast<int>(LANTERN_LIP_BYTES)));
    if (buf != nullptr) {
        this->size = static_cast<int>(LANTERN_LIP_BYTES);
        // The default is chosen by the current map area, not by the room the controller was made
        // for.
        FillDefault(buf, MapAreaNoGet());
    }
    loaded = 1;
}

LANTERN_LIP::~LANTERN_LIP() {
    for (LANTERN_POINT* p : spawn) delete p;
    for (LANTERN_POINT* p : sink) delete p;
    LtFreeFileBuffer(buf, !loaded, load_id);
}

void LANTERN_LIP::BuildPoints() {
    // Builds the points once; a set spawn[0] marks them as done. The buffer must be complete, so
    // IsReady calls this only after loaded is set.
    if (buf == nullptr || spawn[0] != nullptr) return;
    const auto point = [&](int which) {
        float centre[4] = {0, 0, 0, 0}, radius = 0.0f;
        LanternLipPoint(buf, static_cast<size_t>(size), which, offset, centre, &radius);
        return new LANTERN_POINT(centre[0], centre[1], centre[2], radius);
    };
    for (int k = 0; k < 2; ++k) spawn[k] = point(k);
    // Points are numbered in one run: 0 and 1 are spawns, 2 to 4 sinks.
    for (int k = 0; k < 3; ++k) sink[k] = point(2 + k);
}

int LANTERN_LIP::IsReady() {
    if (!loaded && buf != nullptr && IsLoadEnd(load_id)) loaded = 1;
    if (loaded) BuildPoints();
    return loaded ? 1 : 0;
}

const float* LANTERN_LIP::GetSpawnPos() {
    if (!loaded || spawn[0] == nullptr) return lantern_vec_org;
    LANTERN_POINT* p = spawn[spawn_index];
    // Alternates between the two spawns, so successive lanterns enter at different places.
    spawn_index ^= 1;
    return p->GetRandPos();
}

int LANTERN_LIP::IsInSink(const float* p) const {
    for (const LANTERN_POINT* s : sink)
        if (s != nullptr && s->IsIn(p)) return 1;
    return 0;
}

// A controller.

LANTERN_CTRL::LANTERN_CTRL(int room, int flow_file, int lip_file, int n, int push_on, int lanterns)
    : state(0), push(push_on), count(std::clamp(lanterns, 0, kMax)), lantern{}, put_id(room + 4000) {
    LtSet4(offset, 0, 0, 0, 0);
    MapLoadGetOffsetVector(offset, MapLoadGetBuffID(room));
    offset[3] = 0.0f;
    for (int i = 0; i < count; ++i) {
        LANTERN* l = new LANTERN();
        l->SetFlameCnt();
        l->model = new GameModel();
        l->model->Load(kLanternModel);
        l->model_loaded = l->model->IsLoaded() ? 1 : 0;
        lantern[i] = l;
    }
    flow = new LANTERN_FLOW(flow_file, n, offset);
    lip = new LANTERN_LIP(lip_file, offset);
    for (int i = 0; i < count; ++i) {
        // All puts of a controller share one id (room 43 gives 4043), so the destructor removes
        // them with one call.
        MAP_PUT* put = MapPutSetFunc(put_id, LanternPutDraw, MAP_PUT_FUNC_DRAW);
        // A lantern without a put still moves and collides but is not drawn.
        if (put == nullptr) continue;
        MapPutSetMatrixPtr(put, &lantern[i]->mtx[0][0]);
        MapPutSetWork(put, lantern[i]);
    }
}

LANTERN_CTRL::~LANTERN_CTRL() {
    // The puts hold pointers to the lanterns and their matrices, so they must go before the
    // lanterns are deleted.
    MapPutDelete(static_cast<short>(put_id));
    for (LANTERN*& l : lantern) {
        delete l;
        l = nullptr;
    }
    delete flow;
    delete lip;
}

void LANTERN_CTRL::Respawn(LANTERN* l) {
    const float* at = lip->GetSpawnPos();
    LtSet4(l->pos, at[0], at[1], at[2], 1.0f);
    LtCopy4(l->prev, l->pos);
    LtSet4(l->vel, 0, 0, 0, 0);
    LtSet4(l->drift, 0, 0, 0, 0);
    l->ClearState();
    l->heading = (LtRand() - 0.5f) * LtkPi;
    // Up to 0.314 either way, which is above the limit in Move; the next step cuts such a spin to
    // just under that limit.
    l->spin = (LtRand() - 0.5f) * LtkPi * 0.2f;
}

void LANTERN_CTRL::Start() {
    for (int i = 0; i < count; ++i) Respawn(lantern[i]);
    // Without its file the lip has no starting layout: the lanterns keep
    // the places they were respawned to.
    if (!lip->from_file || lip->buf == nullptr) return;
    for (int i = 0; i < count; ++i) {
        float w[8];
        // Stops at the first lantern the file has no start for; the rest keep their spawn places.
        if (!LanternLipStart(lip->buf, static_cast<size_t>(lip->size), i, w)) break;
        LANTERN* l = lantern[i];
        LtSet4(l->pos, w[0] + offset[0], kWaterY + offset[1], w[1] + offset[2], 1.0f);
        LtCopy4(l->prev, l->pos);
        LtSet4(l->vel, w[2], 0, w[3], 0);
        LtSet4(l->drift, w[4], 0, w[5], 0);
        l->heading = w[6];
        l->spin = w[7];
    }
}

// The order matters: current and movement first, then the player, then lantern pairs, and the map
// test last so that it corrects whatever the pushes did. Fading and respawning are settled at the
// end.
void LANTERN_CTRL::Step() {
    for (int i = 0; i < count; ++i) {
        LANTERN* l = lantern[i];
        LtCopy4(l->force, flow->Get(l->pos));
        l->Step();
    }
    const PLYR_WRK* plyr = ingame_wrk.plyr;
    if (push && plyr != nullptr)
        for (int i = 0; i < count; ++i) lantern[i]->PushByPlayer(4.8f, plyr->pos, plyr->motion);
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) lantern[i]->Collide(*lantern[j]);
    void* rcb = nullptr;
    if (MAP_ROOM_DAT* room = MapLoadGetCurRoomAddr()) rcb = MapLoadGetRoomData(room, ROOM_DATA_RCB);
    if (rcb != nullptr && plyr != nullptr)
        for (int i = 0; i < count; ++i) {
            LANTERN* l = lantern[i];
            float out[4];
            LtCopy4(out, l->pos);
            const int hit = MapHitTourouPushOut(kLanternRadius, out, l->pos, l->prev, rcb, plyr->mh_no);
            if (hit == 1) {
                LtCopy4(l->pos, out);
                LtCopy4(l->prev, out);
            } else if (hit == 2) {
                LtCopy4(l->pos, l->prev);
                Respawn(l);
            }
        }
    for (int i = 0; i < count; ++i) {
        LANTERN* l = lantern[i];
        if (l->alpha <= 0) Respawn(l);
        else if (l->state != 2 && lip->IsInSink(l->pos)) l->state = 2;
    }
}

void LANTERN_CTRL::Exec() {
    if (state == 0) {
        // Waits over as many frames as the files need. The lanterns are placed in the frame both
        // are ready and first move in the next.
        if (flow->IsReady() && lip->IsReady()) {
            state = 1;
            Start();
        }
    } else if (lantern_effect_on) {
        Step();
    }
}

// The module.

int EffLanternReq(int number, int area) {
    // Returns 0 when the effect is off, both slots are taken or the area has no lanterns. The slot
    // is found before the controller is created, so a refusal allocates nothing.
    if (!lantern_effect_on) return 0;
    LANTERN_SLOT* free_slot = nullptr;
    for (LANTERN_SLOT& s : lantern_slot)
        if (s.ctrl == nullptr) {
            free_slot = &s;
            break;
        }
    if (free_slot == nullptr) return 0;
    LANTERN_CTRL* ctrl = nullptr;
    switch (area) {
    case 43: ctrl = new LANTERN_CTRL(43, 20, 21, 0, 0, 30); break;
    case 41: ctrl = new LANTERN_CTRL(41, 17, 18, 0, 0, 30); break;
    // Only this area lets the player push the lanterns, and it has 40 of them instead of 30.
    case 44: ctrl = new LANTERN_CTRL(44, 23, 24, 0, 1, 40); break;
    default: return 0;
    }
    *free_slot = LANTERN_SLOT{ctrl, area, number};
    return 1;
}

void EffLanternCut(int number) {
    for (LANTERN_SLOT& s : lantern_slot) {
        // A negative number matches every slot in use; otherwise all slots with that number are
        // cut.
        if (s.ctrl == nullptr || (number >= 0 && s.number != number)) continue;
        delete s.ctrl;
        s = LANTERN_SLOT{nullptr, 0, 0};
    }
}

void EffKind600AllCut() { EffLanternCut(-1); }

void EffLanternEffectEnable(int on) { lantern_effect_on = on; }

void EffLanternInit() {
    EffKind600AllCut();
    g3dutilSetLightDefault(&lantern_light, 1);
    lantern_effect_on = 1;
}

void EffLanternMdlLoad() {
    // Releasing first lets a repeated call replace the old model instead of leaking it.
    EffLanternMdlRelease();
    lantern_mdl = new GameModel();
    lantern_mdl->Load(kLanternModel);
}

void EffLanternMdlRelease() {
    delete lantern_mdl;
    lantern_mdl = nullptr;
}

int EffLanternMdlIsLoaded() { return lantern_mdl != nullptr && lantern_mdl->IsLoaded() ? 1 : 0; }

void EffLanternExec() {
    LtFreeOrphans();
    for (LANTERN_SLOT& s : lantern_slot)
        if (s.ctrl != nullptr) s.ctrl->Exec();
}

void LanternPutDraw(MAP_PUT* put, uint32_t flags) {
    if ((flags & 0x10) != 0 || !eff_wrk.effects_on) return;
    auto* l = static_cast<LANTERN*>(MapPutGetWork(put));
    // The visibility test comes before the light setup, so lanterns that are off screen or still
    // loading leave the lights alone.
    if (l == nullptr || !l->IsVisible()) return;
    MapLightSetPlayerOnly();
    const float ambient[4] = {0.6f, 0.6f, 0.6f, 0.0f};
    gra3dSetAmbient(ambient);
    gra3dApplyLight();
    l->Draw();
}
