// The camera's parameters per playable character: the constant tables of
// charge, shot range, finder size, reload scale and health, and the three
// upgradeable camera levels each character's record keeps. A character of
// 255 means the current one and a level of 255 that character's own level;
// other characters above 2 read as character 0, levels above 3 as 3 (both
// logged). Game thread only.
#pragma once

#include <cstdint>

constexpr int PLYR_PARAM_CHARS = 3;
constexpr int PLYR_CAM_LV_MAX = 3;
// Charge units of one charge step.
constexpr int PLYR_CHARGE_UNIT = 600;

struct PLYR_PARAM {
    float ene_win_rate;
    float charge_scale;  // the reload time's scale
    float shot_rate;
};

extern const PLYR_PARAM plyr_param[PLYR_PARAM_CHARS];
extern const int32_t plyr_charge_max[PLYR_PARAM_CHARS][4];
extern const float plyr_shot_range[PLYR_PARAM_CHARS][4];
extern const int32_t plyr_charge_speed[PLYR_PARAM_CHARS][4];
extern const float plyr_finder_scale[PLYR_PARAM_CHARS][4];
extern const int32_t plyr_charge_speed_equip[4];
extern const float plyr_charge_step_rate[PLYR_PARAM_CHARS][5];
extern const int32_t plyr_charge_drain[PLYR_PARAM_CHARS];
extern const int32_t plyr_hp_max[PLYR_PARAM_CHARS][4];

// The current character's values.
float PlyrGetEneWinRate();
float PlyrGetChargeScale();
float PlyrGetShotRate();
int PlyrGetChargeDrain();
// The step rate of a fill fifth 0-4 (clamped).
float PlyrGetChargeStepRate(int fifth);

// Steps of a full charge, by charge level.
int PlyrGetChargeMax(int ch, int level);
// By range level.
float PlyrGetShotRange(int ch, int level);
int PlyrGetChargeSpeed(int ch, int level);
// By finder level; the radius is 125 x the scale.
float PlyrGetFinderRadius(int ch, int level);
float PlyrGetFinderScale(int ch, int level);
// Units per frame of the hold charge by the level of equipment 6 (255: the
// current level).
int PlyrGetChargeSpeedEquip(int level);

int PlyrGetCamLvCharge(int ch);
int PlyrGetCamLvRange(int ch);
int PlyrGetCamLvFinder(int ch);
// One level up, capped at 3.
void PlyrCamLvChargeUp(int ch);
void PlyrCamLvRangeUp(int ch);
void PlyrCamLvFinderUp(int ch);

// The health maximum by difficulty 0-3 (255: the current game's).
int PlyrMdlGetHpMax(int ch, int difficulty);
