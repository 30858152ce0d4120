// Event commands for cameras, screen and effects, and the two screen effects
// kept in the save.
#include <cstring>

#include "game/2d/fade.h"
#include "game/effect/effect_butterfly.h"
#include "game/common/cap_ctl.h"
#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_lantern.h"
#include "game/effect/effect_seal_door.h"
#include "game/effect/effect_thunder.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/item.h"
#include "game/ingame/map_area.h"
#include "game/effect/effect_preset.h"
#include "game/effect/ingame_effect.h"
#include "game/map/MapEff.h"
#include "game/map/camVci.h"
#include "game/map/event_camera.h"
#include "game/map/map_rectangle.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "vantor/vantor_log.h"

// Carries out the event script's commands for the event camera, fades, screen effects and a few
// map and player settings. A handler takes its operands from c->args or from the raw record bytes,
// and returns 1 when the script may go on or 0 to be called again, with c->step marking work
// already begun. The dither and screen preset commands also write their settings into the two save
// structs below, and EventLoadRestore starts the effects again from those, so it has to run after
// the structs have been filled.
EV_SAVE_SCREEN_EFFECT ev_save_screen_effect;
EV_SAVE_EFF_DITHER ev_save_eff_dither;
// Three-bit masks indexed by the script's visibility value; EvFurnVisibleSet spreads the bits over
// the three vis entries of a row.
const uint8_t vis_tbl[EV_VIS_TBL_NUM] = {0, 7, 2, 5, 4, 3};

namespace {

constexpr int kDitherType = 2;
constexpr int kOverlapType = 6;
constexpr int kFadeLock = 1;
// EvCmdGhostSealDoorBurn raises and lowers its locks by walking this one list, which keeps the
// counts balanced when an entry is added or removed.
constexpr int kSealLocks[] = {2, 3, 4, 5, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 26};
constexpr int kItemRealCamera = 10;
constexpr int kItemCamera = 8;

// Live effect handles, kept outside the save structs because a pointer means nothing after a load.
// The dither commands use entry 0; entry 1 is reached through the accessors.
void* ev_eff_dither_id[2] = {};

// With no player the finder counts as off, so a command waiting on it does not hang.
bool FinderOff() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p == nullptr || (p->flags & PLYR_FLG_FINDER_ANY) == 0;
}

// Step 0 ends finder mode; done once it is off.
bool FinderEnded(EV_EXE_CTRL* c) {
    if (c->step == 0) {
        PlyrFinderModeEnd();
        c->step = 1;
    }
    // Tested in the same call as the request, so a command need not lose a frame when the finder
    // flags are already clear.
    return FinderOff();
}

void Vec(float* v, int x, int y, int z, float w) {
    v[0] = float(x);
    v[1] = float(y);
    v[2] = float(z);
    v[3] = w;
}

// The same request as EV_EFF_DITHER_START makes: the ints in their order,
// then the two reals.
void* DitherRequest(const uint8_t b[5]) {
    // b[2] is passed ahead of b[1], so the arguments do not follow the order of the stored bytes.
    // The start command and the load path both come through here and so ask for the same effect.
    return SetEffects(kDitherType, 2, int(b[0]), double(b[2]), double(b[1]), int(b[3]), int(b[4]));
}

// Ties the camera's position or its target to an object: the object kind is record byte 1, and
// args 1 to 3 are the offset from it.
uint8_t CamObj(EV_EXE_CTRL* c, bool target) {
    const uint8_t* r = EvCmdRec(c);
    float offset[4];
    Vec(offset, c->args[1], c->args[2], c->args[3], 0.0f);
    uint32_t id;
    // Copied bytewise, since the record is a byte array and its address need not be aligned for a
    // 32-bit read.
    std::memcpy(&id, r + 12, sizeof id);
    if (target) {
        EventCameraSetTargetObjId(r[1], int(id));
        EventCameraSetTargetOffset(offset);
    } else {
        EventCameraSetPositionObjId(r[1], int(id));
        EventCameraSetPositionOffset(offset);
    }
    EventCameraSetMargin(float(EvCmdU16(c, 8)));
    EventCameraSetChgFlg(1);
    return 1;
}

bool HoldsItem(int item) {
    const int16_t* n = ItemGetCnt(item);
    return n != nullptr && *n > 0;
}

}  // namespace

// Returns 0 with the row untouched when the value is out of range, which lets callers skip the
// refresh of the map.
int EvFurnVisibleSet(FURN_SAVE_ROW* row, int value) {
    if (value < 0 || value >= EV_VIS_TBL_NUM) {
        Vantor_LogPrintf("<<warning>> event: visibility value %d is outside 0..%d, nothing changed\n", value,
                         EV_VIS_TBL_NUM - 1);
        return 0;
    }
    // Bit i of the mask goes to vis[i]. Value 3 looks up 5, binary 101, so vis becomes 1, 0, 1.
    for (int i = 0; i < 3; ++i) row->vis[i] = (vis_tbl[value] >> i) & 1;
    return 1;
}

// Forgets the handle without ending the effect. After this EvCmdEffDitherEnd finds nothing to end
// and leaves the saved dither as it is.
void EvEffCtrlInit() { ev_eff_dither_id[0] = nullptr; }
void EvSaveScreenEffectInit() { ev_save_screen_effect = EV_SAVE_SCREEN_EFFECT{}; }
void EvSaveEffDitherInit() { ev_save_eff_dither = EV_SAVE_EFF_DITHER{}; }

// Hands out the live struct and its size in bytes, so anything written through the pointer becomes
// the current state at once.
int EvSaveScreenEffectSaveGet(void** out) {
    *out = &ev_save_screen_effect;
    return int(sizeof ev_save_screen_effect);
}

int EvSaveEffDitherSaveGet(void** out) {
    *out = &ev_save_eff_dither;
    return int(sizeof ev_save_eff_dither);
}

void EventLoadRestore() {
    EventMacroLoad_EffDitherInit();
    EventMacroLoad_ScreenEffectInit();
}

void EventMacroLoad_EffDitherInit() {
    // A cleared save struct has active at 0, so loading it starts no dither.
    if (ev_save_eff_dither.active) ev_eff_dither_id[0] = DitherRequest(ev_save_eff_dither.b);
}

// Applied without a test, so a saved preset of 0 is also passed on.
void EventMacroLoad_ScreenEffectInit() { EffectSetScreenEffectNo(unsigned(ev_save_screen_effect.preset)); }

void SetEvEffDitherID(int i, void* slot) {
    if (i == 0 || i == 1) ev_eff_dither_id[i] = slot;
}
void DelEvEffDitherID(int i) {
    if (i == 0 || i == 1) ev_eff_dither_id[i] = nullptr;
}
void* GetEvEffDitherID(int i) { return i == 0 || i == 1 ? ev_eff_dither_id[i] : nullptr; }
void SetEvSaveScreenEffect(int preset) { ev_save_screen_effect.preset = preset; }
void SetEvSaveEffDither(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
    // The leading 1 is the active mark that makes a load start the effect again.
    ev_save_eff_dither = EV_SAVE_EFF_DITHER{1, {b1, b2, b3, b4, b5}};
}

uint8_t EvCmdNop(EV_EXE_CTRL*) { return 1; }

uint8_t EvCmdEvCam(EV_EXE_CTRL* c) {
    switch (c->args[0]) {
    case 0: EventCameraCut(); return 1;
    case 1:
        if (!FinderEnded(c)) return 0;
        // Reached once the finder is off; until then the command returns 0 and the script waits.
        EventCameraReq();
        return 1;
    default: return 0;  // never completes
    }
}

uint8_t EvCmdSetEvCamVci(EV_EXE_CTRL* c) {
    if (!FinderEnded(c)) return 0;
    GetEvCamVci()->SetEvCam(c->args[1]);
    return 1;
}

uint8_t EvCmdDeleteEvCamVci(EV_EXE_CTRL*) {
    GetEvCamVci()->DelEvCam();
    return 1;
}

uint8_t EvCmdSetEvCamVp(EV_EXE_CTRL* c) {
    float v[4];
    Vec(v, c->args[0], c->args[1], c->args[2], 0.0f);
    EventCameraSetPosition(v);
    EventCameraSetChgFlg(1);
    return 1;
}

uint8_t EvCmdSetEvCamVr(EV_EXE_CTRL* c) {
    float v[4];
    Vec(v, c->args[0], c->args[1], c->args[2], 0.0f);
    EventCameraSetTarget(v);
    EventCameraSetChgFlg(1);
    return 1;
}

uint8_t EvCmdSetEvCamRot(EV_EXE_CTRL* c) {
    // The script gives hundredths: 150 becomes a roll of 1.5. EvCmdSetEvCamProj scales its field
    // of view the same way.
    EventCameraSetRoll(float(c->args[0]) * 0.01f);
    EventCameraSetChgFlg(1);
    return 1;
}

uint8_t EvCmdSetEvCamProj(EV_EXE_CTRL* c) {
    EventCameraSetFov(float(c->args[0]) * 0.01f);
    EventCameraSetChgFlg(1);
    return 1;
}

uint8_t EvCmdEvCamVpSetObj(EV_EXE_CTRL* c) { return CamObj(c, false); }
uint8_t EvCmdEvCamVrSetObj(EV_EXE_CTRL* c) { return CamObj(c, true); }

uint8_t EvCmdEvCamSetWorldSwitch(EV_EXE_CTRL* c) {
    EventCameraSetWorldFlg(c->args[0] != 0);
    return 1;
}

uint8_t EvCmdMonoDisp(EV_EXE_CTRL* c) {
    const uint8_t on = EvCmdRec(c)[2];
    // Any value above 1 changes nothing, and the script still goes on.
    if (on <= 1) EffectMonochromeSet(on, 1);
    return 1;
}

uint8_t EvCmdFadeIn(EV_EXE_CTRL* c) {
    const uint8_t* r = EvCmdRec(c);
    FadeInReq(r[1], r[2], r[3], uint32_t(c->args[3]));
    // The lock is given back only if a fade-out took it, so a fade-in on its own does not lower a
    // count held elsewhere.
    if (ev_save_screen_effect.faded_out) {
        ev_save_screen_effect.faded_out = 0;
        LockTblDec(kFadeLock);
    }
    return 1;
}

uint8_t EvCmdFadeOut(EV_EXE_CTRL* c) {
    const uint8_t* r = EvCmdRec(c);
    FadeOutReq(r[1], r[2], r[3], uint32_t(c->args[3]));
    // A repeated fade-out asks for the fade again but raises the lock once, matching the single
    // decrement in EvCmdFadeIn.
    if (!ev_save_screen_effect.faded_out) {
        ev_save_screen_effect.faded_out = 1;
        LockTblInc(kFadeLock);
    }
    return 1;
}

uint8_t EvCmdOverLapStart(EV_EXE_CTRL* c) {
    SetEffects(kOverlapType, 2, EvCmdU16(c, 2));
    return 1;
}

uint8_t EvCmdOverLapEnd(EV_EXE_CTRL*) {
    CutEffects(kOverlapType);
    return 1;
}

uint8_t EvCmdSetEffVisible(EV_EXE_CTRL* c) {
    FURN_SAVE_ROW* row = FurnSaveFind(c->args[0], 0, c->args[1], c->args[3]);
    if (row != nullptr && EvFurnVisibleSet(row, c->args[2])) MapEffVisibleUpdate();
    return 1;
}

uint8_t EvCmdSetButterfly(EV_EXE_CTRL* c) {
    float start[4], target[4];
    Vec(start, c->args[3], c->args[4], c->args[5], 1.0f);
    // Start and target are the same point, so the butterfly is given nowhere to go until
    // EvCmdMoveButterfly changes its target.
    std::memcpy(target, start, sizeof target);
    EffectButterflyReqTarget(c->args[0], c->args[1], start, target);
    return 1;
}

uint8_t EvCmdMoveButterfly(EV_EXE_CTRL* c) {
    float target[4];
    Vec(target, c->args[2], c->args[3], c->args[4], 1.0f);
    EffectButterflyChangeTarget(c->args[0], target);
    return 1;
}

uint8_t EvCmdReleaseButterfly(EV_EXE_CTRL* c) {
    EffectButterflyFadeOut(c->args[0]);
    return 1;
}

uint8_t EvCmdEffDitherStart(EV_EXE_CTRL* c) {
    const uint8_t* r = EvCmdRec(c);
    SetEvSaveEffDither(r[1], r[2], r[3], r[4], r[5]);
    // Built from the bytes just saved, so the running effect and one restored by a load have the
    // same settings.
    ev_eff_dither_id[0] = DitherRequest(ev_save_eff_dither.b);
    return 1;
}

uint8_t EvCmdEffDitherEnd(EV_EXE_CTRL*) {
    if (ev_eff_dither_id[0] == nullptr) return 1;
    ResetEffects(static_cast<EFFECT_CONT*>(ev_eff_dither_id[0]));
    ev_eff_dither_id[0] = nullptr;
    // Clearing the saved copy keeps a later load from bringing the ended effect back.
    EvSaveEffDitherInit();
    return 1;
}

uint8_t EvCmdEffThunderReq(EV_EXE_CTRL* c) {
    float dir[4], colour[4];
    Vec(dir, c->args[2], c->args[3], c->args[4], 0.0f);
    Vec(colour, c->args[5], c->args[6], c->args[7], 0.0f);
    EffThunderReq(dir, EvCmdU16(c, 2), colour);
    return 1;
}

uint8_t EvCmdSetScreenEffect(EV_EXE_CTRL* c) {
    EffectSetScreenEffectNo(unsigned(c->args[1]));
    SetEvSaveScreenEffect(c->args[1]);
    return 1;
}

// Raises the locks and starts the load on the first call, then waits for the burn to end. The
// locks stay up for the whole wait and are lowered once, after the effect is released.
uint8_t EvCmdGhostSealDoorBurn(EV_EXE_CTRL* c) {
    if (c->step == 0) {
        for (int l : kSealLocks) LockTblInc(l);
        EffSealDoorBurnLoad(c->args[1]);
        c->step = 1;
        return 0;
    }
    if (!EffSealDoorBurnIsEnd()) return 0;
    EffSealDoorBurnRelease();
    for (int l : kSealLocks) LockTblDec(l);
    return 1;
}

uint8_t EvCmdCamChangeType(EV_EXE_CTRL* c) {
    MAP_AREA_DAT* area = MapAreaDataGet(c->args[0]);
    if (area != nullptr) area->camera = uint8_t(c->args[1]);
    // The area record keeps the new camera type for any room, but the live camera set changes only
    // when the player is in that room.
    if (c->args[0] == GetPlyrAreaNo()) MrecSetCameraSet(c->args[1]);
    return 1;
}

uint8_t EvCmdSetRealCamera(EV_EXE_CTRL* c) {
    const bool real = c->args[0] != 0;
    // The mode changes only if the matching camera item is held: item 10 for a nonzero argument,
    // item 8 for 0. Otherwise the command completes with the mode unchanged.
    if (HoldsItem(real ? kItemRealCamera : kItemCamera)) GetPhotoModeWrk()->SetMode(real ? 1 : 0, 0);
    return 1;
}

uint8_t EvCmdFurnCandleBlazeUp(EV_EXE_CTRL* c) {
    MapEffBlazeUp(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdSetHandLightDisp(EV_EXE_CTRL* c) {
    HandLightEffectSetDisp(c->args[0] != 0);
    return 1;
}

uint8_t EvCmdCaptionSet(EV_EXE_CTRL* c) {
    if (c->args[0] == 0) GetCmnFadeLayer()->IdleHide();
    else if (c->args[0] == 1) GetCmnFadeLayer()->IdleShow(c->args[1]);
    return 1;
}

uint8_t EvCmdFadeHighContrast(EV_EXE_CTRL* c) {
    IgEffectHighContrastFade(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdSetLanternEnable(EV_EXE_CTRL* c) {
    EffLanternEffectEnable(c->args[0]);
    return 1;
}
