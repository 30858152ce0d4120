// What the ghost interpreter and its jobs call beyond the sources the
// ene_alg_fuzz target compiles: console memory holding the file, the file
// size, the ghost slots and records, the motions, routes, sounds and player
// answers. Each answers plainly; random values come from the input.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_anime.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_frame.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_eff.h"
#include "game/enemy/fly_ctrl.h"
#include "game/enemy/ene_sight.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_mot_scr.h"
#include "game/enemy/ene_route.h"
#include "game/enemy/ene_slot.h"
#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/effect/effect_geom.h"
#include "game/ingame/ingame.h"
#include "game/player/player.h"
#include "game/enemy/ene_attack.h"
#include "game/enemy/ene_react.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/tattoo_event.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapCtrl.h"
#include "game/map/map_camera.h"
#include "game/map/map_camera_approach.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_move.h"
#include "game/player/unit_ctl.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_gauge.h"
#include "game/player/candle_ctrl.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/sys_wrk.h"
#include "game/enemy/ene_snd.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_rand.h"

// Stands in for the services around the ghost interpreter, so a run depends on the input alone.
// EneAlgFuzzSet comes first: it installs the file image and restarts the random stream.
// EneAlgFuzzGhosts then fills six slots. During the frames the functions below answer from those
// slots, from one player record, from fixed values or from Vantor_Rand, which draws on the same
// bytes that serve as the file.
ENE_WRK ene_wrk[ENE_WRK_MAX];

namespace {
alignas(16) uint8_t g_file[ENE_ALG_MAX];
int g_size = 0;
const uint8_t* g_in = nullptr;
size_t g_in_size = 0, g_at = 0;
uint8_t g_records[ENE_WRK_MAX][ENE_DAT_SIZE];
ENE_ALG_ACT g_act{-1.5707964f, 14, 0, 0x1B7B000D};
}  // namespace

void EneAlgFuzzSet(const uint8_t* data, size_t size) {
    std::memset(g_file, 0, sizeof g_file);
    std::memcpy(g_file, data, size);
    // The reported size is rounded up to a multiple of 16, so 17 bytes report 32. The memset above
    // makes the added bytes read as zero.
    g_size = static_cast<int>((size + 15) & ~size_t{15});
    // The pointer is kept, not the bytes, so the input must stay alive until the last frame has
    // run.
    g_in = data, g_in_size = size, g_at = 0;
}

void EneAlgFuzzGhosts(const uint8_t* data, size_t size) {
    std::memset(ene_wrk, 0, sizeof ene_wrk);
    for (int i = 0; i < 6; ++i) {
        uint8_t* r = g_records[i];
        std::memset(r, 0xFF, ENE_DAT_SIZE);
        // The type is a 16-bit value with its low byte first. It stays within 0 to 3, and an input
        // too short to have byte i gives type 0.
        r[ENE_DAT_TYPE] = static_cast<uint8_t>(size > size_t(i) ? data[i] % 4 : 0), r[ENE_DAT_TYPE + 1] = 0;
        for (int l = 0; l < ENE_LINK_NUM; ++l) r[ENE_DAT_LINK + 2 * l] = static_cast<uint8_t>(l), r[ENE_DAT_LINK + 2 * l + 1] = 0;
        ENE_WRK& w = ene_wrk[i];
        // Kind and id together name one slot: slot 4 becomes kind 1, id 1.
        w.kind = static_cast<uint8_t>(i % 3);
        w.id = static_cast<uint16_t>(i / 3);
        // One record serves both as the common one and as the kind's own. The pointer among dat
        // and dat2 that is not set stays zero from the memset.
        w.cmn = r;
        (w.kind == 2 ? w.dat2 : w.dat) = r;
        // Any value but 0 marks the slot as used; with 0, SearchEneWrkNo and the frame loop would
        // both pass over it.
        w.state = 3;
        // hp_max stays 0 here, so EneHpRateCeil answers 0 until something sets it.
        w.hp = 100;
        w.frame_step = 1.0f;
        w.alg.slot_no = static_cast<uint8_t>(i);
    }
}

extern "C" {
// Only the exact base address leads to the file image. Any other value is taken as a host pointer
// already and comes back unchanged.
char* Vantor_GetHostPointer(uint64_t a) {
    return a == ENE_ALG_ADDR ? reinterpret_cast<char*>(g_file) : reinterpret_cast<char*>(a);
}
int Vantor_LogPrintf(const char*, ...) { return 0; }
// Joins four input bytes, the first one highest, and clears the top bit: FF 00 00 01 gives
// 0x7F000001. The position wraps, so a 3-byte input is read as bytes 0, 1, 2, 0 and the next call
// starts at byte 1. Empty input gives 0.
uint32_t Vantor_Rand(void) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && g_in_size > 0; ++i) v = v << 8 | g_in[g_at++ % g_in_size];
    return v & 0x7FFFFFFFu;
}
}

// An empty input counts as a missing file, like every other file number.
int GetFileSize(int n) { return n == ENE_ALG_FILE && g_size > 0 ? g_size : -1; }
// Scales the 31-bit value to 0 through n for a positive n. The divisor is the largest float below
// 2^31, so the topmost values reach n itself. With n = 10, 0x40000000 gives 5.
int GetRandValIByF(int n) { return static_cast<int>(static_cast<float>(Vantor_Rand()) * n / 2147483520.0f); }
bool GetPALMode() { return false; }
float GetFrameTimeScale() { return 1.0f; }

int SearchEneWrkNo(uint8_t kind, short id) {
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        // The state test matters because an unused, zeroed slot would otherwise match kind 0, id
        // 0. The cast lets a negative id match its stored form: -1 is compared as 65535.
        if (ene_wrk[i].state != 0 && ene_wrk[i].kind == kind && ene_wrk[i].id == static_cast<uint16_t>(id)) return i;
    }
    return -1;
}
ENE_WRK* EneGetWrk(uint8_t kind, short id) {
    const int s = SearchEneWrkNo(kind, id);
    return s < 0 ? nullptr : &ene_wrk[s];
}
int EneLoadStart(uint8_t, short) { return 0; }
RAND_GHOST_INFO* RandGhostInfoOf(ENE_WRK* wrk) { return &wrk->rg_info; }
void RandGhostInfoCopy(RAND_GHOST_INFO*, const RAND_GHOST_INFO*) {}
int EneMotScrAttrGet(ENE_WRK*, uint16_t, uint16_t) { return 2; }
float PlyrGaugeDmgRate(PLYR_GAUGE*) { return 1.0f; }
PLYR_GAUGE* GetAlbumSaveDisp() { return nullptr; }
int EneGetAnimeLength(ENE_WRK*) { return 40; }
// The motions carry no root move here.
void EneRootMoveGet(const ENE_WRK*, float* out) {
    for (int i = 0; i < 4; ++i) out[i] = 0.0f;
}
// Only the number and variant are kept, so a job can read back what it asked for.
void EneAnimeSet(ENE_WRK* wrk, uint8_t anime, uint8_t, uint8_t var, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {
    wrk->anime_no = anime, wrk->anime_var = var;
}
uint32_t EneAlgGetCur(ENE_WRK*) { return 0x1000; }
const ENE_ALG_ACT* EneAlgActGet(int index) { return index == 0 ? &g_act : nullptr; }
void EneAlgNext(ENE_WRK*) {}
int SndSePlay(uint32_t, int, int, int, SND_3D_SET*, int) { return 1; }

// The appearance jobs' neighbours.
INGAME_WRK ingame_wrk;
int EneAttackReq(ENE_WRK*, uint16_t, uint8_t grab) { return grab & 1; }
void EneFlagReq(uint8_t, uint8_t) {}
void EneSePlay(ENE_WRK*, int) {}
void EneSePlayRand(ENE_WRK*, const uint8_t*) {}
void EneFlyActByKind(ENE_WRK*, uint8_t) {}
void EraseEneFlyWork(ENE_WRK*) {}
void EneMdlCtrlSet(ENE_WRK*, uint8_t, float, float) {}
void TattooScrEffectRestore() {}
void PlyrGaugeSlowEnd(PLYR_GAUGE*) {}
void LockTblInc(int) {}
void LockTblDec(int) {}
void PlyrTurnFlagClear() {}
float* gra3dcamGetPosition() {
    static float pos[4] = {0, -10, 0, 1};
    return pos;
}
void UnitGetTrgtRot(const float*, const float*, float* rot_out, int) { rot_out[0] = rot_out[1] = rot_out[2] = 0; }
void MapCamSetFinCamera(float*, float*) {}
void PlyrFinderModeCancel() {}
void SetPlyrAnime(int, int, int, int, int, float) {}
void ReqFinderInOverRap(uint16_t) {}
void TegataFadeIn(int) {}
void FinderViewTurnToEne(int, int) {}
int PhotoModeSePlay(int, int, int) { return -1; }

// The movement jobs' geometry: a player at a fixed point, plain trigonometry.
namespace {
PLYR_WRK g_plyr{};
}  // namespace
// Sets z again on each call, while other fields keep what the jobs wrote. A ghost still at the
// origin thus has the player 100 units away, at bearing 0.
PLYR_WRK* PlyrGetCurWrk() {
    g_plyr.pos[2] = 100.0f;
    return &g_plyr;
}
void PlyrGetJointPos(int, float* out, const float*) { out[0] = out[1] = out[2] = 0.0f; }
// Wraps the angle in place to about -pi to pi and also returns it: 4.0 becomes about -2.283.
float RotLimitChk(float* a) {
    // The remainder of an infinity is NaN, which would spread through later angles.
    if (!std::isfinite(*a)) *a = 0.0f;
    *a = std::remainder(*a, 6.2831853f);
    return *a;
}
void RotVectorX(float, float* out, const float* v) { std::memcpy(out, v, 16); }
// Turns about the y axis in the sense GetTrgtRotY measures: (0, 0, 1) turned by pi/2 becomes (1,
// 0, 0). x and z are read before anything is written, so out may be v.
void RotVectorY(float a, float* out, const float* v) {
    const float c = std::cos(a), s = std::sin(a), x = v[0], z = v[2];
    out[0] = c * x + s * z, out[1] = v[1], out[2] = c * z - s * x, out[3] = v[3];
}
// Only the y angle is applied; the x and z angles are ignored.
void RotVectorZXY(float* out, const float* v, const float* r) { RotVectorY(r[1], out, v); }
float GetLength2D(float a, float b) { return std::sqrt(a * a + b * b); }
// Distance in the x-z plane, height ignored: from (0, 0, 0) to (3, 9, 4) it is 5, where
// Get2PDist3D gives about 10.3.
float Get2PLength(const float* a, const float* b) { return GetLength2D(a[0] - b[0], a[2] - b[2]); }
float Get2PDist3D(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
// The angle counts from +z towards +x, hence x as the first argument. Coinciding points give 0.
float GetTrgtRotY(const float* pos, const float* target) { return std::atan2(target[0] - pos[0], target[2] - pos[2]); }
void EneTurnReq(ENE_WRK*, uint8_t) {}
void EneAlgNearest(ENE_WRK*) {}
void SndSePlayStd(uint32_t) {}
float EneGetMotionYaw(ENE_WRK*) { return 0.0f; }

// The branch jobs' neighbours: the player stands where the movement jobs put
// it, joints at the ghost's position; the candle, the tattoo event and the
// wall test answer from the input.
int EneHpRateCeil(const ENE_WRK* wrk) { return wrk->hp_max == 0 ? 0 : (wrk->hp + wrk->hp_max - 1) / wrk->hp_max; }
void MapCamCutFinCamera() {}
void EndPlyrApproachCameraCtrl() {}
int PlyrIsHeldBy(const ENE_WRK* ghost) { return ghost != nullptr && g_plyr.hold_ene == ghost->alg.slot_no; }
int PlyrStatusIs(int s) { return g_plyr.status == s; }
IEventGraph2D::~IEventGraph2D() = default;
int IEventGraph2D::TexSend(int) { return 0; }
// Written as a negated comparison so that a NaN power also counts as out.
int CandleControl::IsOut() const { return enabled != 0 && lit != 0 && !(power > 0.0f); }
// Each call draws a new power from 0 to 4, so a draw divisible by 5 makes IsOut true. Two calls in
// one frame may disagree.
CandleControl* GetCandleControl() {
    static CandleControl candle{};
    candle.enabled = candle.lit = 1;
    candle.power = static_cast<float>(Vantor_Rand() % 5);
    return &candle;
}
int TattooEvIsLate() { return static_cast<int>(Vantor_Rand() & 1); }
int TattooEvIsIdle() { return static_cast<int>(Vantor_Rand() & 1); }
void EneIdFlgSet(uint8_t, unsigned short, unsigned short) {}
// The angle is ignored and the limit is exclusive: at distance 100 a range of 100 fails.
bool EneViewPlyrCheck(float range, float, ENE_WRK* wrk) { return Get2PLength(wrk->pos, g_plyr.pos) < range; }
int PlyrLineHitCheck(const float*) { return static_cast<int>(Vantor_Rand() & 1); }
int MapAreaHitLineCheck(const float*, const float*, int) { return 0; }
int GetPlyrAreaNo() { return 0; }
void EneGetJointPos(ENE_WRK* wrk, int, float* out, const float*) { std::memcpy(out, wrk->pos, 16); }
float EneGetJointRot(ENE_WRK*, int, int) { return 0.0f; }
// The difference must be wrapped before the comparison: bearing 3.1 against rot -3.1 differs by
// 6.2, which wraps to about -0.083 and lies within a range of 0.1.
int RotRngChk(const float* pos, const float* target, float rot, float range) {
    float d = GetTrgtRotY(pos, target) - rot;
    return std::fabs(RotLimitChk(&d)) <= range ? 1 : 0;
}
void GetMidPos(float* out, const float* a, const float* b) {
    for (int k = 0; k < 3; ++k) out[k] = (a[k] + b[k]) * 0.5f;
    out[3] = 1.0f;
}

// The effect jobs' neighbours: filters, fades, lanterns, the tattoo event
// and the object effects answer nothing.
void CallNega2(int, int, int) {}
void EffLanternCut(int) {}
void FadeInReq(uint8_t, uint8_t, uint8_t, uint32_t) {}
void FadeOutReq(uint8_t, uint8_t, uint8_t, uint32_t) {}
void TattooEvStart(ENE_WRK*) {}
void TattooEvResume() {}
void EneObjEffSetRate(ENE_WRK*, float) {}
// Compares the x extents alone and expects x0 <= x1 in both lines. Touching counts: 0 to 2 meets 2
// to 5, but not 3 to 5.
int LineIntersect(const LINE_T* a, const LINE_T* b) { return a->x0 <= b->x1 && b->x0 <= a->x1 ? 1 : 0; }
