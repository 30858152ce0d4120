// The rule book of the camera upgrade pages: which stats the current
// character can raise, their levels and the base pips the pages add to
// them, what the next level costs in points and the call that raises a stat.
// No state of its own: the levels live in the player records and in the lens
// work. Game thread only.
#pragma once

#include <cstdint>

struct LENS_WRK;

// Rows: an id, then for characters 0, 1 and 2 the cost of raising a level
// from 0, 1 and 2. Ids 0-8 price the lens levels, 2000-2004 the basic stats.
constexpr int UP_COST_ROWS = 14;
extern const int32_t up_cost_tbl[UP_COST_ROWS][10];
// Pips shown before any purchase, by kind x 3 + character.
extern const int32_t cam_lv_base[15];

// Kinds of the basic page: 0 charge maximum, 1 finder circle, 2 range,
// 3 and 4 the character's special stats.
constexpr int CAM_LV_KIND_NUM = 5;
constexpr int CAM_LV_MAX = 3;

// The kind shown on a row 0-4 of the basic page for the current character,
// -1 when the row is absent.
int CamLvGetKind(int row);
// The special picture kind (0-3) of row 3, or of row 4 for any other row;
// -1 when that special is not owned.
int CamLvGetSpKind(int row);
// How many special rows the character adds for row 3 / row 4 (0 or 1); -1
// for a character outside 0-2.
int CamLvSpGetEquip(int row);
// The current level 0-3 of a kind; -1 for a special kind the character
// lacks; 0 for a kind outside 0-4.
int CamLvGet(int kind);
// One level up, at most to 3; nothing for a kind the character lacks.
void CamLvUp(int kind);
int CamLvGetBase(int kind);
// Points to raise the row `id` from `level`: 0 for a negative level, a
// level past 2 or a character outside 0-2; -1 for an unknown id.
int UpCostGet(int character, int id, int level);
// The same for the basic page's kinds (kinds 1-4 rows 2001-2004, any other
// kind row 2000).
int CamLvGetCost(int character, int kind, int level);
LENS_WRK* MenuCamGetLensWrk();
