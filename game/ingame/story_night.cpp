// The night change phase and the night start position.
#include "game/ingame/story_night.h"

#include <cstring>

#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/ingame/ingame.h"
#include "game/ingame/map_area.h"
#include "game/player/cat_ctrl.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapLoad.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_anime_no.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/player/plyr_mdl_life.h"
#include "game/player/plyr_move.h"
#include "game/sound/stream_auto.h"
#include "game/system/gphase.h"

// Switches the house between its two sides while play is held, moves the character to the start
// position if one is set, then returns to the phase it came from. NightChangeReq leaves side and
// fade in night_change and asks for phase 35, whose init, one and end functions run the change,
// with NightStep doing one step a frame. The locks of night_lock_tbl go up in init and down in
// end, so the two must stay paired.
NIGHT_CHANGE night_change;
NIGHT_START_POS night_start_pos;
const uint8_t night_lock_tbl[8] = {3, 5, 12, 14, 15, 16, 17, 18};

namespace {

constexpr int kNightPhaseNormal = 32;
constexpr int kNightPhase = 35;
constexpr int kNightLockRequest = 19;
constexpr int kNightLockModel = 6;
constexpr int kNightHouseFirst = 47;
constexpr int kNightStartNone = 60;
constexpr int kNightWakeArea = 47;
constexpr int kNightWakeAnime = PLYR_ANIME_NIGHT_WAKE;
constexpr int kNightWakeMode = 9;
constexpr int kNightFadeFrames = 30;

// The character's mode on entry, put back in the last step because waking in area 47 changes it.
uint8_t night_plyr_mode = 0;

// An area of -1 marks no start position as much as one of 60 or more does.
bool NightHasStartPos() { return night_start_pos.area >= 0 && night_start_pos.area < kNightStartNone; }

// One frame of the world behind the change.
void NightWorldFrame(bool draw) {
    if (draw) {
        IngameMain(62);
        IngameDrawSub(0);
    } else {
        IngameMain(63);
    }
}

// The side is set before the load calls, and MapAreaNoSet makes the new room the current one,
// which step 6 reads back through MapAreaNoGet. With no start position, or one in the current
// room, that room is reloaded instead.
void NightRoomChange() {
    const int side = night_change.side;
    MapAreaSideSet(side);
    const int area = night_start_pos.area;
    if (!NightHasStartPos() || area == MapAreaNoGet()) {
        MapLoadReload(MapAreaNoGet());
    } else {
        MapLoadMoveRoom(area);
        MapAreaNoSet(area);
    }
    const int chr = PlyrGetCurNo();
    PlyrMdlChange(chr, side == 1 ? 1 : 0, 255);
    if (chr != 1 && !PlyrCameraIsFixCatModel(0)) PlyrCameraMdlChange(0, int8_t(side == 1 ? 1 : 0), 1);
    CatMdlChange(0, 255, 1);
}

// Runs only after loading has ended, since the offset and the floor height are asked of the new
// room. Without a start position the character stays where it is and only its animation is reset.
void NightPlacePlayer() {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return;
    if (!NightHasStartPos()) {
        PlyrTurnFlagClear();
        SetPlyrAnime(0, 0, 0, 0, 0, 0.0f);
        return;
    }
    const int area = night_start_pos.area;
    // The start position is relative to its room: the offset of the buffer holding the room is
    // added to it, and with no buffer the offset stays zero.
    float offset[4] = {};
    const int buffer = MapLoadGetBuffID(area);
    if (buffer >= 0) MapLoadGetOffsetVector(offset, buffer);
    float pos[4] = {night_start_pos.x + offset[0], p->pos[1] + offset[1], night_start_pos.z + offset[2], 1.0f};
    float floor[4];
    // The height worked out above serves only when no floor is found, which is a negative answer.
    if (MapAreaGetHeight(floor, pos, area, night_start_pos.mh) >= 0) pos[1] = floor[1];
    PlyrSetPos(pos);
    // Degrees to radians: 90 becomes 1.5708. RotLimitChk then adjusts the angle in place before it
    // is stored.
    float rot = night_start_pos.rot * 3.1415927f / 180.0f;
    RotLimitChk(&rot);
    p->rot[1] = rot;
    MapAreaFloorChange(night_start_pos.mh);
    PlyrTurnFlagClear();
    if (area == kNightWakeArea) {
        SetPlyrAnime(kNightWakeAnime, 0, 0, 0, 0, 0.0f);
        PlyrSetMode(kNightWakeMode, nullptr);
    } else {
        SetPlyrAnime(0, 0, 0, 0, 0, 0.0f);
    }
}

// One step of the change; true when it has ended.
bool NightStep() {
    NIGHT_CHANGE& n = night_change;
    switch (n.step) {
        case 0:
            if (PLYR_WRK* p = PlyrGetCurWrk()) night_plyr_mode = p->mode;
            n.step = n.fade != 0 ? 1 : 3;
            break;
        case 1:
            FadeOutReq(0, 0, 0, kNightFadeFrames);
            StreamAutoSetPlayNum(0, kNightFadeFrames);
            n.step = 2;
            break;
        case 2:
            if (GetFadeState() == 1) n.step = 3;
            break;
        case 3:
            // Lock 6 is not in night_lock_tbl; it is held from here until step 6 has placed the
            // character.
            LockTblInc(kNightLockModel);
            n.step = 4;
            break;
        case 4:
            n.step = 5;
            break;
        case 5:
            NightRoomChange();
            n.step = 6;
            break;
        case 6: {
            if (MapLoadCheckLoadNow() || !AllPlyrIsReady()) break;
            const int room = MapAreaNoGet();
            MapLoadSetDrawFlg(3, 2);
            MapLoadSetDrawFlg3(room, 1);
            const int buffer = MapLoadGetBuffID(room);
            // The room buffers are a pair, so 1 - buffer is the other one: with the room in buffer
            // 0, buffer 1 is freed. A negative buffer is kept out, as -1 would give 2.
            if (buffer >= 0) MapLoadDeleteRoom(1 - buffer);
            AllPlyrMdlIsLoaded();
            NightPlacePlayer();
            LockTblDec(kNightLockModel);
            n.step = n.fade != 0 ? 7 : 9;
            break;
        }
        case 7:
            FadeInReq(0, 0, 0, kNightFadeFrames);
            StreamAutoSetPlayNum(2, kNightFadeFrames);
            n.step = 8;
            break;
        case 8:
            if (GetFadeState() == 1) n.step = 9;
            break;
        default:
            // Step 9 holds the phase while the wake animation is reported as not ended. Only then
            // does the saved mode go back, so mode 9 lasts through the waking.
            if (CheckPlyrAnimeEnd(kNightWakeAnime) == 0) break;
            if (PLYR_WRK* p = PlyrGetCurWrk()) PlyrSetMode(night_plyr_mode, p);
            GPhaseCtrlRequest(int16_t(n.ret_phase), 0);
            return true;
    }
    return false;
}

}  // namespace

void NightStartPosInit() { night_start_pos = {-1, 0, 40.0f, 40.0f, 0.0f}; }

void NightStartPosSet(int area, int mh, float x, float z, float rot) { night_start_pos = {area, mh, x, z, rot}; }

void NightChangeInit() {
    night_change = {0, 0, -1, 0};
    night_plyr_mode = 0;
    NightStartPosInit();
}

// A request counts only from phase 32, for the other side, in area 47 or above, with no load
// running and lock 19 clear. A refused one returns 0 before night_change is written.
int NightChangeReq(int side, int fade) {
    if (IsLockTblOn(kNightLockRequest) || IsLockTblSet(kNightLockRequest)) return 0;
    const GPHASE_NODE* leaf = GPhaseLeaf();
    if (leaf == nullptr || leaf->phase != kNightPhaseNormal) return 0;
    if (side == MapAreaSideGet() || MapLoadCheckLoadNow() || MapAreaNoGet() < kNightHouseFirst) return 0;
    night_change.side = side;
    night_change.fade = fade;
    GPhaseCtrlRequest(kNightPhase, 0);
    return 1;
}

int NightStartPosGetSaveData(void** out) {
    *out = &night_start_pos;
    return int(sizeof night_start_pos);
}

int init_Story_NightChange() {
    night_change.step = 0;
    night_change.ret_phase = GetGPhaseCtrl()->current;
    GetEneSpeObjTbl()->StopAll();
    for (uint8_t l : night_lock_tbl) LockTblInc(l);
    return 1;
}

int one_Story_NightChange() {
    // Read before NightStep, so the frame on which step 6 finishes is still run without drawing;
    // drawing starts again on the next one.
    const bool draw = night_change.step != 6;
    const bool done = NightStep();
    NightWorldFrame(draw);
    BpCtlMain();
    return done ? 1 : 0;
}

int end_Story_NightChange() {
    for (uint8_t l : night_lock_tbl) LockTblDec(l);
    return 1;
}
