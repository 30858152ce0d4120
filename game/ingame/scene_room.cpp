// A scene slot's rooms brought into the room buffers and its sound stream
// preloaded.
#include "game/file/filetable.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/scene.h"
#include "game/ingame/scene_dat.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/sound/stream_auto.h"
#include "vantor/vantor_log.h"

namespace {

// Answers 1 when nothing is left to do, 0 while waiting and -1 for an unknown step. A request goes
// through steps 1, 4, 5 and 6, at most one step a call.
int RoomStep(SCENE_CTRL* s) {
    switch (s->room_step) {
        case 0:
        case 6: return 1;
        case 1:
            // A load that is already running finishes first, so that step 4 reads a settled room
            // as the one to return to.
            if (MapLoadCheckLoadNow() == 0) s->room_step = 4;
            return 0;
        case 2:
        case 3:
        case 4:
            // ScenePlayEnd takes the player back to this room, so it must be read before the
            // change is requested.
            s->room_return = int16_t(MapLoadGetRoomNoNow());
            // An unknown main room loads nothing: the rooms stay as they are.
            if (s->room >= 0) MapLoadChangeArea(s->room, s->side != 0 ? 1 : 0);
            else Vantor_LogPrintf("***ERR!! scene %d: its main room is unknown; rooms kept\n", s->scene);
            s->room_step = 5;
            return 0;
        case 5:
            if (MapLoadCheckLoadNow() == 0) s->room_step = 6;
            return 0;
        default: return -1;
    }
}

}  // namespace

int SceneRoomLoadReq(SCENE_CTRL* s, int) {
    if (s == nullptr || s->load_step < 3) return -1;
    if (s->room_step == 0 || s->room_step == 6) {
        s->room_step = 1;
        return 1;
    }
    s->room_step = 6;
    return 0;
}

int SceneRoomLoadMain(SCENE_CTRL* s) {
    if (s == nullptr) return -1;
    // The mark covers just this one step and is taken off again whatever the result.
    MapPutSetSceneLoad(1);
    model_collision_set.ClearHit();
    const int result = RoomStep(s);
    MapPutClearSceneLoad();
    return result;
}

int SceneStreamLoadReq(SCENE_CTRL* s) {
    if (s == nullptr || s->stream_step != 0) return -1;
    s->stream_step = 1;
    return 1;
}

// Answers 1 both for a ready stream and for none, and -1 on the call in which a stream fails. A
// failure sets the step back to 0, so the next call answers 1 and the scene is not held up.
int SceneStreamLoadMain(SCENE_CTRL* s) {
    if (s == nullptr) return -1;
    switch (s->stream_step) {
        case 0:
        case 3: return 1;
        case 1: {
            const int file = SceneStrFileGet(s->scene);
            if (file >= 0 && GetFileSize(file) > 0) {
                s->stream = StreamAutoPreload(file, file + 1, 11, 0, 0, SceneDatGetValue(s->scene) * 128, 0, nullptr);
                if (s->stream >= 0) {
                    s->stream_step = 2;
                    return 0;
                }
            }
            s->stream_step = 0;
            return -1;
        }
        case 2:
            switch (StreamAutoPreloadState(s->stream)) {
                case SND_PRELOADING: return 0;
                // The stream is ready now, but the 1 comes only with the next call.
                case SND_PRELOADED: s->stream_step = 3; return 0;
                default:
                    // Its start was refused (logged by the stream): the scene
                    // plays without it, as one without a stream.
                    s->stream = -1;
                    s->stream_step = 0;
                    return -1;
            }
        default: return 0;
    }
}

int SceneRoomNoGet(SCENE_CTRL* s) { return s != nullptr ? s->room : -1; }
int SceneSubRoomNoGet(SCENE_CTRL* s) { return s != nullptr ? s->sub_room : -1; }
