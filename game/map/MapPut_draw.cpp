// The put list's draw pass: culling, the depth sort within the three order
// groups, the light choice and drawing.
#include <cstring>

#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLight.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/map/map_put_internal.h"
#include "vantor/vantor_ots_geometry.h"

// Nonzero while the lights saved by PushLights wait to be restored. It makes a second push or pop
// harmless, so several steps may ask for a push for one put and the draw loop pops once.
int32_t map_put_light_push = 0;
float map_put_ambient[4] = {};

namespace {

MAP_PUT* g_draw_head = nullptr;
GRA3DLIGHTDATA g_made;      // the object light set of a put
GRA3DLIGHTDATA g_emulated;  // that set as it lights the put's position

// Reduces the flags to one light kind. Two light bits together match no case, so 0x20 with 0x800
// gives 0x820 and returns 0, the default choice of MapPutSetLight.
uint32_t LightKind(uint32_t flags) {
    const uint32_t kind = flags & MAP_PUT_LIT_MASK;
    switch (kind) {
    case MAP_PUT_LIT_PLAYER: case MAP_PUT_LIT_CLOTH: case MAP_PUT_LIT_OWN: case MAP_PUT_LIT_CHAIN:
    case MAP_PUT_LIT_BANK1: case MAP_PUT_LIT_PRELIT:
        return kind;
    default: return 0;
    }
}

void PushLights() {
    if (map_put_light_push != 0) return;
    gra3dLightPushData();
    std::memcpy(map_put_ambient, gra3dGetAmbientRef(), sizeof map_put_ambient);
    map_put_light_push = 1;
}

void PopLights() {
    if (map_put_light_push == 0) return;
    gra3dLightPopData();
    gra3dSetAmbient(map_put_ambient);
    map_put_light_push = 0;
}


// Takes the position pointer first, then row 3 of the matrix pointer's matrix (floats 12 to 14),
// then the box centre. A flag whose pointer is null falls through to the next source.
void SortPos(const MAP_PUT* put, float* out) {
    const float* p = put->center;
    if ((put->flags & MAP_PUT_POS_PTR) != 0 && put->pos != nullptr) p = put->pos;
    else if ((put->flags & MAP_PUT_MTX_PTR) != 0 && put->mtx_ptr != nullptr) p = put->mtx_ptr + 12;
    std::memcpy(out, p, sizeof(float) * 3);
    out[3] = 1.0f;
}

// Culling of the two light kinds that need it; false drops the put from
// this pass.
bool Cull(MAP_PUT* put, uint32_t kind) {
    float box[8][4];
    if (!MapPutModelBox(put, box)) return true;
    if (kind == MAP_PUT_LIT_CLOTH) {
        if (CheckModelBoundingBox(box) != 0) return true;
        // A cloth put off screen leaves the pass, except in a movie phase: there it stays listed
        // but invisible, so its callback still runs or its matrix is still handed over.
        put->visible = 0;
        return IsMoviePhase();
    }
    const int no = MapObjGetNoByPut(put);
    const bool lamp = no >= 619 && no <= 642;
    if (lamp && PlyrIsFinderView(ingame_wrk.plyr)) return true;
    for (int i = 0; i < 8; ++i) {
        const bool upper = i == 0 || i == 1 || i == 4 || i == 5;
        // Lamps get a box 6.1 longer at each end. For the others, y is replaced by a span from
        // -100 to 100, so their own height has no say in the test.
        if (lamp) box[i][1] += upper ? 6.1f : -6.1f;
        else box[i][1] = upper ? 100.0f : -100.0f;
    }
    if (CheckModelBoundingBox(box) == 0) put->visible = 0;
    return true;
}

bool HasFirst(const MAP_PUT* p) { return (p->flags & MAP_PUT_FIRST) != 0; }
bool HasLast(const MAP_PUT* p) { return (p->flags & MAP_PUT_LAST) != 0; }

// The larger first goes earlier; equal values fall back to depth. Depth is the negated screen z,
// so z 20000 gives -20000 and goes before z 40000 with -40000: far puts are drawn before near
// ones.
bool ByOrder(const MAP_PUT* q, const MAP_PUT* n) {
    if (n->first < q->first) return true;
    return n->first == q->first && q->depth > n->depth;
}

// Whether q goes before n in the sorted list.
bool Before(const MAP_PUT* q, const MAP_PUT* n) {
    const bool qf = HasFirst(q), ql = HasLast(q), nf = HasFirst(n), nl = HasLast(n);
    if (!qf && !ql) {
        if (nf) return false;
        if (nl) return true;
        return q->depth > n->depth;
    }
    if (qf && !ql) {
        if (!nf) return true;
        return !nl && ByOrder(q, n);
    }
    if (ql && !qf) return nl && !nf && ByOrder(q, n);
    // Reached only with both group flags set; such a put goes to the end of the list.
    return false;
}

// Walks the links rather than the nodes, so the head needs no special case. Before is false for
// equal keys, so puts that tie keep their registration order.
void Insert(MAP_PUT* q) {
    MAP_PUT** link = &g_draw_head;
    while (*link != nullptr && !Before(q, *link)) link = &(*link)->draw_next;
    q->draw_next = *link;
    *link = q;
}

void Sort() {
    g_draw_head = nullptr;
    const GRA3DCAMERA* cam = gra3dGetCamera();
    for (MAP_PUT* put = map_put_st; put != nullptr; put = put->next) {
        // Reset ahead of the hide test and of Cull, which only ever clears it.
        put->visible = 1;
        if ((put->flags & MAP_PUT_HIDE) != 0) continue;
        const uint32_t kind = LightKind(put->flags);
        if ((kind == MAP_PUT_LIT_CLOTH || kind == MAP_PUT_LIT_CHAIN) && !Cull(put, kind)) continue;
        float at[4], screen[4] = {0, 0, 0, 1};
        SortPos(put, at);
        if (cam != nullptr) sceVu0RotTransPersF(screen, cam->worldScreen, at);
        put->depth = -(screen[2] + put->zoffset);
        // The limit is on the screen z without zoffset. With no camera z stays 0, so puts of this
        // kind are then left out.
        if (kind == MAP_PUT_LIT_CHAIN && screen[2] < 30000.0f) continue;
        Insert(put);
    }
}

// Suspend and resume must stay paired around the callback, so a missing callback returns before
// either.
void CallBack(MAP_PUT* put, uint32_t draw_flags) {
    if (put->func == nullptr) return;
    Vantor_OtsGeomSuspend();
    put->func(put, draw_flags);
    Vantor_OtsGeomResume();
}

// Runs once until mtx_set is cleared, which the draw pass does not do itself; a second pass in the
// same frame leaves the model's matrix alone.
void HandMatrix(MAP_PUT* put) {
    if (put->mtx_set != 0) return;
    if (put->model != nullptr) put->model->SetMatrix(&put->matrix[0][0]);
    put->mtx_set = 1;
}

void Install(GRA3DLIGHTDATA* set) {
    gra3dSetLightData(set, nullptr);
    gra3dApplyLight();
}

// Builds the set from the put's light, then works out how it lights the put's position. Both
// results sit in file-wide buffers that the next put overwrites. The push comes first so that
// PopLights can bring back the scene's lights.
void ObjectLight(MAP_PUT* put, int chain) {
    if (put->light == nullptr) {
        MapLightSetPlayerOnly();
        return;
    }
    PushLights();
    MapLightMakeRoomReal(&g_made, put->light, chain);
    float at[4];
    MapPutGetPos(at, put);
    if (MapObjGetNoByPut(put) == 608) at[1] = -35.0f;
    gra3dEmulateLightDataObj(&g_emulated, &g_made, at, 1.0f);
    gra3dSetLightData(&g_emulated, nullptr);
}

}  // namespace

void MapPutSetLight(MAP_PUT* put) {
    if (MapDrawIsEnableFlashlightOnly() == 0) return;
    switch (LightKind(put->flags)) {
    case MAP_PUT_LIT_PLAYER:
        MapLightSetPlayerOnly();
        break;
    case MAP_PUT_LIT_OWN:
        PushLights();
        if (put->light != nullptr) gra3dSetLightData(put->light, nullptr);
        MapLightSetPlayerOnly();
        break;
    case MAP_PUT_LIT_CHAIN:
        // Adding zoffset back gives the negated screen z. With z 30500 and zoffset 200, depth is
        // -30700 and the sum -30500, above -31000, so only the player light is used; from z 31000
        // on the put gets its object light.
        if (put->depth + put->zoffset > -31000.0f) MapLightSetPlayerOnly();
        else ObjectLight(put, 1);
        break;
    case MAP_PUT_LIT_CLOTH:
        ObjectLight(put, 0);
        break;
    case MAP_PUT_LIT_BANK1:
        if (GRA3DLIGHTDATA* set = MapDrawGetLightPtr4BuffID(put->id, 1)) Install(set);
        break;
    case MAP_PUT_LIT_PRELIT:
        if (put->light != nullptr) Install(put->light);
        if (put->model != nullptr && put->model->manager != nullptr)
            put->model->manager->ExecPrelightMatrix(&put->matrix[0][0]);
        // Clearing the kind and the light makes the prelight happen once: the next pass finds kind
        // 0 with no light and takes the default branch to the player light.
        put->flags &= ~MAP_PUT_LIT_PRELIT;
        put->light = nullptr;
        MapLightSetPlayerOnly();
        break;
    default:
        if (put->light == nullptr) {
            MapLightSetPlayerOnly();
        } else {
            PushLights();
            Install(put->light);
        }
        break;
    }
}

void MapPutDraw(uint32_t draw_flags) {
    if (map_put_draw_stop != 0) return;
    Sort();
    map_put_light_push = 0;
    const bool record = (draw_flags & 0x200) == 0;
    if (record) Vantor_OtsGeomBeginScenery();
    for (MAP_PUT* put = g_draw_head; put != nullptr; put = put->draw_next) {
        // Set before the light choice and the callback, so code called from them can ask which put
        // is being drawn.
        map_put_now = put;
        const bool callback = (put->flags & MAP_PUT_FUNC_DRAW) != 0;
        // An invisible put still on the list gets no light and no drawing, but its owner's
        // callback runs, with visible at 0, or its model still receives the matrix.
        if (put->visible == 0) {
            if (callback) CallBack(put, draw_flags);
            else HandMatrix(put);
            continue;
        }
        MapPutSetLight(put);
        if (callback) {
            // Does nothing if the light choice already pushed. Otherwise it saves the lights as
            // just chosen, so that PopLights undoes what the callback changes.
            PushLights();
            CallBack(put, draw_flags);
        } else {
            HandMatrix(put);
            if ((draw_flags & 0x8) == 0 && put->model != nullptr)
                put->model->Draw(draw_flags, put->flags & MAP_PUT_NO_ZWRITE);
        }
        PopLights();
    }
    if (record) Vantor_OtsGeomEndScenery();
}
