/*
 * Keeps a list of ghosts for each area and turns an area change into release and load requests.
 * Registering and deleting edit only the area's list; the current set takes the edits up at the
 * next EvGhostAreaChange, which copies that list and compares it with the set it replaces. Lists
 * stay packed, because several loops stop at the first id of -1. EvGhostTblInit has to run first,
 * since zeroed storage reads as entries with id 0.
 */
#include "game/ingame/ev_ghost.h"

#include <cstring>

#include "game/enemy/ene_main.h"
#include "game/enemy/ene_slot.h"
#include "vantor/vantor_log.h"

EV_GHOST_TBL ev_ghost_tbl[EV_GHOST_AREA_NUM][EV_GHOST_TBL_NUM];
EV_GHOST_TBL ev_ghost_ctrl[EV_GHOST_TBL_NUM];

namespace {

constexpr int kLoading = 1;

EV_GHOST_TBL* GhostArea(int area) {
    if (area >= 0 && area < EV_GHOST_AREA_NUM) return ev_ghost_tbl[area];
    Vantor_LogPrintf("<<warning>> event ghosts: area %d is outside 0..%d\n", area, EV_GHOST_AREA_NUM - 1);
    return nullptr;
}

// A free entry matches nothing, even when id -1 is asked for.
bool GhostSame(const EV_GHOST_TBL& e, int kind, int id) { return e.id != -1 && e.kind == kind && e.id == id; }

}  // namespace

void EvGhostTblInit() {
    for (auto& area : ev_ghost_tbl)
        for (EV_GHOST_TBL& e : area) e.id = -1;
    for (EV_GHOST_TBL& e : ev_ghost_ctrl) e = EV_GHOST_TBL{0, -1, 0};
}

int EvGhostTblSaveGet(void** out) {
    *out = ev_ghost_tbl;
    return int(sizeof ev_ghost_tbl);
}

void EvGhostTblRegist(int area, int kind, int id, int flags) {
    EV_GHOST_TBL* t = GhostArea(area);
    if (t == nullptr) return;
    for (int i = 0; i < EV_GHOST_TBL_NUM; ++i) {
        if (t[i].id != -1) continue;
        t[i] = EV_GHOST_TBL{kind, id, flags};
        return;
    }
}

void EvGhostTblDelete(int area, int kind, int id) {
    EV_GHOST_TBL* t = GhostArea(area);
    if (t == nullptr) return;
    for (int i = 0; i < EV_GHOST_TBL_NUM; ++i) {
        if (!GhostSame(t[i], kind, id)) continue;
        for (int j = i; j + 1 < EV_GHOST_TBL_NUM; ++j) t[j] = t[j + 1];
        // The shift leaves the last entry standing twice in a full list, so it is freed: ids 5, 8,
        // 9 without 8 become 5, 9.
        t[EV_GHOST_TBL_NUM - 1].id = -1;
        return;
    }
}

int EvGhostTblExist(int area, int kind, int id) {
    const EV_GHOST_TBL* t = GhostArea(area);
    if (t == nullptr) return 0;
    for (int i = 0; i < EV_GHOST_TBL_NUM; ++i)
        if (GhostSame(t[i], kind, id)) return 1;
    return 0;
}

void EvGhostAreaChange(int area) {
    EV_GHOST_TBL old[EV_GHOST_TBL_NUM];
    // The old set is copied before it is overwritten, as the releases below are worked out from
    // it.
    std::memcpy(old, ev_ghost_ctrl, sizeof old);
    if (const EV_GHOST_TBL* t = GhostArea(area)) std::memcpy(ev_ghost_ctrl, t, sizeof ev_ghost_ctrl);
    else
        for (EV_GHOST_TBL& e : ev_ghost_ctrl) e = EV_GHOST_TBL{0, -1, 0};
    bool present[EV_GHOST_TBL_NUM] = {};
    for (const EV_GHOST_TBL& o : old) {
        if (o.id == -1) break;
        bool kept = false;
        for (int i = 0; i < EV_GHOST_TBL_NUM && ev_ghost_ctrl[i].id != -1; ++i) {
            if (!GhostSame(ev_ghost_ctrl[i], o.kind, o.id)) continue;
            // The search goes on after a match, so a ghost listed twice is marked in both entries
            // and not requested again.
            present[i] = true;
            kept = true;
        }
        if (!kept) EneReleaseReq(uint8_t(o.kind), short(o.id));
    }
    for (int i = 0; i < EV_GHOST_TBL_NUM; ++i) {
        const EV_GHOST_TBL& n = ev_ghost_ctrl[i];
        if (n.id == -1) break;
        if (present[i]) continue;
        // A ghost that already has enemy work is not loaded a second time.
        if (SearchEneWrkNo(uint8_t(n.kind), short(n.id)) < 0) EneLoadReq(uint8_t(n.kind), short(n.id));
    }
}

int EvGhostPreloadIsEnd() {
    for (const EV_GHOST_TBL& e : ev_ghost_ctrl) {
        // The first entry without the flag ends the check: with flags 1, 0, 1 only the first ghost
        // is waited for.
        if (e.id == -1 || !(e.flags & EV_GHOST_PRELOAD)) break;
        if (EneGetState(uint8_t(e.kind), short(e.id)) == kLoading) return 0;
    }
    return 1;
}

void EvGhostCtrlReleaseAll() {
    for (EV_GHOST_TBL& e : ev_ghost_ctrl) {
        if (e.id != -1) EneReleaseReq(uint8_t(e.kind), short(e.id));
        e.id = -1;
    }
}
