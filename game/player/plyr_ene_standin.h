// Stand-ins for what the ghosts call of the player's damage, holds and sight
// until those parts are built. Each keeps the name and signature of the real
// call and does the least its callers need; the units that own them replace
// this file (both together fail the link).
#pragma once

struct PLYR_WRK;
struct ENE_WRK;

// Plays a sound of the character's bank (counted below).
void PlyrSePlay(PLYR_WRK* P, int sound, int volume, int pitch);

// The attack side of the player: the stance cancel, the ghost wait, the hit
// (counted below) and the damage camera (counted below).
void PlyrMode10Cancel(PLYR_WRK* P);
void PlyrSetEneWait(PLYR_WRK* P, int frames);
void PlyrHitDamage();
void PlyrDamageCameraReq(ENE_WRK* wrk);

// Whether the player is held (by that ghost) and the view-distance rate (the
// state's value).
int PlyrIsHeldBy(const ENE_WRK* wrk);
float PlyrViewDistRate2(float near, float far, float half_angle, const float* pos);

namespace PlyrEneStandin {
struct State {
    int sePlays = 0;
    int lastSe = -1;
    int hits = 0;
    int damageCameras = 0;
    float viewRate = 0.5f;
};
State& Get();
}  // namespace PlyrEneStandin
