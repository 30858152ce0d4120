/*
 * Keeps one record per playable character and runs a frame of the current one. The current
 * character is held twice, as a number and as a pointer in ingame_wrk, and the functions here that
 * change one change the other with it. PlayerMain is the frame: it refreshes flags and distances
 * first, lets the finder, the crawl or the player's mode pick the control path, and then runs
 * actions, effects, animation, movement and the model on what that path left. Around it stand the
 * start, load and save steps; PlyrWrkSavePrepare and PlyrWrkSaveFinish have to be called as a
 * pair.
 */
#include "game/player/plyr_mdl.h"
#include "game/player/player.h"

#include "game/player/plyr_param.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/MapSnap.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player_anime.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_anime_no.h"
#include "game/ingame/ingame_save.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_ladder.h"
#include "game/player/plyr_move.h"
#include "game/player/plyr_mdl_fx.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_equip.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "game/player/plyr_sight.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "vantor/vantor_log.h"

PLYR_WRK plyr_wrk[PLYR_WRK_NUM];

using namespace PlayerInternal;

namespace {

constexpr float kRadius = 4.8f;
constexpr int kDoorPhase = 34;
// Keeps bit 10 and bits 18 to 63 of the move flags and clears the rest in PlyrLoadRestore.
constexpr uint64_t kMoveLoadMask = 0xfffffffffffc0400ull;

int8_t plyr_ctrl_opt = -1;

void StopDangerSe(PLYR_WRK& w) {
    if (w.danger_se != 0) SndSeFadeStop(w.danger_se, 1);
    w.danger_se = 0;
}

// Stops the danger loops of the characters other than n.
void StopOtherDangerSe(int n) {
    for (int i = 0; i < PLYR_WRK_NUM; ++i)
        if (i != n) StopDangerSe(plyr_wrk[i]);
}

void ClearPointers(PLYR_WRK& w) {
    w.mdl = nullptr;
    for (AcsModel*& a : w.acs) a = nullptr;
    w.acs_costume = nullptr;
    w.mdl_fx = nullptr;
    w.ladder = nullptr;
}

void SetHpFullDisplay(const PLYR_WRK& w) {
    HudHpSetNow(GetHudHpWrk(), w.hp_max > 0 ? float(w.hp) / float(w.hp_max) : 0.0f);
}

int CurDifficulty() { return IngameWrkGetDifficulty(title_start_flg.start_mode); }

// The pointers of the three records while a save is written.
struct SavedPointers {
    CharPlayerModel* mdl;
    AcsModel* acs[3];
    AcsModel* acs_costume;
    PLYR_MDL_FX* mdl_fx;
    const uint8_t* ladder;
};
SavedPointers saved_ptrs[PLYR_WRK_NUM];

}  // namespace

// The pointer is fetched on the first call and kept for good, so the option work must not move.
OPTION_WRK* PlyrOpt() {
    static OPTION_WRK* opt = GetOptionWrk();
    return opt;
}

void PlyrWrkInitAll() {
    for (PLYR_WRK& w : plyr_wrk) {
        std::memset(static_cast<void*>(&w), 0, sizeof w);
        w.radius = kRadius;
        w.anime = 255;
    }
    PlyrSetHpByDifficulty(CurDifficulty());
    ingame_wrk.current_char = 0;
    ingame_wrk.plyr = &plyr_wrk[0];
    HudHpSetNow(GetHudHpWrk(), 1.0f);
    PlyrIdleTimeSet();
}

// PlyrWrkInitAll zeroes the records, so the equipment waits on the stack meanwhile. A field added
// to Keep needs its place in both loops. HP, position and the current character are reset as in a
// full init.
void PlyrWrkInitKeepEquip() {
    struct Keep {
        uint8_t charge, range, finder, costume, acs_on;
    } keep[PLYR_WRK_NUM];
    for (int i = 0; i < PLYR_WRK_NUM; ++i) {
        const PLYR_WRK& w = plyr_wrk[i];
        keep[i] = {w.cam_lv_charge, w.cam_lv_range, w.cam_lv_finder, w.costume, w.acs_on};
    }
    PlyrWrkInitAll();
    for (int i = 0; i < PLYR_WRK_NUM; ++i) {
        PLYR_WRK& w = plyr_wrk[i];
        w.cam_lv_charge = keep[i].charge;
        w.cam_lv_range = keep[i].range;
        w.cam_lv_finder = keep[i].finder;
        w.costume = keep[i].costume;
        w.acs_on = keep[i].acs_on;
    }
}

// A difficulty of 255 stands for the current one. The HP is refilled along with its maximum, so a
// call in play heals every character.
void PlyrSetHpByDifficulty(int difficulty) {
    if (difficulty == 255) difficulty = CurDifficulty();
    for (int i = 0; i < PLYR_WRK_NUM; ++i) {
        plyr_wrk[i].hp_max = PlyrMdlGetHpMax(i, difficulty);
        plyr_wrk[i].hp = plyr_wrk[i].hp_max;
    }
}

void PlyrModeInit() {
    PlyrEquipLvClear();
    plyr_wrk[0].flash_num = 4;
}

void PlyrCurWrkMend() {
    if (ingame_wrk.current_char > 2) {
        Vantor_LogPrintf("<<warning>> player: current character %d out of range, character 0 taken\n",
                         ingame_wrk.current_char);
        ingame_wrk.current_char = 0;
    }
    ingame_wrk.plyr = &plyr_wrk[ingame_wrk.current_char];
}

// The number is mended first, as the steps after it use the current record. Pointers are cleared
// in every record, so none from before the load can be used; the animation number and move flags
// are reset in the current one alone.
void PlyrLoadRestore() {
    PlyrCurWrkMend();
    StopOtherDangerSe(ingame_wrk.current_char);
    for (PLYR_WRK& w : plyr_wrk) ClearPointers(w);
    PLYR_WRK& w = Cur();
    w.anime = 255;
    w.danger_se = 0;
    w.move_flags &= kMoveLoadMask;
    w.move_flags_prev &= kMoveLoadMask;
    SetHpFullDisplay(w);
}

// Between this and PlyrWrkSaveFinish the live records hold null pointers, so the player must not
// be run or drawn. A second call before the finish would overwrite the kept pointers with nulls
// and lose them.
void PlyrWrkSavePrepare() {
    for (int i = 0; i < PLYR_WRK_NUM; ++i) {
        PLYR_WRK& w = plyr_wrk[i];
        saved_ptrs[i] = {w.mdl, {w.acs[0], w.acs[1], w.acs[2]}, w.acs_costume, w.mdl_fx, w.ladder};
        ClearPointers(w);
    }
}

void PlyrWrkSaveFinish() {
    for (int i = 0; i < PLYR_WRK_NUM; ++i) {
        PLYR_WRK& w = plyr_wrk[i];
        const SavedPointers& s = saved_ptrs[i];
        w.mdl = s.mdl;
        for (int a = 0; a < 3; ++a) w.acs[a] = s.acs[a];
        w.acs_costume = s.acs_costume;
        w.mdl_fx = s.mdl_fx;
        w.ladder = s.ladder;
    }
}

int PlyrWrkSaveGet(void** out) {
    *out = plyr_wrk;
    return PLYR_WRK_SAVE_SIZE;
}

// The number is cut to eight signed bits before the test: 255 becomes -1 and gives null, but 256
// becomes 0 and gives the first record.
PLYR_WRK* GetPlyrWrk(int n) {
    const int8_t i = int8_t(n);
    return i >= 0 && i < PLYR_WRK_NUM ? &plyr_wrk[i] : nullptr;
}

PLYR_WRK* PlyrGetCurWrk() { return ingame_wrk.plyr; }

int PlyrGetCurNo() { return ingame_wrk.current_char; }

void PlyrSetCurrent(int n) {
    if (n < 0 || n > 2) return;
    ingame_wrk.current_char = uint8_t(n);
    ingame_wrk.plyr = &plyr_wrk[n];
    StopOtherDangerSe(n);
}

int GetPlyrAreaNo() { return MapLoadGetRoomNoNow(); }

int PlyrSetMode(int mode, PLYR_WRK* wrk) {
    PLYR_WRK* w = wrk != nullptr ? wrk : PlyrGetCurWrk();
    if (w == nullptr) return 0;
    const int old = w->mode;
    // Death can be left for the normal mode alone. A refused change returns the old mode just as
    // an accepted one does, so the caller can't tell them apart by the result.
    if (old == PLYR_MODE_DEATH && mode != PLYR_MODE_NORMAL) return old;
    w->mode_prev = uint8_t(old);
    w->mode = uint8_t(mode);
    return old;
}

void PlyrClear234() {
    if (PLYR_WRK* w = PlyrGetCurWrk()) w->shot_taken = 0;
}

void PlyrCtrlOptCheck() {
    const int8_t opt = PlyrOpt()->player_control;
    if (opt != plyr_ctrl_opt) PlyrTurnFlagClear();
    plyr_ctrl_opt = opt;
}

void PlyrBattleCheck() {
    PLYR_WRK& w = Cur();
    // Both flags are rebuilt from the enemies on every call. Enemies of kind 2 set their own flag:
    // alone they reset battle_cnt and battle_aux but keep battle_val.
    w.flags &= ~(PLYR_FLG_BATTLE | PLYR_FLG_BATTLE2);
    for (int i = 0; i < ENE_WRK_MAX; ++i)
        if (IsActEnemy(i)) w.flags |= ene_wrk[i].kind != 2 ? PLYR_FLG_BATTLE : PLYR_FLG_BATTLE2;
    if (w.flags & PLYR_FLG_BATTLE) {
        ++w.battle_cnt;
        return;
    }
    w.battle_cnt = 0;
    w.battle_aux = 0;
    if (!(w.flags & PLYR_FLG_BATTLE2)) w.battle_val = 0;
}

// Searches two nearest enemies at once, kind 2 apart from the rest. The strict comparison leaves a
// tie with the lower index, and with no candidate the index is -1 and the distance 99999. The old
// distances are kept before they are overwritten.
void NearEneInfo(PLYR_WRK* wrk) {
    constexpr float kNone = 99999.0f;
    int8_t near = -1, near2 = -1;
    float dist = kNone, dist2 = kNone;
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        const ENE_WRK& e = ene_wrk[i];
        if (e.state != 3 || e.cmn == nullptr || (e.dat_flags & kEneNoNearest)) continue;
        float d2 = 0.0f;
        for (int k = 0; k < 3; ++k) d2 += (e.pos[k] - wrk->pos[k]) * (e.pos[k] - wrk->pos[k]);
        const float d = std::sqrt(d2);
        if (e.kind == 2) {
            if (d < dist2) dist2 = d, near2 = int8_t(i);
        } else if (d < dist) {
            dist = d, near = int8_t(i);
        }
    }
    wrk->near_dist_prev = wrk->near_dist;
    wrk->near2_dist_prev = wrk->near2_dist;
    wrk->near_ene = near;
    wrk->near_dist = dist;
    wrk->near2_ene = near2;
    wrk->near2_dist = dist2;
}

// Accessors of the current record.
int PlyrIsBattle() { return (Cur().flags & PLYR_FLG_BATTLE) != 0; }
int PlyrGet348() { return Cur().battle_val; }
int PlyrStatusIs(int s) { return Cur().status == s; }

void PlyrSetPos(const float* p) {
    PLYR_WRK& w = Cur();
    // Moves joint2_pos by the same amount as the player, so it has to come before pos is
    // overwritten: from x = 10 to 15, a joint at 12 goes to 17. The fourth component is read too.
    for (int i = 0; i < 4; ++i) w.joint2_pos[i] += p[i] - w.pos[i];
    std::memcpy(w.pos, p, sizeof w.pos);
    PlyrTurnFlagClear();
}

void PlyrSetRot(const float* r) { std::memcpy(Cur().rot, r, sizeof Cur().rot); }
void PlyrSet264(float r) { Cur().radius = r; }
void PlyrSet338() { Cur().status_timer2 = 90.0f; }
void PlyrClear108() { Cur().hp_aux = 0; }

PLYR_WRK* PlyrSetB260Mode2() {
    Cur().finder_settle = 2;
    return &Cur();
}

int PlyrIsMode233Over6() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->death_step > 6;
}

int PlyrIsMode5Or2000000() {
    return Cur().mode == PLYR_MODE_LADDER ? 1 : (Cur().move_flags & PLYR_MV_ZONE3) != 0;
}

int PlyrHasMove320() { return Cur().look_pitch != 0.0f || Cur().look_yaw != 0.0f; }

// 190 sets bits 1 to 5 and 7; it applies in death steps 11 to 15 unless hold_kind is 13.
uint32_t PlyrGetDrawSkipFlags() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->death_step >= 11 && w->death_step <= 15 && w->hold_kind != 13 ? 190u : 0u;
}

void PlyrMapPosUpdate() {
    PLYR_WRK& w = Cur();
    if (w.mode == PLYR_MODE_LADDER || MapLoadCheckLoadNow()) return;
    // Taken before the pushes, so move_delta covers them as well as the step onto the floor height
    // at the end.
    float old[4];
    std::memcpy(old, w.pos, sizeof old);
    PlyrCameraPlyrPush(w.radius, MapAreaNoGet(), w.pos, w.pos_prev);
    CatPlyrHitCheck(MapAreaNoGet(), w.pos, w.pos_prev, w.radius);
    const int here = MapAreaNoGet();
    MapAreaHitCircle(w.radius, w.pos, w.pos_prev, here, w.floor, w.mh_no);
    int room = MapAreaAtPos(w.floor, w.pos);
    if (room < 0) room = here;
    float floor[4];
    if (MapAreaGetHeight(floor, w.pos, room, w.mh_no) > 0) w.pos[1] = floor[1];
    for (int i = 0; i < 4; ++i) w.move_delta[i] = w.pos[i] - old[i];
    // This may change w.floor through the pointer, so the snap floor is set after it. The room
    // number is written last, since the calls above still work with the old one.
    w.mh_no = RcbUpdateMhNo(MapLoadGetAreaData(room, kRcbEntry), w.mh_no, w.pos, &w.floor);
    MapSnapSetFloor(w.floor);
    MapAreaNoSet(room);
}

namespace {

// Step 8 of the frame by mode; false when the frame goes to step 10 at once.
bool ModeDispatch(PLYR_WRK& w) {
    switch (w.mode) {
    case PLYR_MODE_DMG_START:
    case PLYR_MODE_DMG_HIT:
    case PLYR_MODE_DMG_HELD:
    case PLYR_MODE_DMG_RECOVER: PlyrDamageCtrl(); return true;
    case PLYR_MODE_LADDER: PlyrMode5Ctrl(); return true;
    case PLYR_MODE_DOOR: PlyrDoorCtrl(); return true;
    case PLYR_MODE_DEATH: PlyrDeathCtrl(); return true;
    case PLYR_MODE_RECOIL:
        // Recoil holds while its animation runs; once that has ended, or another has replaced it,
        // the mode turns normal and the normal control starts in the next frame.
        if (PlyrAnimeIsRecoil(w.anime) && !(w.flags & PLYR_FLG_ANIME_END)) {
            w.finder_settle = 2;
            return false;
        }
        GetHudHpWrk();
        w.status_time = 0.0f;
        PlyrSetMode(PLYR_MODE_NORMAL, &w);
        return true;
    case PLYR_MODE_SCRIPTED: w.finder_settle = 2; return false;
    case PLYR_MODE_STANCE: PlyrMode10Ctrl(&w); return true;
    default: PlyrNormalCtrl(); return true;
    }
}

}  // namespace

int PlayerMain() {
    PLYR_WRK* cur = PlyrGetCurWrk();
    if (cur == nullptr) return 0;
    PLYR_WRK& w = *cur;
    if (GetGPhaseCtrl()->request == kDoorPhase) return w.shot_taken != 0;
    // The lock stops the player's frame but not a death, which goes on under it.
    if (IsLockTblOn(kLockPlayer) && w.mode != PLYR_MODE_DEATH) return w.shot_taken != 0;
    if (w.mdl_ready == 0) return w.shot_taken != 0;
    PlyrCtrlOptCheck();
    PlyrAnimeEndCheck();
    PlyrBattleCheck();
    NearEneInfo(&w);
    PlyrEneTouchCheck();
    PlyrVibCheck();
    if (!InDamage(w) && w.ene_wait > 0) --w.ene_wait;
    PlyrStatusCtrl();
    PlyrMapObjFlagCtrl();
    PlyrMapCamCheck();

    bool settle = true;
    if (w.flags & PLYR_FLG_FINDER_ANY) {
        if (InDamage(w)) {
            // Damage drops the finder flags, and with them the finder control below, except for
            // attack_kind 4.
            if (w.attack_kind != 4) w.flags &= ~PLYR_FLG_FINDER_ANY;
            PlyrDamageCtrl();
        }
        if (w.flags & PLYR_FLG_FINDER_START) PlyrFinderStartEnd();
        else if (w.flags & PLYR_FLG_FINDER) PlyrFinderCtrl();
        else if (w.flags & PLYR_FLG_FINDER_END) PlyrFinderEndEnd();
    } else if (w.flags & PLYR_FLG_CRAWL_ANY) {
        // The damage control may end the damage, kill or leave the crawl:
        // the crawl goes on by the mode and flags it leaves.
        if (InDamage(w)) PlyrDamageCtrl();
        if (w.mode == PLYR_MODE_DEATH) {
            w.flags &= ~PLYR_FLG_FINDER_ANY;
            PlyrDeathCtrl();
        } else if (w.flags & PLYR_FLG_CRAWL_START) {
            PlyrCrawlStart();
        } else if (w.flags & PLYR_FLG_CRAWL) {
            PlyrCrawlCtrl();
        } else if (w.flags & PLYR_FLG_CRAWL_END) {
            PlyrCrawlEnd();
        }
    } else {
        settle = ModeDispatch(w);
    }
    // The recoil and scripted modes have set finder_settle themselves and skip this.
    if (settle && !(w.flags & PLYR_FLG_FINDER)) w.finder_settle = 2;

    PlyrActionCtrl();
    if (w.mdl_fx != nullptr) {
        w.mdl_fx->Main(w.mdl, PlyrGaugeTimeStep(GetAlbumSaveDisp()));
        w.mdl_fx->GhostCtrl();
    }
    PlyrAnimeCtrl();
    PlyrMoveUpdate();
    PlyrMdlMain();
    return w.shot_taken != 0;
}
