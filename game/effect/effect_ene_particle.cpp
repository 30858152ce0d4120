// Ghost damage and end particles: the bursts, their suction and trails.
#include "game/effect/effect_ene_particle.h"

#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_graph3d.h"

// Moves camera-facing particle bursts through waiting, start, spread and, for damage bursts with a
// mode other than 0, suction. A request allocates the arrays and appends a cell in state 1;
// EneDmgParticleListStep, run once a frame per list, then moves, draws and finally frees the
// burst. EneDmgParticleListsInit has to come before the first request, because it gives the lists
// their cell size. During suction a particle's draw writes its world position and its trail reads
// that in the next frame, so moving, trailing and drawing must keep their order.
SINGLE_LINK_LIST EneParticleList;
SINGLE_LINK_LIST EffectEndParticleList;
int EneDmgParticleSuctionNum = 0;
const uint8_t EffectEndCol[5][3] = {{255, 153, 217}, {74, 255, 74}, {100, 220, 255}, {224, 243, 22}, {255, 242, 100}};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint8_t kDamageCol[3] = {63, 96, 255};
// One ribbon row across its local x: edge, centre, edge. DrawNewPerticleSub relies on this order,
// as it gives the middle point of a row the alpha and the outer two none.
constexpr float kTailPoints[3][4] = {{0.356f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {-0.356f, 0.0f, 0.0f, 1.0f}};
constexpr uint64_t kParticleRegs[EFF_REG_NUM] = {0x161, 0x48, 0x10A000118ull, 0x5000D, 0, 0};

float Rand() { return GetRandValF(1.0f); }

// Frames a burst spreads: 57 for an end burst, 15 before suction, 40 for a damage burst that just
// fades. DrawBurst divides by the same number, so the fade ends as the burst is cut.
int Life(const ENEDMG_PARTICLE_WRK& w) { return w.kind == 1 ? 57 : (w.mode != 0 ? 15 : 40); }

const uint8_t* Colour(const ENEDMG_PARTICLE_WRK& w) {
    if (w.kind != 1) return kDamageCol;
    // A colour outside the table takes its first entry.
    return (w.col_no >= 0 && w.col_no < 5) ? EffectEndCol[w.col_no] : EffectEndCol[0];
}

void CameraAngles(float* rx, float* ry) { Vector2Rot(gra3dcamGetDirection(), rx, ry); }

// The particle's matrix: out along x by its radius, turned about the view
// axis, faced to the camera and moved to its ring's centre.
void ParticleMatrix(float (*m)[4], const ENEDMG_PARTICLE_ONE& p, float rx, float ry) {
    // libvu0 applies each new step after those already in the matrix. The centre therefore comes
    // last: added before the turns, it would be swung about the world origin along with the
    // particle.
    const float out[4] = {p.radius, 0.0f, 0.0f, 0.0f};
    sceVu0UnitMatrix(m);
    sceVu0TransMatrix(m, m, out);
    sceVu0RotMatrixZ(m, m, p.angle);
    sceVu0RotMatrixX(m, m, rx);
    sceVu0RotMatrixY(m, m, ry);
    sceVu0TransMatrix(m, m, p.center);
}

void StoreWorld(ENEDMG_PARTICLE_ONE& p, float rx, float ry) {
    Vu0Matrix m;
    ParticleMatrix(m, p, rx, ry);
    std::memcpy(p.world, m[3], sizeof p.world);
}

void FreeBlocks(ENEDMG_PARTICLE_WRK* w) {
    EFFECT_FREE(w->ptcls);
    EFFECT_FREE(w->tails);
    w->ptcls = nullptr;
    w->tails = nullptr;
}

int ClampNum(int num) { return num < 0 ? 0 : (num > ENEDMG_PARTICLE_MAX ? ENEDMG_PARTICLE_MAX : num); }

// Allocates the burst's blocks and appends it; 0 with everything freed when
// memory is short.
int AddBurst(SINGLE_LINK_LIST* list, ENEDMG_PARTICLE_WRK& w, bool tails) {
    // Both blocks are taken before the append, so no cell enters the list without its arrays. A
    // count of 0 passes whatever the allocator returns for 0 bytes. The trails are still unset
    // here; StartSuction fills them in before Suck reads them.
    w.ptcls = static_cast<ENEDMG_PARTICLE_ONE*>(EFFECT_MALLOC(w.num * int(sizeof(ENEDMG_PARTICLE_ONE))));
    if (tails) w.tails = static_cast<ENEDMG_P_TAIL_WRK*>(EFFECT_MALLOC(w.num * int(sizeof(ENEDMG_P_TAIL_WRK))));
    const bool got = w.num == 0 || (w.ptcls != nullptr && (!tails || w.tails != nullptr));
    if (!got || SingleLinkListAddEnd(list, &w) == nullptr) {
        FreeBlocks(&w);
        return 0;
    }
    return 1;
}

void StartParticles(ENEDMG_PARTICLE_WRK& w) {
    for (int i = 0; i < w.num; ++i) {
        ENEDMG_PARTICLE_ONE& p = w.ptcls[i];
        std::memset(&p, 0, sizeof p);
        p.radius = 0.0f;
        p.angle = 2.0f * kPi * Rand() - kPi;
        // The speed shrinks by damp each frame, so the radius approaches speed / (1 - damp): a
        // speed of 2.0 with damp 0.85 leads towards 2.0 / 0.15 = 13.3.
        p.speed = (400.0f * Rand() + 200.0f) * w.speed;
        p.damp = 0.06f * Rand() + 0.82f;
        std::memcpy(p.center, w.base_pos, sizeof p.center);
        if (w.kind == 1) {
            p.alpha = 0.5411764f;
            // Age 20 is past the flash, so an end burst shows just its core sprites.
            p.age = 20;
        } else {
            p.alpha = 0.3843137f;
            // Damage particles start at age -7 down to about -20, and DrawBurst adds 1 before each
            // draw. One at -7 flashes from its seventh draw on, one at -20 from its twentieth,
            // which staggers the flashes.
            p.age = -static_cast<int>(14.0f * Rand()) - 7;
        }
    }
}

void StartSuction(ENEDMG_PARTICLE_WRK& w) {
    // The spread changes radius and speed but not the centre, so particle 0 gives the starting
    // point for the whole ring.
    if (w.num > 0) std::memcpy(w.base_pos, w.ptcls[0].center, sizeof w.base_pos);
    if (w.end_pos != nullptr) std::memcpy(w.target, w.end_pos, sizeof w.target);
    float rx = 0.0f, ry = 0.0f;
    CameraAngles(&rx, &ry);
    for (int i = 0; i < w.num; ++i) {
        ENEDMG_PARTICLE_ONE& p = w.ptcls[i];
        p.prog = 0.556f;
        // Between 6.0 and 6.3. At 6.0 a particle needs 18 frames: one step of 15.6 takes prog from
        // 0.556 to 16.156, two of 7.8 take it to 31.756, and fifteen of 3.9 take it past 90.
        p.prog_spd = (750.0f * Rand() + 15000.0f) / 2500.0f;
        p.radius0 = p.radius;
        p.twist = 0.034906585f * Rand() - 0.008726646f;
        StoreWorld(p, rx, ry);
        if (w.tails == nullptr) continue;
        ENEDMG_P_TAIL_WRK& t = w.tails[i];
        t.max = ENEDMG_TAIL_MAX;
        t.len = 1;
        // The first trail call writes slot 1 and draws one row. len and head then grow in step, so
        // a trail reads just the slots it has already written.
        t.head = 1;
        for (auto& m : t.mtx) sceVu0UnitMatrix(m);
    }
    w.state = 5;
    w.cnt = 0;
}

// One suction frame; true when every trail has run out.
bool Suck(ENEDMG_PARTICLE_WRK& w) {
    // Read again each frame, so the particles chase a moving end point. With a null pointer the
    // target stays as last stored; if none was ever set, that is the burst's own centre and the
    // ring closes on itself.
    if (w.end_pos != nullptr) std::memcpy(w.target, w.end_pos, sizeof w.target);
    float d[3];
    for (int k = 0; k < 3; ++k) d[k] = w.target[k] - w.base_pos[k];
    const float dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Guards the division below when target and centre coincide. Otherwise dist / dc is 1, so the
    // turn per frame is 4.5 * u * twist whatever the distance.
    const float dc = dist < 0.0001f ? 0.0001f : dist;
    EneDmgParticleSuctionNum = 0;
    int finished = 0;
    for (int i = 0; i < w.num; ++i) {
        ENEDMG_PARTICLE_ONE& p = w.ptcls[i];
        const float s = p.prog;
        const float a = Vu0Sinf(kPi / 2.0f * s / 90.0f);
        // u equals 1 - cos(s) with s in degrees, a slow start and a fast finish: s = 60 gives 0.5.
        // fabs keeps the root real if a rounds to just above 1.
        const float u = 1.0f - std::sqrt(std::fabs(1.0f - a * a));
        // This sine equals the cosine of u quarter turns, so the radius shrinks from radius0 to 0
        // as u goes from 0 to 1; at u = 0.5 it is 0.707 of radius0.
        p.radius = Vu0Sinf(kPi / 2.0f * (1.0f + u)) * p.radius0;
        p.angle += (dist / 6.0f) * u * p.twist * 135.0f / 5.0f / dc;
        RotLimitChk(&p.angle);
        for (int k = 0; k < 3; ++k) p.center[k] = w.base_pos[k] + d[k] * u;
        p.center[3] = 1.0f;
        if (s < 90.0f) {
            p.prog += (s < 15.0f ? 2.6f : (s < 30.0f ? 1.3f : 0.65f)) * p.prog_spd;
            // Entered once per particle, since prog then stays at 90 and later frames take the
            // else branch; the camera is charged a single time. The position above came from the
            // old prog, so alpha 0 hides the particle before it would be drawn at the target.
            if (p.prog >= 90.0f) {
                p.prog = 90.0f;
                p.alpha = 0.0f;
                ++EneDmgParticleSuctionNum;
                GetLensWrk()->AddCharge(9.0f, 255);
            }
        } else {
            p.alpha = 0.0f;
        }
        // Called for hidden particles too, because their trails still have to run out. A trail
        // that has done so returns 1 again in later frames, so the sum can be counted afresh.
        finished += EneDmgParticleSuctionTail(w.tails != nullptr ? &w.tails[i] : nullptr, &p);
    }
    return finished >= w.num;
}

void DrawBurst(ENEDMG_PARTICLE_WRK& w) {
    const int life = Life(w);
    // Bursts bound for suction keep full strength. For the others cnt has already been raised:
    // with a life of 40 the first draw has 39/40 and the last 1/40, and at 40 the burst is cut
    // undrawn.
    const float fade = w.mode != 0 ? 1.0f : static_cast<float>(life - w.cnt) / static_cast<float>(life);
    const uint8_t* c = Colour(w);
    float rx = 0.0f, ry = 0.0f;
    CameraAngles(&rx, &ry);
    for (int i = 0; i < w.num; ++i) {
        ENEDMG_PARTICLE_ONE& p = w.ptcls[i];
        if (p.age < 100) ++p.age;
        EneDmgParticleOneDraw(&p, rx, ry, c[0], c[1], c[2], fade, w.kind);
    }
}

}  // namespace

int EneDmgParticleEffectReq(const ENE_DMG_PARTICLE_REQ* req) {
    if (req == nullptr) return 0;
    ENEDMG_PARTICLE_WRK w{};
    std::memcpy(w.base_pos, req->pos, sizeof w.base_pos);
    std::memcpy(w.target, req->pos, sizeof w.target);
    w.end_pos = req->end_pos;
    w.num = ClampNum(req->num);
    // Flat outside 20 to 80 and without a jump at either end: 20 gives 8 / 2500 = 0.0032, 50 gives
    // 13 / 2500 = 0.0052 and 80 gives 18 / 2500 = 0.0072.
    if (req->dist < 20.0f) w.speed = 0.0032f;
    else if (req->dist > 80.0f) w.speed = 0.0072f;
    else w.speed = ((req->dist - 20.0f) / 6.0f + 8.0f) / 2500.0f;
    w.mode = req->mode;
    w.kind = 0;
    w.state = 1;
    return AddBurst(&EneParticleList, w, true);
}

// The burst starts out zeroed and the request's mode and end_pos are not read, so mode stays 0: an
// end burst fades and is cut without suction, and needs no trails.
int EffectEndParticleEffectReq(const ENE_DMG_PARTICLE_REQ* req) {
    if (req == nullptr) return 0;
    ENEDMG_PARTICLE_WRK w{};
    std::memcpy(w.base_pos, req->pos, sizeof w.base_pos);
    std::memcpy(w.target, req->pos, sizeof w.target);
    w.num = ClampNum(req->num);
    w.speed = 0.0068f;
    w.kind = 1;
    w.col_no = req->col_no;
    w.state = 1;
    return AddBurst(&EffectEndParticleList, w, false);
}

void EneDmgParticle(SINGLE_LINK_LIST* list, SLL_CELL* cell) {
    if (cell == nullptr) return;
    auto* w = static_cast<ENEDMG_PARTICLE_WRK*>(SingleLinkListCellBodyPtr(cell));
    switch (w->state) {
        case 1:
            // Two calls pass here with nothing drawn: the first sets cnt, the second moves on to
            // state 2.
            if (w->cnt == 0) {
                w->cnt = 1;
            } else {
                w->state = 2;
                w->cnt = 0;
            }
            return;
        case 2:
            // An empty burst skips the particle setup and still runs out its life before it is
            // cut.
            if (w->num == 0) {
                w->state = 3;
                w->cnt = 1;
                return;
            }
            StartParticles(*w);
            w->state = 3;
            w->cnt = 0;
            [[fallthrough]];
        case 3: {
            for (int i = 0; i < w->num; ++i) {
                ENEDMG_PARTICLE_ONE& p = w->ptcls[i];
                if (p.speed > 0.004f) {
                    p.radius += p.speed;
                    p.speed *= p.damp;
                }
            }
            w->cnt += 1;
            if (w->cnt >= Life(*w)) {
                if (w->mode == 0) {
                    // The cut frees w, so the call has to end before DrawBurst.
                    EneDmgParticleEffectCut(list, cell);
                    return;
                }
                StartSuction(*w);
            }
            break;
        }
        case 5:
            if (Suck(*w)) {
                GetLensWrk()->SeEnd();
                EneDmgParticleEffectCut(list, cell);
                return;
            }
            break;
        default: return;
    }
    DrawBurst(*w);
}

// Stores the pointer itself, so p must outlive the bursts; Suck copies four floats from it each
// frame. Bursts requested later keep the end_pos of their own request.
void EneDmgParticleEndPosSet(const float* p) {
    for (SLL_CELL* c = EneParticleList.head; c != nullptr; c = c->next) {
        auto* w = static_cast<ENEDMG_PARTICLE_WRK*>(SingleLinkListCellBodyPtr(c));
        if (w->kind == 0) w->end_pos = p;
    }
}

// True from the request on, waiting frames included. End bursts are in the other list and do not
// count.
int IsActiveEneDmgParticle() { return EneParticleList.head != nullptr ? 1 : 0; }

void EneDmgParticleEffectCut(SINGLE_LINK_LIST* list, SLL_CELL* cell) {
    if (list == nullptr || cell == nullptr) return;
    FreeBlocks(static_cast<ENEDMG_PARTICLE_WRK*>(SingleLinkListCellBodyPtr(cell)));
    SingleLinkListRemove(list, cell);
}

void EneDmgParticleListCutAll(SINGLE_LINK_LIST* list) {
    if (list == nullptr) return;
    while (list->head != nullptr) EneDmgParticleEffectCut(list, list->head);
}

void EneDmgParticleListsInit() {
    SingleLinkListInit(&EneParticleList, sizeof(ENEDMG_PARTICLE_WRK));
    SingleLinkListInit(&EffectEndParticleList, sizeof(ENEDMG_PARTICLE_WRK));
}

void EneDmgParticleListStep(SINGLE_LINK_LIST* list) {
    // A finished burst removes its own cell: the next is taken first.
    for (SLL_CELL* c = list->head; c != nullptr;) {
        SLL_CELL* next = c->next;
        EneDmgParticle(list, c);
        c = next;
    }
}

void EneDmgParticleOneDraw(ENEDMG_PARTICLE_ONE* p, float rx, float ry, int r, int g, int b, float fade, int kind) {
    Vu0Matrix m;
    ParticleMatrix(m, *p, rx, ry);
    // Written before the alpha test, so a hidden particle still hands its position to its trail.
    std::memcpy(p->world, m[3], sizeof p->world);
    const float w = kind == 1 ? 0.308f : 0.844f;
    const float h = kind == 1 ? 0.3f : 0.856f;
    if (p->alpha <= 0.0f) return;
    const float a = static_cast<float>(p->age);
    // These values hold while the age is below 0: f and n are 0, which leaves the core sprite
    // alone with any alpha.
    float o = 0.1f, f = 0.0f, turn = 0.0f, k = 0.61f, q = 2.99f, n = 0.0f;
    // The flash, ages 0 to 19: a halo grows and fades, while two crossed bars turn up to 168
    // degrees, shrink and fade over the first 18 frames. At age 10 the halo is 2.025 times the
    // core's size at 0.335 of its alpha, and the bars have 0.191 of it.
    if (p->age >= 0 && p->age < 20) {
        o = 3.85f * a / 20.0f + 0.1f;
        f = 0.67f - 0.67f * a / 20.0f;
        turn = 2.9321527f;
        k = q = 0.11f;
        if (p->age < 18) {
            turn = 2.9321527f * a / 18.0f;
            k = 0.61f - 0.5f * a / 18.0f;
            q = 2.99f - 2.88f * a / 18.0f;
            n = 0.43f - 0.43f * a / 18.0f;
        }
    } else if (p->age >= 20) {
        o = 3.95f;
        turn = 2.9321527f;
        k = q = 0.11f;
    }
    const float alpha = fade * 255.0f * p->alpha;
    Set3DPosTexure2(w, h, m, kParticleRegs, 88, r, g, b, static_cast<int>(alpha), 0);
    Set3DPosTexure2(w * o, h * o, m, kParticleRegs, 90, r, g, b, static_cast<int>(alpha * f), 0);
    for (const float bar : {turn, turn + kPi / 2.0f}) {
        Vu0Matrix spin, bm;
        sceVu0UnitMatrix(spin);
        sceVu0RotMatrixZ(spin, spin, bar);
        sceVu0MulMatrix(bm, m, spin);
        Set3DPosTexure2(w * k, h * q, bm, kParticleRegs, 66, r, g, b, static_cast<int>(alpha * n), 0);
    }
}

int EneDmgParticleSuctionTail(ENEDMG_P_TAIL_WRK* tail, const ENEDMG_PARTICLE_ONE* p) {
    if (tail == nullptr || p == nullptr) return 1;
    // A max outside 1 to 10 falls back to 10, because both the slot index and the size of the
    // points array depend on it.
    const int max = tail->max > 0 && tail->max <= ENEDMG_TAIL_MAX ? tail->max : ENEDMG_TAIL_MAX;
    // k = 0 is the newest slot and larger k goes back in time. Adding max keeps the index
    // positive: head 2, k 5 and max 10 give -3, then 7.
    auto ring = [&](int k) { return ((tail->head - k) % max + max) % max; };
    float rot[4] = {};
    GetTrgtRotType2Neg(gra3dcamGetPosition(), gra3dcamGetTarget(), rot, 3);
    // The newest row takes the particle's last drawn position and faces the current camera; older
    // rows keep the facing they were recorded with.
    float (*m)[4] = tail->mtx[ring(0)];
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixY(m, m, rot[1]);
    sceVu0RotMatrixX(m, m, rot[0]);
    sceVu0TransMatrix(m, m, p->world);
    const int len = tail->len < 0 ? 0 : (tail->len > max ? max : tail->len);
    float points[ENEDMG_TAIL_MAX * 3][4];
    for (int k = 0; k < len; ++k)
        for (int j = 0; j < 3; ++j) sceVu0ApplyMatrix(points[3 * k + j], tail->mtx[ring(k)], kTailPoints[j]);
    DrawNewPerticleSub(len, points, 121, 174, 255, 121, 174, 255, 25);
    // In flight the trail gains a row a call, up to max. From prog 90 on head stands still, so the
    // newest slot is rewritten while len drops rows from the old end: a full trail of 10 returns 1
    // on the tenth such call.
    if (p->prog < 90.0f) {
        tail->len = len + 1 < max ? len + 1 : max;
        tail->head = (tail->head + 1) % max;
        return 0;
    }
    tail->len = len > 0 ? len - 1 : 0;
    return tail->len == 0 ? 1 : 0;
}

void DrawNewPerticleSub(int n, const float (*points)[4], int r1, int g1, int b1, int r2, int g2, int b2, int alpha) {
    if (n <= 0 || points == nullptr) return;
    if (eff_wrk.monochrome) {
        r1 = g1 = b1 = (r1 + g1 + b1) / 3;
        r2 = g2 = b2 = (r2 + g2 + b2) / 3;
    }
    const bool bright_head = PlyrIsFirstPersonView(PlyrGetCurWrk());
    // Each point's visibility and colour once; strip A runs edge 1, centre
    // of each row, strip B centre, edge 2.
    const int rows = n < ENEDMG_RIBBON_ROWS ? n : ENEDMG_RIBBON_ROWS;
    const float (*m)[4] = gra3dGetCamera()->worldScreen;
    bool seen[ENEDMG_RIBBON_ROWS][3];
    uint8_t centre_alpha[ENEDMG_RIBBON_ROWS];
    for (int row = 0; row < rows; ++row) {
        for (int j = 0; j < 3; ++j) {
            // The point in GS drawing pixels of the 4096-pixel space and its
            // 24-bit depth, as the perspective transform gives them.
            const float* p = points[3 * row + j];
            float q[4];
            for (int c = 0; c < 4; ++c) q[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + p[3] * m[3][c];
            const float x = q[0] / q[3], y = q[1] / q[3], z = 16.0f * q[2] / q[3];
            // A point whose q[3] is 0 divides to infinity or NaN and fails these tests, so it
            // counts as unseen.
            seen[row][j] = x >= 8.0f && x <= 4088.0f && y >= 8.0f && y <= 4088.0f && z >= 1.0f && z < 16777216.0f;
        }
        // Alpha falls from row 0 to 0 at the last row, in whole numbers: n = 10 and alpha 25 give
        // 22 at row 0 and 10 at row 5. Outside first person it also rises from the head, giving 0
        // at row 0 and 5 at row 5.
        int a = alpha * (n - 1 - row) / n;
        if (!bright_head) a = a * row / n;
        centre_alpha[row] = static_cast<uint8_t>(a);
    }
    float out_pos[ENEDMG_RIBBON_VERTICES][4];
    uint8_t out_col[ENEDMG_RIBBON_VERTICES][4];
    int count = 0;
    for (int strip = 0; strip < 2; ++strip) {
        // Vertex i of the strip: row i / 2, the centre on odd i in strip A
        // and even i in strip B.
        auto is_centre = [&](int i) { return (i % 2) == (strip == 0 ? 1 : 0); };
        auto column = [&](int i) { return is_centre(i) ? 1 : (strip == 0 ? 0 : 2); };
        // Neighbouring triangles share two vertices, so ten rows make 18 triangles a strip and 108
        // vertices for both. The count test keeps room for three more entries in the output
        // arrays.
        for (int i = 0; i + 2 < 2 * rows && count + 3 <= ENEDMG_RIBBON_VERTICES; ++i) {
            // A triangle with one unseen corner is dropped whole, not clipped.
            if (!seen[i / 2][column(i)] || !seen[(i + 1) / 2][column(i + 1)] || !seen[(i + 2) / 2][column(i + 2)])
                continue;
            for (int v = i; v < i + 3; ++v) {
                const int row = v / 2;
                std::memcpy(out_pos[count], points[3 * row + column(v)], sizeof out_pos[count]);
                uint8_t* col = out_col[count];
                if (is_centre(v)) {
                    col[0] = uint8_t(r1), col[1] = uint8_t(g1), col[2] = uint8_t(b1), col[3] = centre_alpha[row];
                } else {
                    // Alpha 0 at the edge against the centre's own alpha makes the shading fade
                    // the ribbon out sideways.
                    col[0] = uint8_t(r2), col[1] = uint8_t(g2), col[2] = uint8_t(b2), col[3] = 0;
                }
                ++count;
            }
        }
    }
    const GS_REG_SET regs[] = {{0x48, GS_REG_ALPHA_1},
                               {0x161, GS_REG_TEX1_1},
                               {0, GS_REG_CLAMP_1},
                               {0x50003, GS_REG_TEST_1},
                               {0x10A000118ull, GS_REG_ZBUF_1}};
    SetGsRegsCached(regs, 5, 1);
    if (count > 0) Vantor_Graph3dDrawGouraudTriangles(out_pos, out_col, count);
}
