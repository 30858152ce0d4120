// Room scene drawing: the light banks, the rooms and the characters.
#include "game/player/plyr_mdl.h"
#include "game/map/MapDraw.h"

#include <cstring>

#include "game/effect/effect_thunder.h"
#include "game/player/player.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dShadow.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_door.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/player/plyr_mdl_life.h"
#include "vantor/vantor_over_shoulder.h"
#include "vantor/vantor_ots_geometry.h"

// Draws the resident rooms, then the characters, and hands out the light set for a room or buffer.
// MapDrawAll opens the frame: it resets the GS state, clears the flag that limits character
// drawing to once, and draws the opaque room pass. Drawing a room refreshes its bank 1 lights from
// bank 0 and the current light state, unless that step is switched off. A prelight override, when
// set, replaces both banks in lookups by buffer id or room.
GRA3DLIGHTDATA map_draw_light[4];
GRA3DLIGHTDATA* map_draw_prelight[2] = {};
int32_t map_draw_flashlight_only = 1;
int32_t map_chars_drawn = 0;
const float map_room_rot[4] = {0.0f, 0.0f, 0.0f, 0.0f};

namespace {

constexpr int kPlayerLight = 38;
constexpr float kShadowLift = 16.68f;

bool ValidBuffer(int buffer) { return buffer == 0 || buffer == 1; }

int DrawParam() {
    const int room = MapAreaNoGet();
    if (room == 38 || room == 39 || room == 42 || room == 43) return 0;
    return PlyrIsFirstPersonView(ingame_wrk.plyr) ? 0 : 1;
}

// The room lights of a drawn buffer, with the player's light as light 38.
void RoomLights(int b, MAP_ROOM_DAT* rec) {
    gra3dLightEnableAll(0);
    GRA3DLIGHTDATA* bank0 = &map_draw_light[b];
    if (CLightCtl* ctl = map_light_ctl.Get()) ctl->Apply(bank0, rec->room);
    EffThunderApplyLight();
    gra3dSetAmbient(bank0->ambient);
    gra3dApplyLight();
    const G3DLIGHT* own = PlyrMdlGetLight();
    // With the characters not ready or no light to use, light 38 is disabled and bank 1 keeps its
    // earlier contents, since the refresh below is not reached. A light that is merely switched
    // off still goes on to that refresh.
    if (AllPlyrIsReady() == 0 || own == nullptr) {
        gra3dLightEnable(kPlayerLight, 0);
        return;
    }
    // This works on a copy because a spot's direction is negated below; done in place, the
    // player's own light would change sign with each room drawn.
    G3DLIGHT light = *own;
    if (light.type == G3D_LIGHT_SPOT)
        for (int k = 0; k < 3; ++k) light.direction[k] = -light.direction[k];
    if (PlyrMdlLightIsOn() == 0) {
        gra3dLightEnable(kPlayerLight, 0);
    } else {
        gra3dSetLight(kPlayerLight, &light);
        gra3dLightEnable(kPlayerLight, 1);
    }
    GRA3DLIGHTDATA* bank1 = &map_draw_light[2 + b];
    // The copy has to come before gra3dGetLightData, or it would overwrite the state just read
    // back.
    std::memcpy(bank1, bank0, sizeof *bank1);
    gra3dGetLightData(bank1);
}

}  // namespace

int MapDrawAll() {
    _SetPREVIOUSTRI2PRIM(nullptr);
    gra3dSetGsRegisterDefault();
    // Without this reset MapDrawChars would return at once in every frame after the first.
    map_chars_drawn = 0;
    gra3dshadowClearProjectModel();
    MapDrawRooms(0);
    SetGsRegCached(0, 0x3F, 1);
    return 0;
}

void MapDrawRooms(uint32_t draw_flags) {
    const bool translucent = (draw_flags & 0x200) != 0;
    // The scenery calls bracket the opaque pass only. The loop skips a buffer with continue, never
    // with return, so the end call is always reached.
    if (!translucent) Vantor_OtsGeomBeginScenery();
    for (int b = 0; b < 2; ++b) {
        if (MapLoadCheckDrawFlg(b) == 0) continue;
        gra3dSetDrawParam(DrawParam(), 1.3f);
        MAP_ROOM_DAT* rec = &MapLoadBuff[b];
        if (rec->room < 0) continue;
        rec->model.SetPosRot(rec->offset, map_room_rot);
        if (map_draw_flashlight_only != 0) RoomLights(b, rec);
        ModelManager* m = rec->model.manager;
        if (m == nullptr) continue;
        m->ReqDraw();
        if (translucent) m->DrawAlpha();
        else m->Draw();
    }
    // The loop sets this parameter for each drawn buffer; putting 0 back keeps what is drawn next
    // from inheriting it.
    gra3dSetDrawParam(0, 1.3f);
    if (!translucent) Vantor_OtsGeomEndScenery();
}

void MapDrawChars(uint32_t draw_flags) {
    // The first call after the reset wins whatever its flags are; further calls draw nothing until
    // MapDrawAll runs again.
    if (map_chars_drawn != 0) return;
    map_chars_drawn = 1;
    PLYR_WRK* p = ingame_wrk.plyr;
    if (p != nullptr && !PlyrIsFirstPersonView(p)) {
        const bool ready = AllPlyrIsReady() != 0 && p->mdl != nullptr;
        MAP_ROOM_DAT* cur = MapLoadGetCurRoomAddr();
        // The flag bits leave parts out separately: 0x4 the shadow, 0x1 the player and 0x800 the
        // companions.
        if ((draw_flags & 0x4) == 0 && ready && cur != nullptr && cur->model.manager != nullptr) {
            G3DLIGHT* light = &p->mdl->GetLights()->own;
            // The player's own light is moved in place for the shadow, so a y of 100 is used as
            // 83.32. Writing back the saved value, rather than adding the lift again, restores it
            // without rounding error.
            const float y = light->position[1];
            light->position[1] = y - kShadowLift;
            cur->model.manager->DrawShadow(light);
            light->position[1] = y;
        }
        // The over-the-shoulder test stands only in this condition, so a player hidden by it still
        // casts a shadow.
        if ((draw_flags & 0x1) == 0 && PlyrMdlDrawAble() != 0 && Vantor_OverShoulderHidePlayer() == 0 && ready)
            PlyrMdlDraw(p, static_cast<int>(draw_flags));
    }
    if ((draw_flags & 0x800) != 0) return;
    for (int i = 0; i < 2; ++i) {
        PLYR_CAMERA_WRK* w = GetPlyrCameraWrk(i);
        if (w != nullptr && PlyrCameraIsDrawn(w, 1) != 0 && w->model != nullptr) PlyrCameraDraw(w);
    }
}

GRA3DLIGHTDATA* MapDrawGetLightPtr4BuffBank(int buffer, int bank) {
    // Any nonzero bank counts as 1 and only the lowest bit of buffer is used, so the index stays
    // within 0-3: buffer 1 with bank 5 gives 2 + 1 = 3.
    return &map_draw_light[(bank != 0 ? 2 : 0) + (buffer & 1)];
}

GRA3DLIGHTDATA* MapDrawGetLightPtr4BuffID(int buffer, int bank) {
    if (!ValidBuffer(buffer)) return nullptr;
    // The override is tested before the room number, so it is returned even for an empty buffer
    // and whichever bank was asked for.
    if (map_draw_prelight[buffer] != nullptr) return map_draw_prelight[buffer];
    return MapLoadBuff[buffer].room >= 0 ? MapDrawGetLightPtr4BuffBank(buffer, bank) : nullptr;
}

GRA3DLIGHTDATA* MapDrawGetLightPtr(int room, int bank) {
    const int b = MapLoadGetBuffID(room);
    return b < 0 ? nullptr : MapDrawGetLightPtr4BuffID(b, bank);
}

GRA3DLIGHTDATA* MapDrawGetLightPtrDoor(int room, int bank) {
    // While a door is open the caller's room is ignored and the door area's room is looked up
    // instead.
    return MapDrawGetLightPtr(MapDoorModeIsOpen() != 0 ? MapDoorAreaGet() : room, bank);
}

void MapDrawPreLight(GRA3DLIGHTDATA* set) { map_draw_prelight[0] = map_draw_prelight[1] = set; }

void MapDrawLightReset() {
    map_draw_prelight[0] = map_draw_prelight[1] = nullptr;
    std::memset(&map_draw_light[0], 0, sizeof map_draw_light[0]);
    std::memset(&map_draw_light[1], 0, sizeof map_draw_light[1]);
    map_draw_flashlight_only = 1;
}

// With 0, MapDrawRooms skips the light step: rooms are drawn with whatever lights are current, and
// bank 1 is not refreshed.
void MapDrawEnableFlashlightOnly(int on) { map_draw_flashlight_only = on; }
int MapDrawIsEnableFlashlightOnly() { return map_draw_flashlight_only; }

int MapDrawPrelightRoom(int buffer, int clear) {
    if (!ValidBuffer(buffer)) return 0;
    MAP_ROOM_DAT* rec = &MapLoadBuff[buffer];
    gra3dSetLightData(&map_draw_light[buffer], nullptr);
    // A room without a model skips only its own prelight; the request still goes on to the
    // buffer's objects.
    if (ModelManager* m = rec->model.manager) {
        if (clear == 0) {
            float rot[4] = {map_room_rot[0], map_room_rot[1], map_room_rot[2], map_room_rot[3]};
            m->ExecPrelight(rec->offset, rot);
        } else {
            m->ClearPrelight();
        }
    }
    return MapObjReqMdlRoom(buffer, clear);
}
