// The game's entry and life cycle.
#include "game/ingame/story_movie.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/map/MapDraw.h"
#include "game/map/foot_se.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapSky.h"
#include "game/system/gamemain.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/common/proc_ctl.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/BgSe.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ev_se.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/movie.h"
#include "game/menu/story_menu_map.h"
#include "game/mpeg/playpss.h"
#include "game/outgame/option.h"
#include "game/outgame/title_menu.h"
#include "game/sound/ee_iop.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/mc_ctrl.h"
#include "game/system/packet_buf_mgr.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "ps2/hwreg.h"
#include "ps2/rootcounter.h"
#include "vantor/vantor_assists.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_message_box.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_rand.h"
#include "vantor/vantor_rml_gamefiles.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Without its file table the game can load nothing: there is no point in
// running on, so the player is told what is missing and where to point the
// game instead. A folder named by VANTOR_DATA_DIR wins over the settings file,
// so the message names the variable then.
int StopWithoutFileTable() {
    const bool from_env = std::strcmp(Vantor_PathDataDirSource(), "VANTOR_DATA_DIR") == 0;
    const std::string text =
        from_env ? std::string("The game's file table (MURA3.FHD) could not be read from ") + Vantor_PathDataDir() +
                       ", the folder that VANTOR_DATA_DIR names, so the game cannot start. Set VANTOR_DATA_DIR to "
                       "the folder holding the game's files, or unset it, and start Vantor again."
                 : "The game's file table (MURA3.FHD) could not be read from the game-data folder, so the game "
                   "cannot start. Check that the folder (or the disc image) holds the game's files, or set "
                   "data_folder in vantor.ini, and start Vantor again.";
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Vantor: %s", text.c_str());
    Vantor_LogFlush();
    std::fprintf(stderr, "Vantor: %s\n", text.c_str());
    Vantor_ShowErrorBox(text.c_str());
    return EXIT_FAILURE;
}

}  // namespace

int InitSystemON(void) {
    static EEIOP_DEF def{};
    SystemONSettings(&def);
    // Set after SystemONSettings, which leaves both entries empty. ee_iopInit then allocates from
    // the system heap, so InitSystemHeap has to run before this function.
    def.malloc = systemGetMem;
    def.free = systemFreeMem;
    return ee_iopInit(&def);
}

void InitPacketBuffers(void) {
    PACKET_BUF_MGR* packets = GetPacketBufMgr();
    // The halves lie back to back: 0x440000 + 0x200000 = 0x640000, and the second ends at
    // 0x840000. A change to size has to move base[1] with it, or the halves overlap or leave a
    // gap.
    packets->base[0] = packets->cur[0] = 0x440000;
    packets->base[1] = packets->cur[1] = 0x640000;
    packets->index = 0;
    packets->size = 0x200000;
}

bool InitMainSystem(void) {
    InitSystemHeap();
    InitPacketBuffers();
    // Only a result of 1 counts as started. On any other the memory cards, graphics and pads are
    // not started, and GameMain ends with the error text.
    if (InitSystemON() != 1) return false;
    MemoryCardInit();
    InitGraphics();
    InitVBlank();
    PadInitAll();
    // The seed is read before the counter is zeroed below; read afterwards it would be close to
    // the same small value at every start.
    Vantor_SRand(Vantor_Rcnt0Read());
    g_pcport_REG_RCNT0_MODE = 0xC93;
    g_pcport_REG_RCNT1_MODE = 0xC92;
    Vantor_Rcnt0Write(0);
    Vantor_Rcnt1Write(0);
    return true;
}

bool SoftResetCheck(void) {
    SYS_WRK* sys = GetSysWrk();
    // Each call counts as one frame of holding the chord, so this has to run once per frame and no
    // more.
    sys->CheckSoftReset();
    return sys->IsSoftResetCountOver();
}

void GameSystemStart(void) {
    GetGPhaseTree()->Init(gphase_tree_def);
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ctrl->Init();
    // Phase 0 is requested and taken at once. Without Change the target would stay -1, and Main,
    // which builds nodes only for a valid target, would never start the chain.
    ctrl->SetNext(0, 0);
    ctrl->Change();
    SndSystemInit();
    playPssInit();
    GetSysWrk()->language = GetSystemLanguage();
    OptionInit(GetOptionWrk());
    B2dSystemInit();
    capCtl* fade = GetCmnFadeLayer();
    fade->Reset();
    fade->Init();
    gra3dMonotoneDrawEnable(0);
    gra3dSetDrawParam(0, 1.3f);
    TitleStartFlagClear();
    TitleMovieFlagClear();
    TitleMenuFlagSet();
    MovieResetPlaying();
    SetVBlankWaitNum(2);
    MovieReqInit();
    TitleMenuItemOpenInit();
    OptionApplySound();
    SndVolume0MuteReset();
    GetMapSkyData()->Init();
    GetMapSky()->Init();
    PadLockReset(-1);
}

namespace {
// GameSystemEnd leaves these two hooks set, so they keep running after a soft reset.
void (*g_warp_frame)(void) = nullptr;
void (*g_events_frame)(void) = nullptr;
}  // namespace

void GameSystemSetWarpFrame(void (*frame)(void)) { g_warp_frame = frame; }
void GameSystemSetEventsFrame(void (*frame)(void)) { g_events_frame = frame; }

void GameSystemFrame(void) {
    if (g_warp_frame) g_warp_frame();
    if (g_events_frame) g_events_frame();
    Vantor_AssistsFrame();
    GetGPhaseCtrl()->Main();
}

void GameSystemEnd(void) {
    // Loads are cancelled before the releases below, so that none is still in progress towards
    // memory that is being given back.
    FileLoadCancelAll();
    ProcCtlReleaseAll();
    EndMovie();
    GetMapSkyData()->Release();
    GetMapSky()->Reset();
    GetEneSpeObjTbl()->Release();
    GetLayoutSeWrk()->StopAll();
    foot_seRelease();
    ev_seRelease();
    SndSystemEnd();
    StoryMapRelease();
    GetCmnFadeLayer()->Release();
    LayoutAnimResetAll();
    B2dSystemEnd();
    FurnSaveFree();
    MapDrawRelease();
    MapObjReleaseAll();
    MapDrawRelease();
    file_cache.ReleaseAll();
    // Term deletes the phase nodes without running their end handlers, so whatever the interrupted
    // phases still held has to be let go by the calls above.
    GetGPhaseCtrl()->Term();
    GetGPhaseTree()->Term();
    // Comes last because it empties the heap behind new and delete: the phase nodes and the tree
    // copy, both made with new, have to be deleted while that heap still stands.
    InitCppAndSystemHeap();
}

int GameMain(void) {
    // The condition does the work: the tick is repeated until it returns false. InitMainSystem
    // reads the game's files, so it has to wait for this.
    while (Vantor_RmlGameFilesTick()) {
    }
    Vantor_PathLogDataRoot();
    if (!InitMainSystem()) return StopWithoutFileTable();
    SDL_Log("Vantor: game entry running");
    for (;;) {
        GameSystemStart();
        do {
            GameSystemFrame();
        } while (!SoftResetCheck());
        // Cleared here so that a chord still held counts its 60 frames afresh in the next run.
        GetSysWrk()->soft_reset_count = 0;
        SDL_Log("Vantor: soft reset");
        GameSystemEnd();
    }
}
