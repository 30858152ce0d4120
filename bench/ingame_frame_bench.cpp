// One in-game frame on the synthetic disc: a new game is started through the
// game's own phases (the story's start and loading) over the disc's files,
// until play runs; then each iteration is one step of play, the update and
// the draw of every module, on a renderer without a device (no present).
// The root phase's frame work (pad read, sound list, vblank wait, present)
// stays out. What play draws is what the disc holds: the room, the player
// and the ghost appear here once the disc has their files. Frames are
// counted as items.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "game/2d/BpCtl.h"
#include "game/file/fileload.h"
#include "game/iop/iop.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/player.h"
#include "game/sound/ee_iop.h"
#include "game/system/gamemain.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "ps2/iop_voice.h"
#include "support/graph3d_layer.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

namespace fs = std::filesystem;

constexpr int16_t kTitle = 5, kStoryMain = 9, kNormal = 32;

void* BenchAlloc(int size) {
    return size > 0 ? std::aligned_alloc(64, (size_t(size) + 63) & ~size_t(63)) : nullptr;
}

// The root and the title without frame work: the bench times play alone.
void pre_none() {}
int one_none() { return 0; }
void after_none() {}

bool StartOverDisc(const fs::path& folder) {
    const std::string cmd = std::string("'") + VANTOR_SYNTHDISC_PATH + "' '" + folder.string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    setenv("VANTOR_DATA_DIR", folder.c_str(), 1);
    VantorVoice::InitDetached();
    VantorIopSndTest::SetManualTicks(true);
    static EEIOP_DEF def;
    SystemONSettings(&def);
    def.malloc = BenchAlloc;
    def.free = std::free;
    return ee_iopInit(&def) == 1;
}

void ingame_frame(benchmark::State& state) {
    if (!StartOverDisc(fs::current_path() / "ingame_frame_disc")) {
        state.SkipWithError("the synthetic disc did not start");
        return;
    }
    VantorRendererTest::StartWithoutDevice();
    heapCtrlInit(GetSystemHeapWrkP(), 0x137C100, 0x200000);
    B2dSystemInit();
    TestData::StartGraph3d();
    for (int p : {0, int(kTitle)}) {
        ini_func[p] = nullptr;
        pre_func[p] = pre_none;
        one_func[p] = one_none;
        after_func[p] = after_none;
        end_func[p] = nullptr;
    }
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
    // The loading waits on the file thread: give it the time a frame would.
    bool playing = false;
    for (int n = 0; n < 2000 && !playing; ++n) {
        const GPHASE_NODE* leaf = ctrl->leaf;
        playing = leaf && leaf->phase == kNormal && leaf->state == GPHASE_STATE_RUN;
        if (playing) break;
        for (int wait = 0; wait < 2000 && !IsLoadEndAll(); ++wait) SDL_Delay(1);
        Vantor_RendererBeginFrame();
        ctrl->Main();
        Vantor_RendererEndFrame();
    }
    if (!playing) {
        state.SkipWithError("play did not start");
        return;
    }
    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        ctrl->Main();
        Vantor_RendererEndFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ingame_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
