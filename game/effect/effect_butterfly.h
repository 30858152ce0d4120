// Butterflies: animated models with a flickering glow and a trail of
// sparkles. Free ones wander for 450 frames and vanish; targeted ones (with
// an id from the event scripts) fly to a target point and about it until
// told to fade out. All fade out near the player.
#pragma once

#include <cstdint>

class GameMotionModel;
struct SINGLE_LINK_LIST;

struct BUTTERFLY_DISP {
    float pos[4];
    float old_pos[4];
    float trgt[4];
    float rot[4];
    float vel[4];  // targeted: world velocity; free: own frame (x side, y up/down, z forward)
    GameMotionModel* mdl;
    int32_t life;
    int32_t steer_cnt;
    float alpha;
    int32_t mode;  // 0 free, 1 targeted
    int32_t in_time;
    int32_t out_time;
    int32_t fade_cnt;
    int32_t trgt_type;
    int32_t id;
};

struct BUTTERFLY_PARTICLE {
    float pos[4];
    float vel[4];
    float acc[4];
    int32_t life;
    float alpha;
    float alpha_scale;
    float spare;
};

constexpr int BUTTERFLY_TARGET_ROWS = 5;
// Speed x 2500, turn limit, yaw and pitch ranges (degrees), fade-in and
// fade-out frames, wander factors near/middle/far, near and far limits.
extern const int32_t ButterflyTargetType[BUTTERFLY_TARGET_ROWS][12];

extern SINGLE_LINK_LIST ButterFlyDispCtrl;
extern SINGLE_LINK_LIST ButterFlyParticleCtrl;

void EffectButterflyInit();
void EffectButterflyParticleInit();
GameMotionModel* EffectButterflyReq(const float* pos);
void EffectButterflyReqTarget(int id, int type, float* start, float* target);
void EffectButterflyChangeTarget(int id, float* target);
void EffectButterflyFadeOut(int id);
void EffectButterflyAllFadeOut();
void EffectButterflyAllChangeTarget(float* target);
void EffectButterflyChangeType(int id, int type);
// The row of the target table; rows outside 0-4 give row 0.
const int32_t* EffectButterflyTargetParameterPtrGetPublic(int row);
int EffectButterflyNumGet();
void EffectButterflyAllCut();
void EffectButterflyParticleAllCut();
void EffectButterflyMain();
void EffectButterflyParticleMain();
