// What hurts the current character: health and its display, the danger
// loop at low health, blows, touches and holds by ghosts with their escape
// windows and shake-off, the damage camera, the death sequence with revival,
// and the heartbeat and hit vibration.
#pragma once

#include <cstdint>

struct PLYR_WRK;
struct ENE_WRK;
struct HUD_HP_WRK;

// hp = v within 0..hp_max; returns hp_max and the new ratio in *rate.
int PlyrSetHp(PLYR_WRK* wrk, int v, float* rate);
int PlyrGetHp(PLYR_WRK* wrk);
int PlyrGetHpMax(PLYR_WRK* wrk);
float PlyrGetHpRate();
// Adds only below the maximum; 1 when something was added.
int PlyrAddHp(PLYR_WRK* wrk, int v);
void PlyrHpRestore();
void PlyrHpRestoreAll();
// The danger loop of the current character by its health.
void PlyrDangerSeCtrl();
void PlyrDangerSeStop(int chr);

// A sound of the current character's voice bank at wrk's position (no
// position while the camera is raised); the voice handle.
int PlyrSePlay(PLYR_WRK* wrk, int sound, int volume, int pitch);
enum : int {
    PLYR_SE_EVADE = 0,
    PLYR_SE_PAIN = 1,
    PLYR_SE_HELD = 2,
    PLYR_SE_DANGER = 3,
    PLYR_SE_DEATH = 4,
    PLYR_SE_EFFORT = 5,
};

HUD_HP_WRK* PlyrDamage(PLYR_WRK* wrk, float damage);
void PlyrHitDamage();
void PlyrDamageCtrl();
// 1 once both escape windows (one for characters 1 and 2) are over.
int PlyrHoldEscapeCheck();
void PlyrHoldShakeOff();
void PlyrEneTouchCheck();
// ene_wait = frames / the frame time scale; a null wrk is ignored.
void PlyrSetEneWait(PLYR_WRK* wrk, int frames);
int PlyrIsHeldBy(const ENE_WRK* ghost);
// The looping hold animation of a hold kind (0 outside 0..15).
int PlyrHoldLoopAnime(int hold_kind);
void PlyrDamageCameraReq(ENE_WRK* ghost);

void PlyrDeathStart(int step);
// 1 on the frame the sequence ends (game over or revival).
int PlyrDeathCtrl();
int PlyrDeathIsRevived();
// Frames counted by the death sequence.
extern int32_t plyr_death_cnt;

// Motor requests of this frame, only with the vibration option on.
void VibrateRequest1(int pad, int second);
void VibrateRequest2(int pad, int strength);
void PlyrVibCheck();
void PlyrVibCtrl(int frames);
void PlyrVibCtrlBig(int strength, int frames);
// The heartbeat state: frames of pause left, frames of pulse left, the
// pulse strength and the strength of the large vibration.
struct PLYR_VIB_STATE {
    int16_t time0;
    int16_t time1;
    uint8_t degree;
    uint8_t pow;
};
PLYR_VIB_STATE* PlyrVibState();
