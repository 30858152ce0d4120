// The three playable characters' works, the current character, the mode
// rule, start-up, reset and load-restore of the records, and the player
// frame that runs the current character once per play frame.
#pragma once

#include <cstdint>

#include "game/outgame/option.h"
#include "game/player/plyr_wrk.h"

constexpr int PLYR_WRK_NUM = 3;
constexpr int PLYR_WRK_SAVE_SIZE = PLYR_WRK_NUM * int(sizeof(PLYR_WRK));

// The three characters' works, by character number.
extern PLYR_WRK plyr_wrk[PLYR_WRK_NUM];

void PlyrWrkInitAll();
// PlyrWrkInitAll keeping each character's camera levels, costume and
// accessory switch.
void PlyrWrkInitKeepEquip();
void PlyrSetHpByDifficulty(int difficulty);
void PlyrModeInit();
// After a load: the current pointer from the saved number, pointers
// cleared, no animation, move requests cleared.
void PlyrLoadRestore();
int PlyrWrkSaveGet(void** out);

// Record n (0-2), none otherwise.
PLYR_WRK* GetPlyrWrk(int n);
// ingame_wrk.plyr, or null when no character is current.
PLYR_WRK* PlyrGetCurWrk();
int PlyrGetCurNo();
// Makes character n current (n above 2 is ignored).
void PlyrSetCurrent(int n);
// The room the player is in.
int GetPlyrAreaNo();
// Stores mode in wrk (null: the current record), the old mode in
// mode_prev; death is left only for mode 0. Returns the old mode.
int PlyrSetMode(int mode, PLYR_WRK* wrk);

// One player frame; 1 when a photograph was taken.
int PlayerMain();
void PlyrClear234();

void PlyrBattleCheck();
void NearEneInfo(PLYR_WRK* wrk);
void PlyrStatusCtrl();
void PlyrMapCamCheck();
// 0 none, 1 a press or a partial stick, 2 a full stick.
int PlyrGetMashInput();
int PlyrMashStep();
void PlyrMapPosUpdate();

// Small accessors of the current record.
int PlyrIsBattle();
int PlyrGet348();
int PlyrStatusIs(int s);
void PlyrSetPos(const float* p);
void PlyrSetRot(const float* r);
void PlyrSet264(float r);
void PlyrSet338();
void PlyrClear108();
PLYR_WRK* PlyrSetB260Mode2();
int PlyrIsMode233Over6();
int PlyrIsMode5Or2000000();
int PlyrHasMove320();
uint32_t PlyrGetDrawSkipFlags();

// The options record the player reads, fetched once.
OPTION_WRK* PlyrOpt();

// The current pointer from the current-character byte; a byte above 2 is
// logged and taken as 0.
void PlyrCurWrkMend();
// Around writing a save: the pointer fields of the three records are
// cleared for the block and put back after.
void PlyrWrkSavePrepare();
void PlyrWrkSaveFinish();
