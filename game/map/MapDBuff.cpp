// The double-buffered door model.
#include "game/map/MapDBuff.h"

#include <cstring>

#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/mmanage.h"
#include "game/map/LightCtl.h"
#include "game/map/MapDoor.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLight.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "vantor/vantor_memory.h"

namespace {

// Drives one door put from two models used in turn. LoadReq and IsReady bring in the second model;
// Set then hooks the draw function and stores this object as the put's work, where the draw
// function finds it again. The opaque pass relights and draws the model at the current index and
// then flips the index.
constexpr uint32_t kTranslucentPass = 0x200;

}  // namespace

CMapDBuff::CMapDBuff() = default;

CMapDBuff::~CMapDBuff() { mdl.Release(); }

void CMapDBuff::LoadReq(int n) {
    loader.ReqAlloc(MAP_DOOR_MODEL_FILE + n, -1);
    state = 1;
}

int CMapDBuff::IsReady() {
    if (state != 1) return 1;
    if (loader.IsEnd() == 0) return 0;
    // A load that ends without a buffer still moves on to state 2 and leaves mdl unbuilt; the
    // manager checks in Set and Draw then pass that model over.
    if (loader.buffer != nullptr)
        mdl.Build(loader.buffer, Vantor_GetHostPointer(MapDoorAnimGetAddr()));
    state = 2;
    return 1;
}

void CMapDBuff::Set(MAP_PUT* p, int motion) {
    if (motion < 0 || p == nullptr) return;
    model[0] = MapPutGetMdl(p);
    model[1] = &mdl;
    put = p;
    MapPutSetDrawFunc(p, MapDBuffDrawFunc, 0, 0, 0);
    matrix = MapPutGetMatrix(p);
    MapPutSetWork(p, this);
    // Starting at 1 makes the first opaque pass draw the loaded copy; the flips then give 0, the
    // put's own model, then 1 again.
    index = 1;
    for (MAP_OBJ_MDL* m : model)
        if (m != nullptr && m->manager != nullptr) m->PlayMotion(motion, 1.0f);
}

void CMapDBuff::PutChange() { MapPutChangeObj(put); }

void CMapDBuff::Draw(int opaque) {
    if (matrix == nullptr) return;
    MAP_OBJ_MDL* m = model[index];
    if (opaque == 0) {
        if (m != nullptr && m->manager != nullptr) m->Draw(kTranslucentPass, 0);
        return;
    }
    for (MAP_OBJ_MDL* each : model)
        if (each != nullptr && each->manager != nullptr) each->SetMatrix(matrix);
    // The put's light set has to be current before ExecPrelightMatrix runs, and the switch to the
    // player-only lights has to wait until after it, because prelighting uses the lights of that
    // moment.
    if (GRA3DLIGHTDATA* set = MapPutGetLitPtr(put)) gra3dSetLightData(set, nullptr);
    if (m != nullptr && m->manager != nullptr) {
        float copy[16];
        std::memcpy(copy, matrix, sizeof copy);
        m->manager->ExecPrelightMatrix(copy);
    }
    MapLightSetPlayerOnly();
    if (MapLoadGetBuffID(LIGHT_CTL_ROOM) >= 0)
        if (CLightCtl* ctl = GetLightCtl()) ctl->Apply(MapDrawGetLightPtr(LIGHT_CTL_ROOM, 0), LIGHT_CTL_ROOM);
    if (m != nullptr && m->manager != nullptr) m->Draw(0, 0);
    index ^= 1;
}

void MapDBuffDrawFunc(MAP_PUT* put, uint32_t draw_flags) {
    // A put with no work set draws nothing. A clear 0x200 bit means the opaque pass, so flags
    // 0x200 give 0 and flags 0x1 give 1.
    if (CMapDBuff* holder = static_cast<CMapDBuff*>(MapPutGetWork(put)))
        holder->Draw((draw_flags & kTranslucentPass) == 0 ? 1 : 0);
}
