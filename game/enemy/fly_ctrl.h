// The flying ghost parts: small models or fire effects that ghosts send
// after the player (or towards a point beside them) along speed and turn
// curves, with a wobble; they hurt the player on contact and dissolve when
// their time runs out, their ghost goes, the player photographs them or the
// flash is released. 40 part slots serve all ghosts; a ghost reserves five
// per part kind of its record when its work is created. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/game_model.h"

struct ENE_WRK;
struct PLYR_WRK;
struct EFFECT_CONT;
struct FLY_MDL_WRK;

constexpr int FLY_WRK_MAX = 40;
constexpr int FLY_KIND_NUM = 4;
constexpr int FLY_MDL_FILE = 3820;

// Bits of FLY_MDL_WRK::flags.
enum : uint16_t {
    FLY_FLG_FLYING = 0x1,
    FLY_FLG_ERASE = 0x2,
    FLY_FLG_NO_AGE = 0x4,
    FLY_FLG_FADE = 0x8,
    FLY_FLG_RESERVED = 0x10,
    FLY_FLG_STOPPED = 0x40,
    FLY_FLG_LANDED = 0x80,
};

// Bits of FLY_DAT::attr.
enum : uint8_t {
    FLY_ATTR_NO_PHOTO = 0x1,
    FLY_ATTR_NO_PITCH = 0x2,
    FLY_ATTR_YAW_AT_ONCE = 0x4,
    FLY_ATTR_LAND = 0x8,
};

constexpr uint16_t FLY_KIND_EFFECT = 0x8000;

// One part kind (24 bytes).
struct FLY_DAT {
    uint8_t attr;
    uint8_t alpha;   // x 1/128
    uint16_t kind;   // model number, or FLY_KIND_EFFECT | 0 torch 5, 1 torch 2, 2 generic map effect
    uint16_t damage;
    uint16_t status;  // the player's status on a hit (0 none)
    uint32_t range;
    uint32_t life;
    int32_t mv_curve;   // -1 none
    int32_t wob_curve;  // -1 none
};
static_assert(sizeof(FLY_DAT) == 24);
extern const FLY_DAT fly_dat[FLY_KIND_NUM];

// Curve keys: a position on the curve and two results; distance keys are
// reals, frame keys integers.
struct FLY_KEY {
    float key;
    float r1, r2;
};
struct FLY_KEYI {
    int32_t key;
    float r1, r2;
};
// type 0 keyed by distance (FLY_KEY), 1 by frames (FLY_KEYI); wobbles are
// keyed by frames whatever their type.
struct FLY_CURVE {
    int32_t type;
    const void* keys;
    int32_t count;
};
extern const FLY_CURVE fly_mv_curve[4];
extern const FLY_CURVE fly_wob_curve[2];

// A part's model, drawn where the part flies.
class FlyModel : public GameModel {
public:
    explicit FlyModel(FLY_MDL_WRK* part) : part_(part) {}
    ~FlyModel() override = default;
    // Model file FLY_MDL_FILE + number.
    virtual int Load(int number) { return GameModel::Load(static_cast<short>(number + FLY_MDL_FILE)); }
    void GetWorldMatrix(float (*m)[4]) override;
    void DrawMdlPre() override;
    FLY_MDL_WRK* Part() const { return part_; }

private:
    FLY_MDL_WRK* part_;
};

struct FLY_MDL_WRK {
    uint16_t flags;
    ENE_WRK* ene;
    const FLY_DAT* dat;
    PLYR_WRK* plyr;
    float pos[4];
    float pos_old[4];
    float rot[4];  // pitch, yaw, roll (0)
    float tgt[4];
    float tgt_rot[4];
    int32_t life;
    int32_t turn_cnt;
    int32_t mv_cnt;
    float alpha;  // 0..1
    EFFECT_CONT* eff;
    uint32_t kind;
    int32_t mdl_step;  // 0 request, 1 loading, 2 ready
    int32_t wob_cnt;
    int32_t wob_ang;  // hundredths of a degree
    float disp_pos[4];
    float set_tgt[4];
    int32_t set_tgt_on;
    FlyModel* mdl;
};
extern FLY_MDL_WRK fly_wrk[FLY_WRK_MAX];

// How a part gets its model (tests set their own; null: FlyModel).
using FlyModelMaker = FlyModel* (*)(FLY_MDL_WRK* part);
void FlyModelMakerSet(FlyModelMaker maker);

void FlyAct(ENE_WRK* ene);
int FlyModelDataInit(FLY_MDL_WRK* part);
int EneFlyModelInitWait(ENE_WRK* ene);
void EneFlyActByKind(ENE_WRK* ene, uint8_t kind);
void EneFlyAct(ENE_WRK* ene, uint8_t kind, float* start, float* base_rot, PLYR_WRK* plyr, float* target);
void SetFlyOne(FLY_MDL_WRK* part, ENE_WRK* ene, uint8_t kind, const float* start, const float* base_rot,
               PLYR_WRK* plyr, const float* target);
void EraseEneFlyWork(ENE_WRK* ene);
void EneFlyAnmctrlRelease(ENE_WRK* ene);
void FlyRule();
// The draw-list callback; whether the part was flying.
int FlyDraw(FLY_MDL_WRK* part);
void PhotoFlyChk();
void FlyFadeAll();
int CheckEffectFly(const FLY_MDL_WRK* part);
// Looks out->key up in the keys, results into out->r1 and r2.
void FlyCurveGetI(FLY_KEYI* out, const FLY_KEYI* keys, int count);
// The same over real keys (distance curves).
void FlyCurveGetF(FLY_KEY* out, const FLY_KEY* keys, int count);
// Where parts fly at and hit the player.
const float* FlyAimPoint(const PLYR_WRK* plyr);
