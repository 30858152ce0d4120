// The camera's upgrades: the camera functions owned and switched on, and for
// each character the camera grade, the special lenses owned, the three lens
// slots, the lens levels, the spirit stones that pay for special-lens shots
// and the selected slot. Character 1 has no lenses and no stones: its
// accessors answer the neutral values and ignore writes. A character of 255
// means the current one. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct ENE_WRK;

constexpr int LENS_NUM = 9;
constexpr int LENS_FUNC_NUM = 9;
constexpr int LENS_SAVE_SIZE = 112;

// One lens of lens_dat: its stone cost, damage rate and effect value by
// level 0-3.
struct LENS_DAT {
    int32_t cost;
    float rate[4];
    float val[4];
};
static_assert(sizeof(LENS_DAT) == 36);
extern const LENS_DAT lens_dat[LENS_NUM];
extern const float lens_level_rate[4];
extern const float lens_stone_rate[8];
extern const int32_t lens_stone_max[3][4];

struct LENS_CHR {
    uint8_t grade;            // 0..3
    uint8_t have[LENS_NUM];
    uint8_t equip[3];         // lens numbers, 255 empty
    uint8_t level[LENS_NUM];  // 0..3
};
static_assert(sizeof(LENS_CHR) == 22);

struct LENS_STONE {
    int32_t charge;  // 100 a stone
    uint8_t sel;     // selected slot 0..2
    uint8_t spare[3];
};
static_assert(sizeof(LENS_STONE) == 8);

struct LENS_STONE_DISP {
    int32_t state;  // 0 none, 1 rising, 2 settling, 3 shown, 4 fading
    float value;
    float angle;    // degrees
};

struct LENS_WRK {
    int32_t backup;  // a mission backup is held
    // The saved block: 112 bytes from here.
    LENS_CHR chr[3];
    uint8_t spare0[2];
    LENS_STONE stone[3];
    uint8_t func_have[LENS_FUNC_NUM];
    uint8_t func_on[LENS_FUNC_NUM];
    uint8_t spare1[2];
    // Run-time state.
    LENS_STONE_DISP stone_disp[7];
    int32_t sel_anim;  // 0 idle, 1 backward, 2 forward
    float sel_prog;    // 0..1
    int8_t shown;      // the lens shown, -1 none
    int16_t glow, glow_step, glow_target;
    int16_t label, label_step, label_target;
    int16_t label_time;
    int32_t se_wait;
    int32_t se_pending;
    int32_t se_end;
    void* backup_buf;  // system heap, while a backup is held

    LENS_WRK();
    void Init();
    void LabelReset();

    void AddFunc(int f);
    int HaveFunc(int f);
    int GetHaveFuncNum();
    int SetFunc(int f);
    int GetFunc(int f);
    void ClearFunc(int f);

    void AddHave(int lens, int ch);
    int IsHave(int lens, int ch);
    int GetHaveNum(int ch);
    int GetLevel(int lens, int ch);
    void LevelUp(int lens, int ch);
    int GetGrade(int ch);
    void GradeUp(int ch);
    static const LENS_DAT* GetDat(int lens);

    int IsEquip(int lens, int ch);
    int SetEquip(int slot, int lens, int ch);
    int GetEquip(int slot, int ch);
    void Unequip(int slot, int ch);
    int GetSlotNum();
    int IsFinderReady();

    int GetSel(int ch);
    void SetSel(int slot, int ch);
    int GetSelEquip(int ch);
    int GetSelLevel(int ch);
    float GetSelRate();
    float GetSelVal();
    float GetRate(int lens);
    int IsSelUsable();
    int UseSel();
    void SelectCtrl(int ch);

    int GetStoneNum(int ch);
    int GetStoneFrac(int ch);
    float GetStoneFill(int i, int ch);
    int UseStone(int n, int ch);
    static float GetStoneRate(int n);
    int GetStoneMax(int grade, int ch);
    float GetLevelRate(int level);
    void AddCharge(float amount, int ch);
    void ClearCharge();
    void SeEnd();

    void HitEffectReq(ENE_WRK* ghost, int lens);
    void SaveBackup();
    void RestoreBackup();
    void* GetSaveData();
    // After a load: lens numbers above 8 (other than 255) empty their
    // slot, grades and levels above 3 become 3, a selected slot above 2
    // becomes 0; each repair is logged. The number of repairs.
    int LoadCheck();

    void Work();
    void Draw(float x, float y, int alpha);
};
static_assert(offsetof(LENS_WRK, chr) == 4 && offsetof(LENS_WRK, stone) == 72);
static_assert(offsetof(LENS_WRK, func_have) == 96 && offsetof(LENS_WRK, func_on) == 105);
static_assert(offsetof(LENS_WRK, stone_disp) == 4 + LENS_SAVE_SIZE);
