// Phase 69, the card save.
#include "game/ingame/story_save_mc.h"

#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/story_mc_fade.h"
#include "game/outgame/outgame_bg.h"
#include "game/outgame/save_scr.h"
#include "game/system/gphase.h"
#include "game/system/mc_game.h"

namespace {

// Runs the card save screen. The init function stops the play clock and does the fade out,
// one_Story_SaveGame_Mc takes the screen through loading, entry, the save machine and leaving,
// then asks for the phase it came from, and the end function does the fade in and restores the
// clock. save_mc_fade is set once in init and tells the later steps whether to fade.
constexpr int kSaveMcMusic = 4015;
constexpr int kSaveMcFadeFrames = 10;

int save_mc_step = 0;
int save_mc_fade = 0;
int save_mc_play_stop = 0;
int save_mc_from = -1;

// The start menu's save pages keep the background's cover up.
bool KeepsCover() { return save_mc_from == 115 || save_mc_from == 110; }

}  // namespace

int init_Story_SaveGame_Mc() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        IngameSaveInit();
        save_mc_fade = OutgameBgObjIsUsed() ? 1 : 0;
        // The earlier stop state is kept, so a clock that was already stopped stays stopped after
        // the save.
        save_mc_play_stop = PlayTimeGetStop();
        PlayTimeSetStop(1);
        save_mc_from = GetGPhaseCtrl()->current;
        save_mc_step = 0;
        node->step = 1;
    }
    // Called on the first frame too and then repeated; the block above runs once because it moves
    // step to 1.
    return StoryMcFadeOutStep(save_mc_fade, node);
}

int one_Story_SaveGame_Mc() {
    // The layouts first: the slot screen's message window, which the card
    // machine waits on before it takes a key.
    LayoutAnimMain();
    switch (save_mc_step) {
        case 0:
            McSaveGameInit();
            SaveScrCreate();
            save_mc_step = 2;
            break;
        case 2:
            if (!SaveScrIsLoaded()) break;
            OutgameBgmPlay(kSaveMcMusic);
            save_mc_step = 3;
            // With a fade the screen enters on the next frame; without one, step 3 runs at once
            // through the fallthrough.
            if (save_mc_fade != 0) {
                FadeInReq(0, 0, 0, kSaveMcFadeFrames);
                break;
            }
            [[fallthrough]];
        case 3:
            OutgameBgEnable();
            SaveScrIn();
            save_mc_step = 4;
            break;
        case 4:
            if (SaveScrIsInEnd()) save_mc_step = 5;
            break;
        case 5:
            SaveScrMain();
            // An answer of 0 means the save machine is still running.
            if (McSaveGameMain() == 0) break;
            OutgameBgmStop();
            if (!KeepsCover()) OutgameBgDisable();
            SaveScrOut();
            if (save_mc_fade != 0) FadeOutReq(0, 0, 0, kSaveMcFadeFrames);
            save_mc_step = 6;
            break;
        case 6:
            if (!SaveScrOutWait()) break;
            SaveScrRelease();
            save_mc_step = 7;
            break;
        default:
            GameDataSaveEnd();
            GPhaseCtrlRequest(static_cast<int16_t>(save_mc_from), 0);
            return 1;
    }
    return 0;
}

int end_Story_SaveGame_Mc() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        IngameSaveEnd();
        node->step = 1;
    }
    if (StoryMcFadeInStep(save_mc_fade, node) == 0) return 0;
    // Put back only when the fade step has finished, so the clock stays stopped until then.
    PlayTimeSetStop(save_mc_play_stop);
    return 1;
}
