/*
 * Runs the camera upgrade page as a step sequence around one CmenuCamMain: load, wait until ready,
 * open, run until it is left, close, then request the top page. The init function builds the menu
 * and the sequence, the main one advances the sequence and draws, and the end one frees both. The
 * two pointers are shared by these functions and the steps.
 */
#include "game/menu/story_menu.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/common/step_seq.h"
#include "game/ingame/ingame.h"
#include "game/menu/menuCam.h"
#include "game/player/n_plyr_camera.h"
#include "game/system/gphase.h"

namespace story_camera {
namespace {

CmenuCamMain* story_camera_menu = nullptr;
STEP_SEQ* story_camera_seq = nullptr;

int StepLoad(STEP_SEQ*) {
    story_camera_menu->Load();
    return 1;
}

int StepOpen(STEP_SEQ*) {
    if (!story_camera_menu->IsReady()) return 0;
    story_camera_menu->Open();
    return 1;
}

int StepWait(STEP_SEQ*) { return 1; }

int StepRun(STEP_SEQ*) {
    if (story_camera_menu->Run() == 0) return 0;
    story_camera_menu->Close();
    return 1;
}

int StepClose(STEP_SEQ*) {
    // The HUD is still updated while the menu closes; the top page is requested once IsClosed
    // holds.
    story_camera_menu->UpdateHud();
    if (!story_camera_menu->IsClosed()) return 0;
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    GPhaseCtrlRequest(int16_t(MenuGetTopPhase()), 0);
    return 2;
}

const step_fn kSteps[] = {StepLoad, StepOpen, StepWait, StepRun, StepClose, nullptr};

void Release() {
    delete story_camera_menu;
    story_camera_menu = nullptr;
    delete story_camera_seq;
    story_camera_seq = nullptr;
}

}  // namespace
}  // namespace story_camera

int init_StoryMenu_Camera() {
    using namespace story_camera;
    Release();
    story_camera_menu = new CmenuCamMain();
    story_camera_seq = new STEP_SEQ();
    story_camera_seq->Add(kSteps);
    return 1;
}

int one_StoryMenu_Camera() {
    using namespace story_camera;
    LayoutAnimMain();
    const int done = story_camera_seq->Run();
    GetCmnFadeLayer()->Update();
    BpCtlMain();
    // The frame that finishes the sequence skips the draw, since the menu has closed by then.
    if (story_camera_menu != nullptr && !done) story_camera_menu->Draw();
    return done;
}

int end_StoryMenu_Camera() {
    story_camera::Release();
    PlyrCameraSetEc(0);
    PlyrCameraSetEc(1);
    return 1;
}
