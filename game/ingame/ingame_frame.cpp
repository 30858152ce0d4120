// One play frame: the update of every module group in its fixed order, then
// the draw with the frame's draw switches and the mirror pass.
#include "game/player/plyr_mdl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/font.h"
#include "game/2d/layout_anim.h"
#include "game/common/lock_tbl.h"
#include "game/effect/effect_pass.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_sora.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/enemy/enemy_calls.h"
#include "game/ingame/pause.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dMirror.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/ev_chapter.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/telephone.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/BgSe.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_door.h"
#include "game/ingame/sleep_flg.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapDraw.h"
#include "game/map/MapFog.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/MapSnap.h"
#include "game/map/map_bgm.h"
#include "game/map/map_camera.h"
#include "game/map/map_rectangle.h"
#include "game/menu/memo.h"
#include "game/menu/menu_gate.h"
#include "game/outgame/option.h"
#include "game/outgame/mission.h"
#include "game/photo/cine_film.h"
#include "game/photo/cine_menu.h"
#include "game/photo/photo_mode.h"
#include "game/photo/photo_obj.h"
#include "game/photo/story_develop.h"
#include "game/player/candle_ctrl.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/player/plyr_mdl_life.h"
#include "game/sound/radio.h"
#include "game/sound/subtitle.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_over_shoulder.h"

int32_t draw_en_371300 = 1;
int32_t draw_en_371304 = 1;
int32_t draw_en_371308 = 1;
int32_t draw_en_37126c = 1;
int32_t draw_en_37127c = 1;
int32_t draw_en_371348 = 1;

uint32_t ingame_draw_flags;

namespace {

// Skip bits of the update. The draw's bits below are a separate set that reuses values: 0x004
// skips the enemies here and the map there.
enum : unsigned {
    kSkipPlayer = 0x001,
    kSkipEvent = 0x002,
    kSkipEnemy = 0x004,
    kSkipPhoto = 0x008,
    kSkipAction = 0x010,
    kSkipMemo = 0x020,
    kSkipScnTest = 0x040,
    kSkipCompanion = 0x080,
};

// Skip bits of the draw.
enum : unsigned {
    kDrawSkipMap = 0x004,
    kDrawSkipEffect = 0x010,
    kDrawSkipSky = 0x020,
    kDrawSkipCandle = 0x040,
    kDrawSkipCamera = 0x080,
    kDrawSkipFade = 0x100,
    // Not a skip bit: MirrorDraw adds it to the flags of its own MapPutDraw call.
    kDrawMirror = 0x200,
    kDrawSkipMemoNotice = 0x400,
    // Not a skip bit either; it is handed on to EffectDrawMain.
    kDrawEffectPass = 0x2000,
};

constexpr int kLockAction = 4;
constexpr int kKeyMenu = 9;
constexpr int kKeyMap0 = 11;
constexpr int kKeyMap1 = 12;
constexpr int kKeyPause = 25;
constexpr int kLadderMode = 5;
constexpr int16_t kPhaseDoorOpen = 34;
constexpr int16_t kPhaseMenu = 37;
constexpr int16_t kPhaseMap = 58;
constexpr int16_t kPhasePause = 44;


// The current character's work; a zeroed one while none is current.
PLYR_WRK& Cur() {
    // With no current character the position, floor, flags and mode read as 0, so callers need no
    // null test.
    static PLYR_WRK none{};
    return ingame_wrk.plyr != nullptr ? *ingame_wrk.plyr : none;
}

bool KeyPressed(int action) { return CheckPadTrgPlaySe(int(pad_key[action] & 0xFFFF), -1, 0) != 0; }

// Shared gate of the two action checks in IngameMain: neither runs until all characters are ready,
// nor under the action lock or the skip bit.
void ActionCheck(unsigned flags, int (*check)(float, float*, int)) {
    if (!AllPlyrIsReady() || IsLockTblOn(kLockAction) || (flags & kSkipAction)) return;
    check(PlyrGetJointRotY(3), Cur().pos, Cur().floor);
}

// Works out the frame's switches from the current camera, then lets later cases override earlier
// ones, so the order of the tests decides. A type 1 camera with draw_alpha 0 and draw_shadow 1
// gives a 0, b 1, m 1; in ladder mode that turns into a 1, b 0, with m still 1.
void SetDrawSwitches() {
    int32_t a = 1, b = 1, m = 0;
    const int kind = MapCamGetCurType();
    if (const MDAT_CAM_SP* cam = MapCamGetCurData(); cam != nullptr && (kind == 1 || kind == 8 || kind == 9)) {
        a = cam->draw_alpha;
        b = cam->draw_shadow;
        m = a == 0;
    }
    if ((Cur().flags & PLYR_FLG_FINDER) != 0 || Vantor_OverShoulderActive()) a = b = m = 1;
    if (Cur().mode == kLadderMode) {
        b = 0;
        a = 1;
    }
    // Tested last, so a mission has a at 0 even with the finder up or in ladder mode, and
    // MirrorPass then draws nothing.
    if (IngameIsMission()) a = 0;
    draw_en_371304 = b;
    draw_en_371308 = m;
    draw_en_371300 = a;
    // While the door-open phase is the leaf, hit checks, sphere updates and cloth posing are all
    // off.
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    const int32_t on = leaf != nullptr && leaf->phase == kPhaseDoorOpen ? 0 : 1;
    draw_en_37127c = draw_en_371348 = draw_en_37126c = on;
}

void MirrorDraw() {
    gra3dSetGsRegisterDefault();
    // 512 is the value of kDrawMirror.
    MapDrawRooms(512);
    MapPutDraw(ingame_draw_flags | kDrawMirror);
    SetGsRegCached(0, 63, 1);
}

// Reads this frame's draw_en_371300, so SetDrawSwitches has to run first. MirrorDraw is passed as
// the callback that draws the mirrored scene. The camera handed over is a copy, so a change made
// to it in the call does not reach the shared one.
void MirrorPass() {
    MAP_ROOM_DAT* room = MapLoadGetCurRoomAddr();
    if (room == nullptr || PlyrIsMode233Over6() || !draw_en_371300) return;
    // The room model's first SGD and its coordinate table.
    ModelManager* manager = room->model.manager;
    ModelObject* object = manager != nullptr ? manager->GetObject() : nullptr;
    SGDFILEHEADER* model = object != nullptr ? object->GetSgd(0) : nullptr;
    if (model == nullptr) return;
    GRA3DCAMERA camera = *gra3dGetCamera();
    gra3dDrawModelCb(&camera, model, object->GetCoord(), MirrorDraw);
}

}  // namespace

bool IngameIsMission() { return title_start_flg.start_mode == 2; }

// A phase request does not cut the update short: the remaining modules still run, and the request
// is reported at the end.
int IngameMain(unsigned flags) {
    model_collision_set.ClearHit();
    ActionCheck(flags, PlyrCheckAction);
    if (!(flags & kSkipEvent)) EventMain();
    LayoutAnimMain();
    ActionCheck(flags, PlyrCheckActionPhaseReq);
    MapFrameUpdate();
    if (AllPlyrIsReady() && !(flags & kSkipPlayer)) PlayerMain();
    if (!(flags & kSkipEnemy)) EnemyMain();
    if (!(flags & kSkipCompanion)) {
        PlyrCameraMain();
        CatCtrlMain();
    }
    if (ingame_wrk.world == 1) GetEneSpeObjTbl()->Main();
    else GetLayoutSeWrk()->Main();
    if (IngameIsMission() && !(flags & kSkipPlayer)) GetFinderModeWrk()->Main();
    PhotoObjMain();
    // A CameraMain result of 1 leaves the listener as it was last set.
    if (CameraMain() != 1) IngameSndListenerSet(0);
    if (!(flags & kSkipPhoto)) GetPhotoModeWrk()->Main();
    GetCandleControl()->Main();
    RadioMain();
    map_bgmMain();
    // The three key requests below go through the priority list, so their order here does not
    // decide. With menu, map and pause pressed in one frame, 37 is requested first, 58 loses to
    // it, and 44 then replaces it because it stands earlier in the list.
    if (IsMenuEnable() && KeyPressed(kKeyMenu)) GPhaseCtrlRequest(kPhaseMenu, 0);
    if (IsMapEnable() && (KeyPressed(kKeyMap0) || KeyPressed(kKeyMap1))) GPhaseCtrlRequest(kPhaseMap, 0);
    TelMain();
    TelTalkMain();
    CineMain();
    // Besides the pause key, a disconnected pad or one out of press mode asks for the pause.
    if (IsPauseEnable() && (KeyPressed(kKeyPause) || pad_wrk[0].connected == 0 || !PadIsPressMode(0)))
        GPhaseCtrlRequest(kPhasePause, 0);
    if (!(flags & kSkipScnTest)) ScnTestIngameMain();
    if (!(flags & kSkipMemo)) MemoNoticeMenuCheck();
    // A request made by a module above, or one still pending from before, counts as well as the
    // keys.
    return GetGPhaseCtrl()->request != -1 ? 1 : 0;
}

void IngameDrawSub(unsigned flags) {
    // The player's own skip bits are merged in, and the result is kept for MirrorDraw and
    // IngameGetDrawFlags.
    ingame_draw_flags = flags | PlyrGetDrawSkipFlags();
    const unsigned f = ingame_draw_flags;
    MapLoadCheckLoadNow();
    SetDrawSwitches();
    MapPutDrawFlagClear();
    MapFogProc(MapAreaNoGet(), Cur().floor);
    if (!(f & kDrawSkipSky)) EffSoraDraw();
    MirrorPass();
    if (!(f & kDrawSkipMap)) MapDrawAll();
    CineDraw();
    MapPutDraw(f);
    MapDrawChars(f);
    FontTexSendVram();
    MapSnapUpdate(Cur().pos);
    if (!(f & kDrawSkipEffect)) EffectDrawMain(int(f & kDrawEffectPass));
    if (!(f & kDrawSkipCandle)) GetCandleControl()->Draw();
    if (!(f & kDrawSkipCamera)) GetPhotoModeWrk()->Draw();
    if (IngameIsMission()) GetFinderModeWrk()->Draw();
    if (!(f & kDrawSkipFade)) FadeMain();
    // The chapter display shares the candle's skip bit.
    if (!(f & kDrawSkipCandle)) EvChapterDispMain();
    EneBlinkCapture();
    BpCtlMain();
    RadioDraw();
    SubTitleMain(GetOptionWrk()->subtitles, 1);
    if (!(f & kDrawSkipMemoNotice)) {
        MemoNoticeMain();
        MemoNoticeDraw();
    }
    if (!(f & kDrawSkipEffect)) EffectOthBufCopy();
    // draw_en_37127c is not set back, so after a door-open frame the next update still finds it 0.
    draw_en_371348 = draw_en_371300 = draw_en_371304 = draw_en_371308 = draw_en_37126c = 1;
}

unsigned IngameGetDrawFlags(void) { return ingame_draw_flags; }

// Area 46 gives 0, area 47 gives 1.
int IngameIsIdOver2e(int area) { return area > 46 ? 1 : 0; }
