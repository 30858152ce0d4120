#include "game/ingame/ingame_screens_standin.h"

#include "game/system/gphase.h"

int init_Story_Movie() { return 1; }

int one_Story_Movie() {
    GetGPhaseCtrl()->SetNext(GetGPhaseTree()->GetParent(67), 0);
    return 1;
}

int end_Story_Movie() { return 1; }

