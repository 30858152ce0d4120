/*
 * Takes a game-system start towards the title through phase handlers whose init, one and end calls
 * return 0 to be called again next frame and nonzero when done. The root's pre and after handlers
 * open and close each frame around them. The controller check, the shared load and the logos ask
 * for their files once and poll in later frames, keeping their place in the node's step. Next
 * names the phase that follows.
 */
#include "game/system/gphase_boot.h"

#include "game/2d/BpCtl.h"
#include "game/2d/font.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/file/fileload.h"
#include "game/effect/effect_preset.h"
#include "game/graph3d/char_model.h"
#include "game/map/MarkDat.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/scene_dat.h"
#include "game/sound/ee_iop.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/subtitle.h"
#include "game/system/gamemain.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_menu_mouse.h"
#include "vantor/vantor_renderer.h"

#include <SDL3/SDL_events.h>

#include <cstdlib>

int32_t pad_check_msg = -1;

namespace {

constexpr int kLogoFile = 4655;
constexpr int kFadeLabelMessage = 10;

int s_logo_handle = -1;

int Next(int phase) {
    // The 1 goes back to Exec, which then takes the request, so a handler can ask and finish with
    // return Next(n).
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}

// The boot waits for the default sound bank while it loads; a bank refused
// (absent from the disc, or no bank slot) is not waited for: the boot goes on
// without the menu sounds.
bool DefaultBankSettled() {
    static bool logged = false;
    // Called each frame as the poll itself: -1 means still loading, -2 refused, and all but -1 let
    // the boot go on.
    const int r = SndSeBankLoad(-1);
    if (r == -2 && !logged) {
        Vantor_LogPrintf("***ERR!! default sound bank %d/%d refused: the game goes on without it\n", SND_DEFAULT_BANK,
                         SND_DEFAULT_BANK + 1);
        logged = true;
    }
    return r != -1;
}

// Without a running renderer nobody takes the host's events: the quit is
// taken here so that the process still ends when asked.
void TakeQuitWithoutRenderer() {
    SDL_Event event;
    while (Vantor_HostPollEvent(&event)) {
        if (event.type == SDL_EVENT_QUIT) std::exit(0);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Root phase 0

int init_super() { return 1; }

void pre_super() {
    // An index that BeginFrame leaves unchanged means that no frame was opened, which is how a
    // missing renderer is noticed.
    const uint64_t opened = Vantor_RendererGetFrameIndex();
    Vantor_RendererBeginFrame();
    if (Vantor_RendererGetFrameIndex() == opened) TakeQuitWithoutRenderer();
    PadFrameUpdate();
    ee_iopMain();
    PlayTimeCount();
    // Done before the child phases run, so they start from the default registers and this frame's
    // pad state.
    SetDefaultGsRegs();
}

int one_super() { return Next(1); }

void after_super() {
    SendDMAMain();
    BpCtlFrameReset();
}

int end_super() { return 1; }

// ---------------------------------------------------------------------------
// Phase 1: controller check

int PadErrMsgOpen() {
    const int slot = LayoutAnimStart(12, 0);
    LayoutMsgSet(132, 4);
    LayoutMsgSetType(2);
    LayoutMsgSetArg(2);
    SndSePlay(SND_SE_REFUSE, 100, 4096, 0, nullptr, 0);
    return slot;
}

bool PadErrMsgIsClosed(int slot) {
    if (slot < 0) return true;
    GetCmnFadeLayer()->Show(kFadeLabelMessage);
    // The change shows only in the frame it happens, so callers have to poll each frame or miss
    // the closing.
    return LayoutAnimIsStateChanged(slot) && LayoutAnimGetState(slot) == 4;
}

void PadErrMsgRelease(int) {}

int init_Boot_PadCheck() {
    GPHASE_NODE* node = GPhaseLeaf();
    capCtl* fade = GetCmnFadeLayer();
    switch (node->step) {
        case 0:
            pad_check_msg = -1;
            FontTexLoadReq();
            LangDataLoadReq();
            fade->Load();
            node->step = 1;
            return 0;
        case 1:
            // Nothing below runs until the bank has settled; MsgInit and Anim2dInit then wait for
            // the loads asked for in step 0.
            if (!DefaultBankSettled()) return 0;
            BpCtlMain();
            if (IsLoadEndAll() && CmnFadeLayerIsReady()) {
                MsgInit();
                Anim2dInit();
                node->step = 2;
            }
            return 0;
        default:
            if (pad_wrk[0].connected) {
                // A connected pad is waited for until stable. Stable with press mode ends init
                // with pad_check_msg at -1, so no message is shown; stable without it falls
                // through to the message, as does a missing pad.
                if (!PadIsStable(0)) return 0;
                if (PadIsPressMode(0)) return 1;
            }
            pad_check_msg = PadErrMsgOpen();
            fade->item = nullptr;
            fade->base_alpha = 128;
            return 1;
    }
}

int one_Boot_PadCheck() {
    // Covers a passed check, no free slot, and a message that closed in the previous frame, when
    // the -1 was set below.
    if (pad_check_msg < 0) return Next(2);
    FontTexSendVram();
    GetCmnFadeLayer()->Update();
    LayoutAnimMain();
    BpCtlMain();
    GetCmnFadeLayer()->Show(kFadeLabelMessage);
    if (LayoutAnimIsStateChanged(pad_check_msg) && LayoutAnimGetState(pad_check_msg) == 4) pad_check_msg = -1;
    return 0;
}

int end_Boot_PadCheck() {
    LayoutAnimResetAll();
    // The fade layer is given up here and loaded again by phase 13.
    GetCmnFadeLayer()->Term();
    GetCmnFadeLayer()->Release();
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 3: boot

int init_Boot_Main() { return 1; }
void pre_Boot_Main() {}
int one_Boot_Main() { return Next(13); }
void after_Boot_Main() {}
int end_Boot_Main() { return 1; }

// ---------------------------------------------------------------------------
// Phase 13: shared data

int init_Boot_Load() { return 1; }

int one_Boot_Load() {
    GPHASE_NODE* node = GPhaseLeaf();
    BpCtlMain();
    switch (node->step) {
        case 0:
            if (DefaultBankSettled()) node->step = 1;
            return 0;
        case 1:
            LangTexLoadReq();
            FontTexLoadReq();
            LangDataLoadReq();
            CharPlayerTexLoadReq();
            ScreenEffectDataLoadReq();
            SceneVolDataLoadReq();
            SubTitleDataLoadReq();
            // The two places lie 0x12F7000 - 0x12EF000 = 0x8000 apart, so file 2755 has to fit in
            // 32768 bytes or it would run into 2756.
            LoadReq(2755, Vantor_GetHostPointer(0x12EF000));
            LoadReq(2756, Vantor_GetHostPointer(0x12F7000));
            GetCmnFadeLayer()->Load();
            MarkDatLoadAll();
            node->step = 2;
            return 0;
        default:
            if (!IsLoadEndAll() || !CmnFadeLayerIsReady()) return 0;
            // Each block is used before it is freed, and only once all loads are in.
            ScreenEffectDataSetup();
            ScreenEffectDataFree();
            SceneVolDataApply();
            SceneVolDataFree();
            MsgInit();
            return Next(14);
    }
}

int end_Boot_Load() { return 1; }

// ---------------------------------------------------------------------------
// Phase 4: company logos

int init_Logo_Main() {
    GPHASE_NODE* node = GPhaseLeaf();
    // Init is called again until loading ends; the step keeps the file from being requested on
    // each call.
    if (node->step == 0) {
        s_logo_handle = BpCtlLoadReq(kLogoFile, nullptr);
        node->step = 1;
    }
    LayoutAnimMain();
    BpCtlMain();
    return !BpCtlIsLoading(s_logo_handle);
}

int one_Logo_Main() {
    GPHASE_NODE* node = GPhaseLeaf();
    Vantor_MenuMouseConfirm();
    if (CheckPadTrgPlaySe(0xFFFF, -1, 0)) return Next(15);
    // The gap tests use the count before this frame, the hold tests the count after it. The gap
    // ends at 25 with PAL and at 30 without, the hold at 75 and 90; both pairs stand as 50 to 60
    // Hz, so the logos last equally long.
    const uint32_t before = node->timer;
    node->timer += 1;
    BpCtlMain();
    const bool pal = GetPALMode();
    const uint32_t shown = pal ? 75 : 90;
    const uint32_t gap = pal ? 24 : 29;
    auto advance = [node] {
        node->step += 1;
        node->timer = 0;
    };
    switch (node->step) {
        // Steps 0 to 3 bring the first logo in, wait, hold it and play it out, and wait again; 4
        // to 7 and 8 to 11 do the same for the next two after a gap. Step 12 goes to the title.
        case 0:
            BpPlayLabel(s_logo_handle, "T2 in");
            advance();
            break;
        case 1: case 3: case 5: case 7: case 9: case 11:
            // Without the layout (its request was refused) there is no
            // animation to wait for.
            if (s_logo_handle < 0 || BpCtlIsLoadEnd(kLogoFile)) advance();
            break;
        case 2: case 6: case 10:
            if (node->timer >= shown || CheckPadTrgPlaySe(0xF0FF, -1, 0)) {
                BpPlayLabel(s_logo_handle, node->step == 2 ? "T2 out" : node->step == 6 ? "KOSEN out" : "MURA out");
                advance();
            }
            break;
        case 4: case 8:
            if (before > gap) {
                BpPlayLabel(s_logo_handle, node->step == 4 ? "KOSEN in" : "MURA in");
                advance();
            }
            break;
        default:
            return Next(15);
    }
    return 0;
}

int end_Logo_Main() {
    if (s_logo_handle >= 0) BpCtlRelease(s_logo_handle);
    // -1 marks that no layout is held, so a second call would release nothing.
    s_logo_handle = -1;
    return 1;
}
