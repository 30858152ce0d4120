/*
 * Takes ghosts from a data record to a running slot and back. A slot's state is 0 when free, 1
 * while loading, 2 when loaded and 3 when active. EneWrkCreate fills a slot and begins the load,
 * EnemyStart places the ghost and makes it active once everything is ready, and EneRelease tears
 * it down or returns it to state 2. A start asked for too early is remembered in start_req.
 */
#include "game/enemy/ene_main.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "game/common/utility.h"
#include "game/enemy/ene_anime.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_eff.h"
#include "game/enemy/fly_ctrl.h"
#include "game/enemy/ene_mot_scr.h"
#include "game/enemy/ene_model.h"
#include "game/enemy/ene_route.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/ene_step.h"
#include "game/enemy/enemy_calls.h"
#include "game/enemy/random_ghost.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/tattoo_event.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/player/plyr_mdl_fx.h"
#include "game/sound/snd_ctrl.h"
#include "game/enemy/ene_snd.h"

const float ene_hp_rate[4] = {0.5f, 1.0f, 2.0f, 3.0f};

namespace {

constexpr int kHandPrintModel = 28;
constexpr int kNoDrawModel = 30;
constexpr int kCandleGhost = 266;
constexpr float kPi = 3.14159265f;

int ModelNo(const ENE_WRK* w) { return EneDatGet<int16_t>(w->cmn, ENE_DAT_MDL); }
bool HasHandPrints(const ENE_WRK* w) { return w->kind < 2 && ModelNo(w) == kHandPrintModel; }

// The first linked ghost of a 168-byte record, if it has a slot.
ENE_WRK* Leader(const ENE_WRK* w) { return EneLinkAt(w, 0); }

// Deletes the model and frees the slot.
void EneWrkRelease(ENE_WRK* w) {
    const int mdl = w->cmn != nullptr ? ModelNo(w) : -1;
    delete w->model;
    delete w->mdl_fx;
    if (w->cmn != nullptr && HasHandPrints(w)) GetPhotoModeWrk()->TegataRelease();
    if (mdl != kNoDrawModel) CharDrawDelete(w);
    *w = ENE_WRK{};
}

// Brings a slot to its starting values. The model must already exist, because its watch control is
// asked for near the end, and so must the player, because positions, yaw and the target are taken
// from it.
void SetCommonDat(ENE_WRK* w, int hp) {
    const uint8_t* rec = w->cmn;
    PLYR_WRK* pl = PlyrGetCurWrk();
    w->hp = hp;
    w->dmg_divisor = 1.0f;

    bool yaw_set = false;
    float yaw = 0.0f;
    if (w->kind == 1) {
        RandGhostSetPos(w);
        RandGhostSetRot(w);
        // Read back so that the common write of rot below keeps the random ghost's yaw and clears
        // only the other parts.
        yaw_set = true;
        yaw = w->rot[1];
    } else {
        float rec_pos[4] = {EneDatGet<float>(rec, ENE_DAT_POS), EneDatGet<float>(rec, ENE_DAT_POS + 4),
                            EneDatGet<float>(rec, ENE_DAT_POS + 8), 1.0f};
        if (w->kind == 0 && w->id == kCandleGhost) rec_pos[1] = pl->pos[1];
        const ENE_WRK* leader = Leader(w);
        bool placed = false;
        // The record position is here an offset in the leader's own axes: it is turned by the
        // leader's rotation and added to its position. The ghost then faces the leader.
        if ((w->dat_flags & 0x20000000) && leader != nullptr) {
            float turned[4];
            RotVectorZXY(turned, rec_pos, leader->rot);
            for (int k = 0; k < 3; ++k) w->pos[k] = leader->pos[k] + turned[k];
            w->pos[3] = 1.0f;
            yaw = EneYawTo(w->pos, leader->pos);
            yaw_set = placed = true;
        }
        // Replaces any position set above with a point 10 units from the player, at the player's
        // yaw plus half a turn. A yaw already taken from the leader stays.
        if (w->dat_flags & 0x8000000) {
            const float ahead[4] = {0.0f, 0.0f, 10.0f, 1.0f};
            float turned[4];
            RotVectorY(pl->rot[1] + kPi, turned, ahead);
            for (int k = 0; k < 3; ++k) w->pos[k] = pl->pos[k] + turned[k];
            w->pos[3] = 1.0f;
        } else if (!placed) {
            std::memcpy(w->pos, rec_pos, sizeof rec_pos);
        }
        if (!yaw_set) {
            const uint16_t deg = EneDatGet<uint16_t>(rec, ENE_DAT_YAW);
            // 1000 stands for facing the player; other values are degrees, so 90 becomes about
            // 1.571.
            if (deg == 1000 || (w->dat_flags & 0x8000000)) {
                yaw = EneYawTo(w->pos, pl->pos);
            } else {
                yaw = deg * kPi / 180.0f;
                RotLimitChk(&yaw);
            }
        }
    }
    w->rot[0] = 0.0f, w->rot[1] = yaw, w->rot[2] = 0.0f, w->rot[3] = 0.0f;

    EneBlinkSet(w);
    w->alg.act_req = 0;
    w->alg.sp = w->alg.stack;
    w->alpha_fac = 0;
    w->target = pl;
    w->alpha_finder = 128;
    w->mark_byte = 255;
    for (float& v : w->ofs) v = 0.0f;
    w->alpha_plain = (w->dat_flags & 0x2) ? 0 : 128;
    w->alpha_rate = 1.0f;
    w->vis_rate = 1.0f;

    EneEffInit(w);

    for (int s = 0; s < 3; ++s) w->mahi_time[s] = 0, w->mahi_stamp[s] = 0;
    w->show_time = 0;
    EneStepReset(w, 7);
    w->anime_no = 255;
    w->mscr_spd = 0.0f;
    w->mscr_ang = 0.0f;
    w->view_pos = w->head_pos;
    w->start_rate = 1.0f;
    EneGaugeInit(&w->gauge);
    DamageDispInit(&w->disp);
    if (w->model->GetWatchControl() != nullptr) {
        w->mdl_ctrl = 1;
        w->mdl_ctrl_ang[0] = w->mdl_ctrl_ang[1] = 0.0f;
    }

    EneMarkSlotInit(GetPhotoEneMark(), w);
    EneIdFlgReset(w->kind, w->id);

    EneMotScrClear(w);
    EneAnimeSet(w, 0, 0, 0, 0, 0, 0, 255, 0);
}

// Marks slots whose release is under way. Linked ghosts may list each other, and without the mark
// EneRelease would call itself for such a pair without end.
bool releasing[ENE_WRK_MAX];

}  // namespace

void EnemyMainInit() {
    for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
    RandGhostWrkClear();
    EnemyWrkClear();
    TattooEvInit();
    EneSndInit();
}

void EnemyMainLoadRestore() {}

int EneWrkCreate(uint8_t kind, short id, int* out_slot) {
    const uint8_t* rec = GetEneDatP(kind, id);
    if (PlyrGetCurWrk() == nullptr || !EneDatCanAppear(kind, id)) return 0;
    const int slot = GetEneWrkBuffer();
    if (slot < 0) return 0;
    ENE_WRK* w = &ene_wrk[slot];
    *w = ENE_WRK{};
    w->react_level = 255;
    (kind == 2 ? w->dat2 : w->dat) = rec;
    // cmn points at the record for every kind, while dat is set only for kinds other than 2 and
    // dat2 only for kind 2.
    w->cmn = rec;
    w->id = static_cast<uint16_t>(id);
    w->kind = kind;
    w->alg.slot_no = static_cast<uint8_t>(slot);
    w->dat_flags = EneDatGet<uint32_t>(rec, ENE_DAT_FLAGS);

    const int mdl = ModelNo(w);
    w->model = EneModelMake(w);
    if (kind == 1) {
        w->model->SetFreeHook(0, nullptr);
        w->model->SetFreeHook(1, nullptr);
    } else if (kind == 0 && id == kCandleGhost) {
        w->model->SetFreeHook(1, nullptr);
    }
    w->mdl_fx = new PLYR_MDL_FX;
    w->state = 1;  // the slot is taken while the model loads
    if (w->model->Load(mdl, EneDatGet<int16_t>(rec, ENE_DAT_LOAD2), EneDatGet<int16_t>(rec, ENE_DAT_LOAD3),
                       EneDatGet<int16_t>(rec, ENE_DAT_LOAD4), EneDatGet<int16_t>(rec, ENE_DAT_LOAD5)) == 0) {
        // Clears the slot back to state 0, so a failed load does not use it up.
        EneWrkRelease(w);
        *out_slot = -1;
        return 0;
    }
    if (HasHandPrints(w)) GetPhotoModeWrk()->TegataLoad();
    FlyAct(w);
    w->state = enemyIsReadyData(w) ? 2 : 1;
    *out_slot = slot;
    return 1;
}

int EneLoadReq(uint8_t kind, short id) {
    if (PlyrGetCurWrk() == nullptr) return 0;
    if (SearchEneWrkNo(kind, id) >= 0) return 1;
    int slot = -1;
    return EneWrkCreate(kind, id, &slot);
}

int EneLoadStart(uint8_t kind, short id) {
    if (PlyrGetCurWrk() == nullptr) return 0;
    int slot = SearchEneWrkNo(kind, id);
    if (slot < 0 && EneWrkCreate(kind, id, &slot) == 0) return 0;
    ene_wrk[slot].start_req = 1;
    if (ene_wrk[slot].state == 2) EnemyStart(slot);
    return 1;
}

int enemyIsReadyData(ENE_WRK* w) {
    if (w->model == nullptr) return 0;
    const bool ready = w->model->IsLoaded() == 1 && EneFlyModelInitWait(w) != 0 &&
                       (!HasHandPrints(w) || GetPhotoModeWrk()->TegataIsReady() != 0);
    // This may run many times for one ghost; the lookup keeps it from being registered twice.
    if (ready && ModelNo(w) != kNoDrawModel && CharDrawFind(w) == nullptr) CharDrawSetEnemy(w);
    return ready ? 1 : 0;
}

void EnemyStart(int slot) {
    if (slot < 0 || slot >= ENE_WRK_MAX) return;
    ENE_WRK* w = &ene_wrk[slot];
    if (w->state == 0 || w->model == nullptr) return;
    const bool loaded = w->model->IsLoaded() == 1;
    // Asked too early: the slot falls back to loading and keeps the request, so the start can be
    // tried again.
    if ((HasHandPrints(w) && GetPhotoModeWrk()->TegataIsReady() == 0) || EneFlyModelInitWait(w) == 0 || !loaded) {
        w->state = 1;
        w->start_req = 1;
        if (loaded && ModelNo(w) != kNoDrawModel && CharDrawFind(w) == nullptr) CharDrawSetEnemy(w);
        return;
    }
    if (PlyrGetCurWrk() == nullptr) return;
    if (w->kind < 2) {
        const int8_t route = EneDatGet<int8_t>(w->dat, ENE_DAT_ROUTE);
        // A route number outside the table leaves the three route pointers as they were.
        if (route >= 0 && route < ENE_ALG_ROUTE_NUM) w->route = w->route_cur = w->route_prev = ene_alg_tbl[route];
        int diff = IngameWrkGetDifficulty(title_start_flg.start_mode);
        if (diff < 0 || diff > 3) diff = 1;
        // A record value of 75 gives 37 at difficulty 0 (37.5 cut off) and 150 at difficulty 2.
        w->hp_max = static_cast<int32_t>(EneDatGet<uint16_t>(w->dat, ENE_DAT_HP) * ene_hp_rate[diff]);
        // The multiplier applies to the starting hit points only, so hp can exceed hp_max: 150
        // with a multiplier of 2 starts at 300.
        SetCommonDat(w, w->hp_max * EneDatGet<uint16_t>(w->dat, ENE_DAT_HP_MUL));
    } else {
        SetCommonDat(w, 100);
    }
    EneSndStart(w);
    // Has to follow SetCommonDat, which sets mode 1 for any model with a watch control.
    if (w->kind == 2 && w->model->GetWatchControl() != nullptr) {
        w->mdl_ctrl = EneDatGet<uint8_t>(w->dat2, ENE_DAT_WATCH);
        w->mdl_ctrl_ang[0] = w->mdl_ctrl_ang[1] = 0.0f;
    }
    EneActSet(w, 1);
    w->model->SetYawFunc(EneYawTurnFunc, w);
    // Last, so that code testing for state 3 sees a ghost that is fully set up.
    w->state = 3;
}

void EneRelease(int slot, int keep_if_event) {
    if (slot < 0 || slot >= ENE_WRK_MAX || releasing[slot]) return;
    ENE_WRK* w = &ene_wrk[slot];
    if (w->state == 0 || w->cmn == nullptr) {
        *w = ENE_WRK{};
        return;
    }
    releasing[slot] = true;
    EneFlyAnmctrlRelease(w);
    EneEffRelease(w);
    if (w->kind == 1) RandGhostBgmStop();
    if (w->kind < 2) {
        RandGhostEneRelease(w);
        if (!EneIdFlgCheck(w->kind, w->id, ENE_ID_DEFEATED)) EneIdFlgSet(w->kind, w->id, ENE_ID_RELEASED);
        // With this flag the linked ghosts go too, unless they are active with act_no 4. They are
        // released with 1, so they give up their slots even if they are event ghosts.
        if (w->dat_flags & 0x200000) {
            for (int i = 0; i < ENE_LINK_NUM; ++i) {
                const int id = EneLinkId(w, i);
                if (id < 0) continue;
                const int n = SearchEneWrkNo(w->kind, static_cast<short>(id));
                if (n < 0) continue;
                const ENE_WRK& l = ene_wrk[n];
                if (l.state == 1 || l.state == 2 || (l.state == 3 && l.act_no != 4)) EneRelease(n, 1);
            }
        }
        EneSndSlotRelease(w);
    } else if (EneDatGet<int32_t>(w->cmn, ENE_DAT_VOICE) != -1) {
        w->ev_stream = -1;
    }
    if (keep_if_event == 0 && EvGhostTblExist(GetPlyrAreaNo(), w->kind, w->id)) {
        auto* base = reinterpret_cast<uint8_t*>(w);
        // Wipes the members laid out from flags up to, but not including, dat. The order of
        // members in ENE_WRK therefore decides what a kept ghost loses, and a member moved across
        // either end changes that.
        std::memset(base + offsetof(ENE_WRK, flags), 0, offsetof(ENE_WRK, dat) - offsetof(ENE_WRK, flags));
        w->state = 2;
        // Needed on this exit too, or the slot could never be released again.
        releasing[slot] = false;
        return;
    }
    // The sound is left playing only when an active, living ghost is still in the animation
    // recorded with it; otherwise it is faded out.
    if (w->keep_se > 0 && SndSeIsPlaying(w->keep_se) &&
        !(w->state == 3 && w->hp > 0 && w->anime_no == w->keep_se_anime)) {
        SndSeFadeStop(w->keep_se, 5);
    }
    TattooEvEneRelease(w);
    EneWrkRelease(w);
    releasing[slot] = false;
}

void EneReleaseReq(uint8_t kind, short id) {
    const int slot = SearchEneWrkNo(kind, id);
    if (slot >= 0) EneRelease(slot, 1);
}

void EnemyReleaseAll() {
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        // Tested afresh for each slot, since releasing one ghost may already have freed linked
        // ones further on.
        if (ene_wrk[i].state != 0) EneRelease(i, 1);
    }
}

void EneReleaseKind5f() {
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        const ENE_WRK& e = ene_wrk[i];
        if (e.state != 3 || e.hp == 0 || e.kind > 1) continue;
        if (EneDatGet<uint16_t>(e.cmn, ENE_DAT_TYPE) == 95) EneRelease(i, 1);
    }
}
