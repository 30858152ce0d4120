/*
 * Each frame the table looks up the region sections under the player, rolls the definitions whose
 * label has newly appeared, and hands a winner to a free emitter. The same section list then
 * drives the active emitters through their delay, playing and fade. The table's Start must come
 * first, since it creates the emitters and Main does nothing before it. Whether a definition has
 * had its roll is kept in the global definition table itself, so that table is written at run
 * time.
 */
#include "game/enemy/ene_spe_obj.h"

#include <cmath>

#include "game/common/utility.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/map/RegDat.h"
#include "game/map/cam_stance.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/snd_ctrl.h"

namespace {

constexpr int32_t Se(int bank, int n) { return bank << 16 | n; }

// A looping emitter without drift or delay.
constexpr ENE_SPE_OBJ_DAT Loop(int32_t se, uint32_t group, int32_t label, float chance, float x, float y, float z,
                               float far, float delay, uint8_t side) {
    // Endless life, a 10-frame fade, 20 percent minimum volume and full volume within 20 units are
    // common to these entries.
    return {se, group, label, chance, {x, y, z}, 1, {}, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f, far, 20.0f, 20.0f, delay, side,
            0, {}};
}

constexpr uint8_t kBothSides = 2;

}  // namespace

// Order matters within a group: the first two entries share group 0 and label 1019, so when the
// first wins its roll the second is refused for that stay.
ENE_SPE_OBJ_DAT ene_spe_obj_dat[ENE_SPE_OBJ_DAT_NUM] = {
    {Se(7037, 2), 0, 1019, 20.0f, {38.0f, -20.0f, 300.0f}, 0, {}, 0.0f, 300.0f, 1.0f, 0.0f, 60.0f, 200.0f, 20.0f,
     100.0f, 120.0f, 0, 0, {}},
    {Se(7037, 3), 0, 1019, 20.0f, {112.0f, -20.0f, 300.0f}, 0, {}, 0.0f, 300.0f, 1.0f, 50.0f, 60.0f, 200.0f, 20.0f,
     100.0f, 120.0f, 0, 0, {}},
    Loop(Se(7037, 4), 1, 4009, 0.0f, 152.0f, -25.0f, 86.0f, 50.0f, 0.0f, kBothSides),
    Loop(Se(7157, 0), 2, 1020, 100.0f, 89.0f, -19.0f, 126.0f, 50.0f, 0.0f, kBothSides),
    Loop(Se(7157, 1), 3, 1021, 20.0f, 41.0f, -19.0f, 121.0f, 50.0f, 120.0f, 1),
    Loop(Se(7157, 2), 4, 4009, 5.0f, 154.0f, -19.0f, 120.0f, 50.0f, 0.0f, 0),
    Loop(Se(7157, 3), 5, 2, 100.0f, 71.0f, -19.0f, 49.0f, 50.0f, 0.0f, kBothSides),
    Loop(Se(7157, 4), 6, 1019, 100.0f, 90.0f, -39.0f, 259.0f, 70.0f, 0.0f, kBothSides),
    Loop(Se(7157, 5), 7, 1019, 20.0f, 90.0f, -39.0f, 259.0f, 70.0f, 0.0f, kBothSides),
};

int RegSecListHasLabel(REG_DAT_ST* const* list, int count, uint32_t label) {
    for (int i = 0; i < count; ++i)
        if (list[i] != nullptr && list[i]->label == label) return 1;
    return 0;
}

// The list needs room at index count; a section already present leaves the count unchanged.
int RegSecListAddUnique(REG_DAT_ST** list, int count, REG_DAT_ST* section) {
    for (int i = 0; i < count; ++i)
        if (list[i] == section) return count;
    list[count] = section;
    return count + 1;
}

// The buffer lookup comes first because the hit list read after it is used as its result. Several
// rectangles can name one section, hence the unique append.
int RegSecListGet4Pos(const float* pos, int floor, REG_DAT_ST** list, int max, int kind) {
    if (RegDatGetBuffIDG(floor, pos) == -1) return -1;
    const int* hits = RegDatGetHitList();
    const int num = RegDatGetHitNum();
    int n = 0;
    for (int h = 0; h < num; ++h) {
        const int file = hits[h];
        REG_DAT_VEC* v = RegDatGetVecPtr(file, kind);
        for (int i = RegDatGetVecNum(file, kind); i > 0 && v != nullptr; --i, v = RegDatNextVec(v)) {
            if (!RegDatCheckHitRect(v, pos)) continue;
            REG_DAT_ST* st = RegDatGetStPtr(file, v->st);
            if (st == nullptr) continue;
            if (n >= max && !RegSecListHasLabel(list, n, st->label)) return n;
            n = RegSecListAddUnique(list, n, st);
        }
    }
    return n;
}

int ENE_SPE_OBJ::Start(ENE_SPE_OBJ_DAT* d) {
    if (active != 0) return -1;
    dat = d;
    se = -1;
    active = 1;
    float base[4] = {};
    MapLoadGetOffsetVector(base, MapLoadGetBuffID(MapAreaNoGet()));
    for (int k = 0; k < 3; ++k) pos[k] = base[k] + d->ofs[k];
    pos[3] = 1.0f;
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // With drift_spd 50 the step is 0.5 units a frame, so 300 frames of drift move the sound 150
    // units.
    CamCirclePos(drift, origin, d->drift_spd / 100.0f, d->drift_dir);
    drift[3] = 0.0f;
    delay = GetRandValF(d->delay);
    // In the definition 0 means endless, but in a running emitter 0 means expired, so endless
    // becomes -1.
    life = d->life == 0.0f ? -1.0f : d->life;
    drift_time = d->drift_time;
    return 0;
}

// The emitter is free again at once, while the voice fades out without it.
void ENE_SPE_OBJ::Stop(int frames) {
    if (se >= 0) SndSeFadeStop(se, frames);
    se = -1;
    active = 0;
}

void ENE_SPE_OBJ::SePlay() {
    // The table resets emitters by copying a temporary, whose snd points at the temporary's own
    // pos; the pointer must be aimed at this emitter before playing.
    snd.position = pos;
    se = SndSePlay(static_cast<uint32_t>(dat->se), 100, 4096, 0, &snd, 0);
}

int ENE_SPE_OBJ::Ctrl(REG_DAT_ST* const* sections, int count) {
    const bool in = RegSecListHasLabel(sections, count, static_cast<uint32_t>(dat->label)) != 0;
    const int fade = static_cast<int>(dat->fade);
    // A delay of 0 also passes through here: it drops to -1 and the sound starts in this call.
    // Leaving the region while waiting cancels the emitter unheard.
    if (delay >= 0.0f) {
        delay -= time_step;
        if (!in) {
            Stop(0);
            return 0;
        }
        if (delay < 0.0f) SePlay();
        return 0;
    }
    if (se < 0 || SndSeIsPlaying(se) == 0) {
        if (life == 0.0f) {
            se = -1;
            active = 0;
            return 0;
        }
        if (life > 0.0f) life = std::fmax(life - time_step, 0.0f);
        // A one-shot ends with its voice, while a loop is started again under the same life count.
        if (dat->loop != 1) {
            se = -1;
            active = 0;
            return -1;
        }
        SePlay();
    } else {
        if (life == 0.0f) {
            Stop(fade);
            return 0;
        }
        if (life > 0.0f) life = std::fmax(life - time_step, 0.0f);
        // Only loops are cut off when the player leaves; a one-shot that has begun plays out.
        if (dat->loop == 1 && !in) {
            Stop(fade);
            return -1;
        }
    }
    if (drift_time > 0.0f) {
        for (int k = 0; k < 3; ++k) pos[k] += drift[k];
        if (se >= 0) SndSeSetPosition(se, pos);
        drift_time -= time_step;
    }
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr || se < 0) return 0;
    const float dx = p->pos[0] - pos[0], dy = p->pos[1] - pos[1], dz = p->pos[2] - pos[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    int vol = 127;
    if (d >= dat->far_dist) {
        vol = 0;
    } else if (d > dat->full_dist) {
        // With full_dist 100, far_dist 200 and min_vol 20, a distance of 150 gives f = 0.5, 60
        // percent and volume 76. Equal distances never reach this division, because the tests
        // above catch them.
        const float f = 1.0f - (d - dat->full_dist) / (dat->far_dist - dat->full_dist);
        vol = static_cast<int>(((100.0f - dat->min_vol) * f + dat->min_vol) * 127.0f / 100.0f);
    }
    SndSeVolFade(se, vol, 0);
    return 0;
}

// Emitters are reused if they exist. Their voice handles are forgotten without a stop, so sounding
// ones need StopAll beforehand.
void ENE_SPE_OBJ_TBL::Start() {
    started = 1;
    for (ENE_SPE_OBJ*& o : obj) {
        if (o == nullptr) o = new ENE_SPE_OBJ;
        *o = ENE_SPE_OBJ{};
    }
    for (ENE_SPE_OBJ_DAT& d : ene_spe_obj_dat) d.started = 0;
}

int ENE_SPE_OBJ_TBL::CanStart(const ENE_SPE_OBJ_DAT* d) {
    const int side = MapAreaSideGet();
    if ((d->side == 0 && side != 0) || (d->side == 1 && side != 1)) return 0;
    for (const ENE_SPE_OBJ* o : obj)
        if (o != nullptr && o->active != 0 && o->dat != nullptr && o->dat->group == d->group) return 0;
    return 1;
}

ENE_SPE_OBJ* ENE_SPE_OBJ_TBL::GetFree() {
    for (ENE_SPE_OBJ* o : obj)
        if (o != nullptr && o->active == 0) return o;
    return nullptr;
}

void ENE_SPE_OBJ_TBL::Main() {
    if (started == 0) return;
    if (banks_ready == 0) {
        // Waiting here keeps a definition from spending its roll before the banks are in.
        if (!SndSeBankIsLoaded(7037) || !SndSeBankIsLoaded(7157) || !SndSeBankIsLoaded(7159)) return;
        banks_ready = 1;
    }
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return;
    REG_DAT_ST* list[ENE_SPE_OBJ_LIST_MAX] = {};
    const int count = RegSecListGet4Pos(p->pos, p->floor, list, ENE_SPE_OBJ_LIST_MAX, 2);
    for (ENE_SPE_OBJ_DAT& d : ene_spe_obj_dat) {
        // Outside all sections every stay is over, so each definition may roll again on the next
        // entry.
        if (count == 0) {
            for (ENE_SPE_OBJ_DAT& c : ene_spe_obj_dat) c.started = 0;
            break;
        }
        if (count > 0 && !RegSecListHasLabel(list, count, static_cast<uint32_t>(d.label))) {
            d.started = 0;
            continue;
        }
        if (d.started != 0) continue;
        // Marked before the roll, so a lost chance, a busy group or a lack of free emitters is not
        // retried until the player leaves the region.
        d.started = 1;
        if (GetRandValF(100.0f) > d.chance || !CanStart(&d)) continue;
        if (ENE_SPE_OBJ* o = GetFree()) o->Start(&d);
    }
    // Emitters started above get their first update in this same frame.
    for (ENE_SPE_OBJ* o : obj)
        if (o != nullptr && o->active != 0) o->Ctrl(list, count);
}

// Clearing the flags lets the definitions roll again at the next Main, even if the player has not
// moved.
void ENE_SPE_OBJ_TBL::StopAll() {
    for (ENE_SPE_OBJ* o : obj)
        if (o != nullptr && o->active != 0) o->Stop(15);
    for (ENE_SPE_OBJ_DAT& d : ene_spe_obj_dat) d.started = 0;
}

void ENE_SPE_OBJ_TBL::Release() {
    // Voices must be stopped before the deletes, which lose their handles.
    StopAll();
    for (ENE_SPE_OBJ*& o : obj) {
        delete o;
        o = nullptr;
    }
    started = 0;
}

ENE_SPE_OBJ_TBL* GetEneSpeObjTbl() {
    static ENE_SPE_OBJ_TBL table;
    return &table;
}
