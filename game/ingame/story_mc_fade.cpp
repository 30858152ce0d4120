// The movie pause and resume around the card phases.
#include "game/ingame/story_mc_fade.h"

#include "game/2d/fade.h"
#include "game/outgame/outgame_bg.h"
#include "game/system/gphase.h"

namespace {
constexpr int kMcFadeFrames = 10;
}  // namespace

int StoryMcFadeOutStep(int fade, GPHASE_NODE* node) {
    if (fade == 0) return 1;
    switch (node->step) {
        case 1:
            FadeOutReq(0, 0, 0, kMcFadeFrames);
            node->step = 2;
            return 0;
        case 2:
            // Zero means the fade is still running. The background object is switched only under
            // full black, so the change can't be seen.
            if (GetFadeState() == 0) return 0;
            OutgameBgObjShow();
            node->step = 3;
            return 0;
        default:
            // Step 0 would land here too and skip the fade, so the caller must set the node to 1
            // first.
            return OutgameBgObjIsShown() ? 1 : 0;
    }
}

int StoryMcFadeInStep(int fade, GPHASE_NODE* node) {
    if (fade == 0) return 1;
    switch (node->step) {
        case 1:
            if (GetFadeState() == 0) return 0;
            OutgameBgObjHide();
            node->step = 2;
            return 0;
        case 2:
            // The picture stays black until the background object is ready again.
            if (!OutgameBgObjIsReady()) return 0;
            FadeInReq(0, 0, 0, kMcFadeFrames);
            node->step = 3;
            return 0;
        default:
            return GetFadeState() != 0 ? 1 : 0;
    }
}
