/*
 * Decides which random ghost comes next, when and where it appears, and when it must go.
 * RandGhostKindSet draws the trigger kind, RandGhostSelect then draws a ghost by weight and
 * requests its load, and RandGhostMain runs the timer each frame. Once the timer is out,
 * RandGhostAppearReq starts the ghost if the asked trigger matches, then draws the next one. The
 * current choice lives in rand_ghost_wrk and is copied into the ghost's own rg_info, so a ghost
 * already out keeps its data when a new choice is made. RandGhostAreaChange releases ghosts that
 * may not follow and chooses again.
 */
#include "game/enemy/random_ghost.h"

#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_react.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/enemy.h"
#include "game/ingame/item.h"
#include "game/map/map_bgm.h"
#include "game/map/map_rectangle.h"
#include "game/player/player.h"
#include "game/player/candle_ctrl.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"
#include "game/system/sys_wrk.h"

RAND_GHOST_AREA rand_ghost_area[RAND_GHOST_AREA_NUM];
RAND_GHOST_WRK rand_ghost_wrk;

namespace {

constexpr float kRgPi = 3.14159265f;
constexpr int kLockRandGhost = 23;
constexpr int kRingItem = 8;

// A candidate nobody may choose.
constexpr RAND_GHOST_DAT kNone = {-1, -1, 0, 50, {0, 0, 0, 0}, 0, 2, 0, 0, {-1, -1, -1, -1, -1}};

constexpr RAND_GHOST_DAT Dat(int16_t id, int16_t alt, uint8_t weight, uint8_t f0, uint8_t f1, uint8_t f2, uint8_t f3,
                             int16_t s0 = -1, int16_t s1 = -1, int16_t s2 = -1, int16_t s3 = -1) {
    return {id, alt, weight, 50, {f0, f1, f2, f3}, 0, 2, 0, 0, {s0, s1, s2, s3, -1}};
}

constexpr RAND_GHOST_SET kEmptySet = {{kNone, kNone, kNone, kNone}};

constexpr RAND_GHOST_ZONE Zone(int32_t label, float x, float y, float z, float yaw) {
    return {label, {}, {x, y, z, 1.0f}, yaw, {}};
}
// Loops over zones run until this entry, so a zone list must end with it.
constexpr RAND_GHOST_ZONE kZoneEnd = {RAND_GHOST_ZONE_END, {}, {0, 0, 0, 0}, 0.0f, {}};
constexpr RAND_GHOST_ZONE kNoZones[] = {kZoneEnd};
constexpr RAND_GHOST_ZONE kZonesArea2[] = {Zone(11043, -83.0f, -9.0f, 222.0f, 180.0f),
                                           Zone(11025, -34.0f, -9.0f, 185.0f, 90.0f), kZoneEnd};

RAND_GHOST_WRK& W() { return rand_ghost_wrk; }

float RandFrac() { return GetRandValF(1.0f); }

bool ValidArea(int area) { return area >= 0 && area < RAND_GHOST_AREA_NUM; }
bool AreaOn(int area) { return ValidArea(area) && rand_ghost_area[area].off == 0; }

// The area's set; none for an index outside the table (a loaded save may
// carry any value).
const RAND_GHOST_SET* SetOf(int area) {
    if (!ValidArea(area)) return nullptr;
    const int32_t s = rand_ghost_area[area].set;
    return s >= 0 && s < RAND_GHOST_SET_NUM ? &rand_ghost_set[s] : nullptr;
}

const RAND_GHOST_ZONE* ZonesOf(int area) { return ValidArea(area) ? rand_ghost_zone_tbl[area] : nullptr; }

bool HasZones(int area) {
    for (const RAND_GHOST_ZONE* z = ZonesOf(area); z != nullptr && z->label != RAND_GHOST_ZONE_END; ++z)
        if (z->label != -1) return true;
    return false;
}

bool CandleLit() { return GetCandleControl()->lit != 0; }

bool Crawling(const PLYR_WRK* p) { return p != nullptr && (p->flags & PLYR_FLG_CRAWL_ANY) != 0; }

bool Marked(const PLYR_WRK* p) { return p != nullptr && (p->move_flags & PLYR_MV_ZONE3) != 0; }

// The alternative id counts for trigger kind 3 only. As the result depends on trig_kind, a chosen
// ghost has to be looked up before a new kind is drawn.
int ChosenId(int trig_kind, const RAND_GHOST_DAT* d) {
    return trig_kind == 3 && d->id_alt != -1 ? d->id_alt : d->id;
}

bool ActiveAlive(const ENE_WRK& e) { return e.state == 3 && e.hp != 0; }

// Model 21 or 26 draws the candle's attention.
bool CandleModel(const RAND_GHOST_DAT* d) {
    for (int id : {int(d->id), int(d->id_alt)}) {
        if (id < 0) continue;
        const int m = EneDatGetMdlId(1, id);
        if (m == 21 || m == 26) return true;
    }
    return false;
}

// w x trunc(2.5 w) while the candle burns, for the candle's ghosts.
int CandleWeight(int w, const RAND_GHOST_DAT* d) {
    // A weight of 20 becomes 20 * 50 = 1000, while ghosts with other models keep theirs. Used on a
    // follow chance, 10 becomes 250, which no roll out of 100 exceeds.
    return CandleLit() && CandleModel(d) ? w * static_cast<int>(static_cast<float>(w) * 2.5f) : w;
}

// Matches the table entry the ghost was chosen from, whereas Present matches ids and so also finds
// ghosts that came from elsewhere.
bool Carries(const RAND_GHOST_DAT* d) {
    for (const ENE_WRK& e : ene_wrk)
        if (e.kind == 1 && (e.state == 3 || e.state == 4) && e.rg_info.sel == d) return true;
    return false;
}

bool Present(const RAND_GHOST_DAT* d) {
    for (const ENE_WRK& e : ene_wrk) {
        if (e.kind != 1 || (e.state != 3 && e.state != 4)) continue;
        if ((d->id >= 0 && e.id == uint16_t(d->id)) || (d->id_alt >= 0 && e.id == uint16_t(d->id_alt))) return true;
    }
    return false;
}

int CountActiveKind1() {
    int n = 0;
    for (const ENE_WRK& e : ene_wrk)
        if (e.kind == 1 && ActiveAlive(e)) ++n;
    return n;
}

bool AnyActiveAlive() {
    for (const ENE_WRK& e : ene_wrk)
        if (ActiveAlive(e)) return true;
    return false;
}

bool StaysIn(const RAND_GHOST_DAT* d, int area) {
    for (int16_t a : d->stay_area)
        if (a != -1 && a == area) return true;
    return false;
}

float RgFloorDist(const float* a, const float* b) { return GetLength2D(a[0] - b[0], a[2] - b[2]); }

// Gives null without a player or without a zone nearer than 9999; of two equally near zones the
// first one listed wins.
const RAND_GHOST_ZONE* NearestZone(int area, const PLYR_WRK* p) {
    const RAND_GHOST_ZONE* best = nullptr;
    float bound = 9999.0f;
    for (const RAND_GHOST_ZONE* z = ZonesOf(area); z != nullptr && z->label != RAND_GHOST_ZONE_END; ++z) {
        if (z->label == -1 || p == nullptr) continue;
        const float d = RgFloorDist(z->pos, p->pos);
        if (d < bound) bound = d, best = z;
    }
    return best;
}

// Undoes the map music fade that Expired made. music_no is kept, so no further warning music
// starts until RandGhostAreaChange clears it.
void MusicFadeOut() {
    StreamAutoFadeOut(W().music, 30);
    W().music = -1;
    map_bgmFadeIn(30);
}

void DropChoice() {
    const RAND_GHOST_WRK& w = W();
    if (w.sel != nullptr) {
        // Looked up while trig_kind still belongs to this choice; RandGhostKindSet below may
        // change it and with it the id.
        const int slot = SearchEneWrkNo(1, static_cast<short>(ChosenId(w.trig_kind, w.sel)));
        if (slot >= 0) EneRelease(slot, 1);
    }
    RandGhostTimeSet(-1);
    RandGhostKindSet();
    RandGhostSelect();
}

// Once per expiry: a ghost may follow the last one only by its chance; else
// the timer's trigger fires, and with nobody about the warning music may.
void Expired() {
    RAND_GHOST_WRK& w = W();
    w.rolled = 1;
    const int q = GetRandValIByF(100);
    // follow is the row of the ghost that appeared last, indexed by the entry chosen now. With a
    // chance of 50 a roll of 50 still passes and 51 drops the choice.
    if (w.follow != nullptr && w.sel_no >= 0 && w.sel_no < 4) {
        int c = w.follow[w.sel_no];
        if (w.sel != nullptr) c = CandleWeight(c, w.sel);
        if (c < q) {
            DropChoice();
            return;
        }
    }
    // For another trigger kind the request returns 0 and the choice stays loaded, waiting for its
    // own trigger with the timer at 0.
    if (RandGhostAppearReq(0) != 0 || AnyActiveAlive()) return;
    const int m = GetRandValIByF(100);
    // With a rate of 50, rolls above 50 leave the map music playing. The last test keeps the
    // warning to one per stay in an area.
    if (w.sel == nullptr || w.sel_no == -1 || w.sel->bgm_rate < m || w.music_no != -1) return;
    w.music_no = EneDatGetAdpcmNo(1, ChosenId(w.trig_kind, w.sel));
    if (w.music_no == -1) return;
    map_bgmFadeOut(60, 0);
    w.music = StreamAutoPlayPitch(w.music_no, w.music_no + 1, 13, 1, 0, SndConvVolume(100), 60, nullptr, 4096);
}

void ZoneTrigger(const PLYR_WRK* p) {
    for (const RAND_GHOST_ZONE* z = ZonesOf(W().cur_area); z != nullptr && z->label != RAND_GHOST_ZONE_END; ++z) {
        if (z->label == -1 || MrecIsInEvent(p->pos, z->label, p->floor) == 0) continue;
        W().zone = z;
        // Has an effect only if kind 3 was drawn. If it fires, the request replaces this zone by
        // the one nearest the player.
        RandGhostAppearReq(3);
        return;
    }
}

// Brings the candle's ghost while the candle burns. candle_ghost is -1 for none, the id once
// requested, and -2 after a failed load, which blocks another try until the candle goes out or the
// area changes.
void CandleGhost(const PLYR_WRK* p) {
    RAND_GHOST_WRK& w = W();
    if (CandleLit()) {
        if (w.candle_ghost != -1 || Crawling(p) || Marked(p)) return;
        w.candle_ghost = RAND_GHOST_CANDLE_ID;
        // The random ghosts are released before the load of the candle's ghost starts.
        RandGhostReleaseAll();
        if (EneLoadStart(0, RAND_GHOST_CANDLE_ID) == 0) w.candle_ghost = -2;
    } else if (SearchEneWrkNo(0, RAND_GHOST_CANDLE_ID) < 0) {
        w.candle_ghost = -1;
    }
}

void AreaFrame(const PLYR_WRK* p, const RAND_GHOST_SET* set) {
    RAND_GHOST_WRK& w = W();
    const float d = CandleLit() ? 2.5f : 1.0f;
    int present = 0, weighted = 0;
    for (const RAND_GHOST_DAT& e : set->dat) {
        if (Present(&e)) ++present;
        if (e.weight != 0) ++weighted;
    }
    // With as many entries present as carry a weight, the timer stands still. An empty set gives 0
    // >= 0 and so never runs it. When a ghost leaves, the reselect flag causes one new draw with a
    // fresh timer.
    if (present >= weighted) {
        w.reselect = 1;
    } else if (w.reselect == 1) {
        RandGhostKindSet();
        RandGhostSelect();
        RandGhostTimeSet(-1);
        w.reselect = 0;
    } else if (w.timer - d >= 0.0f) {
        // The timer also waits while two random ghosts are about or the player crawls. A lit
        // candle takes 2.5 a frame, so 600 lasts 240 frames.
        if (CountActiveKind1() < 2 && !Crawling(p)) w.timer -= d;
    } else {
        w.timer = 0.0f;
        if (w.rolled == 0) Expired();
        // Expired may have restarted the timer and cleared rolled, so both are tested again before
        // the zones are tried.
        if (w.rolled != 0 && w.timer <= 0.0f) ZoneTrigger(p);
    }
    CandleGhost(p);
}

}  // namespace

// A set is found by its position here, and the areas store that number, so the order must stay.
// The four values after the weight are the chances of entries 0 to 3 following this one: after
// ghost 89 in set 21, entry 0 has 50 and the others 0. The trailing numbers of sets 30 and 31 are
// the areas where the ghost may stay.
const RAND_GHOST_SET rand_ghost_set[RAND_GHOST_SET_NUM] = {
    /* 0 */ {{Dat(0, 5, 100, 0, 0, 0, 0), kNone, kNone, kNone}},
    kEmptySet,
    /* 2 */
    {{Dat(16, -1, 40, 0, 10, 10, 10), Dat(17, -1, 30, 10, 0, 10, 10), Dat(18, -1, 30, 10, 10, 0, 10),
      Dat(19, -1, 0, 10, 10, 10, 0)}},
    kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet,
    kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet,
    /* 21 */
    {{Dat(93, 94, 40, 0, 0, 0, 0), Dat(89, -1, 20, 50, 0, 0, 0), Dat(87, -1, 20, 50, 0, 0, 0),
      Dat(88, -1, 20, 50, 0, 0, 0)}},
    kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet, kEmptySet,
    /* 30 */ {{Dat(67, -1, 100, 0, 0, 0, 0, 1, 3, 7, 32), kNone, kNone, kNone}},
    /* 31 */ {{Dat(106, -1, 100, 0, 0, 0, 0, 1, 3, 7, 32), kNone, kNone, kNone}},
};

// One list per area number. Area 2 alone has zones, so trigger kind 3 is drawn nowhere else.
const RAND_GHOST_ZONE* const rand_ghost_zone_tbl[RAND_GHOST_AREA_NUM] = {
    kNoZones, kNoZones, kZonesArea2, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones,
    kNoZones, kNoZones, kNoZones,    kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones,
    kNoZones, kNoZones, kNoZones,    kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones,
    kNoZones, kNoZones, kNoZones,    kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones,
    kNoZones, kNoZones, kNoZones,    kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones,
    kNoZones, kNoZones, kNoZones,    kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones, kNoZones,
};

void RandGhostWrkClear() {
    for (RAND_GHOST_AREA& a : rand_ghost_area) a = RAND_GHOST_AREA{1, {}, -1};
    rand_ghost_wrk = RAND_GHOST_WRK{};
    // These fields use -1 for none, since 0 would pass as a real value in the tests on them.
    W().cur_area = -1;
    W().music_no = -1;
    W().candle_ghost = -1;
    W().music = -1;
}

void RandGhostOn(int area, int set) {
    if (!ValidArea(area)) return;
    // A set outside the table is stored as -1, for which SetOf gives null: the area is on but
    // brings no ghosts.
    rand_ghost_area[area].set = set >= 0 && set < RAND_GHOST_SET_NUM ? set : -1;
    rand_ghost_area[area].off = 0;
    RandGhostKindSet();
    RandGhostSelect();
}

// Ghosts already out are not touched here; RandGhostMain releases those that were chosen in an
// area now off.
void RandGhostOff(int area) {
    if (!ValidArea(area)) return;
    rand_ghost_area[area].off = 1;
    rand_ghost_area[area].set = -1;
}

void RandGhostAllOff() {
    for (int a = 0; a < RAND_GHOST_AREA_NUM; ++a) RandGhostOff(a);
}

void RandGhostReq() {}

// Hands out the live table itself, not a copy, so whatever is written through the pointer takes
// effect at once.
int RandGhostSaveGet(void** out) {
    *out = rand_ghost_area;
    return static_cast<int>(sizeof rand_ghost_area);
}

void RandGhostKindSet() {
    RAND_GHOST_WRK& w = W();
    const int h = GetRandValIByF(100);
    // Kind 0 fires from the timer alone, so with the candle lit a ghost needs no other trigger.
    if (CandleLit()) {
        w.trig_kind = 0;
        return;
    }
    const int16_t* cnt = ItemGetCnt(kRingItem);
    const bool item = cnt != nullptr && *cnt > 0;
    const bool zones = HasZones(w.cur_area);
    // Upper bounds of kinds 0-3; a kind whose bound equals the previous one
    // never comes.
    int bound[4];
    // With the item and zones, rolls 0-19 give kind 0, 20-34 kind 1, 35-49 kind 2 and the rest
    // kind 3. Without the item kind 2 drops out, without zones kind 3.
    if (item && zones) bound[0] = 20, bound[1] = 35, bound[2] = 50, bound[3] = 100;
    else if (zones) bound[0] = 35, bound[1] = 50, bound[2] = 50, bound[3] = 100;
    else if (item) bound[0] = 70, bound[1] = 85, bound[2] = 100, bound[3] = 100;
    else bound[0] = 85, bound[1] = 100, bound[2] = 100, bound[3] = 100;
    for (int k = 0; k < 4; ++k) {
        if (h < bound[k]) {
            w.trig_kind = k;
            return;
        }
    }
}

// Draws the next ghost and asks for its load. RandGhostKindSet has to run first, as the kind
// decides which id is loaded.
void RandGhostSelect() {
    RAND_GHOST_WRK& w = W();
    if (w.cur_area < 0) {
        w.sel_no = -1;
        return;
    }
    const RAND_GHOST_SET* set = SetOf(w.cur_area);
    // The former choice stays in place here, while an area with nobody left to draw sets sel_no to
    // -1 but leaves sel. Users of the choice therefore test both.
    if (set == nullptr) return;
    int weight[4], total = 0;
    for (int e = 0; e < 4; ++e) {
        const RAND_GHOST_DAT* d = &set->dat[e];
        // An alternative id of -1 stands for the first id, so only an entry
        // whose first id is -1 has no ghost.
        weight[e] = Carries(d) || d->id == -1 ? 0 : CandleWeight(d->weight, d);
        total += weight[e];
    }
    if (total == 0) {
        w.sel_no = -1;
        return;
    }
    // Set 2 weighs 40, 30, 30 and 0: a roll of 39 picks entry 0, 40 picks entry 1 and 70 entry 2.
    // A weight of 0 adds nothing to the sum and is never picked. If entry 0 is already out, the
    // total is 60 and a roll of 30 picks entry 2.
    const int r = GetRandValIByF(total);
    int sum = 0, chosen = -1;
    for (int e = 0; e < 4 && chosen < 0; ++e) {
        sum += weight[e];
        if (sum > r) chosen = e;
    }
    if (chosen < 0) return;
    w.sel_area = w.cur_area;
    w.follow_cnt = 1;
    w.sel_no = chosen;
    // Cut down to a whole number from 2 upwards: a fraction of 0.5 gives 3.5 and so 3.
    w.follow_max = static_cast<int>(RandFrac() * 3.0f + 2.0f);
    w.sel = &set->dat[chosen];
    const short id = static_cast<short>(ChosenId(w.trig_kind, w.sel));
    EneLoadReq(1, id);
    // The ghost gets its own copy, because the next draw overwrites the work while this ghost may
    // still be about.
    if (ENE_WRK* e = EneGetWrk(1, id)) {
        RAND_GHOST_INFO& i = e->rg_info;
        i.trig_kind = w.trig_kind, i.sel_area = w.sel_area, i.follow_max = w.follow_max;
        i.follow_cnt = w.follow_cnt, i.sel_no = w.sel_no, i.sel = w.sel, i.zone = w.zone;
    }
}

void RandGhostSetAll() {
    RandGhostKindSet();
    RandGhostSelect();
}

// A lit candle overrides the time asked for. Otherwise -1 draws 2700 to 4050 frames, or 2250 to
// 3750 in PAL mode. Clearing rolled lets Expired run again for the new period.
void RandGhostTimeSet(int time) {
    RAND_GHOST_WRK& w = W();
    const bool pal = GetPALMode();
    if (CandleLit()) w.timer = pal ? 500.0f : 600.0f;
    else if (time == -1) w.timer = pal ? std::trunc(RandFrac() * 1500.0f + 2250.0f) : std::trunc(RandFrac() * 1350.0f + 2700.0f);
    else w.timer = static_cast<float>(time);
    w.rolled = 0;
}

void RandGhostTimeReset() {
    W().trig_kind = 0;
    W().timer = GetPALMode() ? 500.0f : 600.0f;
    W().rolled = 0;
}

// Returns 0 while the request does not fit: area off, other trigger kind or timer still running. A
// result of 1 means the request was taken, not that a ghost appeared, since the lock, a missing
// slot or too low a level prevent that.
int RandGhostAppearReq(int kind) {
    RAND_GHOST_WRK& w = W();
    if (w.cur_area < 0 || !AreaOn(w.cur_area) || w.trig_kind != kind || w.timer > 0.0f) return 0;
    if (IsLockTblOn(kLockRandGhost) && w.trig_kind != 1) return 1;
    if (w.sel_no != -1 && w.sel != nullptr) {
        const int slot = SearchEneWrkNo(1, static_cast<short>(ChosenId(w.trig_kind, w.sel)));
        // Below the ghost's level the loaded ghost is released instead of started.
        if (EneGetMinLevel() >= w.sel->level) {
            w.zone = NearestZone(w.cur_area, PlyrGetCurWrk());
            if (slot >= 0) {
                // The zone is settled only now, by the player's present position, and stored
                // before EnemyStart so the ghost starts with it.
                ene_wrk[slot].rg_info.zone = w.zone;
                EnemyStart(slot);
                w.follow = w.sel->follow;
            }
        } else if (slot >= 0) {
            EneRelease(slot, 1);
        }
    }
    // The timer restarts and the next ghost is drawn whether or not this one could appear.
    RandGhostTimeSet(-1);
    RandGhostKindSet();
    RandGhostSelect();
    return 1;
}

void RandGhostMain() {
    RAND_GHOST_WRK& w = W();
    if (IsLockTblOn(kLockRandGhost) || IsLockTblOn(8) || IsLockTblOn(9) || w.cur_area < 0) return;
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return;
    const RAND_GHOST_SET* set = SetOf(w.cur_area);
    if (AreaOn(w.cur_area) && set != nullptr) AreaFrame(p, set);

    const bool crawl = Crawling(p);
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        const ENE_WRK& e = ene_wrk[i];
        if (e.kind != 1 || !ActiveAlive(e) || e.rg_info.sel == nullptr) continue;
        // A ghost must go when the area it was chosen in or the present one is off, when the level
        // falls below its own, or when the player crawls.
        if (!AreaOn(e.rg_info.sel_area) || !AreaOn(w.cur_area) || EneGetMinLevel() < e.rg_info.sel->level || crawl)
            EneRelease(i, 1);
    }
    // Values of -1 and -2 do not pass, so a release is requested only for a ghost that was really
    // asked for.
    if (w.candle_ghost >= 0 && (!AreaOn(w.cur_area) || crawl || Marked(p))) {
        EneReleaseReq(0, w.candle_ghost);
        w.candle_ghost = -1;
    }
    bool left = false;
    for (const ENE_WRK& e : ene_wrk)
        if (e.kind == 1 && ActiveAlive(e) && e.rg_info.sel_area == w.cur_area) left = true;
    // With no random ghost chosen in this area left alive, the next one is not tied to a follow
    // chance.
    if (!left) w.follow = nullptr;
}

// Invalid numbers become -1, which stops RandGhostMain. Re-entering the current area changes
// nothing.
void RandGhostAreaChange(short area) {
    RAND_GHOST_WRK& w = W();
    const int a = ValidArea(area) ? area : -1;
    if (a == w.cur_area) return;
    w.cur_area = static_cast<int16_t>(a);
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        ENE_WRK& e = ene_wrk[i];
        if (e.kind != 1) continue;
        // Ghosts in these states have not come out yet and belong to the old area's draw, so they
        // make room for the new one.
        if (e.state == 1 || e.state == 2) {
            EneRelease(i, 1);
        } else if (ActiveAlive(e) && e.rg_info.sel != nullptr) {
            if (e.rg_info.sel->survive != 1) {
                if (!StaysIn(e.rg_info.sel, a)) EneRelease(i, 1);
            } else if (++e.rg_info.follow_cnt >= e.rg_info.follow_max) {
                EneRelease(i, 1);
            }
        }
    }
    RandGhostKindSet();
    RandGhostSelect();
    w.follow = nullptr;
    // The timer itself carries over, unless warning music was begun. One that has already run out
    // gets a new roll in the new area.
    w.rolled = 0;
    if (w.candle_ghost == -2) w.candle_ghost = -1;
    if (w.music_no != -1) {
        // Music already stopped by a release has given its silence back.
        if (w.music != -1) MusicFadeOut();
        w.music_no = -1;
        RandGhostTimeSet(-1);
    }
}

// Places the ghost by its own trigger kind: 3 at the zone, 0 somewhere around the player, 1 and 2
// along the player's heading at 40 and 16 units. The height is the player's except at a zone.
void RandGhostSetPos(ENE_WRK* wrk) {
    const RAND_GHOST_INFO& i = wrk->rg_info;
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (i.sel_no == -1 || p == nullptr) return;
    if (i.trig_kind == 3) {
        if (i.zone != nullptr) std::memcpy(wrk->pos, i.zone->pos, sizeof wrk->pos);
        return;
    }
    float dist = 0.0f, yaw = p->rot[1];
    if (i.trig_kind == 0) {
        dist = RandFrac() * 40.0f + 60.0f;
        // Directions come in steps of 10 degrees: a fraction of 0.25 gives 9 * 10 = 90, less 180
        // is -90 degrees.
        yaw = static_cast<float>(static_cast<int>(RandFrac() * 36.0f) * 10) * kRgPi / 180.0f - kRgPi;
    } else {
        dist = i.trig_kind == 1 ? 40.0f : 16.0f;
    }
    const float ahead[4] = {0.0f, 0.0f, dist, 1.0f};
    float turned[4];
    RotVectorY(yaw, turned, ahead);
    wrk->pos[0] = p->pos[0] + turned[0];
    wrk->pos[1] = p->pos[1];
    wrk->pos[2] = p->pos[2] + turned[2];
    wrk->pos[3] = 1.0f;
}

// Turns the ghost to the zone's yaw, or else towards the player. That needs the final position, so
// RandGhostSetPos has to run first.
void RandGhostSetRot(ENE_WRK* wrk) {
    const RAND_GHOST_INFO& i = wrk->rg_info;
    const PLYR_WRK* p = PlyrGetCurWrk();
    float yaw = wrk->rot[1];
    if (i.trig_kind == 3 && i.zone != nullptr) yaw = i.zone->yaw * kRgPi / 180.0f;
    else if (p != nullptr) yaw = GetTrgtRotY(wrk->pos, p->pos);
    wrk->rot[0] = 0.0f, wrk->rot[1] = yaw, wrk->rot[2] = 0.0f, wrk->rot[3] = 0.0f;
}

// Back to the value RandGhostSelect starts with, so the area changes made so far no longer count.
void RandGhostCntReset(ENE_WRK* wrk) { wrk->rg_info.follow_cnt = 1; }

void RandGhostBgmStop() {
    if (W().music != -1) MusicFadeOut();
}

// Forgets the candle's ghost when it is released, so that CandleGhost may load it again while the
// candle burns.
void RandGhostEneRelease(ENE_WRK* wrk) {
    if (wrk->kind == 0 && W().candle_ghost >= 0 && wrk->id == uint16_t(W().candle_ghost)) W().candle_ghost = -1;
}

RAND_GHOST_INFO* RandGhostInfoOf(ENE_WRK* wrk) { return &wrk->rg_info; }

void RandGhostInfoCopy(RAND_GHOST_INFO* dst, const RAND_GHOST_INFO* src) { *dst = *src; }

int RandGhostGetId(const RAND_GHOST_WRK* wrk) {
    return wrk->sel_no == -1 || wrk->sel == nullptr ? -1 : ChosenId(wrk->trig_kind, wrk->sel);
}

// Takes ghosts in every state but 0, so those still loading go too.
void RandGhostReleaseAll() {
    for (int i = 0; i < ENE_WRK_MAX; ++i)
        if (ene_wrk[i].kind == 1 && ene_wrk[i].state != 0) EneRelease(i, 1);
}

void RandGhostCandleRelease() { EneReleaseReq(0, RAND_GHOST_CANDLE_ID); }
