/*
 * Turns finder input into a photograph. PlyrFinderShotCtrl first updates the spirit charge and
 * then reads the buttons. A press goes through PlyrFinderShotCanTake, which spends the film, to
 * PlyrFinderShot, which judges the shot, files it with PlyrShotRecord and requests the photo
 * phase. The judgement must run before the record, which reads the points and the ghost subject
 * from shared photo state. Charge, reload and lens state live in the photo mode record, while
 * photo_def carries the result to the sequence.
 */
#include "game/photo/finder_photo.h"

#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_react.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy.h"
#include "game/enemy/fly_ctrl.h"
#include "game/enemy/random_ghost.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/ingame/soul_list.h"
#include "game/outgame/mission.h"
#include "game/photo/cine_film.h"
#include "game/photo/finder_charge.h"
#include "game/photo/finder_judge.h"
#include "game/photo/photo_dat.h"
#include "game/photo/photo_obj.h"
#include "game/photo/photo_file.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_param.h"
#include "game/system/gphase.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"
#include "ps2/libcdvd.h"
#include "vantor/vantor_log.h"

namespace {

constexpr int kKeyShutterA = 6;
constexpr int kKeyShutterB = 7;
constexpr int kKeySpecialA = 19;
constexpr int kKeySpecialB = 20;
constexpr int kLockShot = 14;
constexpr int kPhEquipHold = 5;
constexpr int kPhEquipHoldSpeed = 6;
constexpr int kFuncNoFilm = 7;
constexpr int kSeRefuse = 17;
constexpr int kPhotoPhase = 33;
constexpr uint64_t kPhCharging = 1ull << 4;
constexpr uint64_t kPhChainMarks = ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2 | ENE_FLG_BIG_REACT | ENE_FLG_NEXT_BIG;
constexpr uint32_t kPhImmune = 1u << 8;
constexpr uint32_t kPhNeverCharges = 1u << 11;

PHOTO_WRK_DEF photo_def;

// Joins the masks of two buttons, so either one satisfies the pad check.
int Keys(int a, int b) { return int((pad_key[a] | pad_key[b]) & 0xFFFF); }
bool Pressed(int a, int b) { return CheckPadTrgPlaySe(Keys(a, b), -1, 0) != 0; }
bool HeldKey(int a, int b) { return CheckPadNowPlaySe(Keys(a, b), -1, 0) != 0; }
bool Real() { return GetPhotoModeWrk()->GetMode() == PHOTO_MODE_REAL; }

// Returns 1 even when the shot is refused, because the press itself has been handled.
int TakeShot() {
    if (PlyrFinderShotCanTake()) PlyrFinderShot(0);
    return 1;
}

// Chain end: ghosts whose damage reaction runs outside the damage action
// leave the chain; any such ghost clears the charge.
void ChainEnd(PHOTO_WRK_1E8& c) {
    bool cleared = false;
    for (ENE_WRK& e : ene_wrk) {
        // A ghost still in action 3 keeps its chain marks, so the chain can go on through it.
        if (e.state != 3 || e.hp <= 0 || e.dmg_react == 0 || e.act_no == 3) continue;
        e.react_level = 0;
        e.dmg_react = 0;
        e.flags &= ~kPhChainMarks;
        cleared = true;
    }
    if (cleared) {
        c.sub_mode = 0;
        c.Init();
    }
}

// Keeps the old level in chance_prev, so a fall shows for one call: levels 2 then 0 give prev 2,
// and the next call gives prev 0.
void ChanceClear(PLYR_WRK& w) {
    w.chance_prev = w.chance_lv;
    w.chance_lv = 0;
}

}  // namespace

void PHOTO_WRK_DEF::Init() {
    // The fill must come first, since it would wipe the -1 values set below.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    spare[0] = spare[1] = -1;
    special = -1;
}

void PHOTO_WRK_DEF::AddHint(int value) {
    // The list holds 16 subject numbers; a further one is dropped without notice.
    if (hint_num < 16) hint[hint_num++] = int16_t(value);
}

PHOTO_WRK_DEF* PlyrShotGetDef() { return &photo_def; }

int PlyrFinderShotCtrl() {
    RandGhostAppearReq(2);
    PLYR_WRK& w = *PlyrGetCurWrk();
    if (w.status == 1 || w.status == 3) return 0;
    // The charge runs before the wait and lock tests, so it goes on changing while shots are held
    // back.
    PlyrShotChargeCtrl();
    // With shot_wait at 3, the next three calls ignore the buttons and the fourth reads them.
    if (w.shot_wait != 0) {
        --w.shot_wait;
        return 0;
    }
    if (IsLockTblOn(kLockShot)) return 0;
    if (Real()) return Pressed(kKeyShutterB, kKeyShutterA) ? TakeShot() : 0;
    const int ch = PlyrGetCurNo();
    if (ch == 0 || ch == 2) {
        const int shot = Pressed(kKeyShutterB, kKeyShutterA) ? TakeShot() : 0;
        // The operator does not short-circuit, so the lens keys are read even when the shutter was
        // handled.
        return shot | PlyrFinderLensShotCheck();
    }
    if (ch != 1) return 0;
    PHOTO_WRK_1E8& c = GetPhotoModeWrk()->charge;
    // Character 1 with this equipment and some gauge left charges by holding the shutter and
    // shoots on release. Without them, or during a big damage reaction, a plain press shoots.
    if (!EneAnyDmgReactBig() && PlyrGetEquipLv(kPhEquipHold) != 0 && GetPhotoModeWrk180()->gauge > 0.0f) {
        if (HeldKey(kKeyShutterB, kKeyShutterA)) {
            c.sub_mode = 1;
            if (Pressed(kKeyShutterB, kKeyShutterA)) PlyrSePlay(&w, 11, 100, 4096);
            return 0;
        }
        // The button is up here, so sub_mode 1 means it was held on an earlier frame: this is the
        // release.
        return c.sub_mode == 1 ? TakeShot() : 0;
    }
    return Pressed(kKeyShutterB, kKeyShutterA) ? TakeShot() : 0;
}

int PlyrFinderShutterCheck() { return Pressed(kKeyShutterB, kKeyShutterA) ? TakeShot() : 0; }

int PlyrFinderLensShotCheck() {
    if (!Pressed(kKeySpecialA, kKeySpecialB)) return 0;
    LENS_WRK* lens = GetLensWrk();
    if (!lens->IsSelUsable()) return 0;
    if (PlyrFinderShotCanTake()) {
        // The selection is read before the shot and kept, because it picks both the sound and how
        // the lens is paid for afterwards.
        const int sel = lens->GetSelEquip(255);
        PlyrSePlay(PlyrGetCurWrk(), (sel == 5 || sel == 6 || sel == 7) ? 6 : 9, 100, 4096);
        PlyrFinderShot(1);
        if (sel == 8) {
            // Lens 8 spends the whole current stone count, while the other lenses go through
            // UseSel.
            lens->UseStone(lens->GetStoneNum(255), 255);
        } else {
            lens->UseSel();
        }
    }
    return 1;
}

int PlyrFinderShotCanTake() {
    PHOTO_MODE_WRK* pm = GetPhotoModeWrk();
    // Reload is tested before film, so a press during reloading costs no film.
    if (PhotoChargerIsReady(&pm->reload)) {
        if (Real()) return 1;
        const int item = PhotoHeldFilmItem();
        if (item >= 0) {
            // Camera function 7 spares the film, except in start mode 2, where a film is used
            // regardless.
            if (!pm->lens.GetFunc(kFuncNoFilm) || title_start_flg.start_mode == 2) ItemLost(item, 1);
            return 1;
        }
    }
    PhotoModeSePlay(kSeRefuse, 100, 4096);
    // Leaves the hold state; otherwise character 1's released button would count as a new release
    // on each following frame and repeat the refusal.
    pm->charge.sub_mode = 0;
    return 0;
}

void PlyrFinderShotSpots(char kind) {
    const int sel = GetLensWrk()->GetSelEquip(255);
    if (kind == 1 && (sel == 5 || sel == 6)) return;
    PhotoFlyChk();
}

void PlyrFinderShot(char kind) {
    PLYR_WRK& w = *PlyrGetCurWrk();
    w.shot_time = 60.0f;
    GetPhotoModeWrk()->end_se = 0;
    // Clears the last shot's points before the judgement, as PlyrShotRecord takes its score from
    // this record.
    PhotoWrk288Init(GetPhotoModeWrk288());
    PlyrFinderShotSpots(kind);
    PlyrShotJudge(kind);
    // A special lens shot that caught no ghost ends here: nothing is filed and the phase stays,
    // though PlyrFinderShotCanTake has already run its film step.
    if (kind == 1 && PhotoObjGetEneSubject() == 0) return;
    CineFlagWatchPhoto();
    PlyrShotRecord();
    GetGPhaseCtrl()->SetNext(kPhotoPhase, 0);
    w.shot_taken = 1;
}

void PlyrShotChargeCtrl() {
    PLYR_WRK& w = *PlyrGetCurWrk();
    PHOTO_MODE_WRK* pm = GetPhotoModeWrk();
    PHOTO_WRK_1E8& c = pm->charge;
    const int chance = ShutterChanceChk();
    const float range = PlyrGetShotRange(255, 255);
    const int ch = PlyrGetCurNo();
    ChainEnd(c);

    const bool real = Real();
    const bool film = !real && PhotoHeldFilmItem() >= 0;
    if (film || real) {
        const int max_units = c.GetMax(255, 255);
        bool charging = false;
        if (PhotoChargerIsReady(&pm->reload)) {
            // Taken before any ghost adds charge, so the cue below fires only when this call
            // raised the step total.
            const int before = c.main_steps + c.sub_steps;
            for (ENE_WRK& e : ene_wrk) {
                if (e.state != 3 || (e.dat_flags & (kPhNeverCharges | kPhImmune)) || (e.flags & ENE_FLG_NO_DAMAGE)) continue;
                // near_dist belongs to the player, not to this ghost, so when it is out of range
                // no ghost charges.
                if (w.near_dist >= range || e.kind == 2 || !(e.flags & ENE_FLG_IN_RANGE)) {
                    e.flags &= ~kPhCharging;
                    continue;
                }
                // In real-camera mode ghosts are marked as charging but add nothing to the charge.
                if (!real) {
                    const int speed = c.sub_mode ? c.GetSpeedEquip(PlyrGetEquipLv(kPhEquipHoldSpeed))
                                                 : c.GetSpeed(ch, 255);
                    c.Add(c.DistRate(e.dist, ch, 255), c.RadiusRate(e.finder_dist, ch, 255), c.StepRate(ch, max_units),
                          1.0f, speed);
                }
                e.flags |= kPhCharging;
                charging = true;
            }
            if (charging) {
                c.Main(max_units);
                if (c.main_steps + c.sub_steps > before) Vantor_HapticCue(8, float(c.percent) / 100.0f);
                w.chance_prev = w.chance_lv;
                w.chance_lv = chance;
                // Only a rise gives a cue: 0 to 1 plays at 0.7, and any rise to 2 plays at 1.0.
                if (w.chance_lv > w.chance_prev) Vantor_HapticCue(9, w.chance_lv == 2 ? 1.0f : 0.7f);
            }
        }
        // Reached with no ghost in range and also while the charger is reloading, so the charge
        // drains in both cases.
        if (!charging) {
            c.Drain(ch);
            c.Main(max_units);
            ChanceClear(w);
        }
    } else {
        // Without film the charge neither grows nor drains; only the chance level is dropped.
        ChanceClear(w);
    }
    if (w.chance_lv != 0) {
        if (PhotoChargerIsReady(&pm->reload)) PhotoWrk180SetBit4(1);
    } else if (w.chance_prev != 0) {
        // Runs once, on the call where the level falls to 0, because chance_prev is 0 from the
        // next call on.
        PhotoWrk180SetBit4(0);
    }
}

int PlyrShotListSoul(PHOTO_SUBJECT* list, int count, int soul, int second) {
    if (soul >= 0) {
        SoulListSetHave(soul);
        // With 14 entries the new one goes to index 14 and the count becomes 15; with 15 it
        // overwrites index 14 and the count stays.
        const int at = count < PHOTO_SUBJECT_MAX ? count++ : PHOTO_SUBJECT_MAX - 1;
        list[at] = {0, int16_t(soul), PHOTO_SUBJECT_SOUL, 0};
    }
    if (second >= 0) SoulListSetHave(second);
    return count;
}

void PlyrShotRecord() {
    PhotoSeqReset();
    photo_def.Init();
    photo_def.kind = 1;
    PHOTO_SUBJECT subjects[PHOTO_SUBJECT_MAX] = {};
    int count = 0;
    for (const ENE_WRK& e : ene_wrk) {
        if (e.state != 3 || !(e.flags & ENE_FLG_IN_RANGE) || e.cmn == nullptr) continue;
        // The second soul entry needs a ghost of kind 0 or 1 that carries the CHANCE2 mark.
        const bool second = e.kind <= 1 && (e.flags & ENE_FLG_CHANCE2);
        count = PlyrShotListSoul(subjects, count, EneDatGetSoulNo(e.cmn, 0), second ? EneDatGetSoulNo(e.cmn, 1) : -1);
    }
    int score = GetPhotoModeWrk288()->points;
    const int ghost = PhotoObjGetEneSubject();
    if (ghost != 0) {
        photo_def.AddHint(ghost);
        // Cleared once noted, so this ghost is not taken as the subject of a later shot.
        PhotoObjClrEneSubject();
    }
    const int target = PhotoObjGetTarget();
    const PHOTO_OBJ_DAT* d = PhotoObjGetDat(target);
    // An object becomes the subject only when no ghost was listed or noted, and ghost-type targets
    // are excluded.
    if (count == 0 && ghost == 0 && target > 0 && d != nullptr && d->type != PHOTO_OBJ_ENE2 &&
        d->type != PHOTO_OBJ_ENE0) {
        if (d->type == PHOTO_OBJ_FURN) photo_def.kind = 2;
        photo_def.AddHint(target);
        if (d->flags & PHOTO_OBJ_SEAL_BURN) photo_def.seal_burn = 1;
        // An object already photographed is still filed, but with a score of 0.
        score = 0;
        if (!PhotoObjIsPhotographed(target)) {
            score = d->points;
            // Start mode 2 keeps the points out of the total, while the best score and finder
            // score are still updated.
            if (title_start_flg.start_mode != 2) IngameWrkAddPoint(uint32_t(score));
            IngameWrkSetBestScore(ingame_wrk.points);
            GetFinderModeWrk()->AddScore(score);
        }
        subjects[0] = {0, 0, -1, 0};
        count = 1;
    }
    sceCdCLOCK clock{};
    sceCdReadClock(&clock);
    // The sequence captures into the slot the record was filed with.
    photo_def.slot = GetSavePhotoNo();
    // The subjects are handed over as a flat run of 16-bit values, four per entry, so
    // PHOTO_SUBJECT must keep that layout.
    AddPhotoData(photo_def.slot, score, ingame_wrk.map_place, ingame_wrk.shown_chapter,
                 GetPhotoModeWrk()->GetMode(), reinterpret_cast<const uint8_t*>(&clock),
                 reinterpret_cast<const int16_t*>(subjects), count);
    Vantor_LogPrintf("finder: photograph filed in slot %d, %d shots of film %d left\n", photo_def.slot,
                     FilmGetNum(GetFilmWrk()), FilmGetType(GetFilmWrk()));
    // photo_def has static storage, so the pointer stays valid after this call; the next shot
    // overwrites it.
    PhotoSeqStart(&photo_def);
}
