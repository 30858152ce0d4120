// Map effects.
#include "game/map/MapEff.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_drip.h"

#include <cstdint>
#include <cstring>

#include "game/effect/effect.h"
#include "game/effect/effect_fire.h"
#include "game/effect/effect_lantern.h"
#include "game/effect/effect_map_part.h"
#include "game/effect/effect_light.h"
#include "game/file/pack.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/FurnSave.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/map_look.h"

// Keeps a fixed table of effect records for the two room buffers and turns them into live effects.
// Registration fills a free record and either creates its effect at once or, when a furniture save
// row matches, leaves that to MapEffVisibleUpdate, which follows the row's visibility. Create and
// Remove branch on the same kinds and must stay in step, since each kind is released in its own
// way. Deleting a room buffer first removes the effects and then frees the records.
MAP_EFF map_eff[MAP_EFF_NUM];

namespace {

constexpr float kFireDepth = 3000.0f;
constexpr float kLampDepth = 200.0f;

// Zero is a valid buffer, so a zero-filled record counts as used; a free one needs -1.
bool Used(const MAP_EFF& e) { return e.buffer == 0 || e.buffer == 1; }
// Kinds whose put carries the fire as its work pointer. Remove relies on this to release both, so
// a new fire kind must be added here as well as in Create.
bool IsFire(int kind) { return (kind >= 0 && kind <= 3) || kind == 100 || kind == 101; }

// Only forgets the pointers and releases nothing, so Remove has to run first on a record whose
// effect exists.
void Free(MAP_EFF& e) {
    e.buffer = -1;
    e.put = nullptr;
    e.row = nullptr;
    e.created = 0;
}

// Takes over the fire: if no put can be had the fire is released here, so the caller ends up with
// both or with neither.
MAP_PUT* FirePut(MAP_EFF& e, EFFECT_CONT* fire) {
    if (fire == nullptr) return nullptr;
    MAP_PUT* put = MapPutSetFuncObj(e.buffer, MapEffDrawFire, e.pos, 0);
    if (put == nullptr) {
        EffectRelease(fire);
        return nullptr;
    }
    MapPutSetWork(put, fire);
    MapPutSetZoffset(kFireDepth, put);
    return put;
}

// Creates the record's effect; whether one now exists.
bool Create(MAP_EFF& e) {
    // The buffer must be 0 or 1 here, as it indexes MapLoadBuff directly.
    const int room = MapLoadBuff[e.buffer].room;
    const int k = e.kind;
    float* p = e.pos;
    switch (k) {
        case 0: case 1: e.put = FirePut(e, EffCandleFireReq(0.5f, 0.5f, 0.7f, 0.0f, p)); break;
        case 2: e.put = FirePut(e, EffCandleFireReq(0.7f, 0.5f, 1.0f, 0.0f, p)); break;
        case 3: e.put = FirePut(e, EffCandleFireReq(1.0f, 1.0f, 1.2f, 0.0f, p)); break;
        case 100: e.put = FirePut(e, EffBlueFireReq(3.75f, 2.04f, 1.8f, 2.6f, p)); break;
        case 101: e.put = FirePut(e, EffBlueFireReq(3.75f, 2.04f, 1.8f, 2.0f, p)); break;
        case 4: {
            // The lamp has no handle and is known by the record's slot, so it is cut by slot when
            // its put cannot be made.
            EffLampReq(p, e.slot, 1);
            MAP_PUT* put = MapPutSetFuncObj(e.buffer, MapEffDrawLamp, p, 0);
            if (put == nullptr) {
                EffLampCut(e.slot);
                break;
            }
            // The work pointer holds the slot number itself, not an address; MapEffDrawLamp casts
            // it back.
            MapPutSetWork(put, reinterpret_cast<void*>(intptr_t(e.slot)));
            MapPutSetZoffset(kLampDepth, put);
            e.put = put;
            break;
        }
        // From here on, kinds without a handle set created themselves, because put stays null for
        // them and the test after the switch would miss them.
        case 200: EffMapPart0Req(p, e.slot, room); e.created = 1; break;
        case 201: EffMapPart1Req(p, e.slot, room); e.created = 1; break;
        // The offset from the base kind picks the variant: kind 302 requests variant 2.
        case 300: case 301: case 302: case 303: EffDripReq(p, k - 300, e.slot); e.created = 1; break;
        case 400: case 401: case 402: case 403: EffDripFloorReq(p, k - 400, e.slot); e.created = 1; break;
        // This put is the effect's own handle, not a MAP_PUT, so it must not go to the MapPut
        // functions.
        case 500: case 501: case 502: e.put = EffKind1DMapReq(p, k - 500); break;
        case 600: EffLanternReq(e.slot, room); e.created = 1; break;
        default: break;
    }
    if (e.put != nullptr) e.created = 1;
    return e.created != 0;
}

// Undoes Create but keeps the record in use with its row, so that a later visibility change can
// create the effect again.
void Remove(MAP_EFF& e) {
    if (e.created == 0) return;
    const int k = e.kind;
    if (IsFire(k)) {
        MAP_PUT* put = static_cast<MAP_PUT*>(e.put);
        // The fire is read out of the put's work, so this has to come before the put is deleted.
        EffectRelease(static_cast<EFFECT_CONT*>(MapPutGetWork(put)));
        MpaPutDeleteOneObj(put);
    } else if (k == 4) {
        EffLampCut(e.slot);
        MpaPutDeleteOneObj(static_cast<MAP_PUT*>(e.put));
    } else if (k == 200) {
        EffMapPart0Cut(e.slot);
    } else if (k == 201) {
        EffMapPart1Cut(e.slot);
    } else if (k >= 300 && k <= 303) {
        EffDripCut(e.slot);
    } else if (k >= 400 && k <= 403) {
        EffDripFloorCut(e.slot);
    } else if (k >= 500 && k <= 502) {
        EffKind1DRelease(e.put);
    } else if (k == 600) {
        EffLanternCut(e.slot);
    }
    e.put = nullptr;
    e.created = 0;
}

}  // namespace

// Rewrites the records without releasing any effect; MapEffDeleteAll is the call that does that.
void MapEffResetAll() {
    for (int i = 0; i < MAP_EFF_NUM; ++i) {
        std::memset(&map_eff[i], 0, sizeof map_eff[i]);
        map_eff[i].slot = i;
        Free(map_eff[i]);
    }
}

namespace {

// The table starts free.
[[maybe_unused]] const int kEffFreeAtStart = (MapEffResetAll(), 0);

}  // namespace

// Does nothing for a bad buffer, a buffer without a room or a full table. A null rot leaves the
// rotation zero, while pos must point to four floats.
void MapEffRegist(int buffer, int kind, const float* pos, const float* rot, int event) {
    if ((buffer != 0 && buffer != 1) || MapLoadBuff[buffer].room < 0) return;
    for (int i = 0; i < MAP_EFF_NUM; ++i) {
        MAP_EFF& e = map_eff[i];
        if (Used(e)) continue;
        std::memset(&e, 0, sizeof e);
        e.slot = i;
        e.buffer = buffer;
        e.kind = kind;
        e.event = event;
        std::memcpy(e.pos, pos, sizeof e.pos);
        if (rot != nullptr) std::memcpy(e.rot, rot, sizeof e.rot);
        e.row = FurnSaveFind(MapLoadBuff[buffer].room, 0, kind, event);
        // With a save row, creation waits for MapEffVisibleUpdate. Without one the effect is
        // created now, and an unknown kind or a failed request gives the record back.
        if (e.row == nullptr && !Create(e)) Free(e);
        return;
    }
}

// Adds the save rows of this buffer's room that have category 0 and kind 0. The row's number
// becomes the effect kind and its sub the event.
void MapEffRoomRegist(int buffer) {
    if ((buffer != 0 && buffer != 1) || MapLoadBuff[buffer].room < 0) return;
    const int n = FurnSaveGetNum();
    for (int i = 0; i < n; ++i) {
        const FURN_SAVE_ROW* r = FurnSaveGetRow(i);
        if (r == nullptr || r->room != MapLoadBuff[buffer].room || r->category != 0 || r->kind != 0) continue;
        // The same kind and event in the same buffer counts as already placed, so calling this
        // again does not double effects.
        bool known = false;
        for (const MAP_EFF& e : map_eff)
            known = known || (e.buffer == buffer && e.kind == r->number && e.event == r->sub);
        if (known) continue;
        const float pos[4] = {r->pos[0], r->pos[1], r->pos[2], 1.0f}, rot[4] = {};
        MapEffRegist(buffer, r->number, pos, rot, r->sub);
    }
}

// Acts only when visibility and created disagree, so repeated calls change nothing. Records
// without a row are left alone.
void MapEffVisibleUpdate() {
    const int mask = FurnSaveGetVisMask();
    for (MAP_EFF& e : map_eff) {
        if (!Used(e) || e.row == nullptr) continue;
        const int visible = FurnSaveGetVisible(e.row, mask);
        if (visible == 1 && e.created == 0) {
            if (!Create(e)) Free(e);
        } else if (visible == 0 && e.created != 0) {
            Remove(e);
        }
    }
}

void MapEffRoomDelete(int buffer) {
    for (MAP_EFF& e : map_eff) {
        if (e.buffer != buffer || !Used(e)) continue;
        Remove(e);
        Free(e);
    }
}

void MapEffDeleteAll() {
    MapEffRoomDelete(0);
    MapEffRoomDelete(1);
}

// Flares up the candle fires, kinds 0 to 3, of a loaded room; a negative event takes them all. The
// created test matters because put is null while the effect is removed.
void MapEffBlazeUp(int room, int event) {
    const int b = MapLoadGetBuffID(room);
    if (b < 0) return;
    for (MAP_EFF& e : map_eff) {
        if (e.buffer != b || e.kind < 0 || e.kind > 3 || e.created == 0) continue;
        if (event >= 0 && e.event != event) continue;
        EffOthCandleFlameFlareUpReq(MapPutGetWork(static_cast<MAP_PUT*>(e.put)));
    }
}

void MapEffDrawFire(MAP_PUT* put, uint32_t) {
    EffCandleFireDraw(MapPutGetWork(put));
    SetDefaultGsRegs();
}

void MapEffDrawLamp(MAP_PUT* put, uint32_t) { EffLampDraw(int(intptr_t(MapPutGetWork(put)))); }

// Offers each lamp whose save row is visible under the current mask; the result is whatever
// MAP_LOOK decides in Finish.
int MapEffPlyrLook() {
    constexpr int kLookLamp = 8;
    MAP_LOOK look(kLookLamp, 10000.0f);
    const int mask = FurnSaveGetVisMask();
    for (MAP_EFF& e : map_eff)
        if (Used(e) && e.kind == 4 && FurnSaveGetVisible(e.row, mask) == 1) look.Offer(&e, e.pos);
    return look.Finish();
}
