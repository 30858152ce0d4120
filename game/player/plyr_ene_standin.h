// Stand-ins for what the ghosts use of the player until those parts are
// built: the model texture-effect controller. Each keeps the name and
// signature of the real call and does the least its callers need; the units
// that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

class CharModel;
struct PLYR_GAUGE;
struct PLYR_WRK;

// A model texture-effect controller, constructed with no effect.
class PLYR_MDL_FX {
public:
    // Starts a flash effect unless one of kinds 1-4 runs and kind is 1-4.
    void Req(int a, int b, int c, int value, int kind);
    void Main(CharModel* model, float step);
    int kind = 0;
    int value = 0;
};

// The ghosts' time factor under the slow-motion gauge (here: the state's
// value, 1.0 unless set).
float PlyrGaugeDmgRate(PLYR_GAUGE* gauge);
// Plays a sound of the character's bank (counted below).
void PlyrSePlay(PLYR_WRK* P, int sound, int volume, int pitch);

// The attack side of the player: the ladder test (mode 5 or action bit 25),
// modes, the stance cancel, the ghost wait, the hit, the player's motion,
// the damage camera, the direction of a relative yaw (type 2: 0 ahead, 1
// behind) and the character's texture effect (one, kept below).
int PlyrIsMode5Or2000000();
int PlyrSetMode(int mode, PLYR_WRK* P);
void PlyrMode10Cancel(PLYR_WRK* P);
void PlyrSetEneWait(PLYR_WRK* P, int frames);
void PlyrHitDamage();
void SetPlyrAnime(int motion, int blend, int a, int b, int c, float t);
void PlyrDamageCameraReq(struct ENE_WRK* wrk);
int ConvertRot2Dir(float angle, int type);
PLYR_MDL_FX* PlyrGetMdlFx(PLYR_WRK* P);

// Sight and state the ghost update reads: whether a point is in the
// camera's view (the state's flag), whether the player is held (by a ghost),
// the view-distance rate (the state's value) and the glow choice value.
int IsPosInView(const float* pos);
int PlyrIsHeldBy(const struct ENE_WRK* wrk);
float PlyrViewDistRate2(float near, float far, float half_angle, const float* pos);
int PlyrGet348();

namespace PlyrEneStandin {
struct State {
    float dmgRate = 1.0f;
    int sePlays = 0;
    int lastSe = -1;
    int hits = 0;
    int anime = -1;
    int damageCameras = 0;
    PLYR_MDL_FX fx;
    int inView = 1;
    float viewRate = 0.5f;
    int get348 = 0;
};
State& Get();
}  // namespace PlyrEneStandin
