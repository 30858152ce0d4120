// Start and end of play: every play module started, reset, restored and
// released in its fixed order, and the first-room loading.
#include "game/ingame/ingame.h"

#include "game/2d/fade.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/layout_anim.h"
#include "game/effect/effect.h"
#include "game/effect/effect_preset.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/enemy/enemy_calls.h"
#include "game/enemy/random_ghost.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/telephone.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/scene.h"
#include "game/ingame/story_door.h"
#include "game/ingame/BgSe.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/item.h"
#include "game/ingame/soul_list.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/sleep_flg.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/story_night.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapFog.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapLoad.h"
#include "game/map/MapSnap.h"
#include "game/map/MarkEvent.h"
#include "game/map/cam_rail.h"
#include "game/map/foot_se.h"
#include "game/map/map_bgm.h"
#include "game/map/map_camera.h"
#include "game/map/map_height.h"
#include "game/menu/doc_flag.h"
#include "game/menu/memo.h"
#include "game/menu/menu_cassette.h"
#include "game/menu/puzzle.h"
#include "game/menu/story_menu_film.h"
#include "game/outgame/finder.h"
#include "game/outgame/option.h"
#include "game/outgame/mission.h"
#include "game/outgame/album.h"
#include "game/outgame/title_menu.h"
#include "game/photo/cine_film.h"
#include "game/photo/cine_menu.h"
#include "game/photo/photo_file.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_mode.h"
#include "game/photo/photo_obj.h"
#include "game/photo/story_develop.h"
#include "game/player/candle_ctrl.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/player/plyr_mdl_life.h"
#include "game/sound/radio.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/subtitle.h"
#include "game/system/gphase.h"
#include "vantor/vantor_log.h"

namespace {

// Least number of step 2 calls that a mission's loading takes in IngameNowLoadingMain.
constexpr int kMissionLoadFrames = 150;

}  // namespace

int IngameMainInit(void) { return 1; }

void IngamePre(void) { file_cache.PollAll(); }

void IngameAfter(void) {}

// Starts the modules in one pass and returns 1 without waiting for loads; IngameLoadWait and
// IngameNowLoadingMain test for those afterwards.
int IngameInit(void) {
    ingame_draw_flags = 0;
    MapFogReset();
    IngameWrkInit();
    // Has to follow IngameWrkInit, which sets up the work it reads. One below the current chapter
    // makes the two differ from the start; for chapter 0 the cast gives 255.
    ingame_wrk.shown_chapter = uint8_t(ingame_wrk.chapter - 1);
    GetFinderSlotWrk()->Init();
    GetFinderStateWrk()->Init();
    MissionWrkInit();
    file_cache.ClearAll();
    model_collision_set.Init();
    AllPlyrItemInit();
    MemoWrkInit();
    MemoNoticeCreate();
    DocFlagInit();
    DevelopFilmInit();
    RadioInit();
    ScnTestIngameInit();
    NightChangeInit();
    SubTitleCtrlStructInit();
    FilmMenuSortInit();
    MemoMenuReqInit();
    PlyrWrkInitAll();
    PlyrModeInit();
    EnemyMainInit();
    GetPhotoModeWrk()->Init();
    FootSeInit();
    map_bgmInit();
    PhotoDatInit();
    CharDrawInit();
    MhFirstInit();
    EventInit();
    EventDataLoad(0);
    CameraMainInit();
    GetCandleControl()->Init();
    GetFinderBankWrk()->Init();
    SoulListInit();
    PuzzleClearInfoReset();
    InitEffects();
    ScreenEffectParamInit();
    SceneWrkClear();
    MovieReqInit();
    TelInit();
    TelTalkClear();
    CassetteInit();
    CassetteHeardClear();
    CineInit();
    CineMenuStateClear();
    PlyrCameraInit();
    CatCtrlInit();
    AlbumIngameFlagClear();
    InitG2DDraw();
    DoorStatLoad();
    DoorStatClear();
    MapDoorInit();
    Anim2dInit();
    MapSnapInit();
    EvQueueInit();
    // Areas and furniture get only their alloc calls here. Their load calls are made by
    // IngameStartNewGame, so this function has to come first.
    MapAreaDataAlloc();
    CamRailDataLoad();
    CamRailWrkClear();
    FurnSaveAlloc();
    MapLightRegReset();
    MapLoadIngameInit();
    MarkEventFlagClear();
    GetLayoutSeWrk()->StopAll();
    return 1;
}

int IngameStartEnd(void) { return 1; }

// Brings play back to its starting state without a full IngameInit: the modules stay started, and
// only their play data is cleared or set up anew.
void IngameNewGameReset(void) {
    GetCandleControl()->Init();
    GetFinderBankWrk()->Init();
    PuzzleClearInfoReset();
    IngameWrkInitNotPlayData();
    PlyrWrkInitKeepEquip();
    RandGhostWrkClear();
    GetPhotoModeWrk()->ClearFlag();
    EnemyWrkClear();
    PlyrCameraReset();
    CatCtrlReset();
    TelInit();
    CassetteHeardClear();
    CineInit();
    DocFlagNewGame();
    DevelopFilmNewGame();
    AllPlyrItemNewGame();
    MemoWrkClear();
    EvQueueReset();
    ScnTestIngameInit();
    IngameSndMuteReset();
    // The releases stand ahead of the matching inits below. An init may overwrite the records a
    // release works from, as ev_seInit does with its bank slots, and the old banks could then no
    // longer be released.
    map_bgmRelease(1);
    foot_seRelease();
    EventRelease();
    FootSeInit();
    map_bgmInit();
    PhotoDatInit();
    CharDrawInit();
    EventInit();
    DoorStatClear();
    MapLightRegReset();
    MapLBuffInit();
    MarkEventFlagClear();
}

void IngameStartNewGame(void) {
    // IngameNewGameReset calls this again, so EventRelease has to bear two calls in a row.
    EventRelease();
    IngameNewGameReset();
    // These loads follow the reset, since EventInit and the clears inside it would otherwise run
    // over freshly loaded data.
    MapAreaDataLoad();
    FurnSaveLoad();
    EventDataLoad(1);
}

void IngameLoadRestore(void) {
    if (title_start_flg.restore == 0) return;
    // IngameSaveInit nulls ingame_wrk.plyr before a save, so the current character's work is
    // mended ahead of the restores that may use it.
    PlyrCurWrkMend();
    EventLoadRestore();
    PlyrLoadRestore();
    EnemyMainLoadRestore();
    MapLightRegClear();
    MonotoneLoadRestore();
    GetCandleControl()->LoadRestore();
    TelLoadRestore();
    PlyrCameraLoadRestore();
    CatCtrlLoadRestore();
    RadioLoadRestore();
    GetPhotoModeWrk()->LoadRestore();
    PhotoObjLoadRestore();
    FadeInReq(0, 0, 0, 30);
    const FILM_WRK* film = GetFilmWrk();
    int16_t held[FILM_TYPE_NUM];
    // Gathered for the log line only. That line prints held[0] to held[4], so FILM_TYPE_NUM must
    // be at least 5, and each film item must have a count to read.
    for (int t = 0; t < FILM_TYPE_NUM; ++t) held[t] = *ItemGetCnt(film_item_no[t]);
    Vantor_LogPrintf("play: saved game restored in room %d, film %d loaded, films held %d %d %d %d %d\n",
                     MapAreaNoGet(), film->type, held[0], held[1], held[2], held[3], held[4]);
}

int IngameLoadWait(void) { return IsLoadEndAll(); }

// A shorter restore than IngameLoadRestore: it does not test title_start_flg.restore, leaves
// events, radio and photo mode alone, and applies the sound options as well.
int IngameLoadEnd(void) {
    PlyrCurWrkMend();
    OptionApplySound();
    PlyrLoadRestore();
    EnemyMainLoadRestore();
    PlyrCameraLoadRestore();
    CatCtrlLoadRestore();
    return 1;
}

// Puts the work into the form that is saved. IngameSaveEnd has to follow, as the current
// character's pointer stays null until then.
int IngameSaveInit(void) {
    if (!IngameIsOutgame()) {
        MonotoneSaveStore();
        RadioSaveStore();
    }
    // No card keeps a host address.
    ingame_wrk.plyr = nullptr;
    PlyrWrkSavePrepare();
    return 1;
}

int IngameSaveEnd(void) {
    PlyrWrkSaveFinish();
    // Rebuilds the pointer from the saved index: 1 gives &plyr_wrk[1]. An index above 2 leaves it
    // null, a case that Cur() in the frame code covers with its zeroed work.
    if (ingame_wrk.current_char <= 2) ingame_wrk.plyr = &plyr_wrk[ingame_wrk.current_char];
    return 1;
}

// The file cache, the layout sounds, the mute count and the title flags are not touched here;
// IngameEnd deals with them after this call.
void IngameReleaseModules(int keep_screen) {
    CamRailDataFree();
    EvQueueEnd();
    map_bgmRelease(1);
    foot_seRelease();
    EventRelease();
    MapAreaDataFree();
    MapSnapEnd();
    if (!keep_screen) LayoutAnimResetAll();
    GetCandleControl()->Term();
    MapDoorDelete();
    DoorStatFree();
    DoorStatEnd();
    CineEnd();
    PlyrMdlReleaseAll();
    EnemyReleaseAll();
    MapReleaseAll();
    AllPlyrItemEnd();
    MemoNoticeDelete();
    MemoWrkEnd();
    DocFlagEnd();
    DevelopFilmEnd();
    RadioEnd();
    ScnTestIngameEnd();
    SubTitleStop();
    CatCtrlEnd();
    PlyrCameraEnd();
    model_collision_set.Term();
    GetEneSpeObjTbl()->Release();
    EffectsReleaseAll();
    if (!keep_screen) SndIngameStopAll(0);
    MovieReqEnd();
    SceneWrkRelease();
}

int IngameEnd(void) {
    IngameReleaseModules(0);
    GetLayoutSeWrk()->StopAll();
    IngameSndMuteReset();
    TitleStartFlagClear();
    TitleMenuFlagSet();
    // Comes last, after the modules that may still use cached files have been released.
    file_cache.ReleaseAll();
    return 1;
}

// Moves on by at most one step a call: 0 waits for loads already running, 1 picks the start area
// and starts its loading, 2 waits until everything is ready and sets the scene up, 3 reports 1.
// Even with nothing to wait for, play begins on the fourth call at the earliest. The node's step
// has to be 0 on the first call.
int IngameNowLoadingMain(void) {
    GPHASE_NODE* node = GetGPhaseCtrl()->leaf;
    switch (node->step) {
    case 0:
        if (IsLoadEndAll()) node->step = 1;
        return 0;
    case 1: {
        // A mission takes area and character from its definition, and a new game starts in area 1,
        // side 0. A restored game, or event mode 2, keeps the area already set.
        if (IngameIsMission()) {
            if (const FINDER_BANK_ENTRY* def = GetFinderModeWrk()->GetDef()) {
                MapAreaNoSet(def->area);
                PlyrSetCurrent(def->chr);
            }
            // Read after PlyrSetCurrent, so the costume and motion go to the mission's character.
            // From here on ingame_wrk.plyr must not be null.
            ingame_wrk.plyr->costume_kind = 2;
            ingame_wrk.plyr->motion_type = 1;
        } else if (title_start_flg.restore == 0 && EventGetMode() != 2) {
            MapAreaNoSet(1);
            MapAreaSideSet(0);
        }
        const int area = MapAreaNoGet();
        MapStartNoSet(area);
        MapPlayStartReset();
        PlyrMdlCreate(ingame_wrk.current_char, ingame_wrk.plyr->costume_kind, ingame_wrk.plyr->motion_type);
        // The same area test returns in step 2, where the models for these areas are created.
        if (IngameIsIdOver2e(area)) {
            SndSeBankLoad(7037);
            SndSeBankLoad(7157);
            SndSeBankLoad(7159);
            GetEneSpeObjTbl()->Start();
        }
        MapSnapStateUpdate();
        node->step = 2;
        return 0;
    }
    case 2: {
        // Counts alongside the loading, not after it. With the timer starting at 0, a load ready
        // after 40 calls is held until the 150th, while one that takes 200 calls adds no further
        // wait.
        if (IngameIsMission() && node->timer < kMissionLoadFrames) ++node->timer;
        // The tests stop at the first that fails, so the candle's DataLoad is not called until
        // IsLoadEndAll holds, and each later test is reached only once those before it pass.
        const bool ready = IsLoadEndAll() && GetCandleControl()->DataLoad() && AllPlyrIsReady() &&
                           !MapLoadCheckLoadNow() && CheckSetEffectsOK() && MapPlayStartIsReady() &&
                           MapSnapIsLoaded();
        if (!ready) {
            // Called only while something is unready, so the map's loading goes on between polls;
            // the mission hold below does not call it.
            MapLoadWaitMain();
            return 0;
        }
        if (IngameIsMission() && node->timer < kMissionLoadFrames) return 0;
        if (IngameIsIdOver2e(MapAreaNoGet())) {
            // Character 0 gets both models, character 1 only the second and character 2 only the
            // first.
            if (ingame_wrk.current_char != 1) PlyrCameraMdlCreate(0, -1, 0);
            if (ingame_wrk.current_char != 2) PlyrCameraMdlCreate(1, -1, 0);
            CatMdlCreate(0, 255, 0);
        }
        AllPlyrMdlIsLoaded();
        // One player update before play begins, so the first frame does not start from a character
        // that was never updated.
        PlayerMain();
        // A restored game keeps its open conditions; a mission or a new game starts with them
        // cleared.
        if (IngameIsMission() || title_start_flg.restore == 0) EventOpenConditionClear();
        DoorStatApply();
        RandGhostTimeSet(-1);
        RandGhostSetAll();
        map_bgmFadeIn(30);
        node->step = 3;
        return 0;
    }
    case 3: return 1;
    default: return 0;
    }
}
