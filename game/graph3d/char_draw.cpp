/*
 * Ties character owners to map puts through one fixed table. The wrappers choose a callback, a
 * position and a model for CharDrawSet, which claims an entry, creates the put and stores the
 * entry as the put's work. The put's callback later reads that entry back, tests the flags, calls
 * the owner's drawing routine and resets the GS state. CharDrawDelete has to run before an owner
 * goes away, since the callbacks follow the owner pointer.
 */
#include "game/player/plyr_mdl.h"
#include "game/graph3d/char_draw.h"

#include "game/enemy/fly_ctrl.h"
#include "game/enemy/ene_draw.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gs_reg.h"
#include "game/map/MapPut.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"

CHAR_DRAW char_draw_tbl[CHAR_DRAW_NUM];

namespace {

MAP_PUT* g_player_put = nullptr;

bool InUse(const CHAR_DRAW& e) { return e.id >= 1; }

// The entry a put's callback draws, or none.
CHAR_DRAW* EntryOf(MAP_PUT* put) { return static_cast<CHAR_DRAW*>(MapPutGetWork(put)); }

// Runs after a character has been drawn, so that its register settings don't carry over into what
// is drawn next.
void AfterDraw() {
    SetDefaultGsRegs();
    _SetPREVIOUSTRI2PRIM(nullptr);
}

}  // namespace

void CharDrawInit() {
    for (CHAR_DRAW& e : char_draw_tbl) e = CHAR_DRAW{0, 0, nullptr, nullptr};
    g_player_put = nullptr;
}

CHAR_DRAW* CharDrawSet(void* owner, int type, CHAR_DRAW_FUNC func, float* pos, GameModel* model) {
    // The whole table is searched before a free entry is taken, because a second entry would draw
    // the owner twice.
    for (const CHAR_DRAW& e : char_draw_tbl)
        if (InUse(e) && e.owner == owner) return nullptr;
    for (int i = 0; i < CHAR_DRAW_NUM; ++i) {
        CHAR_DRAW& e = char_draw_tbl[i];
        if (InUse(e)) continue;
        // The id follows from the slot, so two live entries can't share one: slot 5 gets 2005.
        e.id = 2000 + i;
        e.put = nullptr;
        e.owner = nullptr;
        e.put = pos != nullptr ? MapPutSetFuncObj(e.id, func, pos, 0) : MapPutSetFunc(e.id, func, 0);
        if (e.put == nullptr) {
            // The put list is full: the entry stays free.
            e.id = -1;
            return nullptr;
        }
        // The put is given the world matrix of the model's first coordinate, or null without a
        // model or coordinates.
        SGDCOORDINATE* root = model != nullptr ? static_cast<SGDCOORDINATE*>(model->GetCoord(0)) : nullptr;
        MapPutSetMatrixPtr(e.put, root != nullptr ? &root[0].world[0][0] : nullptr);
        // Entries sit in a static table, so the address given to the put stays valid.
        MapPutSetWork(e.put, &e);
        e.owner = owner;
        e.type = type;
        return &e;
    }
    return nullptr;
}

int CharDrawSetPlayer(PLYR_WRK* work) {
    if (work == nullptr) work = PlyrGetCurWrk();
    if (work == nullptr) return 0;
    CHAR_DRAW* e = CharDrawSet(work, CHAR_DRAW_PLAYER, CharDrawPlayerFunc, nullptr, work->mdl);
    // A refused registration leaves the earlier player put in place.
    if (e != nullptr) g_player_put = e->put;
    return 0;
}

int CharDrawSetEnemy(ENE_WRK* work) {
    if (work != nullptr) CharDrawSet(work, CHAR_DRAW_ENEMY, CharDrawEnemyFunc, work->pos, work->model);
    return 0;
}

int CharDrawSetFly(FLY_MDL_WRK* work) {
    if (work != nullptr) CharDrawSet(work, CHAR_DRAW_FLY, CharDrawFlyFunc, work->disp_pos, work->mdl);
    return 0;
}

int CharDrawSetPlyrCamera(PLYR_CAMERA_WRK* work) {
    if (work != nullptr) CharDrawSet(work, CHAR_DRAW_PLYR_CAMERA, CharDrawPlyrCameraFunc, nullptr, work->model);
    return 0;
}

int CharDrawSetCat(CAT_WRK* work) {
    if (work != nullptr) CharDrawSet(work, CHAR_DRAW_CAT, CharDrawCatFunc, nullptr, work->model[0]);
    return 0;
}

CHAR_DRAW* CharDrawFind(void* owner) {
    for (CHAR_DRAW& e : char_draw_tbl)
        if (InUse(e) && e.owner == owner) return &e;
    return nullptr;
}

void CharDrawDelete(void* owner) {
    CHAR_DRAW* e = CharDrawFind(owner);
    if (e == nullptr) return;
    MpaPutDeleteOneObj(e->put);
    // Compared before e->put is cleared, as the match would be lost afterwards.
    if (e->put == g_player_put) g_player_put = nullptr;
    // -1 fails InUse, so the owner pointer left in the entry is no longer found.
    e->id = -1;
    e->put = nullptr;
}

MAP_PUT* CharDrawGetPlayerPut() { return g_player_put; }

void CharDrawPlayerFunc(MAP_PUT* put, uint32_t flags) {
    CHAR_DRAW* e = EntryOf(put);
    // A player work that is no longer current stays registered but isn't drawn.
    if (e == nullptr || (flags & 1) != 0 || e->owner != PlyrGetCurWrk()) return;
    PlyrMdlDraw(static_cast<PLYR_WRK*>(e->owner), flags);
    AfterDraw();
}

void CharDrawEnemyFunc(MAP_PUT* put, uint32_t flags) {
    CHAR_DRAW* e = EntryOf(put);
    if (e == nullptr || (flags & 2) != 0) return;
    EnemyDrawOne(static_cast<ENE_WRK*>(e->owner), flags);
    AfterDraw();
}

void CharDrawFlyFunc(MAP_PUT* put, uint32_t flags) {
    CHAR_DRAW* e = EntryOf(put);
    if (e == nullptr || (flags & 2) != 0) return;
    FlyDraw(static_cast<FLY_MDL_WRK*>(e->owner));
    AfterDraw();
}

void CharDrawPlyrCameraFunc(MAP_PUT* put, uint32_t flags) {
    CHAR_DRAW* e = EntryOf(put);
    if (e == nullptr || (flags & (1 << 11)) != 0) return;
    PlyrCameraDraw(static_cast<PLYR_CAMERA_WRK*>(e->owner));
    AfterDraw();
}

void CharDrawCatFunc(MAP_PUT* put, uint32_t flags) {
    CHAR_DRAW* e = EntryOf(put);
    if (e == nullptr || (flags & (1 << 12)) != 0) return;
    CatDraw(static_cast<CAT_WRK*>(e->owner));
    AfterDraw();
}
