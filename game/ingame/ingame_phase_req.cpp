// Phase requests by priority: of two requests in one frame the one earlier
// in the list wins; an unlisted phase yields to any listed one.
#include "game/ingame/ingame.h"
#include "game/system/gphase.h"

namespace {

const int16_t gphase_req_priority[] = {
    11,  // Phase11
    10,  // GameOver
    31,  // Story_Mission_St
    50,  // Story_Mission_End
    39,  // Story_SceneMovie
    67,  // Story_Movie
    66,  // Story_Scene
    49,  // Story_Puzzle
    35,  // Story_NightChange
    48,  // Story_CandleMono
    38,  // Story_Develop
    62,  // StoryMenu_File
    44,  // Story_Pause
    37,  // Story_Menu
    58,  // StoryMenu_Map
    34,  // Story_Door_Open
    41,  // Story_SaveGame
    32,  // Story_Normal
};

}  // namespace

int16_t GPhaseCtrlRequest(int16_t phase, int link) {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    const int16_t pending = ctrl->request;
    int16_t winner = phase;
    if (pending != -1) {
        for (int16_t p : gphase_req_priority) {
            if (p == phase) break;
            if (p == pending) {
                winner = pending;
                break;
            }
        }
    }
    ctrl->SetNext(winner, int16_t(link));
    return winner;
}
