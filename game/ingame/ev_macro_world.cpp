// Event commands for worlds, chapters and the game's course.
#include <algorithm>

#include "game/common/lock_tbl.h"
#include "game/effect/effect_flash.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_react.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/ingame/BgSe.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/ev_chapter.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/sleep_flg.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/story_night.h"
#include "game/ingame/story_save.h"
#include "game/map/MapDoor.h"
#include "game/map/MapPut.h"
#include "game/map/MapSnap.h"
#include "game/map/foot_se.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_gauge.h"
#include "game/photo/photo_mode.h"
#include "game/player/candle_ctrl.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_dmg.h"
#include "game/menu/gameover.h"
#include "game/outgame/GameClear.h"
#include "game/player/plyr_mdl_life.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/snd_ctrl.h"

// Raised and lowered as one set around a world change. They are counted, so each raise needs
// exactly one matching lower on whichever path WorldChange ends.
const uint8_t ev_world_lock_id[EV_WORLD_LOCK_NUM] = {1, 3, 6, 11, 14, 15, 16, 17, 18, 19, 21, 22, 25, 26};

namespace {

constexpr int kNightLock = 19;
constexpr int kSpGameOverLock = 24;
constexpr int kMapFlagsWorld = 17;
constexpr int kWorldBanks[] = {7037, 7157, 7159};
constexpr int kMissionStartPhase = 31;
constexpr int kMissionEndPhase = 50;
constexpr int kCatModelKeep = 255;
constexpr int kDreamKind = 2;
// The film the dream world and a mission start with: film item 1's type.
constexpr int kDreamFilm = 1;

void WorldLocks(bool raise) {
    for (uint8_t l : ev_world_lock_id) raise ? LockTblInc(l) : LockTblDec(l);
}

void WorldMapReset() {
    MapSnapClearFlagAll(kMapFlagsWorld);
    // The clear has to come first, since the doors set as known by the next call would otherwise
    // be forgotten again.
    DoorStatClearKnownAll();
    DoorStatSetKnownSys();
    MapSnapUpdateWorld();
}

void DreamWorldSet() {
    // Counts visits to the dream world and stops at the limit instead of running over it. Showing
    // chapter 1 puts it back to 0.
    if (ingame_wrk.night_count < EV_DREAM_COUNT_MAX) ++ingame_wrk.night_count;
    GetCandleControl()->Reset();
    PlyrHpRestoreAll();
    FilmSetByItem(GetFilmWrk(), kDreamFilm);
    PlyrFlashNumInit();
    WorldMapReset();
    GetEneSpeObjTbl()->Release();
    // The real world loads these same banks again in RealWorldSet, so the list must serve both
    // directions.
    for (int bank : kWorldBanks) SndSeBankRelease(bank, 0);
    IngamePlyrCamMdlReset(0);
    CatMdlDelete(0);
    PlyrCameraMdlRelease(0);
    PlyrCameraMdlRelease(1);
}

void RealWorldSet(int side) {
    EvGhostCtrlReleaseAll();
    EnemyReleaseAll();
    foot_seRelease();
    GetLayoutSeWrk()->StopAll();
    GetCandleControl()->SetLit(0);
    EffectMonochromeSet(0, 1);
    WorldMapReset();
    PlyrHpRestoreAll();
    for (int bank : kWorldBanks) SndSeBankLoad(bank);
    GetEneSpeObjTbl()->Start();
    CatMdlCreate(0, kCatModelKeep, 0);
    SleepFlgSideWake();
    PlyrMdlReleaseAll();
    const int cur = PlyrGetCurNo();
    // Player 1 gets companion model 1 alone, player 2 gets model 0 alone, and any other player
    // gets both. Model 0 is given -1 in place of the side when its cat model is fixed.
    if (cur == 1) {
        PlyrCameraMdlCreate(1, side, 0);
        return;
    }
    PlyrCameraMdlCreate(0, PlyrCameraIsFixCatModel(0) ? -1 : side, 0);
    if (cur != 2) PlyrCameraMdlCreate(1, side, 0);
}

// The step machine of both world changes.
uint8_t WorldChange(EV_EXE_CTRL* c, bool dream) {
    switch (c->step) {
    case 0:
        WorldLocks(true);
        c->step = 4;
        return 0;
    case 4: c->step = 1; return 0;
    case 1: {
        // Read once, before the world is reset, so that the companion models and the player's own
        // model are built for the same side.
        const int side = MapAreaSideGet();
        if (dream) DreamWorldSet();
        else RealWorldSet(side);
        const int cur = PlyrGetCurNo();
        // On failure only the world locks are up, so only they are lowered. The extra draw lock,
        // the map draw stop and the door request follow once the rebuild has been accepted.
        if (PlyrMdlChange(cur, dream ? kDreamKind : side, EV_KEEP_MOTION) == 0) {
            SetPlyrAnime(0, 0, 0, 0, 0, 0.0f);
            WorldLocks(false);
            return 1;
        }
        LockTblInc(EV_DRAW_LOCK);
        MapPutSetDrawStop(1);
        MapDoorLoadReq(cur);
        c->step = 2;
        return 0;
    }
    default:
        // Step 2 waits here each frame. The wait lowers the extra draw lock count raised in step
        // 1, and the world locks come down after it.
        if (!EvMdlRebuildWait(true)) return 0;
        WorldLocks(false);
        return 1;
    }
}

// The stored movie's first call requests it and waits a frame.
uint8_t MovieOnce(EV_EXE_CTRL* c, int which) {
    if (c->step != 0) return 1;
    FINDER_BANK_WRK* bank = GetFinderBankWrk();
    bank->MoviePlay(which);
    (which == 0 ? bank->wake_played : bank->sleep_played) = 1;
    c->step = 1;
    return 0;
}

// Values other than 0 and 1 leave the lock as it is.
void LockSwitch(int lock, int value) {
    if (value == 1) LockTblSet(lock);
    else if (value == 0) LockTblReset(lock);
}

}  // namespace

FINDER_BANK_WRK* GetFinderBankWrk() {
    // One object for the whole run, made at the first call; callers share it and must not free it.
    static FINDER_BANK_WRK wrk;
    return &wrk;
}

uint8_t EvCmdChapterDispStart(EV_EXE_CTRL* c) {
    const uint8_t chapter = EvCmdRec(c)[1];
    EvChapterDispReq(chapter);
    ingame_wrk.shown_chapter = chapter;
    // Chapter 1 starts the count of dream visits afresh.
    if (chapter == 1) ingame_wrk.night_count = 0;
    return 1;
}

uint8_t EvCmdChangeChapter(EV_EXE_CTRL* c) {
    ingame_wrk.chapter = EvCmdRec(c)[2];
    return 1;
}

uint8_t EvCmdChangeWorld(EV_EXE_CTRL* c) {
    ingame_wrk.world = EvCmdRec(c)[1];
    return 1;
}

uint8_t EvCmdSetSleepFlg(EV_EXE_CTRL* c) {
    const int16_t a = int16_t(c->args[1]), b = int16_t(c->args[2]);
    if (c->args[0] == 0) SleepFlgClear(a, b);
    else if (c->args[0] == 1) SleepFlgSet(a, b);
    return 1;
}

uint8_t EvCmdSetNightFlg(EV_EXE_CTRL* c) {
    const int want = c->args[0] == 0 ? 0 : c->args[0] == 1 ? 1 : -1;
    // Nothing happens when the wanted side is already in force. Otherwise a nonzero second
    // argument hands the change to NightChangeReq with that value, and 0 sets the side directly.
    if (want == MapAreaSideGet()) return 1;
    if (c->args[1] != 0) NightChangeReq(want, c->args[1]);
    else MapAreaSideSet(want);
    return 1;
}

uint8_t EvCmdSetNightStartPos(EV_EXE_CTRL* c) {
    NightStartPosSet(c->args[0], c->args[4], float(c->args[1]), float(c->args[2]), float(c->args[3]));
    return 1;
}

uint8_t EvCmdSetNightLockFlg(EV_EXE_CTRL* c) {
    LockSwitch(kNightLock, c->args[0]);
    return 1;
}

uint8_t EvCmdGoDreamWorld(EV_EXE_CTRL* c) { return WorldChange(c, true); }
uint8_t EvCmdGoRealWorld(EV_EXE_CTRL* c) { return WorldChange(c, false); }

uint8_t EvCmdSetWakeupMovie(EV_EXE_CTRL* c) {
    GetFinderBankWrk()->wake_scene = c->args[1];
    // Clearing the mark makes the newly chosen scene count as not yet played; MovieOnce sets it
    // again.
    GetFinderBankWrk()->wake_played = 0;
    return 1;
}

uint8_t EvCmdWakeupMoviePlay(EV_EXE_CTRL* c) { return MovieOnce(c, 0); }

uint8_t EvCmdSetSleepMovie(EV_EXE_CTRL* c) {
    GetFinderBankWrk()->sleep_scene = c->args[1];
    GetFinderBankWrk()->sleep_played = 0;
    return 1;
}

uint8_t EvCmdSleepMoviePlay(EV_EXE_CTRL* c) {
    // Step 0 comes once, so the release is not repeated on the call that ends the command.
    if (c->step == 0) GetEneSpeObjTbl()->Release();
    return MovieOnce(c, 1);
}

uint8_t EvCmdGameDataSave(EV_EXE_CTRL*) {
    // While an enemy is alive the save is skipped, not put off: the command is done either way and
    // does not try again.
    if (!EneIsAnyAlive()) StorySaveGameReq();
    return 1;
}

uint8_t EvCmdGameClear(EV_EXE_CTRL* c) {
    const int d = IngameWrkGetDifficulty(title_start_flg.start_mode);
    const bool second = c->args[0] != 0;
    GameClearCountCollection();
    GameClearKeepFinderFlags();
    ClearRewardSetOpened(TitleMenuIsItemOpen(2), TitleMenuIsItemOpen(3));
    FINDER_STATE_WRK* state = GetFinderStateWrk();
    (second ? state->ending1 : state->ending0) = 1;
    state->Clear(d);
    state->clear_save = 1;
    // Difficulties 0 to 3 are passed on as they are; anything else becomes -1.
    GameClearSetMode(d >= 0 && d < 4 ? d : -1, second);
    GameClearRequest();
    return 1;
}

uint8_t EvCmdGameOverRequest(EV_EXE_CTRL*) {
    GameOverReq();
    return 1;
}

uint8_t EvCmdMissionStart(EV_EXE_CTRL*) {
    GPhaseCtrlRequest(kMissionStartPhase, 0);
    return 1;
}

uint8_t EvCmdMissionClear(EV_EXE_CTRL*) {
    FINDER_MODE_WRK* mission = GetFinderModeWrk();
    // A clear that comes after time has run out is treated as a failure: it gets mode 5, as in
    // EvCmdMissionFailed, and success is not marked.
    if (mission->IsTimeUp()) {
        GameClearSetMode(5, 0);
    } else {
        GameClearSetMode(4, 0);
        mission->success = 1;
    }
    GPhaseCtrlRequest(kMissionEndPhase, 0);
    return 1;
}

uint8_t EvCmdMissionFailed(EV_EXE_CTRL*) {
    GameClearSetMode(5, 0);
    GPhaseCtrlRequest(kMissionEndPhase, 0);
    return 1;
}

uint8_t EvCmdMissionSetup(EV_EXE_CTRL*) {
    FilmSetByItem(GetFilmWrk(), kDreamFilm);
    PlyrFlashNumInit();
    const FINDER_BANK_ENTRY* def = GetFinderModeWrk()->GetDef();
    // The definition's percentage becomes a factor between 0.01 and 1. A rate of 50 gives 0.5, 0
    // gives 0.01 and 150 gives 1; with no definition health is left whole.
    const float x = def == nullptr ? 1.0f : std::clamp(float(def->hp_rate) / 100.0f, 0.01f, 1.0f);
    // The factor is applied to the present health and the fraction dropped, so 75 at 0.5 becomes
    // 37. Running the command twice would cut it twice. The health display is then set to the same
    // factor.
    for (int n = 0; n < 3; ++n)
        if (PLYR_WRK* p = GetPlyrWrk(n)) p->hp = int32_t(float(p->hp) * x);
    HudHpSetNow(GetHudHpWrk(), x);
    return 1;
}

uint8_t EvCmdSetSpGameOver(EV_EXE_CTRL* c) {
    LockSwitch(kSpGameOverLock, c->args[0]);
    return 1;
}
