/*
 * Brings the game up in-process as far as running play, then steps it frame by frame. StartPlay
 * starts the sound side, lays the system heap, loads the resident files and takes the phase tree
 * through phase 0 and kStoryMain until Playing holds. PlayUntil pairs a wait for loads with each
 * PlayFrame, so that frames do not outrun the file thread. StartFirstGhost asks for an enemy on
 * top of that and relies on the same heap and file side.
 */
#include "support/synthdisc_play.h"

#include <SDL3/SDL_timer.h>

#include <cstdlib>

#include "game/2d/BpCtl.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_slot.h"
#include "game/file/fileload.h"
#include "game/iop/iop.h"
#include "game/player/player.h"
#include "game/sound/ee_iop.h"
#include "game/system/gamemain.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "ps2/iop_voice.h"
#include "support/ene_record.h"
#include "support/graph3d_layer.h"
#include "tools/synthdisc/synthdisc_characters.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace TestSynthDisc {

namespace {

constexpr int16_t kTitle = 5, kStoryMain = 9, kNormal = 32;
constexpr int kCompanionScriptFile = 2756, kPlayerTextureFile = 6521;
constexpr uint32_t kCompanionScriptAddr = 0x12F7000, kPlayerTextureAddr = 0xFCE000;

// The root and the title without frame work: play alone runs.
void pre_none() {}
int one_none() { return 0; }
void after_none() {}

// The state counts as well as the number: a leaf that is phase 32 but not yet in RUN is not play,
// and neither is a tree without a leaf.
bool Playing() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    return leaf && leaf->phase == kNormal && leaf->state == GPHASE_STATE_RUN;
}

}  // namespace

// A time-out is not reported, so a load that hangs shows only in what the caller checks next.
void WaitForLoads() {
    for (int wait = 0; wait < 2000 && !IsLoadEndAll(); ++wait) SDL_Delay(1);
}

bool StartSoundSide(const std::filesystem::path& folder) {
    setenv("VANTOR_DATA_DIR", folder.c_str(), 1);
    VantorVoice::InitDetached();
    VantorIopSndTest::SetManualTicks(true);
    // Static, so that the address given to ee_iopInit stays valid after the return.
    static EEIOP_DEF def;
    SystemONSettings(&def);
    def.malloc = [](int size) -> void* {
        // aligned_alloc wants a size that is a multiple of the alignment, so sizes round up to 64:
        // 1 gives 64, 65 gives 128. Its blocks may be released with std::free.
        return size > 0 ? std::aligned_alloc(64, (size_t(size) + 63) & ~size_t(63)) : nullptr;
    };
    def.free = std::free;
    return ee_iopInit(&def) == 1;
}

bool StartPlay(const std::filesystem::path& folder, std::string* why, Screen screen) {
    if (!StartSoundSide(folder)) {
        if (why) *why = "the game's side did not start over " + folder.string();
        return false;
    }
    if (screen == Screen::kNone) VantorRendererTest::StartWithoutDevice();
    heapCtrlInit(GetSystemHeapWrkP(), 0x137C100, 0x200000);
    B2dSystemInit();
    TestData::StartGraph3d();
    // Done before the phase tree first runs. The tables are global and are not put back.
    for (int p : {0, int(kTitle)}) {
        ini_func[p] = nullptr;
        pre_func[p] = pre_none;
        one_func[p] = one_none;
        after_func[p] = after_none;
        end_func[p] = nullptr;
    }
    // What the boot's shared data phase keeps resident for play: the ghosts'
    // and the companions' action scripts and the heroine's textures.
    LoadReq(ENE_ALG_FILE, Vantor_GetHostPointer(ENE_ALG_ADDR));
    LoadReq(kCompanionScriptFile, Vantor_GetHostPointer(kCompanionScriptAddr));
    LoadReq(kPlayerTextureFile, Vantor_GetHostPointer(kPlayerTextureAddr));
    WaitForLoads();
    PlyrSetCurrent(0);
    pad_wrk[0].connected = 1;
    GetGPhaseTree()->Init(gphase_tree_def);
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ctrl->Init();
    ctrl->SetNext(0, 0);
    ctrl->Change();
    ctrl->Main();
    ctrl->SetNext(kStoryMain, 0);
    ctrl->Change();
    ctrl->Main();
    if (!PlayUntil(Playing, 2000)) {
        if (why) *why = "play did not start";
        return false;
    }
    return true;
}

void PlayFrame() {
    Vantor_RendererBeginFrame();
    GetGPhaseCtrl()->Main();
    Vantor_RendererEndFrame();
}

bool PlayUntil(const std::function<bool()>& done, int frames) {
    // The condition is tested before each frame, so one that already holds runs no frame. The test
    // after the loop catches one met by the last frame.
    for (int n = 0; n < frames; ++n) {
        if (done()) return true;
        WaitForLoads();
        PlayFrame();
    }
    return done();
}

int StartFirstGhost() {
    using namespace SynthDisc;
    // Built on the first call and kept for the life of the process; later calls only request the
    // start again.
    static TestEne::Table* table = nullptr;
    if (table == nullptr) {
        table = new TestEne::Table(kGhostKind, kGhostId + 1);
        (*table)[kGhostId]
            .Set<int16_t>(ENE_DAT_MDL, kGhostModelNo)
            .Set<int16_t>(ENE_DAT_LOAD2, 0)
            .Set<int16_t>(ENE_DAT_LOAD3, int16_t(kGhostModel))
            .Set<int16_t>(ENE_DAT_LOAD4, int16_t(kGhostMotions))
            .Set<int16_t>(ENE_DAT_LOAD5, -1)
            .Set<uint16_t>(ENE_DAT_TYPE, kGhostType)
            .Set<uint16_t>(ENE_DAT_YAW, 1000)              // facing the player
            .Set<uint32_t>(ENE_DAT_FLAGS, 0x8000000u)      // 10 units in front of her
            .Set<uint16_t>(ENE_DAT_HP, 100);
        table->Install();
    }
    if (EneLoadStart(kGhostKind, kGhostId) == 0) return -1;
    return SearchEneWrkNo(kGhostKind, kGhostId);
}

}  // namespace TestSynthDisc
