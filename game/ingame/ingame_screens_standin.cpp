#include "game/ingame/ingame_screens_standin.h"

#include "game/game_standin_log.h"
#include "game/ingame/ev_macro.h"
#include "game/system/gphase.h"

int init_Story_Movie() { return 1; }

int one_Story_Movie() {
    GetGPhaseCtrl()->SetNext(GetGPhaseTree()->GetParent(67), 0);
    return 1;
}

int end_Story_Movie() { return 1; }


// The event sounds. Stand-in: logs the call.
void EvSoundPause() { StandinLog("EvSoundPause"); }
void EvSoundRestart() { StandinLog("EvSoundRestart"); }
