/*
 * Turns a character number and an upgrade level into a value from the constant tables. Chr settles
 * the character first, then Own picks either the level asked for or the one kept in that
 * character's record, and Lv keeps the result inside the table. The records in plyr_wrk are the
 * shared state: the level-up calls write them, and later lookups with level 255 read the new
 * value.
 */
#include "game/player/plyr_param.h"

#include <algorithm>

#include "game/ingame/ingame_wrk.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"
#include "vantor/vantor_log.h"

const PLYR_PARAM plyr_param[PLYR_PARAM_CHARS] = {{1.0f, 0.7f, 1.0f}, {0.85f, 1.0f, 1.0f}, {0.92f, 0.5f, 1.0f}};
const int32_t plyr_charge_max[PLYR_PARAM_CHARS][4] = {{4, 6, 8, 10}, {5, 7, 9, 11}, {1, 1, 1, 1}};
const float plyr_shot_range[PLYR_PARAM_CHARS][4] = {{80, 90, 100, 120}, {90, 110, 130, 140}, {70, 80, 90, 100}};
const int32_t plyr_charge_speed[PLYR_PARAM_CHARS][4] = {{35, 40, 45, 50}, {60, 70, 80, 90}, {50, 70, 90, 110}};
const float plyr_finder_scale[PLYR_PARAM_CHARS][4] = {
    {0.8f, 0.87f, 0.94f, 1.0f}, {0.65f, 0.7f, 0.75f, 0.8f}, {0.7f, 0.77f, 0.84f, 0.9f}};
const int32_t plyr_charge_speed_equip[4] = {40, 50, 60, 70};
const float plyr_charge_step_rate[PLYR_PARAM_CHARS][5] = {
    {1.9f, 1.7f, 1.5f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
const int32_t plyr_charge_drain[PLYR_PARAM_CHARS] = {5, 0, 10};
const int32_t plyr_hp_max[PLYR_PARAM_CHARS][4] = {
    {20000, 9500, 6500, 4000}, {15000, 7500, 5000, 3500}, {30000, 13000, 8500, 6000}};

namespace {

constexpr int kEquipHoldSpeed = 6;

// 255 is resolved before the range test, so a current character outside 0-2 also falls back to 0
// and is logged.
int Chr(int ch) {
    if (ch == 255) ch = PlyrGetCurNo();
    if (ch >= 0 && ch < PLYR_PARAM_CHARS) return ch;
    Vantor_LogPrintf("<<warning>> player: camera parameters of character %d read as character 0\n", ch);
    return 0;
}

// A table index 0..3: a stored level above 3 is read as 3.
int Lv(int level) {
    if (level >= 0 && level <= PLYR_CAM_LV_MAX) return level;
    Vantor_LogPrintf("<<warning>> player: camera level %d read as %d\n", level, level < 0 ? 0 : PLYR_CAM_LV_MAX);
    return level < 0 ? 0 : PLYR_CAM_LV_MAX;
}

// Needs ch already passed through Chr, since it indexes plyr_wrk directly. 255 must be tested
// before Lv, which would otherwise turn it into level 3.
int Own(int ch, int level, uint8_t PLYR_WRK::*field) { return Lv(level == 255 ? plyr_wrk[ch].*field : level); }

// Unlike Chr, an unknown character is ignored, so a bad number cannot upgrade character 0. A
// stored 7 becomes min(8, 3) = 3.
void Up(int ch, uint8_t PLYR_WRK::*field) {
    if (ch == 255) ch = PlyrGetCurNo();
    if (ch < 0 || ch >= PLYR_PARAM_CHARS) return;
    uint8_t& lv = plyr_wrk[ch].*field;
    lv = uint8_t(std::min(int(lv) + 1, PLYR_CAM_LV_MAX));
}

}  // namespace

float PlyrGetEneWinRate() { return plyr_param[Chr(255)].ene_win_rate; }
float PlyrGetChargeScale() { return plyr_param[Chr(255)].charge_scale; }
float PlyrGetShotRate() { return plyr_param[Chr(255)].shot_rate; }
int PlyrGetChargeDrain() { return plyr_charge_drain[Chr(255)]; }
float PlyrGetChargeStepRate(int fifth) { return plyr_charge_step_rate[Chr(255)][std::clamp(fifth, 0, 4)]; }

int PlyrGetChargeMax(int ch, int level) {
    ch = Chr(ch);
    return plyr_charge_max[ch][Own(ch, level, &PLYR_WRK::cam_lv_charge)];
}

float PlyrGetShotRange(int ch, int level) {
    ch = Chr(ch);
    return plyr_shot_range[ch][Own(ch, level, &PLYR_WRK::cam_lv_range)];
}

int PlyrGetChargeSpeed(int ch, int level) {
    ch = Chr(ch);
    // Reads the range level, so one range upgrade raises both shot range and charge speed: for
    // character 0, level 0 to 1 gives 80 to 90 and 35 to 40.
    return plyr_charge_speed[ch][Own(ch, level, &PLYR_WRK::cam_lv_range)];
}

float PlyrGetFinderScale(int ch, int level) {
    ch = Chr(ch);
    return plyr_finder_scale[ch][Own(ch, level, &PLYR_WRK::cam_lv_finder)];
}

// Character 0 at finder level 0 gets 125 x 0.8 = 100.
float PlyrGetFinderRadius(int ch, int level) { return 125.0f * PlyrGetFinderScale(ch, level); }

int PlyrGetChargeSpeedEquip(int level) {
    return plyr_charge_speed_equip[Lv(level == 255 ? PlyrGetEquipLv(kEquipHoldSpeed) : level)];
}

int PlyrGetCamLvCharge(int ch) { return Lv(plyr_wrk[Chr(ch)].cam_lv_charge); }
int PlyrGetCamLvRange(int ch) { return Lv(plyr_wrk[Chr(ch)].cam_lv_range); }
int PlyrGetCamLvFinder(int ch) { return Lv(plyr_wrk[Chr(ch)].cam_lv_finder); }
void PlyrCamLvChargeUp(int ch) { Up(ch, &PLYR_WRK::cam_lv_charge); }
void PlyrCamLvRangeUp(int ch) { Up(ch, &PLYR_WRK::cam_lv_range); }
void PlyrCamLvFinderUp(int ch) { Up(ch, &PLYR_WRK::cam_lv_finder); }

int PlyrMdlGetHpMax(int ch, int difficulty) {
    // Resolved before the clamp, which would otherwise read 255 as difficulty 3.
    if (difficulty == 255) difficulty = IngameWrkGetDifficulty(title_start_flg.start_mode);
    return plyr_hp_max[Chr(ch)][std::clamp(difficulty, 0, 3)];
}
