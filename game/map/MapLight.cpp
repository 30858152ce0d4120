// Light sets for objects and door passages.
#include "game/map/MapLight.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "game/common/lock_tbl.h"
#include "game/player/player.h"
#include "game/player/plyr_mdl.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"

// Kind 1 in first-person view uses the last row: player intensity times 0.3, player colour times
// 1.3, ambient times 10 and power times 1.5.
const float map_light_scale[4][4] = {
    {0.6f, 1.3f, 40.0f, 1.4f},
    {0.6f, 1.4f, 60.0f, 1.5f},
    {0.6f, 1.5f, 20.0f, 1.3f},
    {0.3f, 1.3f, 10.0f, 1.5f},
};

GRA3DLIGHTDATA map_light_dual[3];
// Frame counter of the blend; a value above map_light_dual_max means the blend has finished.
float map_light_dual_t = 0.0f;
float map_light_dual_max = 0.0f;

namespace {

constexpr int kPlayerLight = 38;

// Both tables are indexed by light number, so points fill slots 3-27 of this one and spots 30-38
// of the next.
MAP_LIGHT_DAT g_points[39];
MAP_LIGHT_DAT g_spots[39];

bool Forced(const PLYR_WRK* p) { return p != nullptr && (p->light_state & 0x80) != 0; }

int ViewRow(int kind) {
    return 2 * (kind != 0 ? 1 : 0) + (PlyrIsFirstPersonView(ingame_wrk.plyr) ? 1 : 0);
}

bool EnabledAndBaked(const GRA3DLIGHTSTATUS& s) { return MapLightIsEnablePrelight(&s) != 0; }

void SetOff(GRA3DLIGHTDATA* set, int i) { set->status[i].enabled = 0; }

// Candidates of lights first..last from a, then b; the strongest fill the
// slots from first on.
void MakeDualSub(MAP_LIGHT_DAT* records, GRA3DLIGHTDATA* a, GRA3DLIGHTDATA* b, int first, int last,
                 const float* pos) {
    // Room for both sets in full; the larger call, 25 point slots from two sets, needs 50.
    MAP_LIGHT_SORT cand[2 * 39];
    int n = 0;
    GRA3DLIGHTDATA* sets[2] = {a, b};
    const int origins[2] = {2, 0};
    for (int s = 0; s < 2; ++s) {
        for (int i = first; i <= last; ++i) {
            if (!EnabledAndBaked(sets[s]->status[i])) continue;
            cand[n++] = MAP_LIGHT_SORT{&sets[s]->lights[i], &sets[s]->status[i], origins[s],
                                       MapLightStrength(&sets[s]->lights[i], pos)};
        }
    }
    // Repeated pick of the strongest, the taken entry being replaced by the last one. With 20
    // points from a and 10 from b, 30 compete for 25 slots and the five weakest drop out. On equal
    // strength the earlier candidate wins.
    for (int slot = first; slot <= last && n > 0; ++slot) {
        int best = 0;
        for (int k = 1; k < n; ++k)
            if (cand[k].strength > cand[best].strength) best = k;
        records[slot].origin = cand[best].origin;
        records[slot].light = *cand[best].light;
        records[slot].status = *cand[best].status;
        cand[best] = cand[--n];
    }
}

// Writes one chosen light into the three sets. A light of b gets the same power in each, so it
// stays steady through the blend, while a light of a has to rise.
void UpdateOne(int slot) {
    const MAP_LIGHT_DAT& r = slot < 30 ? g_points[slot] : g_spots[slot];
    for (GRA3DLIGHTDATA& set : map_light_dual) {
        if (r.status.enabled == 0) {
            SetOff(&set, slot);
            continue;
        }
        set.lights[slot] = r.light;
        set.status[slot] = r.status;
    }
    if (r.status.enabled != 0 && r.origin == 2) {
        // The start and current sets begin nearly dark. The current radius then stays 0 during the
        // blend and takes its real value when the target set is copied over.
        for (int s : {0, 2}) {
            G3dLightPower(map_light_dual[s].lights[slot]) = 0.1f;
            G3dLightRadius(map_light_dual[s].lights[slot]) = 0.0f;
        }
    }
}

}  // namespace

G3DLIGHT* MapLightPlayerLight() {
    const PLYR_WRK* p = ingame_wrk.plyr;
    G3DLIGHT* own = PlyrMdlGetLight();
    if (own == nullptr) return nullptr;
    return Forced(p) || PlyrMdlLightIsOn() ? own : nullptr;
}

void MapLightSetPlayerOnly() {
    gra3dLightEnableAll(0);
    if (IsLockTblOn(6) != 0) return;
    const PLYR_WRK* p = ingame_wrk.plyr;
    if (Forced(p) || PlyrMdlLightIsOn()) gra3dLightEnable(kPlayerLight, 1);
}

void MapLightSetPlayerReal() {
    MapLightSetPlayerOnly();
    if (IsLockTblOn(6) != 0) return;
    for (int i = 3; i <= 37; ++i) {
        if (i >= 27 && i <= 29) continue;
        // Lights baked into the prelighting stay off here, as their effect is already in it.
        if (gra3dIsLightEnableToPrelight(i) == 0) gra3dLightEnable(i, 1);
    }
}

int MapLightIsEnablePrelight(const GRA3DLIGHTSTATUS* status) {
    return status != nullptr && status->enabled != 0 && status->prelight != 0 ? 1 : 0;
}

// Copies the room set and scales the copy. When out is the room set itself it is scaled in place,
// so a second call would multiply the factors again. If either set is null nothing is written, but
// the ambient factor is still returned.
float MapLightMakeRoomReal(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* room_set, int kind) {
    const float* row = map_light_scale[ViewRow(kind)];
    if (out == nullptr || room_set == nullptr) return row[2];
    if (out != room_set) std::memcpy(out, room_set, sizeof *out);
    for (float& c : out->ambient) c *= row[2];
    // Stops before light 38, which is filled from the player's own light below and gets its power
    // factor there.
    for (int i = 3; i <= 37; ++i) G3dLightPower(out->lights[i]) *= row[3];
    G3DLIGHT* own = MapLightPlayerLight();
    if (own == nullptr) {
        out->status[kPlayerLight].enabled = 0;
        out->status[kPlayerLight].emulate = 0;
        return row[2];
    }
    G3DLIGHT& l = out->lights[kPlayerLight];
    l = *own;
    G3dLightPower(l) *= row[3];
    gra3dSetLightIntens(&l, l.intensity * row[0]);
    for (int k = 0; k < 3; ++k) l.diffuse[k] *= row[1];
    out->status[kPlayerLight].enabled = 1;
    out->status[kPlayerLight].emulate = 1;
    return row[2];
}

// Inside the radius the strength is the length of the colour vector, outside it power / distance,
// cut to 0 from twice the power on. With power 100 and radius 50, a white light of 1, 1, 1 gives
// about 1.73 at distance 40, 0.67 at 150 and 0 at 200.
float MapLightStrength(const G3DLIGHT* light, const float* pos) {
    float d2 = 0.0f;
    for (int k = 0; k < 3; ++k) d2 += (light->position[k] - pos[k]) * (light->position[k] - pos[k]);
    const float d = std::sqrt(d2);
    if (G3dLightRadius(*light) >= d) {
        const float* c = light->diffuse;
        return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    }
    const float power = G3dLightPower(*light);
    if (d >= 2.0f * power) return 0.0f;
    return power / d;
}

// Ranks the lights of both sets at pos, then builds the start, target and current sets from the
// winners. MapLightDualProc is to be called afterwards, once per frame.
void MapLightMakeDual(GRA3DLIGHTDATA* a, GRA3DLIGHTDATA* b, const float* pos) {
    if (a == nullptr && b == nullptr) return;
    // With a single set there is nothing to blend: it fills the three sets, and 31 over 30 marks
    // the blend as finished. The set may be one of the three, which is then not copied onto
    // itself.
    if (a == nullptr || b == nullptr || a == b) {
        const GRA3DLIGHTDATA* one = a != nullptr ? a : b;
        for (GRA3DLIGHTDATA& set : map_light_dual)
            if (&set != one) std::memcpy(&set, one, sizeof set);
        map_light_dual_t = 31.0f;
        map_light_dual_max = 30.0f;
        return;
    }
    // Slots that get no candidate must read as disabled in UpdateOne, not keep a light from an
    // earlier blend.
    for (int i = 0; i < 39; ++i) {
        std::memset(&g_points[i].status, 0, sizeof g_points[i].status);
        std::memset(&g_spots[i].status, 0, sizeof g_spots[i].status);
    }
    // The records hold copies of the lights, so a and b may be overwritten once both calls are
    // done.
    MakeDualSub(g_points, a, b, 3, 27, pos);
    MakeDualSub(g_spots, a, b, 30, 38, pos);
    // b may be one of the three sets: copy it before any is written.
    static GRA3DLIGHTDATA from;
    std::memcpy(&from, b, sizeof from);
    for (GRA3DLIGHTDATA& set : map_light_dual) std::memcpy(&set, &from, sizeof set);
    for (int i = 3; i <= 27; ++i) UpdateOne(i);
    for (int i = 30; i <= 38; ++i) UpdateOne(i);
    // Slots 27 and 38 took part in the ranking but end switched off, which leaves at most 24
    // points in 3-26 and 8 spots in 30-37.
    for (int i : {0, 1, 2, 27, 28, 29, 38})
        for (GRA3DLIGHTDATA& set : map_light_dual) SetOff(&set, i);
    // The counts come from the status entries of gra3dGetLightStatusRef, not from the sets built
    // above.
    int points = 0, spots = 0;
    for (int i = 3; i <= 26; ++i) points += EnabledAndBaked(*gra3dGetLightStatusRef(i)) ? 1 : 0;
    for (int i = 30; i <= 37; ++i) spots += EnabledAndBaked(*gra3dGetLightStatusRef(i)) ? 1 : 0;
    for (GRA3DLIGHTDATA& set : map_light_dual) {
        set.initialCount[1] = points;
        set.initialCount[2] = spots;
    }
    map_light_dual_t = 0.0f;
    map_light_dual_max = 30.0f;
}

GRA3DLIGHTDATA* MapLightDualProc() {
    GRA3DLIGHTDATA& start = map_light_dual[0];
    GRA3DLIGHTDATA& target = map_light_dual[1];
    GRA3DLIGHTDATA& current = map_light_dual[2];
    // The counter runs from 0 to 30, so 31 calls interpolate and later ones return a copy of the
    // target.
    if (map_light_dual_t > map_light_dual_max) {
        std::memcpy(&current, &target, sizeof current);
        return &current;
    }
    const float f = map_light_dual_t / map_light_dual_max;
    for (int i = 3; i <= 38; ++i) {
        if (i == 28 || i == 29 || current.status[i].enabled == 0) continue;
        const float from = G3dLightPower(start.lights[i]);
        // At frame 15 a light going from 0.1 to 100 has power 0.1 + 99.9 * 0.5 = 50.05.
        G3dLightPower(current.lights[i]) = from + (G3dLightPower(target.lights[i]) - from) * f;
    }
    map_light_dual_t += 1.0f;
    return &current;
}

GRA3DLIGHTDATA* MapLightGetDualWork(int i) { return i >= 0 && i < 3 ? &map_light_dual[i] : nullptr; }
