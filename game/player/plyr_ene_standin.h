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

namespace PlyrEneStandin {
struct State {
    float dmgRate = 1.0f;
    int sePlays = 0;
    int lastSe = -1;
};
State& Get();
}  // namespace PlyrEneStandin
